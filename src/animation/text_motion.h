// Depth frames made from one still depth map, for a first try without an animation of one's
// own: the map moving across the picture, turning to and fro about its vertical axis, or
// coming nearer and going back.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "animation/frames.h"

enum class Motion { scroll, rotate, pulse };

std::optional<Motion> motion_named(const std::string& name);

// `count` frames of one cycle of the motion, from `still` (its size is the frames'), each
// made as it is read.
std::unique_ptr<FrameSource> moving_frames(DepthFrame still, Motion motion, int count);
