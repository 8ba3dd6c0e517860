/*
 * Reads a netpbm header from just after the magic number and leaves the stream at the first
 * sample. The kind already set in the PnmHeader picks the classic row of numbers or PAM's named
 * lines. Problems end up in the header's error text; upper limits on the sides and the maximum
 * value are left to the caller.
 */
#include "picture/pnm_header.h"

#include <algorithm>
#include <cctype>

namespace {

// Far past any size allowed, so a size is told as the file gives it; never overflows.
constexpr long long largest_number = 100'000'000'000'000'000;

void read_classic_header(std::FILE* stream, PnmHeader& h) {
    h.width = read_pnm_number(stream);
    h.height = read_pnm_number(stream);
    // P1 and P4 have no maximum value in the file, as their samples are single bits.
    h.max_value = (h.kind == '1' || h.kind == '4') ? 1 : read_pnm_number(stream);
    h.depth = (h.kind == '3' || h.kind == '6') ? 3 : 1;
    // Missing numbers come back negative. After the last number exactly one blank is taken,
    // because a raw sample right behind it may look like a blank too.
    if (h.width < 0 || h.height < 0 || h.max_value < 0) h.error = "a damaged netpbm header";
    else if (!std::isspace(std::getc(stream))) h.error = "a damaged netpbm header";
}

bool read_line(std::FILE* stream, std::string& line) {
    line.clear();
    for (int c; (c = std::getc(stream)) != EOF;) {
        if (c == '\n') return true;
        // What goes past 256 characters is dropped, but the line is still read to its end.
        if (line.size() < 256) line.push_back(static_cast<char>(c));
    }
    return !line.empty();
}

void pam_field(const std::string& line, PnmHeader& h) {
    char name[16] = "";
    // A known name without a number stores -1, which read_pam_header() later refuses as missing.
    long long value = -1;
    if (std::sscanf(line.c_str(), "%15s %lld", name, &value) < 1) return;
    std::string field = name;
    value = std::min(value, largest_number);
    if (field == "WIDTH") h.width = value;
    else if (field == "HEIGHT") h.height = value;
    else if (field == "DEPTH") h.depth = value;
    else if (field == "MAXVAL") h.max_value = value;
}

// "P7", then lines of "NAME value" up to ENDHDR; TUPLTYPE is left to the depth.
void read_pam_header(std::FILE* stream, PnmHeader& h) {
    std::string line;
    // The rest of the line that holds "P7" must be empty.
    if (!read_line(stream, line) || !line.empty()) h.error = "a damaged PAM header";
    while (h.error.empty()) {
        if (!read_line(stream, line)) {
            h.error = "a damaged PAM header (no ENDHDR)";
        } else if (line.rfind("ENDHDR", 0) == 0) {
            break;
        } else if (!line.empty() && line[0] != '#') {
            pam_field(line, h);
        }
    }
    if (!h.error.empty()) return;
    if (h.width < 0 || h.height < 0 || h.depth < 0 || h.max_value < 0) {
        h.error = "a damaged PAM header (WIDTH, HEIGHT, DEPTH or MAXVAL missing)";
    } else if (h.depth < 1 || h.depth > 4) {
        h.error = "a PAM file of " + std::to_string(h.depth) + " channels (1 to 4 are read)";
    }
}

}  // namespace

int skip_space_and_comments(std::FILE* stream) {
    int c = std::getc(stream);
    while (c != EOF) {
        if (c == '#') {
            while (c != EOF && c != '\n') c = std::getc(stream);
        } else if (!std::isspace(c)) {
            break;
        }
        // Also steps over the newline that ended a comment.
        c = std::getc(stream);
    }
    return c;
}

long long read_pnm_number(std::FILE* stream) {
    int c = skip_space_and_comments(stream);
    if (c == '-') return negative_pnm_number;
    if (c == EOF || !std::isdigit(c)) return -1;
    long long value = 0;
    for (; c != EOF && std::isdigit(c); c = std::getc(stream)) {
        // Capped at every digit: the most that can arise before the cap is 10^18 + 9, which a long
        // long holds.
        value = std::min(value * 10 + (c - '0'), largest_number);
    }
    // The character after the number goes back, as read_classic_header() must still see the blank
    // there.
    if (c != EOF) std::ungetc(c, stream);
    return value;
}

void read_pnm_header(std::FILE* stream, PnmHeader& h) {
    if (h.kind == '7') read_pam_header(stream, h);
    else read_classic_header(stream, h);
}
