/*
 * Keeps dots still from frame to frame. Dots linked within a row form a class that must share one
 * colour; if more than half of a class's places had one colour in the previous frame, the whole
 * class takes it, otherwise it keeps its new colour. FrameColours holds the previous and current
 * frames, and its workers vote on separate rows at once, each with its own scratch.
 */
#include "animation/coherent_dots.h"

#include <cstring>
#include <memory>

namespace {

// Packs a dot into one number so that colours compare in one step: bytes 1, 2, 3 become 0x030201.
uint32_t colour_at(const uint8_t* dots, int x, int channels) {
    if (channels == 1) return dots[x];
    const uint8_t* d = dots + std::size_t(x) * 3;
    return uint32_t(d[0]) | uint32_t(d[1]) << 8 | uint32_t(d[2]) << 16;
}

void put_colour(uint8_t* dots, int x, int channels, uint32_t colour) {
    if (channels == 1) {
        dots[x] = static_cast<uint8_t>(colour);
        return;
    }
    uint8_t* d = dots + std::size_t(x) * 3;
    d[0] = static_cast<uint8_t>(colour);
    d[1] = static_cast<uint8_t>(colour >> 8);
    d[2] = static_cast<uint8_t>(colour >> 16);
}

// Every dot's class, named by the dot that takes a colour of its own; links run one way, so
// one pass against them finds each dot's root after the dot it copies.
void find_roots(const int32_t* same, int width, bool rightward, int32_t* root) {
    // Rightward links point to higher places, so going from the right finds each target's root
    // already set. With same = 2, 1, 4, 3, 4, dot 4 is its own root, then dot 2 gets 4, and dot 0
    // gets 4 through dot 2.
    if (rightward) {
        for (int x = width - 1; x >= 0; --x) root[x] = same[x] == x ? x : root[same[x]];
    } else {
        for (int x = 0; x < width; ++x) root[x] = same[x] == x ? x : root[same[x]];
    }
}

}  // namespace

void keep_majority(const int32_t* same, int width, bool rightward, int channels, const uint8_t* previous,
                   uint8_t* colours, VoteScratch& s) {
    s.root.resize(width);
    s.candidate.resize(width);
    s.count.assign(width, 0);
    s.size.assign(width, 0);
    find_roots(same, width, rightward, s.root.data());
    // Boyer and Moore's vote finds the one colour that can hold a majority, then a count
    // says whether it does.
    for (int x = 0; x < width; ++x) {
        int r = s.root[x];
        uint32_t c = colour_at(previous, x, channels);
        if (s.count[r] == 0) {
            s.candidate[r] = c;
            s.count[r] = 1;
        } else {
            // Previous colours A, B, C leave C as candidate though it has no majority, hence the
            // recount below.
            s.count[r] += s.candidate[r] == c ? 1 : -1;
        }
    }
    std::fill(s.count.begin(), s.count.end(), 0);
    for (int x = 0; x < width; ++x) {
        int r = s.root[x];
        ++s.size[r];
        s.count[r] += colour_at(previous, x, channels) == s.candidate[r];
    }
    for (int x = 0; x < width; ++x) {
        int r = s.root[x];
        // Strictly more than half: 2 of 3 wins, 2 of 4 does not. A dot alone in its class keeps
        // its previous colour.
        if (2 * s.count[r] > s.size[r]) put_colour(colours, x, channels, s.candidate[r]);
    }
}

class FrameColours::Worker final : public ColourKeeper {
public:
    explicit Worker(FrameColours& frame) : frame_(frame) {}
    void keep(int row, const int32_t* same, int, bool rightward, int, uint8_t* colours) override {
        frame_.keep_with(scratch_, row, same, rightward, colours);
    }

private:
    FrameColours& frame_;
    VoteScratch scratch_;
};

FrameColours::FrameColours(int rows, int width, int channels, int workers)
    : rows_(rows),
      width_(width),
      channels_(channels),
      previous_(std::size_t(rows) * width * channels),
      current_(previous_.size()) {
    for (int w = 0; w < workers; ++w) workers_.push_back(std::make_unique<Worker>(*this));
}

FrameColours::~FrameColours() = default;

ColourKeeper* FrameColours::for_worker(int worker) { return workers_[worker].get(); }

void FrameColours::next_frame() {
    // The old previous frame becomes the buffer to overwrite, so each row must be kept again
    // before the next swap or it would show colours two frames old.
    previous_.swap(current_);
    have_previous_ = true;
}

void FrameColours::keep_with(VoteScratch& scratch, int row, const int32_t* same, bool rightward, uint8_t* colours) {
    if (row < 0 || row >= rows_) return;
    const std::size_t row_bytes = std::size_t(width_) * channels_;
    // The first frame has nothing to vote with and keeps its colours as made.
    if (have_previous_) {
        keep_majority(same, width_, rightward, channels_, previous_.data() + row_bytes * row, colours, scratch);
    }
    // Stored after the vote, so that a colour taken over is passed on to the next frame too.
    std::memcpy(current_.data() + row_bytes * row, colours, row_bytes);
}
