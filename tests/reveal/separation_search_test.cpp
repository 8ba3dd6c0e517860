// The separations found when nobody gives them, on stereograms the search once got wrong, and
// the memory a wide picture's reveal takes.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <new>
#include <random>
#include <string>

#include "reveal/reveal.h"
#include "reveal_support.h"

namespace {

using SeparationAt = std::function<double(int x, int y)>;
using FirstStrip = std::function<uint32_t(int x, int y)>;

// Each dot copies the one its separation to the left; the first dots of a row come from
// `first` (random dots, or a pattern's tile).
StereoPicture stereogram(int width, int height, const SeparationAt& separation, const FirstStrip& first) {
    std::vector<uint32_t> rgb(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        uint32_t* row = &rgb[static_cast<std::size_t>(y) * width];
        for (int x = 0; x < width; ++x) {
            int s = static_cast<int>(std::lround(separation(x, y)));
            row[x] = x >= s ? row[x - s] : first(x, y);
        }
    }
    return stereo_picture_from_rgb(width, height, rgb);
}

FirstStrip random_dots(unsigned seed) {
    auto random = std::make_shared<std::mt19937>(seed);
    return [random](int, int) { return static_cast<uint32_t>((*random)() & 0xFFFFFF); };
}

// A disc of the near separation on the far plane.
SeparationAt disc(double cx, double cy, double radius, double near, double far) {
    return [=](int x, int y) { return std::hypot(x - cx, y - cy) <= radius ? near : far; };
}

// Rods `width` dots wide of the near separation, from a tenth to half the way down.
SeparationAt rods(int picture_width, int picture_height, int width, double near, double far) {
    return [=](int x, int y) {
        bool down = y >= picture_height / 10 && y < picture_height / 2;
        bool across = (x - picture_width / 8) % (picture_width / 6) < width && x >= picture_width / 8;
        return down && across ? near : far;
    };
}

// The picture scaled by `k`, each dot the mean of the dots it covers, as pictures are shrunk
// for the web.
StereoPicture scaled(const StereoPicture& picture, double k) {
    int w = static_cast<int>(picture.width * k), h = static_cast<int>(picture.height * k);
    // Dot x of the scaled picture covers [x / k, (x + 1) / k) of the picture.
    auto covered = [&](int at, int size) {
        std::vector<std::pair<int, double>> weights;
        double from = at / k, to = (at + 1) / k;
        for (int i = static_cast<int>(from); i < std::min(size, static_cast<int>(std::ceil(to))); ++i) {
            weights.emplace_back(i, std::min(to, i + 1.0) - std::max(from, static_cast<double>(i)));
        }
        return weights;
    };
    return picture_of(w, h, [&](int x, int y) {
        double sums[3] = {0, 0, 0}, total = 0;
        for (auto [yy, wy] : covered(y, picture.height)) {
            for (auto [xx, wx] : covered(x, picture.width)) {
                std::size_t i = static_cast<std::size_t>(yy) * picture.width + xx;
                sums[0] += wx * wy * picture.red[i];
                sums[1] += wx * wy * picture.green[i];
                sums[2] += wx * wy * picture.blue[i];
                total += wx * wy;
            }
        }
        uint32_t rgb = 0;
        for (double sum : sums) rgb = rgb << 8 | static_cast<uint32_t>(std::lround(sum / total));
        return rgb;
    });
}

struct SearchCase {
    const char* what;
    StereoPicture picture;
    double near, far;  // the range to be found
    bool sure;         // and whether it is to be trusted
};

TEST(SeparationSearch, FindsTheRangeOrSaysItIsUnsure) {
    const int w = 960, h = 540;
    double small_disc = std::sqrt(0.003 * w * h / M_PI);  // 0.3% of the picture
    // Tiles that repeat down too, behind a far separation of 125: one narrower, whose own
    // width repeats inside each strip, and one as wide as the strip.
    auto tile_of = [](int side, unsigned seed) -> FirstStrip {
        auto tile = std::make_shared<std::vector<uint32_t>>(static_cast<std::size_t>(side) * side);
        std::mt19937 random(seed);
        for (uint32_t& dot : *tile) dot = random() & 0xFFFFFF;
        return [=](int x, int y) { return (*tile)[static_cast<std::size_t>(y % side) * side + x % side]; };
    };
    std::vector<SearchCase> cases = {
        {"a small near disc", stereogram(w, h, disc(600, 200, small_disc, 100, 125), random_dots(1)), 100, 125, true},
        {"separations under a 64th of the width", stereogram(1920, 200, disc(900, 100, 60, 24, 30), random_dots(2)), 24,
         30, true},
        {"a wide picture", stereogram(8000, 120, disc(4000, 60, 50, 300, 380), random_dots(3)), 300, 380, true},
        {"rods six dots wide, the picture scaled to three quarters",
         scaled(stereogram(1280, 720, rods(1280, 720, 6, 100, 125), random_dots(6)), 0.75), 75, 93.75, true},
        {"a tile narrower than the far separation", stereogram(w, h, disc(480, 270, 120, 100, 125), tile_of(60, 5)),
         100, 125, true},
        {"a tile as wide as the far separation", stereogram(w, h, disc(480, 270, 120, 100, 125), tile_of(125, 6)), 100,
         125, true},
    };
    for (const SearchCase& c : cases) {
        Revealed revealed = reveal_depth(c.picture, {});
        ASSERT_TRUE(revealed.plan.found) << c.what << ": " << revealed.plan.why_not;
        EXPECT_EQ(revealed.sure, c.sure) << c.what;
        if (!c.sure) continue;
        EXPECT_NEAR(revealed.plan.range.near, c.near, 1) << c.what;
        EXPECT_NEAR(revealed.plan.range.far, c.far, 1) << c.what;
    }
}

long data_bytes_now() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmData:", 0) == 0) return std::stol(line.substr(7)) * 1024;
    }
    return -1;
}

// At most 64 bytes a dot and 64 MB more, whatever the width: the separation search must not
// hold every separation's costs for a row.
TEST(SeparationSearch, AWidePictureRevealsWithinItsMemoryBound) {
    const int w = 16384, h = 48;
    StereoPicture picture = stereogram(w, h, disc(8000, 24, 20, 420, 500), random_dots(4));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        long bound = data_bytes_now() + 64L * w * h + (64L << 20);
        rlimit limit{static_cast<rlim_t>(bound), static_cast<rlim_t>(bound)};
        if (data_bytes_now() < 0 || setrlimit(RLIMIT_DATA, &limit) != 0) _exit(2);
        try {
            RevealSettings settings;
            settings.jobs = 4;  // each thread's stack counts too
            Revealed revealed = reveal_depth(picture, settings);
            _exit(revealed.plan.found && std::abs(revealed.plan.range.far - 500) <= 1 ? 0 : 3);
        } catch (const std::bad_alloc&) {
            _exit(1);
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: out of memory, 2: no limit set, 3: the wrong range";
}

}  // namespace
