/*
 * Turns a text of name=value lines into a filled StudioOptions. read_studio_options cuts the text
 * at line feeds and looks each name up in the table of takers(), whose function parses the value,
 * checks it and stores it. A taker that answers false ends the reading with a message naming the
 * option and the value, while what earlier lines stored stays in place. Once the lines are
 * through, the settings are checked together, so the order of the lines matters only where a name
 * comes twice: the later one wins.
 */
#include "studio/studio_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

#include "render/geometry.h"

namespace {

// The text has to be a number from end to end: from_chars stops at the first character it cannot
// use, so "12px" ends early and is refused. Empty text, a leading space or plus sign, and a number
// too large for the type give nullopt too.
template <typename Number>
std::optional<Number> whole(std::string_view text) {
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> real(std::string_view text) { return decimal_number(text); }

// "AxB" or "A,B".
bool pair_of(std::string_view text, char between, int& first, int& second) {
    // The split is at the first separator, so "640x480" gives 640 and 480, while "1x2x3" fails
    // because "2x3" is no whole number. The outputs are written only when both halves parse.
    std::size_t at = text.find(between);
    if (at == std::string_view::npos) return false;
    auto a = whole<int>(text.substr(0, at)), b = whole<int>(text.substr(at + 1));
    if (!a || !b) return false;
    first = *a;
    second = *b;
    return true;
}

// Turns each backslash followed by n into one line feed; adding `escape` to i skips the n. A
// backslash before another character, or at the very end, stays as it is.
std::string unescaped_lines(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool escape = text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n';
        out += escape ? '\n' : text[i];
        i += escape;
    }
    return out;
}

using Take = std::function<bool(StudioOptions&, const std::string&)>;

// Both bounds are allowed. An empty optional is refused here, so takers can pass the result of
// whole() straight in, and a refused value leaves `into` as it was.
bool in_range(std::optional<int> value, int low, int high, int& into) {
    if (!value || *value < low || *value > high) return false;
    into = *value;
    return true;
}

bool flag(const std::string& value, bool& into) {
    if (value != "0" && value != "1") return false;
    into = value == "1";
    return true;
}

// "#rrggbb,..." as render takes a list of colours; anything else names a picture whose
// colours the engine reads, as the command line's does.
bool palette(const std::string& value, RenderSettings& s) {
    s.colours = value;
    s.palette.clear();
    if (value.empty()) return false;
    if (value[0] != '#') return true;
    // "#ff0000,#00ff00" has 15 characters: the pieces start at 0 and 8, then `at` becomes 16 and
    // the loop ends. With <= an empty piece after a last comma also reaches colour_of instead of
    // being dropped unseen.
    for (std::size_t at = 0; at <= value.size();) {
        std::size_t comma = std::min(value.find(',', at), value.size());
        uint8_t rgb[3];
        if (!colour_of(value.substr(at, comma - at), rgb)) return false;
        s.palette.insert(s.palette.end(), rgb, rgb + 3);
        at = comma + 1;
    }
    // Three bytes a colour, so at most 256 colours, or 768 bytes.
    return s.palette.size() <= 3 * 256;
}

// One function per option name, in a map built at the first call and shared by later ones. Each
// returns whether the value was taken. The comma expressions store and answer in one return: `f &&
// (x = *f, true)` stores only what parsed, while `x = v, !v.empty()` stores first and then judges.
const std::map<std::string, Take>& takers() {
    static const std::map<std::string, Take> table = {
        {"input", [](StudioOptions& o, const std::string& v) { return o.depth = v, !v.empty(); }},
        {"text", [](StudioOptions& o, const std::string& v) { return o.text = v, true; }},
        {"level", [](StudioOptions& o, const std::string& v) { return in_range(whole<int>(v), 1, 15, o.level); }},
        {"lines", [](StudioOptions& o, const std::string& v) { return flag(v, o.lines); }},
        {"size",
         [](StudioOptions& o, const std::string& v) {
             int w, h;
             // pair_of must come first: w and h have no value until it succeeds, and || keeps the
             // comparisons from reading them before that.
             if (!pair_of(v, 'x', w, h) || w < 1 || h < 1 || w > render_max_side || h > render_max_side) return false;
             o.settings.width = w;
             o.settings.height = h;
             return true;
         }},
        {"dpi",
         [](StudioOptions& o, const std::string& v) {
             std::size_t comma = v.find(',');
             auto across = real(std::string_view(v).substr(0, comma));
             auto down =
                 comma == std::string::npos ? std::optional<double>(0) : real(std::string_view(v).substr(comma + 1));
             // "300" stores 300 and a dpi_down of 0, which marks that no second value came;
             // "300,150" stores both. A written "300,0" is refused, so that 0 keeps its one
             // meaning. The negated comparisons would turn away a NaN as well.
             if (!across || !down || !(*across > 0) || !(*down > 0 || comma == std::string::npos)) return false;
             o.settings.dpi = *across;
             o.settings.dpi_down = *down;
             return true;
         }},
        {"eye-sep",
         [](StudioOptions& o, const std::string& v) {
             auto inches = length_in_inches(v);
             return inches && (o.settings.eye_inches = *inches, true);
         }},
        {"depth",
         [](StudioOptions& o, const std::string& v) {
             // This is the depth of field; the depth map's file, o.depth, comes under the name
             // "input".
             auto f = fraction(v);
             return f && (o.settings.depth_of_field = *f, true);
         }},
        {"separation",
         [](StudioOptions& o, const std::string& v) {
             // Both numbers go straight into the settings before the second is checked, so "90,0"
             // is refused but remains stored.
             return pair_of(v, ',', o.settings.near, o.settings.far) && o.settings.far >= 1;
         }},
        {"oversample",
         [](StudioOptions& o, const std::string& v) {
             return in_range(whole<int>(v), 1, render_max_oversample, o.settings.oversample);
         }},
        {"dots",
         [](StudioOptions& o, const std::string& v) {
             static const std::map<std::string, DotKind> kinds = {{"bw", DotKind::bw},
                                                                  {"grey", DotKind::grey},
                                                                  {"gray", DotKind::grey},
                                                                  {"colour", DotKind::colour},
                                                                  {"color", DotKind::colour}};
             auto kind = kinds.find(v);
             return kind != kinds.end() && (o.settings.dots = kind->second, true);
         }},
        {"density",
         [](StudioOptions& o, const std::string& v) {
             auto p = real(v);
             return p && *p >= 0 && *p <= 1 && (o.settings.density = *p, true);
         }},
        {"dot-size",
         [](StudioOptions& o, const std::string& v) { return in_range(whole<int>(v), 1, 256, o.settings.dot_size); }},
        {"colours", [](StudioOptions& o, const std::string& v) { return palette(v, o.settings); }},
        {"texture", [](StudioOptions& o, const std::string& v) { return o.settings.texture = v, !v.empty(); }},
        {"texture-background",
         [](StudioOptions& o, const std::string& v) {
             uint8_t rgb[3];
             // The colour is parsed only to check it: rgb is dropped and the setting keeps the
             // text itself. A value without a leading # is stored unchecked.
             return !v.empty() && (v[0] != '#' || colour_of(v, rgb)) && (o.settings.texture_background = v, true);
         }},
        {"pattern-fit", [](StudioOptions& o, const std::string& v) { return flag(v, o.settings.pattern_fit); }},
        {"start",
         [](StudioOptions& o, const std::string& v) {
             static const std::map<std::string, Start> sides = {
                 {"left", Start::left}, {"centre", Start::centre}, {"center", Start::centre}, {"right", Start::right}};
             auto side = sides.find(v);
             return side != sides.end() && (o.settings.start = side->second, true);
         }},
        {"tileable", [](StudioOptions& o, const std::string& v) { return flag(v, o.settings.tileable); }},
        {"pattern", [](StudioOptions& o, const std::string& v) { return o.settings.pattern = v, true; }},
        {"pattern-scale",
         [](StudioOptions& o, const std::string& v) {
             auto s = real(v);
             return s && *s > 0 && (o.settings.pattern_scale = *s, true);
         }},
        {"classic", [](StudioOptions& o, const std::string& v) { return flag(v, o.settings.classic); }},
        {"cross", [](StudioOptions& o, const std::string& v) { return flag(v, o.settings.cross); }},
        {"guides",
         [](StudioOptions& o, const std::string& v) {
             static const std::map<std::string, GuideKind> kinds = {{"none", GuideKind::none},
                                                                    {"top", GuideKind::strip},
                                                                    {"bottom", GuideKind::strip},
                                                                    {"inside", GuideKind::inside}};
             auto kind = kinds.find(v);
             if (kind == kinds.end()) return false;
             o.settings.guides = kind->second;
             // Top and bottom share one kind, and this flag tells them apart. It is set for every
             // accepted value, so a later "top" undoes an earlier "bottom".
             o.settings.guides_below = v == "bottom";
             return true;
         }},
        {"guide-size", [](StudioOptions& o,
                          const std::string& v) { return in_range(whole<int>(v), 2, 1024, o.settings.guide_size); }},
        {"seed",
         [](StudioOptions& o, const std::string& v) {
             // Takes the full 64-bit range; "-1" is refused, since from_chars reads no minus sign
             // for an unsigned type.
             auto seed = whole<uint64_t>(v);
             return seed && (o.settings.seed = *seed, true);
         }},
        {"jobs",
         [](StudioOptions& o, const std::string& v) { return in_range(whole<int>(v), 1, 256, o.settings.jobs); }},
    };
    return table;
}

}  // namespace

std::string read_studio_options(const std::string& lines, StudioOptions& options) {
    std::size_t from = 0;
    while (from < lines.size()) {
        std::size_t end = lines.find('\n', from);
        if (end == std::string::npos) end = lines.size();
        std::string line = lines.substr(from, end - from);
        // After a last line without a line feed this is one past the size, which ends the loop.
        from = end + 1;
        if (line.empty()) continue;
        std::size_t equals = line.find('=');
        std::string name = line.substr(0, equals);
        // Only the first equals sign splits, so a value may contain others. A line without one is
        // all name with an empty value, which a flag refuses but "text" accepts.
        std::string value = equals == std::string::npos ? "" : line.substr(equals + 1);
        // A text's own line breaks come escaped, for one option is one line.
        if (name == "text") value = unescaped_lines(value);
        auto taker = takers().find(name);
        if (taker == takers().end()) return "--" + name + " is not an option of render";
        if (!taker->second(options, value)) return "--" + name + " cannot be '" + value + "'";
    }
    // This has to wait for the last line, since the map and the text may come in any order.
    if (options.text.empty() && options.depth.empty()) return "no depth map and no text";
    return settings_problem(options.settings);
}
