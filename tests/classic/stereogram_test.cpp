/*
 * Runs the stereogram generator on small, fully known depth pictures and compares the records it
 * flushes and the dots it leaves on page 1 with expected values. Most tests paint palette indices
 * into page 0, call make_stereogram() and read page 1 back with dot(), while the fixture's flush
 * observer collects batch sizes and records. A few go below that, to scan_line_pair() on the first
 * line pair alone or to flush_runs(). Pages and settings are shared state, so a test has to set
 * its picture and conditions before it generates.
 */
#include "classic/stereogram.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "classic/depth_settings.h"
#include "classic/line_scan.h"
#include "fresh_machine.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/machine.h"

namespace {

using IndexOf = std::function<int(int x, int y)>;

// Palette indices straight into page 0's planes, so the source does not depend on the kit's drawing.
void paint_page_zero(const IndexOf& index_of) {
    // The planes are cleared first because the loop only sets bits. The leftmost dot of a byte is
    // its top bit: x = 10, y = 1 falls in byte 81 with mask 0x20.
    Page& planes = machine().graphics.pages[0];
    for (auto& plane : planes) plane.fill(0);
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            int index = index_of(x, y);
            for (int p = 0; p < 4; ++p) {
                if (index >> p & 1) planes[p][80 * y + x / 8] |= 0x80 >> (x % 8);
            }
        }
    }
}

// Reads a dot from the planes without the kit, plane p giving bit p of the index; index 5 has its
// bit set in planes 0 and 2.
int dot(int page, int x, int y) {
    const Page& planes = machine().graphics.pages[page];
    int index = 0;
    for (int p = 0; p < 4; ++p) index |= (planes[p][80 * y + x / 8] >> (7 - x % 8) & 1) << p;
    return index;
}

class StereogramTest : public FreshMachine {
protected:
    std::vector<int> batch_sizes;
    std::vector<RunRecord> records;

    void SetUp() override {
        FreshMachine::SetUp();
        gk_set_video_mode(85);
        // Sizes and records of all generations in a test add up here, so a test that generates
        // more than once must clear them if it wants the last one alone.
        set_flush_observer([this](const RunRecord* batch, int count) {
            batch_sizes.push_back(count);
            records.insert(records.end(), batch, batch + count);
        });
    }
    // The observer holds a pointer to this fixture and must be gone before the fixture is
    // destroyed.
    void TearDown() override { set_flush_observer({}); }

    void make_flat(int index) {
        paint_page_zero([index](int, int) { return index; });
        make_stereogram();
    }
};

TEST_F(StereogramTest, FirstPairsComeFromTheSeededGenerator) {
    struct Case {
        int colour_dots;
        std::vector<int> first_colours;
    };
    const Case cases[] = {
        {1, {6, 2, 1, 10, 10, 5, 9, 8}},
        {5, {6, 2, 1, 10, 10, 5, 9, 8}},  // any nonzero flag is on
        {0, {0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 7, 0}},
    };
    for (const Case& c : cases) {
        // The second generation must begin with the same colours, which shows that the generator
        // is seeded afresh for every picture.
        for (int generation = 0; generation < 2; ++generation) {
            records.clear();
            depth_settings().colour_dots = c.colour_dots;
            make_flat(0);
            ASSERT_GE(records.size(), c.first_colours.size());
            for (std::size_t i = 0; i < c.first_colours.size(); ++i) {
                // At level 0 the copies land 60 columns on, so the first 30 records of a line are
                // new two-dot pairs and record i starts at column 2 * i.
                EXPECT_EQ(records[i].x_first, static_cast<int>(2 * i)) << "colour_dots " << c.colour_dots;
                EXPECT_EQ(records[i].colour, c.first_colours[i]) << "colour_dots " << c.colour_dots << " pair " << i;
            }
        }
    }
}

TEST_F(StereogramTest, DotSourcesKeepToTheirColours) {
    for (int colour_dots : {1, 0}) {
        depth_settings().colour_dots = colour_dots;
        // The marks are drawn in colour 4, which would add a third value to the mono set below.
        depth_settings().assist_marks = 0;
        paint_page_zero([](int x, int y) { return (x / 9 + y / 7) % 16; });
        make_stereogram();
        std::set<int> used;
        for (int y = 0; y < screen_height; ++y) {
            for (int x = 0; x < screen_width; ++x) used.insert(dot(1, x, y));
        }
        if (colour_dots) {
            EXPECT_FALSE(used.count(0));
            EXPECT_EQ(used.size(), 15u);
        } else {
            EXPECT_EQ(used, (std::set<int>{0, 7}));
        }
    }
}

TEST_F(StereogramTest, FlatEvenLevelDrawsInBatchesOf7001) {
    // A level's number is the position in layer_palette, so painting index 9 gives level 4 and a
    // distance of 56. Both entries are exchanged so that each index is still named once.
    depth_settings().layer_palette[4] = 9;  // index 9 stands for level 4
    depth_settings().layer_palette[9] = 4;
    make_flat(9);
    // The 56 columns of new pairs and their copies split a line into 320 whole pairs. 200 line
    // pairs make 64000 records, which is 9 * 7001 + 991.
    std::vector<int> expected(9, 7001);
    expected.push_back(991);
    EXPECT_EQ(batch_sizes, expected);
    ASSERT_EQ(records.size(), 64000u);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const RunRecord& r = records[i];
        ASSERT_EQ(r.y, static_cast<int>(2 * (i / 320))) << i;
        ASSERT_EQ(r.x_first, static_cast<int>(2 * (i % 320))) << i;
        ASSERT_EQ(r.x_last, r.x_first + 1) << i;
    }
}

TEST_F(StereogramTest, EveryDotRepeatsAtItsDistance) {
    depth_settings().assist_marks = 0;
    for (int level : {0, 1, 4, 15}) {
        make_flat(level);
        int distance = 60 - level;
        int lines_where_first_copy_differs = 0;
        for (int y = 0; y < screen_height; y += 2) {
            for (int x = 0; x < screen_width; ++x) {
                ASSERT_EQ(dot(1, x, y + 1), dot(1, x, y)) << "level " << level << " at " << x << ", " << y;
                if (x < distance) continue;
                // For level 1 the distance is 59: column 0 plans columns 59 and 60, but column 58
                // is still unset, so its new pair is drawn over 58 and 59 and column 59 loses the
                // planned colour.
                if (distance % 2 == 1 && x == distance) {
                    // The last new pair covers this column too.
                    ASSERT_EQ(dot(1, x, y), dot(1, x - 1, y)) << "level " << level << " line " << y;
                    // The two colours can agree by chance on a line, so only a difference
                    // somewhere on the page is asked for.
                    if (dot(1, x, y) != dot(1, 0, y)) ++lines_where_first_copy_differs;
                    continue;
                }
                ASSERT_EQ(dot(1, x, y), dot(1, x - distance, y)) << "level " << level << " at " << x << ", " << y;
            }
        }
        if (distance % 2 == 1) {
            EXPECT_GT(lines_where_first_copy_differs, 0) << "level " << level;
        }
    }
}

// Scans line pair 0 alone, with the guard showing any planning past the last position.
struct ScanResult {
    LineColours line_colours;
    // Has to stay straight behind line_colours, so that a write just past its end changes the 0xA5
    // filling.
    std::array<uint8_t, 64> guard;
    std::vector<RunRecord> records;
};

// Sets up what the scan relies on: page 0 active for the pixel reads and the seed 100, with which
// the first two colours are 6 and 2.
ScanResult scan_first_line(const IndexOf& index_of) {
    paint_page_zero(index_of);
    gk_set_active_page(0);
    seed_random(100);
    ScanResult result;
    result.guard.fill(0xA5);
    std::vector<RunRecord> storage(run_buffer_capacity);
    RunBuffer buffer{storage.data(), 0};
    scan_line_pair(0, level_table(depth_settings()), colour_dot, result.line_colours, buffer);
    result.records.assign(storage.begin(), storage.begin() + buffer.count);
    return result;
}

// A dot source of the caller's own goes through its pointer, once for every new pair.
int counted_draws = 0;
// Returns 1 to 15 in turn; the sixteenth call gives 1 again.
int counting_dot() { return 1 + counted_draws++ % 15; }

TEST_F(StereogramTest, AnyOtherDotSourceIsCalledOnceForEveryNewPair) {
    // Flat level 3: new pairs over the first 57 columns (the last one covering 56 and 57), then only repeats.
    paint_page_zero([](int, int) { return 3; });
    gk_set_active_page(0);
    counted_draws = 0;
    LineColours line_colours;
    std::vector<RunRecord> storage(run_buffer_capacity);
    RunBuffer buffer{storage.data(), 0};
    scan_line_pair(0, level_table(depth_settings()), counting_dot, line_colours, buffer);
    // Level 3 puts the copies 57 columns on. New pairs start at columns 0, 2 and so on up to 56,
    // and 56 / 2 + 1 = 29.
    EXPECT_EQ(counted_draws, 29);
    ASSERT_GE(buffer.count, 29);
    for (int i = 0; i < 29; ++i) {
        EXPECT_EQ(storage[i].x_first, 2 * i);
        EXPECT_EQ(storage[i].x_last, 2 * i + 1);
        EXPECT_EQ(storage[i].colour, 1 + i % 15) << "pair " << i;
    }
}

TEST_F(StereogramTest, LaterRecordWinsWhereTheLevelRises) {
    // Pairs at 0 (colours 6) and 2 (colour 2): level 0 then 1 both plan column 61.
    ScanResult r = scan_first_line([](int x, int) { return x >= 2 && x < 4 ? 1 : 0; });
    // The pair at 0 writes 6 to columns 60 and 61. The pair at 2 is one level higher and writes 2
    // to columns 61 and 62, taking 61 over.
    EXPECT_EQ(r.line_colours[60], 6);
    EXPECT_EQ(r.line_colours[61], 2);
    EXPECT_EQ(r.line_colours[62], 2);
    ASSERT_GE(r.records.size(), 32u);
    // Records 0 to 29 are the new pairs over columns 0 to 59. Column 61 holds another colour than
    // 60, so this record is one dot wide.
    EXPECT_EQ(r.records[30].x_first, 60);  // the planned 6 stands alone
    EXPECT_EQ(r.records[30].x_last, 60);
}

TEST_F(StereogramTest, ColumnLeftOutWhereTheLevelFallsGetsANewPair) {
    ScanResult r = scan_first_line([](int x, int) { return x < 2 ? 1 : 0; });
    EXPECT_EQ(r.line_colours[59], 6);
    EXPECT_EQ(r.line_colours[60], 6);
    // The pair at 0 fills 59 and 60 at level 1, the pair at 2 fills 62 and 63 at level 0, and
    // nothing plans 61.
    EXPECT_EQ(r.line_colours[61], unset_colour);
    EXPECT_EQ(r.line_colours[62], 2);
    bool new_pair_at_61 = false;
    for (const RunRecord& rec : r.records) {
        // The new pair is two dots wide and so covers the 2 planned for column 62; a colour other
        // than 2 shows that a dot was drawn afresh.
        if (rec.x_first == 61) new_pair_at_61 = rec.x_last == 62 && rec.colour != 2;
    }
    EXPECT_TRUE(new_pair_at_61);
}

TEST_F(StereogramTest, RecordAtTheLastColumnPlansUpToPosition700) {
    // Flat level 3 brings a new pair to column 639; level 0 there plans 699 and 700.
    auto index_of = [](int x, int) { return x == 639 ? 0 : 3; };
    ScanResult r = scan_first_line(index_of);
    ASSERT_FALSE(r.records.empty());
    const RunRecord& last = r.records.back();
    EXPECT_EQ(last.x_first, 639);
    // The record is not cut at the screen edge: 640 is one past the last column, and this second
    // dot still plans position 640 + 60 = 700.
    EXPECT_EQ(last.x_last, 640);
    EXPECT_EQ(r.line_colours[699], last.colour);
    EXPECT_EQ(r.line_colours[700], last.colour);
    for (uint8_t g : r.guard) ASSERT_EQ(g, 0xA5);

    // Page 0 still holds the picture just scanned and the generator seeds itself, so the first
    // line pair comes out the same and the visible half of its last record can be checked.
    make_stereogram();
    EXPECT_EQ(dot(1, 639, 0), last.colour);
    EXPECT_EQ(dot(1, 639, 1), last.colour);
}

TEST_F(StereogramTest, AssistMarksAreDiscsInColour4) {
    depth_settings().colour_dots = 0;  // dots only 0 and 7, so every 4 is a mark
    for (int marks : {1, 0}) {
        depth_settings().assist_marks = marks;
        make_flat(0);
        std::set<std::pair<int, int>> left, right;
        for (int y = 0; y < screen_height; ++y) {
            for (int x = 0; x < screen_width; ++x) {
                if (dot(1, x, y) != 4) continue;
                if (x >= 284 && x <= 296 && y >= 194 && y <= 206) left.insert({x - 290, y - 200});
                else if (x >= 344 && x <= 356 && y >= 194 && y <= 206) right.insert({x - 350, y - 200});
                else ADD_FAILURE() << "colour 4 outside the marks at " << x << ", " << y;
            }
        }
        if (!marks) {
            EXPECT_TRUE(left.empty());
            EXPECT_TRUE(right.empty());
            continue;
        }
        EXPECT_EQ(left, right);
        EXPECT_TRUE(left.count({0, 0}));
        // The disc reaches 6 dots from its centre along both axes, while the corner at 6, 6 has to
        // stay out, which tells it from a square.
        EXPECT_TRUE(left.count({6, 0}) && left.count({-6, 0}) && left.count({0, 6}) && left.count({0, -6}));
        EXPECT_FALSE(left.count({6, 6}));
        for (auto [dx, dy] : left) EXPECT_TRUE(left.count({-dx, -dy})) << dx << ", " << dy;
    }
}

TEST_F(StereogramTest, LeavesPageOneShownAndActiveAndTheSourceAlone) {
    paint_page_zero([](int x, int y) { return (x * 7 + y) % 16; });
    Page source = machine().graphics.pages[0];
    make_stereogram();
    EXPECT_EQ(machine().graphics.active_page, 1);
    EXPECT_EQ(machine().graphics.visual_page, 1);
    EXPECT_EQ(machine().graphics.pages[0], source);
}

TEST_F(StereogramTest, EmptyFlushStillLeavesPageZeroActive) {
    // Page 1 is made active first, so that finding page 0 active afterwards must be the work of
    // the flush, even with no records.
    gk_set_active_page(1);
    flush_runs(nullptr, 0);
    EXPECT_EQ(machine().graphics.active_page, 0);
}

TEST_F(StereogramTest, FlushDrawsTwoLineBlocksOnPageOne) {
    // The fields are x_first, y, x_last and colour. The second run reaches column 640, past the
    // edge, and the third is one dot wide, so column 13 has to stay 0.
    const RunRecord runs[] = {{10, 20, 11, 5}, {639, 398, 640, 3}, {12, 20, 12, 9}};
    flush_runs(runs, 3);
    EXPECT_EQ(dot(1, 10, 20), 5);
    EXPECT_EQ(dot(1, 11, 21), 5);
    EXPECT_EQ(dot(1, 12, 20), 9);
    EXPECT_EQ(dot(1, 12, 21), 9);
    EXPECT_EQ(dot(1, 13, 20), 0);
    EXPECT_EQ(dot(1, 639, 398), 3);
    EXPECT_EQ(dot(1, 639, 399), 3);
    EXPECT_EQ(dot(0, 10, 20), 0);
}

TEST_F(StereogramTest, SameSourceAndSettingsGiveTheSamePage) {
    paint_page_zero([](int x, int y) { return (x / 5 + y / 3) % 16; });
    make_stereogram();
    Page first = machine().graphics.pages[1];
    // This run starts with the first result already on page 1, so leftovers from it must not
    // matter.
    make_stereogram();
    EXPECT_EQ(machine().graphics.pages[1], first);
}

TEST_F(StereogramTest, PaletteIndexNoLevelNamesTakesLevelZero) {
    depth_settings().assist_marks = 0;
    paint_page_zero([](int x, int) { return 3 + x % 2; });
    make_stereogram();  // levels 3 and 4 under the defaults
    // Indices 1 to 15 are now named by no level. The run before used distances 57 and 56, so a
    // level table kept from it would break the period of 60 checked below.
    for (auto& entry : depth_settings().layer_palette) entry = 0;
    make_stereogram();  // now no level names 3 or 4
    for (int y = 0; y < screen_height; y += 2) {
        for (int x = 60; x < screen_width; ++x) ASSERT_EQ(dot(1, x, y), dot(1, x - 60, y)) << x << ", " << y;
    }
}

}  // namespace
