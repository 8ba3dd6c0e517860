// A stereogram for every frame of a depth animation, with dots that stay still wherever the
// surface they show has not moved (coherent_dots.h). Frames are made one after another, each
// by every worker; only the last frame's colours are held, so memory does not grow with the
// number of frames.
#pragma once

#include <functional>
#include <string>

#include "animation/frames.h"
#include "render/render_settings.h"

struct AnimationSettings {
    RenderSettings render;             // every option of render, the size and seed among them
    double fps = 0;                    // 0: the input's rate, else 25
    std::string output;                // a folder ("NAME/"), .png, .webp, .mkv or .mp4
    std::string frame_name = "frame";  // NAME-0001.png in a folder
};

struct AnimationResult {
    int exit_code = 0;  // 0 made, 1 a file could not be read or written, 2 bad settings
    std::string error;
    int frames = 0;
};

constexpr double default_fps = 25;

// `progress` is told each frame made (1 to the count).
AnimationResult animate(FrameSource& frames, const AnimationSettings& settings, const std::string& software,
                        const std::function<void(int made, int count)>& progress = {});
