// A video through ffmpeg's libraries, lossless: Matroska with FFV1, or MP4 with H.264 in RGB
// at quantiser 0. A build without those libraries says so instead.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "animation/frame_writers.h"

enum class VideoKind { matroska, mp4 };

std::unique_ptr<FrameWriter> video_writer(VideoKind kind, const FrameLayout& layout, std::FILE* stream,
                                          std::string& error);
