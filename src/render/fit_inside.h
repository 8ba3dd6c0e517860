// Fitting a picture into a frame of another size, keeping its shape, centred.
#pragma once

// Where a picture of source_width x source_height lies once fitted into width x height.
struct Fit {
    int x = 0, y = 0, width = 0, height = 0;
};
Fit fit_inside(int source_width, int source_height, int width, int height);
