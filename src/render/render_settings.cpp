/*
 * Checks render settings, turns them into geometry and dots, and writes them back as the option
 * text stored in a picture. settings_problem needs no picture, so it can refuse a bad option
 * before any file is opened; an empty string means that nothing is wrong. Whether a far separation
 * is given decides throughout between explicit planes and a geometry worked out from dpi, eye
 * separation and depth. Numbers in messages and in the option text go through shortest(), so they
 * read back as the same value.
 */
#include "render/render_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The fewest digits that read back as the same number, so that the options make the same
// picture again: a separation on the edge of rounding would not survive fewer.
#ifndef __EMSCRIPTEN__
std::string shortest(double value) {
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating zero, so the string is built from the range it filled.
    return error == std::errc() ? std::string(text, end) : std::string();
}
#else
// The web build's C++ library has no to_chars for doubles: the fewest digits that read back
// are found by printf, and laid out as to_chars lays them, fixed unless scientific is shorter.
std::string shortest(double value) {
    char text[40];
    // Precision counts the digits after the first, so the last try, 16, gives 17 significant
    // digits, enough for any finite double to read back exactly.
    int precision = 0;
    do std::snprintf(text, sizeof text, "%.*e", precision, value);
    while (std::strtod(text, nullptr) != value && ++precision < 17);
    std::string all = text;
    bool negative = all[0] == '-';
    std::size_t e = all.find('e');
    // `negative` counts as 0 or 1 here and skips the sign; with the point removed as well, only
    // digits are left.
    std::string digits = all.substr(negative, e - negative);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    int exponent = std::atoi(all.c_str() + e + 1);
    int n = static_cast<int>(digits.size());
    // Places the point by the exponent: 1.25e-01 becomes 0.125, 1.5e+03 gets two zeros to make
    // 1500, and 1.25e+01 is split into 12.5.
    std::string fixed = exponent < 0        ? "0." + std::string(-exponent - 1, '0') + digits
                        : n <= exponent + 1 ? digits + std::string(exponent + 1 - n, '0')
                                            : digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    std::string power = std::to_string(std::abs(exponent));
    std::string scientific = digits.substr(0, 1) + (n > 1 ? "." + digits.substr(1) : "") + "e" +
                             (exponent < 0 ? "-" : "+") + (power.size() < 2 ? "0" : "") + power;
    // On equal length the fixed form wins, as it does with to_chars.
    return (negative ? "-" : "") + (scientific.size() < fixed.size() ? scientific : fixed);
}
#endif

std::string planes_text(const Geometry& g) {
    return std::to_string(near_separation(g)) + "," + std::to_string(far_separation(g));
}

}  // namespace

Geometry picture_geometry(const RenderSettings& s) {
    // Any far separation above 0 takes precedence, and dpi, eye separation and depth are then
    // ignored.
    if (s.far > 0) return planes_geometry(s.near, s.far);
    return viewing_geometry(s.dpi, s.eye_inches, s.depth_of_field);
}

std::string settings_problem(const RenderSettings& s) {
    // Separations given are checked as given: planes out of order make no geometry at all.
    if (s.far > 0) {
        std::string planes = "--separation " + std::to_string(s.near) + "," + std::to_string(s.far);
        if (s.near < 2) return planes + " puts the near plane's dots less than 2 dots apart";
        if (s.near >= s.far) return planes + " puts the near plane's dots no closer than the far plane's";
    }
    Geometry g = picture_geometry(s);
    // Written as a negation so that a NaN, for which every comparison is false, is refused too. It
    // comes before the separations are taken as whole dots, so an enormous value is stopped first.
    if (!(g.eye_dots / 2 <= render_max_side)) {
        std::string given = s.far > 0 ? "--separation " + std::to_string(s.near) + "," + std::to_string(s.far)
                                      : "--dpi " + shortest(s.dpi) + " with --eye-sep " + shortest(s.eye_inches) + "in";
        return given + " puts the far plane's dots further apart than any picture is wide (" +
               std::to_string(render_max_side) + " dots)";
    }
    // Negated for the same reason: a NaN scale fails instead of slipping past two separate
    // comparisons.
    if (!(s.pattern_scale >= pattern_scale_least && s.pattern_scale <= pattern_scale_most)) {
        return "--pattern-scale " + shortest(s.pattern_scale) + " is outside " + shortest(pattern_scale_least) +
               " to " + shortest(pattern_scale_most);
    }
    int near = near_separation(g), far = far_separation(g);
    std::string planes = s.far > 0 ? "--separation " + std::to_string(s.near) + "," + std::to_string(s.far)
                                   : "the viewing geometry (near and far separations " + planes_text(g) + " dots)";
    // Tested again on the separations the geometry yields, which is the only such test for a
    // geometry from dpi and eye separation.
    if (near < 2) return planes + " puts the near plane's dots less than 2 dots apart";
    if (near >= far) return planes + " puts the near plane's dots no closer than the far plane's";
    if (s.width < 0 || s.height < 0 || s.width > render_max_side || s.height > render_max_side) {
        return "--size " + std::to_string(s.width) + "x" + std::to_string(s.height) + " is larger than the " +
               std::to_string(render_max_side) + "x" + std::to_string(render_max_side) + " allowed";
    }
    // Only for a width that is given; with 0 the map's width is not known yet, and plan_render
    // makes the same comparison later.
    if (s.width > 0 && far >= s.width) {
        return "--size " + std::to_string(s.width) + "x" + std::to_string(s.height) +
               " is not wider than the far separation (" + std::to_string(far) + " dots)";
    }
    return {};
}

// Lists what shapes the picture and leaves out options that have no effect beside the others. The
// worker count and the mask's name are not included.
std::string picture_options(const RenderSettings& s) {
    std::string text = "render";
    if (!s.depth_options.empty()) text += " " + s.depth_options;
    if (s.far > 0) {
        text += " --separation " + std::to_string(s.near) + "," + std::to_string(s.far);
    } else {
        // The second dpi appears only when set: 96 across and 48 down give "--dpi 96,48".
        text += " --dpi " + shortest(s.dpi) + (s.dpi_down > 0 ? "," + shortest(s.dpi_down) : std::string()) +
                " --eye-sep " + shortest(s.eye_inches) + "in --depth " + shortest(s.depth_of_field);
    }
    if (s.width > 0) text += " --size " + std::to_string(s.width) + "x" + std::to_string(s.height);
    text += " --oversample " + std::to_string(s.oversample);
    if (!s.texture.empty()) {
        text += " --texture " + s.texture;
        if (!s.texture_background.empty()) text += " --texture-background " + s.texture_background;
    }
    if (!s.pattern.empty()) {
        // Fitting works out its own scale in plan_render, so the given scale is not written beside
        // it. With a tile, the options for dots and colours are left out.
        text += " --pattern " + s.pattern +
                (s.pattern_fit ? " --pattern-fit" : " --pattern-scale " + shortest(s.pattern_scale));
    } else {
        if (!s.colours.empty()) text += " --colours " + s.colours;
        else text += std::string(" --dots ") + dot_kind_name(s.dots);
        if (s.dots == DotKind::bw && s.colours.empty()) text += " --density " + shortest(s.density);
        if (s.dot_size > 1) text += " --dot-size " + std::to_string(s.dot_size);
    }
    // Right is the value left unsaid, so a picture started there carries no --start.
    if (s.start != Start::right) text += std::string(" --start ") + start_name(s.start);
    if (s.tileable) text += " --tileable";
    if (s.classic) text += " --classic";
    if (s.cross) text += " --cross";
    if (s.guides == GuideKind::strip) text += s.guides_below ? " --guides=bottom" : " --guides";
    if (s.guides == GuideKind::inside) text += " --guides=inside";
    if (s.guides != GuideKind::none && s.guide_size > 0) text += " --guide-size " + std::to_string(s.guide_size);
    return text + " --seed " + std::to_string(s.seed);
}

const char* dot_kind_name(DotKind kind) {
    switch (kind) {
        case DotKind::bw: return "bw";
        case DotKind::grey: return "grey";
        case DotKind::colour: return "colour";
    }
    return "";
}

Dots dots_of(const RenderSettings& s) {
    Dots dots;
    dots.kind = s.dots;
    dots.black_below = black_below(s.density);
    dots.seed = s.seed;
    dots.dot_width = s.dot_size;
    // Follows the dot's aspect but is at least one row: size 3 at aspect 0.5 is 1.5 and rounds to
    // 2, while size 1 at 0.25 would round to 0 and is raised to 1.
    dots.dot_height = std::max(1, static_cast<int>(std::lround(s.dot_size * dot_aspect(s))));
    // Points into the settings, which have to outlive the dots unless the caller sets another
    // palette, as plan_render does.
    dots.palette = s.palette.empty() ? nullptr : &s.palette;
    dots.pattern_scale = s.pattern_scale;
    dots.pattern_scale_down = s.pattern_scale * dot_aspect(s);
    dots.start = s.start;
    return dots;
}

const char* start_name(Start start) {
    switch (start) {
        case Start::left: return "left";
        case Start::centre: return "centre";
        case Start::right: return "right";
    }
    return "";
}

// Accepts exactly "#" and six hex digits, in either case: "#ff8000" gives 255, 128, 0. Pairs ahead
// of a bad one are already stored, so `rgb` counts only when the result is true.
bool colour_of(const std::string& text, uint8_t rgb[3]) {
    if (text.size() != 7 || text[0] != '#') return false;
    for (int i = 0; i < 3; ++i) {
        unsigned value = 0;
        auto [end, error] = std::from_chars(text.data() + 1 + 2 * i, text.data() + 3 + 2 * i, value, 16);
        // from_chars stops quietly at the first character that is not a digit, so "1g" parses as
        // 1; comparing the end catches it.
        if (error != std::errc() || end != text.data() + 3 + 2 * i) return false;
        rgb[i] = static_cast<uint8_t>(value);
    }
    return true;
}
