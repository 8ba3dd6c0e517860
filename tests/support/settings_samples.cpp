/*
 * Builds sample depth settings and renders them as settings file text, so a test can compare
 * either the structure or the bytes. The overload that takes a colour rule fills a DepthSettings
 * and passes it to the other one, which keeps the line layout in one place.
 */
#include "settings_samples.h"

DepthSettings reversed_mono_settings() {
    DepthSettings s;
    for (int i = 0; i <= max_colour_index; ++i) s.layer_palette[i] = static_cast<int8_t>(max_colour_index - i);
    s.assist_marks = 0;
    s.colour_dots = 0;
    return s;
}

bool same_settings(const DepthSettings& a, const DepthSettings& b) {
    return a.layer_palette == b.layer_palette && a.assist_marks == b.assist_marks && a.colour_dots == b.colour_dots;
}

std::string settings_text(const DepthSettings& s) {
    std::string text;
    for (int v : s.layer_palette) text += std::to_string(v) + "\r\n";
    return text + std::to_string(s.assist_marks) + "\r\n" + std::to_string(s.colour_dots) + "\r\n";
}

std::string settings_text(int first_level, int step, int assist_marks, int colour_dots) {
    DepthSettings s;
    // Adding 16 before the remainder keeps small negative sums in 0 to 15: first level 0 with step
    // -1 puts level 3 on 13. The sum must not go below -16.
    for (int level = 0; level <= max_colour_index; ++level)
        s.layer_palette[level] = static_cast<int8_t>((first_level + step * level + 16) % 16);
    s.assist_marks = static_cast<int16_t>(assist_marks);
    s.colour_dots = static_cast<int16_t>(colour_dots);
    return settings_text(s);
}
