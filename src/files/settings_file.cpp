#include "files/settings_file.h"

#include <array>
#include <string>

#include "files/replace_file.h"
#include "platform/dos/dos.h"
#include "stereo/depth_settings.h"

namespace {

constexpr int settings_lines = 18;
constexpr int assist_marks_line = 16;   // from 0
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

int read_staging(int handle, Staging& staging) {
    for (int& value : staging) {
        std::string line;
        if (!dos_read_line(handle, line, line_piece_chars)) return 10;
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

bool write_lines(const std::string& path, const Staging& values) {
    int handle = dos_open(path, DosOpenMode::write_text);
    if (handle < 0) return false;
    bool written = true;
    for (int value : values) {
        if (!(written = dos_write_string(handle, std::to_string(value) + "\n"))) break;
    }
    return dos_close(handle) && written;
}

}  // namespace

// The settings change only once all 18 values are read and in range.
int read_settings(const std::string& path) {
    int handle = dos_open(path, DosOpenMode::read_text);
    if (handle < 0) return 2;
    Staging staging{};
    int result = read_staging(handle, staging);
    dos_close(handle);
    if (result == 0) apply(staging);
    return result;
}

// Written beside the file and renamed into place, so a failure leaves the old file whole.
int write_settings(const std::string& path) {
    if (!can_replace(path)) return 4;
    std::string temporary = temporary_name(path);
    if (!write_lines(temporary, collect()) || !dos_rename(temporary, path)) {
        dos_delete(temporary);
        return 4;
    }
    return 0;
}
