// Rows of dots a byte each against the planes worked out dot by dot: every byte of both
// pages, the unseen tails included, must be what the row asks for, and nothing else moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "fresh_machine.h"
#include "page_check.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/machine.h"

namespace {

std::unique_ptr<Pages> noise(uint32_t seed) {
    auto pages = std::make_unique<Pages>();
    std::mt19937 random(seed);
    for (auto& page : *pages)
        for (auto& plane : page)
            for (auto& byte : plane) byte = uint8_t(random());
    return pages;
}

int dot_of(const Page& page, int x, int y) {
    int index = 0;
    for (int p = 0; p < 4; ++p) index |= (page[p][80 * y + x / 8] >> (7 - x % 8) & 1) << p;
    return index;
}

struct Span {
    int x, y, height, count;
};

std::vector<Span> spans_to_try() {
    std::vector<Span> spans = {
        {0, 10, 2, 640},
        {0, 398, 2, 640},
        {3, 5, 1, 4},
        {8, 7, 2, 8},  // whole rows, inside a byte, one byte
        {5, 20, 2, 20},
        {8, 30, 2, 16},
        {8, 31, 2, 24},
        {1, 40, 3, 30},  // across bytes, whole byte pairs, odd ones
        {630, 50, 2, 10},
        {630, 51, 2, 11},
        {-5, 60, 2, 12},
        {-700, 61, 2, 720},  // up to and past the edges
        {100, -1, 2, 30},
        {100, 399, 2, 30},
        {0, -5, 410, 640},
        {7, 70, 2, 1},
        {200, 80, 0, 30},
        {200, 81, 2, 0},
        {640, 82, 2, 5},
        {-9, 83, 2, 9},  // nothing at all
        {INT_MIN, 90, 2, INT_MAX},
        {0, INT_MIN, INT_MAX, 640},
        {INT_MAX, 0, 2, INT_MAX},
        {0, INT_MAX, 2, 640},
    };
    std::mt19937 random(7);
    for (int i = 0; i < 300; ++i) {
        const int x = int(random() % 700) - 30, y = int(random() % 420) - 10;
        spans.push_back({x, y, int(random() % 4), int(random() % 700)});
    }
    return spans;
}

std::string describe(const Span& s) {
    return "span x " + std::to_string(s.x) + " y " + std::to_string(s.y) + " height " + std::to_string(s.height) +
           " count " + std::to_string(s.count);
}

using GkRows = FreshMachine;

TEST_F(GkRows, PutDotsChangeOnlyTheirDotsInEveryPlaneOfTheActivePage) {
    auto& g = machine().graphics;
    const auto before = noise(1);
    auto want = std::make_unique<Pages>();
    std::mt19937 random(3);
    // Long enough for every dot the spans put on the screen, and no longer, so that reading
    // a colour for a dot off the screen shows under the address sanitizer.
    std::vector<uint8_t> colours(720);
    for (const Span& s : spans_to_try()) {
        for (auto& c : colours) c = uint8_t(random());  // the high bits must not matter
        const int page = int(random() % 2);
        g.pages = *before;
        *want = *before;
        for (int64_t y = std::max(s.y, 0); y < std::min<int64_t>(int64_t(s.y) + s.height, screen_height); ++y)
            for (int64_t x = std::max(s.x, 0); x < std::min<int64_t>(int64_t(s.x) + s.count, screen_width); ++x)
                set_dot((*want)[page], int(x), int(y), colours.at(x - s.x) & 15);
        gk_set_active_page(page);
        gk_put_dots(s.x, s.y, s.height, colours.data(), s.count);
        EXPECT_EQ(first_difference(g.pages, *want), "") << describe(s) << " page " << page;
    }
}

TEST_F(GkRows, ReadDotsAsGetPixelReadsThem) {
    machine().graphics.pages = *noise(2);
    std::vector<uint8_t> colours(720);
    for (const Span& s : spans_to_try()) {
        if (s.count > 700) continue;
        const int page = (s.x ^ s.y) & 1;
        gk_set_active_page(page);
        std::fill(colours.begin(), colours.end(), 0xA5);
        gk_read_dots(s.x, s.y, s.count, colours.data());
        for (int i = 0; i < s.count; ++i) {
            const int x = s.x + i;
            const int want = x >= 0 && x < screen_width && s.y >= 0 && s.y < screen_height
                                 ? dot_of(machine().graphics.pages[page], x, s.y)
                                 : 255;
            ASSERT_EQ(colours[i], want) << describe(s) << " dot " << i;
            ASSERT_EQ(gk_get_pixel(x, s.y) & 0xFF, want) << describe(s) << " dot " << i;
        }
        for (std::size_t i = std::max(s.count, 0); i < colours.size(); ++i)
            ASSERT_EQ(colours[i], 0xA5) << describe(s) << ": wrote past the count";
    }
}

}  // namespace
