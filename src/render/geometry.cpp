/*
 * Turns text and viewing measures into a Geometry, and a Geometry into separations in dots. Text
 * goes through decimal_number first, on which length_in_inches and fraction build their units,
 * ratios and range checks. The functions that make a Geometry store what they are given without
 * checking it, and separation evaluates the formula for one depth. No state is kept, so calls need
 * no order.
 */
#include "render/geometry.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

bool ends_with(std::string_view text, std::string_view ending) {
    return text.size() > ending.size() && text.substr(text.size() - ending.size()) == ending;
}

}  // namespace

Geometry viewing_geometry(double dpi, double eye_inches, double depth_of_field) {
    return {dpi * eye_inches, depth_of_field};
}

// With far 100 and near 80, E = 200 and mu = 40 / 120 = 1/3, so separation gives 100 at depth 0
// and 200 * (2/3) / (5/3) = 80 at depth 1.
Geometry planes_geometry(int near, int far) { return {2.0 * far, 2.0 * (far - near) / (2.0 * far - near)}; }

// Only E scales: mu is a ratio of distances, the same on any grid.
Geometry oversampled(const Geometry& geometry, int factor) {
    return {geometry.eye_dots * factor, geometry.depth_of_field};
}

int separation(const Geometry& geometry, double z) {
    double mu_z = geometry.depth_of_field * z;
    double dots = std::floor((1.0 - mu_z) * geometry.eye_dots / (2.0 - mu_z) + 0.5);
    // Saturated rather than cast out of range: settings that far apart are refused anyway.
    if (!(dots < 2147483647.0)) return 2147483647;
    return dots > 0 ? static_cast<int>(dots) : 0;
}

// A plain decimal, as from_chars reads one (which the web build's C++ library lacks for
// doubles): the shape is checked here, and strtod, correctly rounded, reads it.
std::optional<double> decimal_number(std::string_view text) {
    // digits leaves out the exponent's, so "5." and ".5" pass but "-", "." and "e3" do not.
    std::size_t at = 0, digits = 0;
    auto run = [&] {
        std::size_t from = at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
        return at - from;
    };
    if (at < text.size() && text[at] == '-') ++at;
    digits += run();
    if (at < text.size() && text[at] == '.') ++at, digits += run();
    if (digits > 0 && at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
        if (run() == 0) return std::nullopt;
    }
    if (digits == 0 || at != text.size()) return std::nullopt;
    double value = std::strtod(std::string(text).c_str(), nullptr);
    // A well-formed 1e999 overflows to infinity in strtod and is refused here.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<double> length_in_inches(const std::string& text) {
    struct Unit {
        const char* name;
        double inches;
    };
    static const Unit units[] = {{"in", 1.0}, {"cm", 1.0 / 2.54}, {"mm", 1.0 / 25.4}};
    std::string_view view = text;
    double scale = 1.0;
    for (const Unit& unit : units) {
        // ends_with wants text before the unit, so a bare "in" keeps its letters and fails as a
        // number.
        if (ends_with(view, unit.name)) {
            view.remove_suffix(2);
            scale = unit.inches;
            break;
        }
    }
    std::optional<double> value = decimal_number(view);
    if (!value || *value <= 0) return std::nullopt;
    return *value * scale;
}

std::optional<double> fraction(const std::string& text) {
    std::string_view view = text;
    std::size_t slash = view.find('/');
    std::optional<double> value = decimal_number(view.substr(0, slash));
    if (value && slash != std::string_view::npos) {
        std::optional<double> below = decimal_number(view.substr(slash + 1));
        value = below && *below != 0 ? std::optional<double>(*value / *below) : std::nullopt;
    }
    if (!value || *value <= 0 || *value >= 1) return std::nullopt;
    return value;
}
