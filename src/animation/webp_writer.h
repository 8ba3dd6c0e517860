// An animated WebP, lossless, through libwebp's animation encoder (which writes each frame
// as the rectangle that changed, so still dots cost nothing).
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "animation/frame_writers.h"

std::unique_ptr<FrameWriter> webp_writer(const FrameLayout& layout, std::FILE* stream, std::string& error);
