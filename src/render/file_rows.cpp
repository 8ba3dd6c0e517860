/*
 * Chooses the file format from a path, explains names that cannot be used, and converts rows of
 * dots into the samples that format stores. `file_rows` settles channels and bit depth once;
 * `encode_row` and the two predicates at the end then go by that description. The predicates tell
 * a caller when a row needs no conversion and when it may be converted within its own buffer.
 */
#include "render/file_rows.h"

#include <sys/stat.h>

#include <cstring>

namespace {

bool ends_with_blind(const std::string& text, const char* ending) {
    std::size_t n = std::strlen(ending);
    // A path that is nothing but the ending does not match. `ending` must be in lower case, since
    // only the path's letters are folded.
    if (text.size() <= n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = text[text.size() - n + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != ending[i]) return false;
    }
    return true;
}

void pack_bits(const uint8_t* grey, int width, uint8_t* out) {
    // Cleared first because the loop only sets bits. The leftmost dot is the highest bit: of 10
    // dots in 2 bytes, dot 9 is 0x40 of the second.
    std::memset(out, 0, (std::size_t(width) + 7) / 8);
    for (int x = 0; x < width; ++x) {
        if (grey[x] >= 128) out[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
    }
}

}  // namespace

std::optional<FileFormat> format_for_name(const std::string& path) {
    if (path == "-" || ends_with_blind(path, ".png")) return FileFormat::png;
    if (ends_with_blind(path, ".pam")) return FileFormat::pam;
    if (ends_with_blind(path, ".ppm")) return FileFormat::ppm;
    if (ends_with_blind(path, ".pgm")) return FileFormat::pgm;
    if (ends_with_blind(path, ".pnm")) return FileFormat::pnm;
    if (ends_with_blind(path, ".jpg") || ends_with_blind(path, ".jpeg")) return FileFormat::jpeg;
    return std::nullopt;
}

// An empty result means the name can be used.
std::string output_name_problem(const std::string& path, JpegOutput jpeg) {
    const char* const written = jpeg == JpegOutput::taken ? ".png, .pam, .pgm, .ppm, .pnm or .jpg"
                                                          : ".png, .pam, .pgm, .ppm or .pnm (.jpg with --lossy)";
    std::optional<FileFormat> format = format_for_name(path);
    // A device (/dev/stdout, /dev/null) is a stream as "-" is: it takes a PNG.
    struct stat facts {};
    if (!format && ::stat(path.c_str(), &facts) == 0 && S_ISCHR(facts.st_mode)) return {};
    if (format == FileFormat::jpeg && jpeg == JpegOutput::refused) {
        return "JPEG blurs random dots until the depth no longer shows; name a .png file, or give --lossy";
    }
    if (format) return {};
    // Only the last part of the path counts, so a dot in a directory's name is not taken for an
    // extension.
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (name.find('.') == std::string::npos || name.back() == '.') {
        return std::string("no extension to say which picture to write: name a file ") + written;
    }
    return std::string("not a picture this program writes: name a file ") + written;
}

FileRows file_rows(FileFormat format, int width, int height, int dot_channels, bool two_level) {
    // Two levels are kept only for one-channel dots. PGM and PPM then force their channel count,
    // whatever the dots have; the other formats follow the dots.
    FileRows rows{format, width, height, dot_channels, two_level && dot_channels == 1, dot_channels, 8};
    if (format == FileFormat::pgm) rows.channels = 1;
    if (format == FileFormat::ppm) rows.channels = 3;
    if (format == FileFormat::png && rows.two_level) rows.bit_depth = 1;
    if (format == FileFormat::jpeg) rows.two_level = false;
    return rows;
}

void encode_row(const FileRows& rows, const uint8_t* dots, uint8_t* out) {
    const int width = rows.width;
    if (rows.bit_depth == 1) return pack_bits(dots, width, out);
    if (rows_are_dots(rows)) {
        // Skipped when the row is already in place, as memcpy must not be given overlapping
        // buffers.
        if (out != dots) std::memcpy(out, dots, std::size_t(width) * rows.channels);
    } else if (rows.channels == rows.dot_channels) {
        // Only a two-level PAM gets here; its samples are 0 and 1, so 200 becomes 1 and 100
        // becomes 0.
        for (int x = 0; x < width; ++x) out[x] = dots[x] >= 128;
    } else if (rows.channels == 3) {
        for (int x = 0; x < width; ++x) out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = dots[x];
    } else {
        for (int x = 0; x < width; ++x) {
            const uint8_t* rgb = dots + 3 * x;
            // The weights add up to 1000 and 500 rounds to nearest: pure red 255 gives 76.
            out[x] = static_cast<uint8_t>((299 * rgb[0] + 587 * rgb[1] + 114 * rgb[2] + 500) / 1000);
        }
    }
}

bool rows_are_dots(const FileRows& rows) {
    return rows.bit_depth == 8 && rows.channels == rows.dot_channels &&
           !(rows.format == FileFormat::pam && rows.two_level);
}

// Wider than `rows_are_dots`: a two-level PAM row also qualifies, since each sample is read before
// it is overwritten. Packing bits does not, because it clears the output first, nor does grey to
// RGB, which would overwrite dots still to be read.
bool encodes_in_place(const FileRows& rows) { return rows.bit_depth == 8 && rows.channels == rows.dot_channels; }
