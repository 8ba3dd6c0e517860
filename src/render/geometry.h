// How far apart the two eyes' dots of a depth point lie, from the viewing geometry of
// Thimbleby, Inglis and Witten: the eyes E dots apart, the picture half way between them
// and the far plane, the near plane a fraction mu of that distance in front of the far one.
// Depth z runs from 0 (the far plane) to 1 (the near plane).
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct Geometry {
    double eye_dots = 240.0;            // E, in dots of the picture (or of the linking's finer grid)
    double depth_of_field = 1.0 / 3.0;  // mu, 0 < mu < 1
};

// E from an eye separation in inches at `dpi` dots an inch.
Geometry viewing_geometry(double dpi, double eye_inches, double depth_of_field);
// The geometry whose far plane repeats every `far` dots and near plane every `near` dots:
// E = 2 far, mu = 2 (far - near) / (2 far - near).
Geometry planes_geometry(int near, int far);
// The same geometry on a grid `factor` times finer across.
Geometry oversampled(const Geometry& geometry, int factor);

// s(z) = round((1 - mu z) E / (2 - mu z)), at most INT_MAX.
int separation(const Geometry& geometry, double z);
inline int far_separation(const Geometry& geometry) { return separation(geometry, 0.0); }
inline int near_separation(const Geometry& geometry) { return separation(geometry, 1.0); }

// A decimal number such as 2, -0.5 or 1e3 that is finite; empty for anything else.
std::optional<double> decimal_number(std::string_view text);
// "2.5in", "6.35cm", "63.5mm", or a bare number of inches; empty for anything else or a
// length that is not above 0.
std::optional<double> length_in_inches(const std::string& text);
// "1/3", "0.25": a fraction strictly between 0 and 1.
std::optional<double> fraction(const std::string& text);
