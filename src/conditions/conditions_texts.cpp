/*
 * Builds the menu lines and the title of the creation conditions from the settings passed in; the
 * two switches are worded as the change they offer, not the state they are in.
 */
#include "conditions/conditions_texts.h"

#include <cstdio>

std::string colour_mode_item(const DepthSettings& settings) {
    return settings.colour_dots ? "M/ モノクロモードに変更する" : "C/ カラーモードに変更する";
}

std::string assist_marks_item(const DepthSettings& settings) {
    return settings.assist_marks ? "A/ アシストマークを表示しない" : "A/ アシストマークを表示する";
}

std::string level_item(const DepthSettings& settings, int level) {
    int palette = settings.layer_palette[level];
    // A palette outside 0..15 gets an empty name instead of an index past the table.
    const char* name = palette >= 0 && palette <= max_colour_index ? colour_names[palette] : "";
    char text[64];
    std::snprintf(text, sizeof text, "%c/ 階層レベル%2d＝パレット%2d(%-4s)を変更する", '0' + level % 10, level, palette,
                  name);
    return text;
}

std::string conditions_title(const DepthSettings& settings) {
    std::string title = "現在値 = 16階層/";
    title += settings.colour_dots ? "COLOR" : "MONO";
    if (settings.assist_marks) title += "/･･";
    return title;
}
