// A picture for the eyes that shows the hidden shape without free-viewing: how unlike each dot
// is to its pair one far separation on. What repeats there (the background) goes black; a
// surface nearer, which repeats sooner, differs and stands out white.
#pragma once

#include "reveal/separation_geometry.h"
#include "reveal/stereo_picture.h"

// Of a grey picture (luminance_of), as a grey picture: the differences blurred over a few dots
// and stretched so the brightest shape is white.
StereoPicture view_picture(const StereoPicture& grey, int far_separation, Linking linking);
