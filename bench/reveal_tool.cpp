// What reveal_bench.sh measures inside one process:
//   reveal_tool agree TRUTH REVEALED   the share of dots away from depth edges whose revealed
//                                      level (of 16) is within one of the truth's
//   reveal_tool time STEREOGRAM RUNS   the median time of the reveal alone, on every core
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "picture/picture_reader.h"
#include "reveal/reveal.h"

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
};

bool read_picture(const char* path, Picture& picture) {
    PictureReader reader;
    std::string error;
    if (!reader.open(path, 16384, error)) return std::fprintf(stderr, "%s: %s\n", path, error.c_str()), false;
    const PictureLayout& layout = reader.layout();
    picture = {layout.width, layout.height, std::vector<uint32_t>(std::size_t(layout.width) * layout.height)};
    std::vector<uint8_t> scratch(layout.row_bytes());
    std::vector<uint16_t> rgba(std::size_t(layout.width) * 4);
    for (int y = 0; y < layout.height; ++y) {
        if (!reader.read_rgba16(1, rgba.data(), scratch.data(), error)) return false;
        for (int x = 0; x < layout.width; ++x) {
            const uint16_t* d = &rgba[std::size_t(x) * 4];
            picture.rgb[std::size_t(y) * layout.width + x] = uint32_t(d[0] >> 8) << 16 | uint32_t(d[1] >> 8) << 8 | (d[2] >> 8);
        }
    }
    return true;
}

int level(const Picture& p, int x, int y) { return int(std::lround((p.rgb[std::size_t(y) * p.width + x] & 0xFF) * 15 / 255.0)); }

// Away from edges: no change of more than one level within 8 dots.
int agree(const char* truth_path, const char* revealed_path) {
    Picture truth, revealed;
    if (!read_picture(truth_path, truth) || !read_picture(revealed_path, revealed)) return 1;
    if (truth.width != revealed.width || truth.height != revealed.height) return std::fprintf(stderr, "sizes differ\n"), 1;
    const int reach = 8;
    long counted = 0, close = 0;
    for (int y = reach; y < truth.height - reach; ++y) {
        for (int x = reach; x < truth.width - reach; ++x) {
            int here = level(truth, x, y);
            bool edge = false;
            for (int d = -reach; d <= reach && !edge; ++d) {
                edge = std::abs(level(truth, x + d, y) - here) > 1 || std::abs(level(truth, x, y + d) - here) > 1;
            }
            if (edge) continue;
            ++counted;
            close += std::abs(level(revealed, x, y) - here) <= 1;
        }
    }
    std::printf("%.1f\n", counted ? 100.0 * close / counted : 0.0);
    return 0;
}

int time_reveal(const char* path, int runs) {
    Picture picture;
    if (!read_picture(path, picture)) return 1;
    StereoPicture stereogram = stereo_picture_from_rgb(picture.width, picture.height, picture.rgb);
    std::vector<double> ms;
    for (int run = 0; run < runs; ++run) {
        auto start = std::chrono::steady_clock::now();
        Revealed revealed = reveal_depth(stereogram, {});
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!revealed.plan.found) return std::fprintf(stderr, "nothing found\n"), 1;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%.0f\n", ms[ms.size() / 2]);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string what = argc > 1 ? argv[1] : "";
    if (what == "agree" && argc == 4) return agree(argv[2], argv[3]);
    if (what == "time" && argc == 4) return time_reveal(argv[2], std::atoi(argv[3]));
    std::fprintf(stderr, "usage: reveal_tool agree TRUTH REVEALED | time STEREOGRAM RUNS\n");
    return 2;
}
