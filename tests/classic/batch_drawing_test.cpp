// The generator draws each batch from the dots its scan kept, whole plane bytes at a time.
// On random pictures and conditions it must hand over the records the plain algorithm makes,
// in the same batches, and page 1 must be at every flush what drawing the batches record by
// record (flush_runs: a colour and a two-line box each) leaves there.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "classic/depth_settings.h"
#include "classic/line_scan.h"
#include "classic/random_dots.h"
#include "classic/stereogram.h"
#include "fresh_machine.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/machine.h"

namespace {

using Picture = std::vector<uint8_t>;  // 640 x 400 palette indices

void put_on_page_zero(const Picture& picture) {
    Page& planes = machine().graphics.pages[0];
    for (auto& plane : planes) plane.fill(0);
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x)
            for (int p = 0; p < 4; ++p)
                if (picture[y * screen_width + x] >> p & 1) planes[p][80 * y + x / 8] |= 0x80 >> (x % 8);
}

// Depth maps of the kinds that make the scan's records change most: every dot its own level,
// runs of a few dots, steps of one level up or down, and flat areas.
Picture random_picture(std::mt19937& random, int kind) {
    Picture picture(screen_width * screen_height);
    const int flat = int(random() % 16);
    const int step = 1 + int(random() % 9);
    for (int y = 0; y < screen_height; ++y) {
        int run_left = 0, index = 0;
        for (int x = 0; x < screen_width; ++x) {
            uint8_t& dot = picture[y * screen_width + x];
            switch (kind) {
                case 0: dot = uint8_t(random() % 16); break;
                case 1:
                    if (run_left-- == 0) {
                        run_left = int(random() % 12);
                        index = int(random() % 16);
                    }
                    dot = uint8_t(index);
                    break;
                case 2: dot = uint8_t((x / step + y / 3) % 16); break;
                case 3: dot = uint8_t(15 - (x / step + (y / 5) * (x / 50)) % 16); break;
                default: dot = uint8_t(x > 200 && x < 420 && y > 100 && y < 300 ? (flat + 5) % 16 : flat); break;
            }
        }
    }
    return picture;
}

DepthSettings random_settings(std::mt19937& random) {
    DepthSettings s;
    for (int i = 0; i < 16; ++i) s.layer_palette[i] = int8_t(i);
    if (random() % 2) std::shuffle(s.layer_palette.begin(), s.layer_palette.end(), random);
    else
        for (auto& entry : s.layer_palette) entry = int8_t(random() % 16);  // some indices named by no level
    const int16_t flags[] = {0, 1, 3};
    s.colour_dots = flags[random() % 3];
    s.assist_marks = int16_t(random() % 2);
    return s;
}

// The generator's steps as they read, with the kit's own reads and the thread's dot sources.
std::vector<RunRecord> plain_records(const DepthSettings& settings) {
    std::vector<RunRecord> records;
    const LevelTable levels = level_table(settings);
    DotSource dot_source = settings.colour_dots ? colour_dot : mono_dot;
    seed_random(100);
    gk_set_active_page(0);
    for (int y = 0; y < screen_height; y += 2) {
        std::array<int, line_colour_positions> line;
        line.fill(unset_colour);
        for (int x = 0; x < screen_width;) {
            int c = line[x], w = 2;
            if (c == unset_colour) c = dot_source();
            else if (line[x + 1] != c) w = 1;
            records.push_back({uint16_t(x), uint16_t(y), uint16_t(x + w - 1), uint8_t(c)});
            const int d = levels[gk_get_pixel(x, y)];
            for (int k = x; k < x + w; ++k) line[k + 60 - d] = c;
            x += w;
        }
    }
    return records;
}

std::string first_dot_differing(const Page& got, const Page& want) {
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x)
            for (int p = 0; p < 4; ++p) {
                const int at = 80 * y + x / 8, bit = 0x80 >> (x % 8);
                if ((got[p][at] ^ want[p][at]) & bit) return "dot " + std::to_string(x) + ", " + std::to_string(y);
            }
    return "bytes outside the screen";
}

// Unobserved, the scan only counts its records: after the observed run just made, a run
// without the observer must leave the same pages, kit state and generator state.
void expect_same_unobserved(uint32_t random_after) {
    const GraphicsState observed = machine().graphics;
    gk_set_active_page(1);
    gk_clear_screen(5);
    gk_set_active_page(0);
    make_stereogram();
    const GraphicsState& g = machine().graphics;
    ASSERT_TRUE(g.pages == observed.pages) << "unobserved: " << first_dot_differing(g.pages[1], observed.pages[1]);
    EXPECT_EQ(g.colour, observed.colour);
    EXPECT_EQ(g.active_page, observed.active_page);
    EXPECT_EQ(g.visual_page, observed.visual_page);
    EXPECT_EQ(g.position_x, observed.position_x);
    EXPECT_EQ(g.position_y, observed.position_y);
    EXPECT_EQ(random_state(), random_after);
}

struct Batch {
    std::vector<RunRecord> records;
    std::unique_ptr<Page> page_one_before;
};

using BatchDrawing = FreshMachine;

TEST_F(BatchDrawing, SameRecordsAndPagesAsDrawingRecordByRecord) {
    gk_set_video_mode(85);
    std::mt19937 random(2024);
    for (int round = 0; round < 30; ++round) {
        const int kind = round % 5;
        const Picture picture = random_picture(random, kind);
        const DepthSettings settings = random_settings(random);
        SCOPED_TRACE("round " + std::to_string(round) + " picture kind " + std::to_string(kind) + " colour_dots " +
                     std::to_string(settings.colour_dots) + " assist_marks " + std::to_string(settings.assist_marks));
        put_on_page_zero(picture);
        depth_settings() = settings;
        const Page source = machine().graphics.pages[0];
        const std::vector<RunRecord> want = plain_records(settings);

        std::vector<Batch> batches;
        set_flush_observer([&](const RunRecord* records, int count) {
            batches.push_back({{records, records + count}, std::make_unique<Page>(machine().graphics.pages[1])});
        });
        make_stereogram();
        set_flush_observer({});
        const Page made = machine().graphics.pages[1];
        const int colour_after = machine().graphics.colour;
        const uint32_t random_after = random_state();
        ASSERT_EQ(machine().graphics.pages[0], source);

        expect_same_unobserved(random_after);

        std::size_t next = 0;
        for (std::size_t b = 0; b < batches.size(); ++b) {
            const std::vector<RunRecord>& got = batches[b].records;
            ASSERT_EQ(got.size(), b + 1 < batches.size() ? 7001u : want.size() - next) << "batch " << b;
            for (const RunRecord& r : got) {
                const RunRecord& w = want[next++];
                ASSERT_TRUE(r.x_first == w.x_first && r.y == w.y && r.x_last == w.x_last && r.colour == w.colour)
                    << "record " << next - 1 << ": " << r.x_first << "," << r.y << "," << r.x_last << " colour "
                    << int(r.colour) << ", the plain algorithm's " << w.x_first << "," << w.y << "," << w.x_last
                    << " colour " << int(w.colour);
            }
        }
        ASSERT_EQ(next, want.size());

        // The same batches again, record by record, from a cleared page 1.
        gk_set_active_page(1);
        gk_clear_screen(3);
        for (std::size_t b = 0; b < batches.size(); ++b) {
            const Page& before = *batches[b].page_one_before;
            ASSERT_TRUE(machine().graphics.pages[1] == before)
                << "before batch " << b << ": " << first_dot_differing(before, machine().graphics.pages[1]);
            flush_runs(batches[b].records.data(), int(batches[b].records.size()));
        }
        gk_set_active_page(1);
        if (settings.assist_marks) {
            gk_set_color(4);
            gk_ellipse(3, 284, 194, 296, 206);
            gk_ellipse(3, 344, 194, 356, 206);
        }
        ASSERT_TRUE(machine().graphics.pages[1] == made)
            << "at the end: " << first_dot_differing(made, machine().graphics.pages[1]);
        EXPECT_EQ(colour_after, machine().graphics.colour);
    }
}

// A batch that ends with a line pair's last record leaves the next one to start the next
// line pair: found among random pictures by their plain records.
TEST_F(BatchDrawing, UnobservedBatchEndingAtALinePairsEnd) {
    gk_set_video_mode(85);
    std::mt19937 random(7);
    int found = 0;
    for (int tries = 0; tries < 400 && found < 2; ++tries) {
        const Picture picture = random_picture(random, tries % 4);
        DepthSettings settings = random_settings(random);
        put_on_page_zero(picture);
        depth_settings() = settings;
        const std::vector<RunRecord> want = plain_records(settings);
        bool at_end = false;
        for (std::size_t i = run_flush_threshold; i < want.size(); i += run_flush_threshold + 1)
            at_end = at_end || i + 1 == want.size() || want[i + 1].y != want[i].y;
        if (!at_end) continue;
        ++found;
        SCOPED_TRACE("try " + std::to_string(tries));
        set_flush_observer([](const RunRecord*, int) {});
        make_stereogram();
        set_flush_observer({});
        expect_same_unobserved(random_state());
    }
    EXPECT_EQ(found, 2);
}

}  // namespace
