// A picture for the eyes: the stereogram over its own copy shifted by the far separation.
// What repeats at that separation (the background) stays sharp; the hidden shape, which
// repeats sooner, blurs into a mixture and stands out without free-viewing.
#pragma once

#include "reveal/separation_geometry.h"
#include "reveal/stereo_picture.h"

StereoPicture view_picture(const StereoPicture& picture, int far_separation, Linking linking);
