#include "files/depth_settings_file.h"

#include <array>
#include <string>

#include "classic/depth_settings.h"
#include "platform/dos/dos.h"

namespace {

constexpr int settings_lines = 18;
constexpr int assist_marks_line = 16;  // from 0
constexpr int colour_dots_line = 17;
constexpr std::size_t line_piece_chars = 79;
// Any number past this is out of range anyway; stopping here keeps a long run of digits from overflowing.
constexpr long number_cap = 1000;

using Staging = std::array<int, settings_lines>;

// The decimal number at the start of the line: blanks and tabs, an optional sign, digits;
// whatever follows is ignored, and a line with no number reads 0.
long leading_number(const std::string& line) {
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
    long value = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
        value = value * 10 + (line[i] - '0');
        if (value > number_cap) value = number_cap;
    }
    return negative ? -value : value;
}

// Bytes a text file holds: tab, CR, LF and the printable ones.
bool is_text_byte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 ? byte != 0x7F : c == '\t' || c == '\r' || c == '\n';
}

// The lines that hold the values, each one value however long it is, and whether every
// byte of them was text. What follows the last of them is never read, so it may be
// anything; Ctrl-Z ends the file, as DOS text mode reads it (old editors and transfer
// programs padded files with it).
struct SettingsLines {
    int handle = -1;
    bool text = true;
    bool ended = false;

    bool read_piece(std::string& piece) {
        if (ended || !dos_read_line(handle, piece, line_piece_chars)) return false;
        if (const std::size_t end = piece.find(ctrl_z); end != std::string::npos) {
            piece.resize(end);
            ended = true;
        }
        for (char c : piece) text = text && is_text_byte(c);
        return !piece.empty();
    }
    // A long line is read as its first piece; the rest of that line is passed over.
    bool next(std::string& line) {
        if (!read_piece(line)) return false;
        for (std::string rest = line; rest.back() != '\n' && read_piece(rest);) {}
        return true;
    }
    static constexpr char ctrl_z = 0x1A;
};

int read_staging(SettingsLines& lines, Staging& staging) {
    for (int& value : staging) {
        std::string line;
        if (!lines.next(line)) return 10;
        long number = leading_number(line);
        if (number < 0 || number > max_colour_index) return 11;
        value = static_cast<int>(number);
    }
    return 0;
}

void apply(const Staging& staging) {
    DepthSettings& settings = depth_settings();
    for (int level = 0; level <= max_colour_index; ++level) {
        settings.layer_palette[level] = static_cast<int8_t>(staging[level]);
    }
    settings.assist_marks = static_cast<int16_t>(staging[assist_marks_line]);
    settings.colour_dots = static_cast<int16_t>(staging[colour_dots_line]);
}

Staging collect() {
    const DepthSettings& settings = depth_settings();
    Staging values{};
    for (int level = 0; level <= max_colour_index; ++level) values[level] = settings.layer_palette[level];
    values[assist_marks_line] = settings.assist_marks;
    values[colour_dots_line] = settings.colour_dots;
    return values;
}

bool write_lines(int handle, const Staging& values) {
    for (int value : values) {
        if (!dos_write_string(handle, std::to_string(value) + "\n")) return false;
    }
    return true;
}

}  // namespace

// The settings change only once all 18 values are read and in range. A file whose lines
// hold bytes no text file holds is not a settings file, whatever its lines would read as.
int read_settings(const std::string& path) {
    int handle = dos_open(path, DosOpenMode::read_text);
    if (handle < 0) return 2;
    SettingsLines lines{handle};
    Staging staging{};
    int result = read_staging(lines, staging);
    dos_close(handle);
    if (!lines.text) return 10;
    if (result == 0) apply(staging);
    return result;
}

// Written beside the file and put in place whole, so a failure leaves the old file whole.
int write_settings(const std::string& path) {
    const Staging values = collect();
    int failed = dos_replace_files({path}, true, [&](std::size_t, int handle) { return write_lines(handle, values); });
    return failed < 0 ? 0 : 4;
}
