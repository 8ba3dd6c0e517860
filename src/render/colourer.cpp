#include "render/colourer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/noise.h"

namespace {

// What a dot with a colour of its own is given at dot x of the fine grid.
class FreshColour {
public:
    FreshColour(const Dots& dots, int factor, int row)
        : dots_(dots), factor_(factor), stream_(row_stream(dots.seed, row)) {
        if (const Pattern* p = dots.pattern) {
            int v = static_cast<int>(std::floor(row / dots.pattern_scale)) % p->height;
            tile_row_ = &p->samples[std::size_t(v) * p->width * p->channels];
            tile_step_ = 1.0 / (factor * dots.pattern_scale);
        }
    }

    // Random dots are picture dots: the fine dots of one picture dot share its noise.
    void put(int x, uint8_t* out) const {
        if (dots_.pattern) return put_tile(x, out);
        uint64_t noise = noise_at(stream_, x / factor_);
        switch (dots_.kind) {
            case DotKind::bw: out[0] = uint32_t(noise) < dots_.black_below ? 0 : 255; break;
            case DotKind::grey: out[0] = static_cast<uint8_t>(noise >> 56); break;
            case DotKind::colour:
                out[0] = static_cast<uint8_t>(noise >> 56);
                out[1] = static_cast<uint8_t>(noise >> 48);
                out[2] = static_cast<uint8_t>(noise >> 40);
                break;
        }
    }

private:
    void put_tile(int x, uint8_t* out) const {
        const Pattern& p = *dots_.pattern;
        int u = static_cast<int>(std::floor(x * tile_step_)) % p.width;
        for (int c = 0; c < p.channels; ++c) out[c] = tile_row_[u * p.channels + c];
    }

    const Dots& dots_;
    int factor_;
    uint64_t stream_;
    const uint8_t* tile_row_ = nullptr;
    double tile_step_ = 1.0;
};

// Copies a dot's colour; an RGB dot moves as four bytes, the fourth being a byte of the
// neighbour that is made next (`spare` -1: the dot before, +1: the dot after), which that
// dot then writes over.
template <int channels>
void copy_dot(const uint8_t* from, uint8_t* out, int spare) {
    if constexpr (channels == 1) {
        out[0] = from[0];
    } else if (spare == 0) {
        std::memcpy(out, from, 3);
    } else {
        int shift = spare < 0 ? -1 : 0;
        uint32_t four;
        std::memcpy(&four, from + shift, 4);
        std::memcpy(out + shift, &four, 4);
    }
}

template <int channels>
void resolve(const FreshColour& fresh, const int32_t* same, int width, bool rightward, uint8_t* colours) {
    auto one = [&](int x, int spare) {
        uint8_t* out = colours + std::size_t(x) * channels;
        if (same[x] == x) return fresh.put(x, out);
        copy_dot<channels>(colours + std::size_t(same[x]) * channels, out, spare);
    };
    if (rightward) {
        for (int x = width - 1; x >= 1; --x) one(x, -1);
        one(0, 0);
    } else {
        for (int x = 0; x + 1 < width; ++x) one(x, 1);
        one(width - 1, 0);
    }
}

}  // namespace

uint32_t black_below(double density) {
    return static_cast<uint32_t>(std::lround(std::clamp(density, 0.0, 1.0) * 4294967295.0));
}

int dot_channels(const Dots& dots) {
    if (dots.pattern) return dots.pattern->channels;
    return dots.kind == DotKind::colour ? 3 : 1;
}

void colour_row(const Dots& dots, const int32_t* same, int width, bool rightward, int factor, int row,
                uint8_t* colours) {
    FreshColour fresh(dots, factor, row);
    if (dot_channels(dots) == 1) resolve<1>(fresh, same, width, rightward, colours);
    else resolve<3>(fresh, same, width, rightward, colours);
}

void sample_down(const uint8_t* fine, int width, int factor, int channels, uint8_t* out) {
    for (int x = 0; x < width; ++x) {
        for (int c = 0; c < channels; ++c) {
            unsigned sum = factor / 2;
            for (int k = 0; k < factor; ++k) sum += fine[(std::size_t(x) * factor + k) * channels + c];
            out[std::size_t(x) * channels + c] = static_cast<uint8_t>(sum / factor);
        }
    }
}
