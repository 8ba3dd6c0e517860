// `render --animate`: a stereogram animation of depth frames (files, one animated picture or
// video), or of text in one of the built-in motions.
#pragma once

#include <string>
#include <vector>

#include "animation/animate.h"
#include "jobs/text_render.h"

struct AnimationJob {
    std::vector<std::string> frames;  // depth map files in order, or one animated picture
    bool text_given = false;
    TextRender text;       // with text_given: the still the motion moves
    std::string motion;    // scroll, rotate or pulse, with text
    int text_frames = 50;  // frames of the motion
    AnimationSettings settings;
    bool fresh_seed = true;  // unless --seed was given
};

// What is wrong with the job as given, "" when nothing is (an exit code of 2).
std::string animation_job_problem(const AnimationJob& job);

// 0 written, 1 when a frame could not be read or the output written, 2 for bad settings.
int run_animation_job(const AnimationJob& job, const std::string& software);
