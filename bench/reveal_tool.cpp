// What the reveal benches measure inside one process:
//   reveal_tool agree TRUTH REVEALED   the share of dots away from depth edges whose revealed
//                                      level (of 16) is within one of the truth's
//   reveal_tool time STEREOGRAM RUNS   the median time of the reveal alone, on every core
//   reveal_tool maps W H FOLDER        the wild bench's depth maps, FOLDER/NAME.pgm
//   reveal_tool ladder W H OUT.pgm     a depth map of 18 bands from grey 0 to 255
//   reveal_tool repeats STEREOGRAM     each band's separation in a stereogram of the ladder
//   reveal_tool score TRUTH MASK SEPARATIONS SCALE REVEALED NEAR FAR [cross]
//                                      the revealed map against the truth: within a level and
//                                      the least share of any hidden object recovered, and
//                                      the share of the picture invented: revealed nearer than
//                                      the truth by more than a level, depth edges included
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "picture/picture_reader.h"
#include "reveal/reveal.h"

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
    int grey(int x, int y) const { return rgb[std::size_t(y) * width + x] & 0xFF; }
    int red(int x, int y) const { return (rgb[std::size_t(y) * width + x] >> 16) & 0xFF; }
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
            picture.rgb[std::size_t(y) * layout.width + x] =
                uint32_t(d[0] >> 8) << 16 | uint32_t(d[1] >> 8) << 8 | (d[2] >> 8);
        }
    }
    return true;
}

bool write_pgm(const std::string& path, int width, int height, const std::vector<uint8_t>& grey) {
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << width << ' ' << height << "\n255\n";
    out.write(reinterpret_cast<const char*>(grey.data()), static_cast<std::streamsize>(grey.size()));
    return bool(out);
}

int level(const Picture& p, int x, int y) {
    return int(std::lround((p.rgb[std::size_t(y) * p.width + x] & 0xFF) * 15 / 255.0));
}

// Away from edges: no change of more than one level within 8 dots.
int agree(const char* truth_path, const char* revealed_path) {
    Picture truth, revealed;
    if (!read_picture(truth_path, truth) || !read_picture(revealed_path, revealed)) return 1;
    if (truth.width != revealed.width || truth.height != revealed.height)
        return std::fprintf(stderr, "sizes differ\n"), 1;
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
        // Only reveal_depth is inside the clock: the stereogram is converted once before the loop,
        // and the result is freed after the time is taken.
        auto start = std::chrono::steady_clock::now();
        Revealed revealed = reveal_depth(stereogram, {});
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!revealed.plan.found) return std::fprintf(stderr, "nothing found\n"), 1;
    }
    std::sort(ms.begin(), ms.end());
    // For an even number of runs this is the upper of the two middle times: with 4 runs, ms[2],
    // the third smallest.
    std::printf("%.0f\n", ms[ms.size() / 2]);
    return 0;
}

// The depth maps, nearer brighter, each reaching white so that a range found spans the truth's.
struct Canvas {
    int width, height;
    std::vector<uint8_t> grey;
    Canvas(int w, int h) : width(w), height(h), grey(std::size_t(w) * h, 0) {}
    void put(int x, int y, double value) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        grey[std::size_t(y) * width + x] = uint8_t(std::clamp(std::lround(value), 0L, 255L));
    }
    void rect(int x0, int y0, int x1, int y1, double value) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) put(x, y, value);
    }
    void disc(double cx, double cy, double r, double value) {
        for (int y = int(cy - r); y <= int(cy + r) + 1; ++y)
            for (int x = int(cx - r); x <= int(cx + r) + 1; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) put(x, y, value);
    }
};

int maps(int w, int h, const std::string& folder) {
    auto save = [&](const char* name, const Canvas& c) {
        return write_pgm(folder + "/" + name + ".pgm", c.width, c.height, c.grey);
    };
    double u = std::min(w, h) / 1080.0;
    {  // a near disc of 0.3% of the picture
        Canvas c(w, h);
        c.disc(0.62 * w, 0.4 * h, std::sqrt(0.003 * w * h / M_PI), 255);
        save("disc", c);
    }
    {  // rods 6 dots wide and bars 12 rows high, away from any sampled row pattern
        Canvas c(w, h);
        for (int i = 0; i < 5; ++i)
            c.rect(int(w * (0.15 + 0.17 * i)), int(0.1 * h), int(w * (0.15 + 0.17 * i) + 6 * u), int(0.5 * h), 255);
        for (int i = 0; i < 4; ++i)
            c.rect(int(0.1 * w), int(h * (0.58 + 0.09 * i) + 7), int(0.9 * w), int(h * (0.58 + 0.09 * i) + 7 + 12 * u),
                   170);
        save("rods", c);
    }
    {  // several depths, one in front of another
        Canvas c(w, h);
        c.rect(int(0.08 * w), int(0.15 * h), int(0.3 * w), int(0.5 * h), 64);
        c.rect(int(0.38 * w), int(0.15 * h), int(0.6 * w), int(0.5 * h), 128);
        c.rect(int(0.68 * w), int(0.15 * h), int(0.9 * w), int(0.5 * h), 192);
        c.rect(int(0.2 * w), int(0.58 * h), int(0.8 * w), int(0.9 * h), 100);
        c.rect(int(0.42 * w), int(0.64 * h), int(0.58 * w), int(0.84 * h), 255);
        save("steps", c);
    }
    {  // a big object and a small near one
        Canvas c(w, h);
        c.rect(int(0.1 * w), int(0.15 * h), int(0.55 * w), int(0.85 * h), 110);
        c.disc(0.78 * w, 0.5 * h, 40 * u, 255);
        save("big_small", c);
    }
    {  // near regions reaching both sides
        Canvas c(w, h);
        c.rect(0, int(0.35 * h), w, int(0.6 * h), 255);
        c.rect(0, int(0.7 * h), int(0.3 * w), int(0.9 * h), 140);
        c.rect(int(0.75 * w), int(0.08 * h), w, int(0.25 * h), 140);
        save("sides", c);
    }
    {  // a face: a head's dome, a nose, sockets for the eyes
        Canvas c(w, h);
        double cx = 0.5 * w, cy = 0.5 * h, rx = 0.2 * w, ry = 0.42 * h;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                double dx = (x - cx) / rx, dy = (y - cy) / ry, r2 = dx * dx + dy * dy;
                if (r2 >= 1) continue;
                double z = 150 * std::sqrt(1 - r2);
                z += 100 * std::exp(-((x - cx) * (x - cx) / (0.03 * rx * rx * 4) +
                                      (y - cy - 0.05 * ry) * (y - cy - 0.05 * ry) / (0.08 * ry * ry)));
                for (double side : {-1.0, 1.0}) {
                    double ex = x - (cx + side * 0.4 * rx), ey = y - (cy - 0.25 * ry);
                    z -= 45 * std::exp(-(ex * ex + ey * ey) / (2 * std::pow(0.12 * rx, 2)));
                }
                c.put(x, y, std::min(255.0, z + 5));
            }
        }
        save("face", c);
    }
    {  // a spiral coming nearer as it winds out
        Canvas c(w, h);
        double cx = 0.5 * w, cy = 0.5 * h, turns = 3, outer = 0.46 * h, band = 0.35 * outer / turns;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                double dx = x - cx, dy = y - cy, r = std::hypot(dx, dy), a = std::atan2(dy, dx) + M_PI;
                for (int k = 0; k < turns; ++k) {
                    double along = (k + a / (2 * M_PI)) / turns, centre = 0.1 * outer + along * 0.85 * outer;
                    if (std::abs(r - centre) < band / 2) c.put(x, y, 60 + 195 * along);
                }
            }
        }
        save("spiral", c);
    }
    {  // pairs of near poles 21, 41 and 81 dots apart, the background between them seen in part by one eye only
        Canvas c(w, h);
        int pole = int(std::lround(16 * u));
        int gaps[] = {21, 41, 81};
        for (int i = 0; i < 3; ++i) {
            int left = int(w * (0.15 + 0.3 * i));
            c.rect(left, int(0.1 * h), left + pole, int(0.9 * h), 255);
            c.rect(left + pole + gaps[i], int(0.1 * h), left + 2 * pole + gaps[i], int(0.9 * h), 255);
        }
        save("poles", c);
    }
    {  // a dome
        Canvas c(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double dx = (x - 0.5 * w) / (0.35 * w), dy = (y - 0.5 * h) / (0.4 * h), r2 = dx * dx + dy * dy;
                if (r2 < 1) c.put(x, y, 255 * std::sqrt(1 - r2));
            }
        save("dome", c);
    }
    return 0;
}

constexpr int ladder_steps = 18;

int ladder_grey(int step) { return step * 15; }

int ladder(int w, int h, const char* path) {
    Canvas c(w, h);
    for (int s = 0; s < ladder_steps; ++s)
        c.rect(0, s * h / ladder_steps, w, (s + 1) * h / ladder_steps, ladder_grey(s));
    return write_pgm(path, w, h, c.grey) ? 0 : 1;
}

// The shortest shift that the band's middle row repeats at best, over its middle half.
int repeats(const char* path) {
    Picture p;
    if (!read_picture(path, p)) return 1;
    for (int s = 0; s < ladder_steps; ++s) {
        int y = (2 * s + 1) * p.height / (2 * ladder_steps);
        int best = 0, best_misses = 1 << 30;
        for (int shift = 2; shift <= p.width / 2; ++shift) {
            int misses = 0;
            for (int x = p.width / 4; x < 3 * p.width / 4 - shift; ++x)
                misses += p.rgb[std::size_t(y) * p.width + x] != p.rgb[std::size_t(y) * p.width + x + shift];
            if (misses < best_misses) best = shift, best_misses = misses;
        }
        std::printf("%d%c", best, s + 1 < ladder_steps ? ' ' : '\n');
    }
    return 0;
}

// Truth and revealed as fractions of the truth's separation range, 0 far, 1 near: within a
// level is within 1/15 of it.
int score(int argc, char** argv) {
    Picture truth, mask, revealed;
    if (!read_picture(argv[2], truth) || !read_picture(argv[3], mask) || !read_picture(argv[6], revealed)) return 1;
    std::vector<double> table;
    {
        std::istringstream in(argv[4]);
        for (double s; in >> s;) table.push_back(s);
        if (int(table.size()) != ladder_steps) return std::fprintf(stderr, "need %d separations\n", ladder_steps), 1;
    }
    double scale = std::atof(argv[5]);
    SeparationRange found{std::atof(argv[7]), std::atof(argv[8])};
    bool cross = argc > 9 && std::string(argv[9]) == "cross";
    int w = truth.width, h = truth.height;
    if (revealed.width != w || revealed.height != h || mask.width != w || mask.height != h) {
        return std::fprintf(stderr, "sizes differ\n"), 1;
    }
    double far = table.front() * scale, near = table.back() * scale;
    auto true_fraction = [&](int x, int y) {
        double g = truth.grey(x, y) / 15.0;
        int i = std::min(int(g), ladder_steps - 2);
        double s = (table[i] + (g - i) * (table[i + 1] - table[i])) * scale;
        return (far - s) / (far - near);
    };
    std::vector<double> t(std::size_t(w) * h), r(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::size_t i = std::size_t(y) * w + x;
            t[i] = true_fraction(x, y);
            double z = revealed.grey(x, y) / 255.0;
            double s = found.far > found.near ? separation_of_depth(cross ? 1 - z : z, found) : found.far;
            r[i] = (far - s) / (far - near);
        }
    const double level = 1.0 / 15;
    auto away = [&](int x, int y, int reach) {
        double here = t[std::size_t(y) * w + x];
        for (int d = -reach; d <= reach; ++d) {
            int xx = std::clamp(x + d, 0, w - 1), yy = std::clamp(y + d, 0, h - 1);
            if (std::abs(t[std::size_t(y) * w + xx] - here) > level ||
                std::abs(t[std::size_t(yy) * w + x] - here) > level)
                return false;
            if (mask.grey(xx, y) < 250 || mask.grey(x, yy) < 250) return false;
        }
        return true;
    };
    auto close = [&](std::size_t i) { return std::abs(r[i] - t[i]) <= level + 1e-9; };
    int reach = std::max(2, int(std::lround(8 * scale)));
    long counted = 0, agreed = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!away(x, y, reach)) continue;
            ++counted;
            agreed += close(std::size_t(y) * w + x);
        }
    // Objects: joined regions nearer than the far plane by half a level.
    std::vector<int> label(std::size_t(w) * h, -1);
    double least = 100;
    int objects = 0;
    for (std::size_t start = 0; start < label.size(); ++start) {
        if (label[start] >= 0 || t[start] < level / 2 || mask.grey(int(start % w), int(start / w)) < 250) continue;
        std::vector<std::size_t> stack{start}, members;
        label[start] = objects;
        while (!stack.empty()) {
            std::size_t i = stack.back();
            stack.pop_back();
            members.push_back(i);
            int x = int(i % w), y = int(i / w);
            const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
            for (int k = 0; k < 4; ++k) {
                int xx = x + dx[k], yy = y + dy[k];
                if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
                std::size_t j = std::size_t(yy) * w + xx;
                if (label[j] < 0 && t[j] >= level / 2 && mask.grey(xx, yy) >= 250)
                    label[j] = objects, stack.push_back(j);
            }
        }
        ++objects;
        if (members.size() < 200) continue;
        long inner = 0, found_dots = 0;
        for (std::size_t i : members) {
            if (!away(int(i % w), int(i / w), 2)) continue;
            ++inner;
            found_dots += close(i);
        }
        if (inner > 0) least = std::min(least, 100.0 * found_dots / inner);
    }
    // Shapes that are not there: what a filter that skips depth edges does not see.
    long pictured = 0, invented = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (mask.grey(x, y) < 250) continue;
            std::size_t i = std::size_t(y) * w + x;
            ++pictured;
            invented += r[i] - t[i] > level + 1e-9;
        }
    std::printf("%.1f %.1f %.2f\n", counted ? 100.0 * agreed / counted : 0.0, least,
                pictured ? 100.0 * invented / pictured : 0.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string what = argc > 1 ? argv[1] : "";
    if (what == "agree" && argc == 4) return agree(argv[2], argv[3]);
    if (what == "time" && argc == 4) return time_reveal(argv[2], std::atoi(argv[3]));
    if (what == "maps" && argc == 5) return maps(std::atoi(argv[2]), std::atoi(argv[3]), argv[4]);
    if (what == "ladder" && argc == 5) return ladder(std::atoi(argv[2]), std::atoi(argv[3]), argv[4]);
    if (what == "repeats" && argc == 3) return repeats(argv[2]);
    if (what == "score" && (argc == 9 || argc == 10)) return score(argc, argv);
    std::fprintf(
        stderr,
        "usage: reveal_tool agree TRUTH REVEALED | time STEREOGRAM RUNS | maps W H FOLDER |\n"
        "       ladder W H OUT | repeats STEREOGRAM | score TRUTH MASK SEPARATIONS SCALE REVEALED NEAR FAR [cross]\n");
    return 2;
}
