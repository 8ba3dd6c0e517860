// The share of a picture's dots that differ sharply from both the dot above and the dot
// below: what reads as speckle and broken streaks in a pattern stereogram. Each dot of rows
// 1 to height - 2 is counted; "sharply" is a sample that differs by 64 or more (of 255).
//   speckle_tool PICTURE...   prints "PICTURE PERCENT" for each
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "picture/picture_reader.h"

namespace {

bool sharp(const uint16_t* a, const uint16_t* b) {
    for (int c = 0; c < 3; ++c) {
        if (std::abs(int(a[c] >> 8) - int(b[c] >> 8)) >= 64) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        PictureReader reader;
        std::string error;
        if (!reader.open(argv[i], 65536, error)) {
            std::fprintf(stderr, "%s: %s\n", argv[i], error.c_str());
            return 1;
        }
        const PictureLayout& layout = reader.layout();
        const std::size_t w = layout.width;
        std::vector<uint8_t> raw(layout.row_bytes());
        std::vector<uint16_t> rows[3];
        for (auto& row : rows) row.resize(w * 4);
        long long counted = 0, speckled = 0;
        for (int y = 0; y < layout.height; ++y) {
            std::vector<uint16_t>& next = rows[y % 3];
            if (!reader.read_rgba16(1, next.data(), raw.data(), error)) {
                std::fprintf(stderr, "%s: %s\n", argv[i], error.c_str());
                return 1;
            }
            if (y < 2) continue;
            const uint16_t* above = rows[(y - 2) % 3].data();
            const uint16_t* middle = rows[(y - 1) % 3].data();
            const uint16_t* below = next.data();
            for (std::size_t x = 0; x < w; ++x) {
                ++counted;
                speckled += sharp(middle + 4 * x, above + 4 * x) && sharp(middle + 4 * x, below + 4 * x);
            }
        }
        std::printf("%s %.2f\n", argv[i], counted ? 100.0 * speckled / counted : 0.0);
    }
    return 0;
}
