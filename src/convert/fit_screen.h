// Fitting a picture of any size to the 640x400 screen, keeping its shape, centred.
#pragma once

#include <cstdint>
#include <vector>

// Where the fitted picture lies on the screen.
struct ScreenFit {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

ScreenFit fit_to_screen(int width, int height);

// One value per screen dot, row by row; dots outside the fitted picture get `background`.
// Nearest source dot: right for colour indices, which cannot be mixed.
std::vector<uint8_t> fit_nearest(const std::vector<uint8_t>& values, int width, int height, uint8_t background);
// Each screen dot the average of the source area it covers (0 outside): smooth depth from large maps.
std::vector<double> fit_area_average(const std::vector<uint8_t>& values, int width, int height);
