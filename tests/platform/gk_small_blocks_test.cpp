// The inline path for the generator's blocks against plane memory worked out bit by bit:
// every byte of both pages, the unseen tails included, must be what the box asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fresh_machine.h"
#include "page_check.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/machine.h"

namespace {

struct Block {
    int x1, y1, x2, y2;
};

// Distinct noisy bytes everywhere, so a stray write or a swapped plane shows.
std::unique_ptr<Pages> noise() {
    auto pages = std::make_unique<Pages>();
    uint32_t state = 12345;
    for (auto& page : *pages)
        for (auto& plane : page)
            for (auto& byte : plane) {
                state = state * 1103515245u + 12345u;
                byte = uint8_t(state >> 16);
            }
    return pages;
}

// What drawing the box with `colour` must leave: only its visible dots changed.
void paint_expected(Page& page, const Block& b, int colour) {
    const int left = std::max(std::min(b.x1, b.x2), 0), right = std::min(std::max(b.x1, b.x2), 639);
    const int top = std::max(std::min(b.y1, b.y2), 0), bottom = std::min(std::max(b.y1, b.y2), 399);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) set_dot(page, x, y, colour);
}

std::vector<Block> blocks_to_try() {
    std::vector<Block> blocks = {
        {638, 398, 639, 399}, {639, 399, 639, 399},  // the last byte of the planes
        {0, 0, 1, 1},         {631, 7, 632, 8},      // first byte, across the last boundary
        {639, 10, 640, 11},   {-1, 5, 0, 6},         // partly off the screen
        {5, 399, 6, 400},     {9, 11, 8, 10},        // off the bottom, corners reversed
        {20, 30, 22, 31},                            // three dots wide
    };
    // Every start within two bytes, one and two dots each way.
    for (int x = 8; x < 24; ++x)
        for (int w = 0; w < 2; ++w)
            for (int h = 0; h < 2; ++h) blocks.push_back({x, 200, x + w, 200 + h});
    return blocks;
}

using SmallBlocks = FreshMachine;

TEST_F(SmallBlocks, ChangeOnlyTheirDotsInEveryPlaneOfTheActivePage) {
    auto& g = machine().graphics;
    const auto before = noise();
    auto want = std::make_unique<Pages>();
    for (const Block& b : blocks_to_try())
        for (int colour : {0, 5, 10, 15})
            for (int control : {2, 3})
                for (int page : {0, 1}) {
                    g.pages = *before;
                    *want = *before;
                    paint_expected((*want)[page], b, colour);
                    gk_set_active_page(page);
                    gk_set_color(colour);
                    gk_rectangle(control, b.x1, b.y1, b.x2, b.y2);
                    const std::string wrong = first_difference(g.pages, *want);
                    EXPECT_EQ(wrong, "") << "box " << b.x1 << "," << b.y1 << " " << b.x2 << "," << b.y2 << " colour "
                                         << colour << " control " << control << " page " << page;
                }
}

TEST_F(SmallBlocks, ReadBackDotByDotAsDrawn) {
    // Colours chosen so that each plane's bit differs between neighbours.
    const int colours[] = {1, 14, 6, 9, 3, 12, 0, 15};
    for (int x = 0; x < 640; ++x) {
        gk_set_color(colours[x % 8]);
        gk_rectangle(2, x, 398, x, 399);
    }
    for (int x = 0; x < 640; ++x) {
        EXPECT_EQ(gk_get_pixel(x, 398), colours[x % 8]) << x;
        EXPECT_EQ(gk_get_pixel(x, 399), colours[x % 8]) << x;
    }
    EXPECT_EQ(gk_get_pixel(5, 397), 0);
}

}  // namespace
