#include "render/render_settings.h"

#include <charconv>

namespace {

// The fewest digits that read back as the same number, so that the options make the same
// picture again: a separation on the edge of rounding would not survive fewer.
std::string shortest(double value) {
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string();
}

std::string planes_text(const Geometry& g) {
    return std::to_string(near_separation(g)) + "," + std::to_string(far_separation(g));
}

}  // namespace

Geometry picture_geometry(const RenderSettings& s) {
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
    int near = near_separation(g), far = far_separation(g);
    std::string planes = s.far > 0 ? "--separation " + std::to_string(s.near) + "," + std::to_string(s.far)
                                   : "the viewing geometry (near and far separations " + planes_text(g) + " dots)";
    if (near < 2) return planes + " puts the near plane's dots less than 2 dots apart";
    if (near >= far) return planes + " puts the near plane's dots no closer than the far plane's";
    if (s.width < 0 || s.height < 0 || s.width > render_max_side || s.height > render_max_side) {
        return "--size " + std::to_string(s.width) + "x" + std::to_string(s.height) + " is larger than the " +
               std::to_string(render_max_side) + "x" + std::to_string(render_max_side) + " allowed";
    }
    if (s.width > 0 && far >= s.width) {
        return "--size " + std::to_string(s.width) + "x" + std::to_string(s.height) + " is not wider than the far separation (" +
               std::to_string(far) + " dots)";
    }
    return {};
}

std::string picture_options(const RenderSettings& s) {
    std::string text = "render";
    if (!s.depth_options.empty()) text += " " + s.depth_options;
    if (s.far > 0) {
        text += " --separation " + std::to_string(s.near) + "," + std::to_string(s.far);
    } else {
        text += " --dpi " + shortest(s.dpi) + " --eye-sep " + shortest(s.eye_inches) + "in --depth " +
                shortest(s.depth_of_field);
    }
    if (s.width > 0) text += " --size " + std::to_string(s.width) + "x" + std::to_string(s.height);
    text += " --oversample " + std::to_string(s.oversample);
    if (!s.pattern.empty()) {
        text += " --pattern " + s.pattern + " --pattern-scale " + shortest(s.pattern_scale);
    } else {
        text += std::string(" --dots ") + dot_kind_name(s.dots);
        if (s.dots == DotKind::bw) text += " --density " + shortest(s.density);
    }
    if (s.classic) text += " --classic";
    if (s.cross) text += " --cross";
    if (s.guides == GuideKind::strip) text += " --guides";
    if (s.guides == GuideKind::inside) text += " --guides=inside";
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
