#include "render/row_maker.h"

#include <algorithm>

RowMaker::RowMaker(const RowPlan& plan)
    : plan_(plan), fine_width_(plan.width * plan.factor),
      depth_(std::size_t(fine_width_) + 2 * plan.link.margin, 0),
      picture_depth_(plan.factor > 1 ? plan.width : 0), same_(fine_width_),
      seen_(fine_width_), fine_dots_(plan.factor > 1 ? std::size_t(fine_width_) * dot_channels(plan.dots) : 0) {}

// Linear between the picture's dots, so that smooth depth stays smooth on the finer grid.
void RowMaker::fine_depth() {
    uint16_t* fine = depth_.data() + plan_.link.margin;
    const uint16_t flip = plan_.cross ? 65535 : 0;
    const int factor = plan_.factor;
    if (factor == 1) {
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
        int x = at < 0 ? 0 : at / (2 * factor);
        int part = at < 0 ? 0 : at % (2 * factor);
        int next = x < last ? x + 1 : last;
        uint32_t value = (uint32_t(depth[x]) * (2 * factor - part) + uint32_t(depth[next]) * part + factor) / (2 * factor);
        fine[p] = static_cast<uint16_t>(value) ^ flip;
    }
}

void RowMaker::make(int row, uint8_t* dots) {
    fine_depth();
    const uint16_t* fine = depth_.data() + plan_.link.margin;
    if (!plan_.classic) {
        visibility(plan_.link, fine, fine_width_, same_.data(), seen_.data());
        start_links(fine_width_, same_.data());
    }
    // The separations a stretch at a time: a worker holds a row's links, not its separations too.
    int32_t separation[512];
    for (int first = 0; first < fine_width_; first += 512) {
        int count = std::min(512, fine_width_ - first);
        separations(plan_.link, fine + first, count, separation);
        if (plan_.classic) link_classic_part(separation, first, count, same_.data());
        else link_symmetric_part(separation, seen_.data(), first, count, fine_width_, row, same_.data());
    }
    uint8_t* colours = plan_.factor > 1 ? fine_dots_.data() : dots;
    colour_row(plan_.dots, same_.data(), fine_width_, !plan_.classic, plan_.factor, row, colours);
    int channels = dot_channels(plan_.dots);
    if (keeper_) keeper_->keep(row, same_.data(), fine_width_, !plan_.classic, channels, colours);
    if (plan_.factor > 1) sample_down(colours, plan_.width, plan_.factor, channels, dots);
    mark_over(plan_.guides, row, channels, dots);
}
