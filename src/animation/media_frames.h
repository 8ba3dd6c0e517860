// Depth frames from one animated picture or a video: an animated PNG, GIF or video through
// ffmpeg's libraries, an animated WebP through libwebp's demuxer. Each frame's depth is its
// brightness, as a still depth map's is.
#pragma once

#include <memory>
#include <string>

#include "animation/frames.h"

// Whether `path` holds more than one picture (an animated PNG, GIF or WebP, or a video), by
// its content. False for a still picture or a file that cannot be read.
bool is_animated_picture(const std::string& path);

// Null, with `error` saying why, when the file cannot be read as frames.
std::unique_ptr<FrameSource> media_frames(const std::string& path, int max_side, std::string& error);
