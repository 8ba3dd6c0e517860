// One row of the stereogram from one row of depth: the depth on the linking's grid, the
// links, their colours, and the picture's dots.
#pragma once

#include <cstdint>
#include <vector>

#include "render/colourer.h"
#include "render/guides.h"
#include "render/linker.h"

struct RowPlan {
    int width = 0;      // picture dots
    int factor = 1;     // the linking's grid is this many times finer across
    LinkGeometry link;  // on that grid
    bool classic = false;
    bool cross = false;  // depth inverted, for crossed eyes
    bool wrap = false;   // the row links across its ends, so the picture tiles side by side
    Dots dots;
    Guides guides;
};

// A look at each row's colours on the linking's grid before they become the picture's, with
// the links they follow (an animation keeps the last frame's colours where it can).
class ColourKeeper {
public:
    virtual ~ColourKeeper() = default;
    // `same` and `rightward` as colour_row has them; `colours` width * channels bytes.
    virtual void keep(int row, const int32_t* same, int width, bool rightward, int channels, uint8_t* colours) = 0;
};

// Holds one worker's rows; made once for each worker.
class RowMaker {
public:
    explicit RowMaker(const RowPlan& plan);
    // Where the next row's depth goes: `width` values, for make() to take.
    uint16_t* depth_row() { return plan_.factor == 1 ? depth_.data() + plan_.link.margin : picture_depth_.data(); }
    // Picture row `row` from the depth at depth_row(): width * dot_channels bytes at `dots`.
    // With a texture, `texture` holds the row's RGBA; `mask`, when given, takes `width` bytes:
    // 0 where a dot took a colour of its own, 255 where it copied one.
    void make(int row, uint8_t* dots, const uint8_t* texture = nullptr, uint8_t* mask = nullptr);
    // From the next row on, each row's colours pass `keeper` (none: nullptr).
    void set_keeper(ColourKeeper* keeper) { keeper_ = keeper; }

private:
    void fine_depth();
    void wrap_margins();

    const RowPlan& plan_;
    int fine_width_;
    std::vector<uint16_t> depth_;          // the fine row with the hiding test's margin of 0 either side
    std::vector<uint16_t> picture_depth_;  // when the fine grid is finer than the picture's
    std::vector<int32_t> same_;            // also the hiding test's scratch, which it no longer needs then
    std::vector<int32_t> separation_;
    std::vector<int32_t> scratch_;  // the colouring's, when it hands colours out from a start
    std::vector<uint8_t> seen_;
    std::vector<uint8_t> own_;
    std::vector<uint8_t> fine_dots_;
    ColourKeeper* keeper_ = nullptr;
};
