/*
 * Turns one row of depth into one row of stereogram dots, linking on a grid that may be finer than
 * the picture's. The caller fills the buffer from depth_row(); make() then brings the depth to
 * that grid, links its dots, colours them through the links and samples the colours down. The
 * buffers are reused from row to row, so one maker cannot serve two threads at once.
 */
#include "render/row_maker.h"

#include <algorithm>

// The plan is held by reference and must outlive the maker. At factor 1 picture_depth_ and
// fine_dots_ stay empty, as the two grids are the same.
RowMaker::RowMaker(const RowPlan& plan)
    : plan_(plan),
      fine_width_(plan.width * plan.factor),
      depth_(std::size_t(fine_width_) + 2 * plan.link.margin, 0),
      picture_depth_(plan.factor > 1 ? plan.width : 0),
      same_(fine_width_),
      separation_(fine_width_),
      scratch_(4 * std::size_t(fine_width_)),
      seen_(fine_width_),
      own_(fine_width_),
      fine_dots_(plan.factor > 1 ? std::size_t(fine_width_) * dot_channels(plan.dots) : 0) {}

// Linear between the picture's dots, so that smooth depth stays smooth on the finer grid.
void RowMaker::fine_depth() {
    uint16_t* fine = depth_.data() + plan_.link.margin;
    const uint16_t flip = plan_.cross ? 65535 : 0;
    const int factor = plan_.factor;
    if (factor == 1) {
        // The depth already lies in depth_ and is inverted in place, so it must be written anew
        // before each make().
        if (flip) {
            for (int x = 0; x < plan_.width; ++x) fine[x] ^= flip;
        }
        return;
    }
    const uint16_t* depth = picture_depth_.data();
    const int last = plan_.width - 1;
    for (int p = 0; p < fine_width_; ++p) {
        // Fine dot p's centre in picture dots: (p + 1/2) / factor - 1/2, in units of 1 / (2 factor).
        int at = 2 * p + 1 - factor;
        // With factor 4, p = 6 gives at = 9, so x = 1 and part = 1: 7/8 of depth[1] and 1/8 of
        // depth[2].
        int x = at < 0 ? 0 : at / (2 * factor);
        int part = at < 0 ? 0 : at % (2 * factor);
        int next = x < last ? x + 1 : last;
        uint32_t value =
            (uint32_t(depth[x]) * (2 * factor - part) + uint32_t(depth[next]) * part + factor) / (2 * factor);
        fine[p] = static_cast<uint16_t>(value) ^ flip;
    }
}

// Around the seam the hiding test sees the row's other end.
void RowMaker::wrap_margins() {
    uint16_t* fine = depth_.data() + plan_.link.margin;
    const int margin = plan_.link.margin, width = fine_width_;
    for (int i = 1; i <= margin; ++i) {
        // The margin may be wider than the row, hence the double modulo: at width 5, i = 7 reads
        // dot 3.
        fine[-i] = fine[((width - i) % width + width) % width];
        fine[width - 1 + i] = fine[(i - 1) % width];
    }
}

void RowMaker::make(int row, uint8_t* dots, const uint8_t* texture, uint8_t* mask) {
    fine_depth();
    if (plan_.wrap) wrap_margins();
    const uint16_t* fine = depth_.data() + plan_.link.margin;
    const bool alternate = (!plan_.dots.pattern && !plan_.dots.texture);
    const SymmetricRow links{fine_width_, odd_rounds_up(row, alternate), plan_.wrap};
    if (!plan_.classic) {
        visibility(plan_.link, fine, fine_width_, same_.data(), seen_.data(), plan_.wrap);
        start_links(fine_width_, same_.data());
    }
    for (int first = 0; first < fine_width_; first += 512) {
        int count = std::min(512, fine_width_ - first);
        int32_t* separation = separation_.data() + first;
        separations(plan_.link, fine + first, count, separation);
        if (plan_.classic) link_classic_part(separation, first, count, same_.data());
        else link_symmetric_part(separation, seen_.data(), first, count, links, same_.data());
    }
    uint8_t* colours = plan_.factor > 1 ? fine_dots_.data() : dots;
    LinkedRow linked{same_.data(),   separation_.data(),  seen_.data(), fine,         texture, fine_width_,
                     !plan_.classic, links.odd_rounds_up, plan_.wrap,   plan_.factor, row};
    colour_row(plan_.dots, linked, scratch_.data(), colours, mask ? own_.data() : nullptr);
    int channels = dot_channels(plan_.dots);
    // Before the sampling down, so that what the keeper changes reaches the picture, and before
    // the guides, which it does not see.
    if (keeper_) keeper_->keep(row, same_.data(), fine_width_, !plan_.classic, channels, colours);
    if (plan_.factor > 1) sample_down(colours, plan_.width, plan_.factor, channels, dots);
    mark_over(plan_.guides, row, channels, dots);
    if (mask) {
        for (int x = 0; x < plan_.width; ++x) {
            const uint8_t* own = own_.data() + std::size_t(x) * plan_.factor;
            // One fine dot with its own colour is enough: at factor 4, picture dot 3 looks at fine
            // dots 12 to 15.
            mask[x] = std::any_of(own, own + plan_.factor, [](uint8_t o) { return o != 0; }) ? 0 : 255;
        }
    }
}
