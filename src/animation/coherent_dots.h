// Dots that stay still from frame to frame. A row's linked dots form classes that must share
// one colour; each class takes the colour most of its dots had in the last frame, when more
// than half of them agree, and otherwise the colour the still render gives it. A class whose
// surface did not move keeps its dots, so does one that a moving object re-links but whose
// dots mostly stay put, and only classes that are truly new (the object's own, and those it
// cuts) take fresh dots.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "render/row_maker.h"

// What one row's vote needs, made once for each worker.
struct VoteScratch {
    std::vector<int32_t> root;
    std::vector<uint32_t> candidate;
    std::vector<int32_t> count;
    std::vector<int32_t> size;
};

// `colours` (width dots of `channels` bytes, linked by `same` as colour_row has it) take
// `previous`'s majority colour class by class, where there is one.
void keep_majority(const int32_t* same, int width, bool rightward, int channels, const uint8_t* previous,
                   uint8_t* colours, VoteScratch& scratch);

// The colours of the last frame and of the frame being made, on the linking's grid, for
// every row: a keeper for each worker's RowMaker, shared by all (rows are made by one worker
// each).
class FrameColours {
public:
    FrameColours(int rows, int width, int channels, int workers);
    ~FrameColours();
    // The worker whose rows the next keep() calls are: each worker keeps through its own.
    ColourKeeper* for_worker(int worker);
    // The frame just made becomes the last one.
    void next_frame();

private:
    class Worker;
    int rows_, width_, channels_;
    bool have_previous_ = false;
    std::vector<uint8_t> previous_, current_;
    std::vector<std::unique_ptr<Worker>> workers_;
    friend class Worker;
    void keep_with(VoteScratch& scratch, int row, const int32_t* same, bool rightward, uint8_t* colours);
};
