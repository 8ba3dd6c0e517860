#include "classic/line_scan.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#include "classic/random_dots.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/machine.h"

LevelTable level_table(const DepthSettings& settings) {
    LevelTable levels{};
    for (int level = 0; level <= max_colour_index; ++level) {
        levels[settings.layer_palette[level] & max_colour_index] = static_cast<int8_t>(level);
    }
    return levels;
}

namespace {

// A dot source called through its pointer.
struct CalledDots {
    DotSource source;
    int draw() { return source(); }
    void hand_back() {}
    void take_back() {}
};

// One of the two dot sources worked out in place, on a copy of the generator's state.
template <int (*dot_of)(int)>
struct InlineDots {
    uint32_t state = random_state();
    int draw() {
        state = next_random_state(state);
        return dot_of(random_of(state));
    }
    // Around a flush and at the end the thread's generator holds the state, as if every draw had gone through it.
    void hand_back() { seed_random(state); }
    void take_back() { state = random_state(); }
};

// A record as one store: field by field, the compiler keeps four.
void put_record(RunRecord* at, uint64_t x_first, uint64_t y, uint64_t x_last, uint64_t colour) {
    static_assert(sizeof(RunRecord) == 8 && offsetof(RunRecord, y) == 2 && offsetof(RunRecord, x_last) == 4 &&
                  offsetof(RunRecord, colour) == 6);
    const uint64_t packed = std::endian::native == std::endian::little
                                ? x_first | y << 16 | x_last << 32 | colour << 48
                                : x_first << 48 | y << 32 | x_last << 16 | colour << 8;
    std::memcpy(static_cast<void*>(at), &packed, sizeof packed);
}

// One line pair's scan, all in scalars whose address no one takes: the byte stores into the
// plan and the dots could alias anything else, and the compiler would keep it in memory.
// Counting only, the records array holds just each batch's first record and, at a flush or
// the end of the line, its last: storing every record would cost more than the rest of the scan.
template <typename Dots, bool count_only>
struct LineScan {
    int y;
    Dots dots;
    const int8_t* levels;
    RunRecord* records;
    int count;
    ScannedDots* kept;
    uint8_t* plan;
    uint8_t* drawn;
    const uint8_t* source;

    // A record of `width` dots at x: its dots, the record, and its colour planned at its
    // repeat distance. Each width has its own code, so the choice stays a branch that the
    // scan can run ahead of instead of a chain of dependent loads.
    template <int width>
    int put_run(int x, int colour) {
        drawn[x] = drawn[x + 1] = static_cast<uint8_t>(colour);  // a one-dot record's second is the next one's
        if constexpr (!count_only) put_record(records + count, x, y, x + width - 1, colour);
        if (++count > run_flush_threshold) flush(x, width, colour);
        // Levels 0..15 and x + 1 <= 640 keep every planned position within 0..700.
        uint8_t* planned = plan + x + base_repeat_distance - levels[source[x] & max_colour_index];
        planned[0] = planned[width - 1] = static_cast<uint8_t>(colour);
        return x + width;
    }

    // After the record of `width` dots at x.
    void flush(int x, int width, int colour) {
        if constexpr (count_only) put_record(records + count - 1, x, y, x + width - 1, colour);
        dots.hand_back();
        flush_run_buffer(RunBuffer{records, count, kept});
        dots.take_back();
        count = 0;
        // The next batch starts with the next record; a new line pair starts its own.
        if constexpr (count_only) put_record(records, x + width, y, 0, 0);
    }

    void run() {
        if constexpr (count_only) {
            if (count == 0) put_record(records, 0, y, 0, 0);
        }
        int x = 0, width = 0, colour = 0;
        while (x < screen_width) {
            colour = plan[x];
            if (colour == unset_colour) {
                colour = dots.draw();
                width = 2;
                x = put_run<2>(x, colour);
            } else if (plan[x + 1] == colour) {
                width = 2;
                x = put_run<2>(x, colour);
            } else {
                width = 1;
                x = put_run<1>(x, colour);
            }
        }
        if constexpr (count_only) {
            if (count > 0) put_record(records + count - 1, x - width, y, x - 1, colour);
        }
        dots.hand_back();
    }
};

template <typename Dots, bool count_only = false>
void scan(int y, const LevelTable& levels, Dots dots, LineColours& line_colours, RunBuffer& buffer) {
    line_colours.fill(unset_colour);
    // The whole upper line at once: page 0 does not change during the scan, and each
    // record's first column is read from it as gk_get_pixel would read it.
    std::array<uint8_t, screen_width> source;
    gk_read_dots(0, y, screen_width, source.data());
    std::array<uint8_t, scanned_row_dots> unkept;
    uint8_t* const drawn = buffer.dots ? (*buffer.dots)[y / 2 % scanned_line_pairs].data() : unkept.data();
    LineScan<Dots, count_only> scan{
        y, dots, levels.data(), buffer.records, buffer.count, buffer.dots, line_colours.data(), drawn, source.data()};
    scan.run();
    buffer.count = scan.count;
}

}  // namespace

void scan_line_pair(int y, const LevelTable& levels, DotSource dot_source, LineColours& line_colours,
                    RunBuffer& buffer) {
    const bool count_only = buffer.count_only && buffer.dots;
    if (dot_source == colour_dot) {
        if (count_only) scan<InlineDots<colour_dot_of>, true>(y, levels, {}, line_colours, buffer);
        else scan(y, levels, InlineDots<colour_dot_of>{}, line_colours, buffer);
    } else if (dot_source == mono_dot) {
        if (count_only) scan<InlineDots<mono_dot_of>, true>(y, levels, {}, line_colours, buffer);
        else scan(y, levels, InlineDots<mono_dot_of>{}, line_colours, buffer);
    } else {
        scan(y, levels, CalledDots{dot_source}, line_colours, buffer);
    }
}
