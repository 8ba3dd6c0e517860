// `render --text`: text as the hidden picture, the depth map made and rendered in one step.
#pragma once

#include <string>

#include "render_batch.h"

struct TextRender {
    std::string text;  // UTF-8
    int level = 15;
    bool lines = false;
};

// The size a text is rendered at when --size is not given.
constexpr int text_render_width = 1920;
constexpr int text_render_height = 1080;

// What is wrong with the batch as given for a text, "" when nothing is (an exit code of 2).
std::string text_render_problem(const RenderBatch& batch);

// 0 written; 1 when the text cannot be drawn (told why) or the picture not written; 2 when
// the output is the pattern.
int run_text_render(const RenderBatch& batch, const TextRender& text, const std::string& software);
