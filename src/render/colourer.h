// The colours of a linked row: a dot with a colour of its own takes a random one, or the
// pattern's; every other dot copies the dot it is linked to.
#pragma once

#include <cstdint>
#include <vector>

enum class DotKind { bw, grey, colour };

// A tile whose columns repeat across the picture: 8-bit samples, row by row.
struct Pattern {
    int width = 0;
    int height = 0;
    int channels = 3;   // 1 grey or 3 RGB
    std::vector<uint8_t> samples;
};

struct Dots {
    DotKind kind = DotKind::colour;
    uint32_t black_below = 0x80000000u;   // bw: a dot is black when its noise is below this
    uint64_t seed = 0;
    const Pattern* pattern = nullptr;     // instead of random dots when set
    double pattern_scale = 1.0;           // picture dots a tile dot covers
};

// A bw density (share of black, 0 to 1) as Dots::black_below.
uint32_t black_below(double density);

// 1 (grey, bw or a grey tile) or 3 (RGB).
int dot_channels(const Dots& dots);

// Colours of a row of `width` dots on a grid `factor` times finer than the picture, from
// the links (same[x], to the right of x when `rightward`, to the left otherwise).
// `colours` holds width * dot_channels(dots) bytes.
void colour_row(const Dots& dots, const int32_t* same, int width, bool rightward, int factor, int row,
                uint8_t* colours);

// A fine row of width * factor dots averaged down to `width` dots.
void sample_down(const uint8_t* fine, int width, int factor, int channels, uint8_t* out);
