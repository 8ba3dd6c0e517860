// The colours of a linked row: a dot with a colour of its own takes a random one, the
// pattern's or the texture's; every other dot copies the dot it is linked to.
#pragma once

#include <cstdint>
#include <vector>

enum class DotKind { bw, grey, colour };

// Where a pattern lies undistorted, and where a row's colours are handed out from.
enum class Start { left, centre, right };

// A tile whose columns repeat across the picture: 8-bit samples, row by row.
struct Pattern {
    int width = 0;
    int height = 0;
    int channels = 3;  // 1 grey or 3 RGB
    std::vector<uint8_t> samples;
};

struct Dots {
    DotKind kind = DotKind::colour;
    uint32_t black_below = 0x80000000u;  // bw: a dot is black when its noise is below this
    uint64_t seed = 0;
    int dot_width = 1;  // picture dots a random dot covers, across and down
    int dot_height = 1;
    const std::vector<uint8_t>* palette = nullptr;  // RGB triples the random dots are drawn from
    const Pattern* pattern = nullptr;               // instead of random dots when set
    double pattern_scale = 1.0;                     // picture dots a tile dot covers, across
    double pattern_scale_down = 1.0;                // and down
    Start start = Start::right;
    bool texture = false;  // rows come with a texture's colours
    bool flat = false;     // behind the texture: `flat_colour` rather than dots
    uint8_t flat_colour[3] = {255, 255, 255};
};

// Scale factors the tile's arithmetic stays exact within.
constexpr double pattern_scale_least = 0.01;
constexpr double pattern_scale_most = 1000.0;

// A bw density (share of black, 0 to 1) as Dots::black_below.
uint32_t black_below(double density);

// 1 (grey, bw or a grey tile) or 3 (RGB).
int dot_channels(const Dots& dots);

// One linked row on a grid `factor` times finer than the picture.
struct LinkedRow {
    const int32_t* same = nullptr;        // the links: to the right of x when `rightward`, else to the left
    const int32_t* separation = nullptr;  // of each dot
    const uint8_t* seen = nullptr;        // symmetric rows: which points both eyes see
    const uint16_t* depth = nullptr;      // as linked, 0 the far plane
    const uint8_t* texture = nullptr;     // RGBA of each picture dot, with Dots::texture
    int width = 0;
    bool rightward = true;
    bool odd_rounds_up = false;
    bool wrap = false;
    int factor = 1;
    int row = 0;
};

// The fine row's colours: width * dot_channels(dots) bytes. `own`, when given (width bytes),
// is set to 1 where a dot took a colour of its own and 0 where it copied one.
// `scratch` holds 4 * width values.
void colour_row(const Dots& dots, const LinkedRow& row, int32_t* scratch, uint8_t* colours, uint8_t* own = nullptr);

// A fine row of width * factor dots averaged down to `width` dots.
void sample_down(const uint8_t* fine, int width, int factor, int channels, uint8_t* out);
