// Animations: every frame a true stereogram, dots that stay still off the moving object's
// path, the same bytes for any number of jobs, and every output holding the frames made.
#include <gtest/gtest.h>
#include <webp/demux.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "animation/animate.h"
#include "program_run.h"
#include "render/render_file.h"
#include "render_support.h"

namespace {

namespace fs = std::filesystem;

constexpr int width = 640, height = 240;

// A low cap moving across a still far plane: smooth enough that every point is seen by
// both eyes.
double cap_at(int x, int y, int frame) {
    double cx = 200 + 12 * frame, cy = 120, rim = 70;
    double r2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    // A parabola that meets the plane at the rim without a step: 0.3 at the centre, 0.3 * (1 -
    // 0.25) = 0.225 halfway out, 0 from 70 dots on.
    return r2 >= rim * rim ? 0 : 0.3 * (1 - r2 / (rim * rim));
}

// A disc raised sharply off the far plane, 12 dots further right each frame.
double disc_at(int x, int y, int frame) {
    double cx = 180 + 12 * frame, cy = 120, r = 40;
    // The height jumps from 0 to 0.8 at the edge. In frame 0 the disc covers columns 140 to 220 of
    // its middle row.
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r ? 0.8 : 0;
}

class Animation : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so each one works in a directory of
    // its own.
    std::string dir = make_temp_dir();

    // Samples the depth function into one map per frame. The paths come back in frame order, which
    // is the order the animation plays them in.
    std::vector<std::string> write_frames(double (*depth)(int, int, int), int count) {
        std::vector<std::string> paths;
        for (int f = 0; f < count; ++f) {
            char name[32];
            std::snprintf(name, sizeof name, "/depth-%02d.pgm", f);
            paths.push_back(dir + name);
            write_depth_map(paths.back(), width, height, [&](int x, int y) { return depth(x, y, f); });
        }
        return paths;
    }

    // The planes 60 and 80 are the ones separation_at is worked out for, so changing them here
    // means changing its formula too. The fixed seed makes separate runs comparable.
    static AnimationSettings settings(const std::string& output) {
        AnimationSettings a;
        a.render.seed = 4242;
        a.render.jobs = 3;
        a.render.near = 60;
        a.render.far = 80;
        a.output = output;
        return a;
    }

    // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test goes
    // on with its next statement.
    void animate_or_fail(const std::vector<std::string>& paths, const AnimationSettings& a) {
        std::string error;
        std::unique_ptr<FrameSource> frames = file_frames(paths, render_max_side, error);
        ASSERT_TRUE(frames) << error;
        AnimationResult result = animate(*frames, a, "dotweave-convert test");
        ASSERT_EQ(result.exit_code, 0) << result.error;
        ASSERT_EQ(result.frames, int(paths.size()));
    }

    // Pictures are numbered from 1 and depth maps from 0, so frame-0001.png, at index 0 here,
    // belongs to depth-00.pgm.
    std::vector<Picture> folder_frames(const std::string& folder, int count) {
        std::vector<Picture> pictures;
        for (int f = 1; f <= count; ++f) {
            char name[32];
            std::snprintf(name, sizeof name, "/frame-%04d.png", f);
            pictures.push_back(read_picture(folder + name));
        }
        return pictures;
    }
};

// s for the planes 60 and 80: E = 160, mu = 2 (80 - 60) / 100.
int separation_at(double z) { return static_cast<int>(std::floor((1 - 0.4 * z) * 160 / (2 - 0.4 * z) + 0.5)); }

// For each point of the surface, works out which two dots the left and right eye see it through,
// and demands the same colour in both. The depth functions are evaluated again here, so the check
// does not lean on anything the renderer reports.
TEST_F(Animation, EveryFrameShowsBothEyesTheSameDotAtEveryPoint) {
    std::vector<std::string> paths = write_frames(cap_at, 6);
    // A texture of the frames' size, and a tile, each of colours that change across and down.
    std::string texture = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    for (int y = 0; y < height; ++y) {
        // Appended as a list of characters, since a zero byte is a valid colour value and must not
        // end the text.
        for (int x = 0; x < width; ++x) texture += {char(x * 255 / width), char(y * 255 / height), char(x ^ y)};
    }
    write_file(dir + "/texture.ppm", texture);
    std::string tile = "P6\n30 20\n255\n";
    // 600 dots fill the 30 by 20 tile. The products run past 255 and wrap, which only varies the
    // colours more.
    for (int i = 0; i < 600; ++i) tile += {char(i * 7), char(i * 13), char(i * 29)};
    write_file(dir + "/tile.ppm", tile);
    struct Case {
        const char* name;
        void (*set)(RenderSettings&, const std::string& dir);
        bool alternate;  // odd separations round by row, as random dots do
    } cases[] = {
        {"random dots, guides below",
         [](RenderSettings& s, const std::string&) { s.guides = GuideKind::strip, s.guides_below = true; }, true},
        {"a tile fitted to the far plane",
         [](RenderSettings& s, const std::string& d) { s.pattern = d + "/tile.ppm", s.pattern_fit = true; }, false},
        {"a texture", [](RenderSettings& s, const std::string& d) { s.texture = d + "/texture.ppm"; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationSettings a = settings(dir + "/frames/");
        c.set(a.render, dir);
        animate_or_fail(paths, a);
        std::vector<Picture> pictures = folder_frames(dir + "/frames", 6);
        for (int f = 0; f < 6; ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            const Picture& p = pictures[f];
            // The loops below address dots by the constant width, so a picture of another width
            // must stop the test first.
            ASSERT_EQ(p.width, width);
            // Mismatches are counted and reported once per frame, not once per dot.
            int wrong = 0;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    // The height is rounded to a step of 1/255 before the separation is taken from
                    // it, because the unrounded height could fall on the other side of a rounding
                    // limit and give a separation one dot off.
                    double z = std::lround(cap_at(x, y, f) * 255) / 255.0;
                    int s = separation_at(z);
                    // The pair lies around x. On the far plane s is 80 and left is x - 40. At the
                    // cap's top s is 75: left is x - 37, but x - 38 on odd rows when the case
                    // alternates. Right is always left + s.
                    int left = x - (s + (c.alternate ? s & y & 1 : 0)) / 2, right = left + s;
                    // Near the sides one dot of the pair falls outside the picture, and there is
                    // nothing to compare.
                    if (left >= 0 && right < width && !p.same_dot(left, y, right, y)) ++wrong;
                }
            }
            EXPECT_EQ(wrong, 0);
        }
        // Every case writes the same file names, so frames left here could pass for the next
        // case's output.
        fs::remove_all(dir + "/frames");
    }
}

// The share of dots that keep their colour from one frame to the next, in the rows the disc
// crosses, more than a far separation to the left of its path and to the right of it.
struct Kept {
    double left = 0, right = 0;
};

Kept kept_beside_path(const std::vector<Picture>& frames) {
    // The disc's centre starts at 180, its radius is 40 and the far separation is 80. For 20
    // frames this gives 60 and 180 + 228 + 120 = 528, leaving columns 0 to 59 and 529 to 639 to be
    // counted.
    const int first = 180 - 40 - 80, last = 180 + 12 * int(frames.size() - 1) + 40 + 80;
    long left = 0, right = 0, left_kept = 0, right_kept = 0;
    for (std::size_t f = 1; f < frames.size(); ++f) {
        // Only the rows the disc covers, 80 to 160, are counted; rows it never touches would raise
        // the share without testing anything.
        for (int y = 120 - 40; y <= 120 + 40; ++y) {
            for (int x = 0; x < width; ++x) {
                bool same =
                    std::equal(frames[f].at(x, y), frames[f].at(x, y) + frames[f].channels, frames[f - 1].at(x, y));
                // The comma keeps both updates under the condition. Columns between the two limits
                // count for neither side.
                if (x < first) ++left, left_kept += same;
                if (x > last) ++right, right_kept += same;
            }
        }
    }
    // Needs at least two frames, and a path that leaves columns on both sides, or a total is zero.
    return {double(left_kept) / left, double(right_kept) / right};
}

TEST_F(Animation, DotsBesideAMovingDiscStayStill) {
    constexpr int count = 20;
    std::vector<std::string> paths = write_frames(disc_at, count);
    AnimationSettings a = settings(dir + "/frames/");
    a.render.width = width;
    animate_or_fail(paths, a);
    Kept coherent = kept_beside_path(folder_frames(dir + "/frames", count));
    EXPECT_GE(coherent.left, 0.8);
    EXPECT_GE(coherent.right, 0.8);

    // The same seed for each frame alone re-links the dots on the far side of the disc: the
    // case is a hard one.
    std::vector<Picture> stills;
    for (int f = 0; f < count; ++f) {
        // Each still overwrites the one before, so it is read back before the next is rendered.
        render_or_fail(paths[f], dir + "/still.pam", a.render);
        stills.push_back(read_picture(dir + "/still.pam"));
    }
    Kept still = kept_beside_path(stills);
    // One side below the limit is enough: it shows that 0.8 separates linked frames from frames
    // rendered one by one.
    EXPECT_LT(std::min(still.left, still.right), 0.8);
}

// Compares whole files, not decoded pictures, so a difference in the order or packing of the data
// fails as well.
TEST_F(Animation, TheSameBytesForAnyNumberOfJobs) {
    std::vector<std::string> paths = write_frames(disc_at, 4);
    std::string bytes[3];
    int jobs[] = {1, 2, 7};
    for (int i = 0; i < 3; ++i) {
        AnimationSettings a = settings(dir + "/anim.png");
        a.render.jobs = jobs[i];
        animate_or_fail(paths, a);
        // All three runs write to the same path, so the bytes are taken before the next run
        // replaces them.
        bytes[i] = read_file(dir + "/anim.png");
    }
    EXPECT_EQ(bytes[0], bytes[1]);
    EXPECT_EQ(bytes[0], bytes[2]);
}

std::vector<Picture> webp_frames(const std::string& path) {
    std::string bytes = read_file(path);
    // The decoder reads from this memory without copying it, so bytes must live until the decoder
    // is deleted.
    WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_RGBA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    std::vector<Picture> frames;
    // An empty list differs in length from the expected frames, so a file that cannot be decoded
    // fails the caller's comparison.
    if (!decoder) return frames;
    WebPAnimInfo info;
    WebPAnimDecoderGetInfo(decoder, &info);
    uint8_t* rgba;
    int timestamp;
    while (WebPAnimDecoderGetNext(decoder, &rgba, &timestamp)) {
        Picture p{int(info.canvas_width), int(info.canvas_height), 3, {}};
        // The decoder owns rgba and reuses it for the next frame, so the samples are copied out.
        // Alpha is dropped, leaving three samples a dot.
        for (std::size_t i = 0; i < std::size_t(p.width) * p.height; ++i)
            p.samples.insert(p.samples.end(), rgba + 4 * i, rgba + 4 * i + 3);
        frames.push_back(std::move(p));
    }
    WebPAnimDecoderDelete(decoder);
    return frames;
}

// ffmpeg's own decoder, which knows animated PNG and the videos, frame by frame as PPM files.
std::vector<Picture> decoded_frames(const std::string& path, const std::string& folder) {
    // ffmpeg does not create the output folder itself.
    fs::create_directories(folder);
    // With passthrough, ffmpeg neither repeats nor drops frames to even out the rate, so the
    // number of files is the number of frames stored.
    std::string command = "ffmpeg -v error -y -i '" + path + "' -vsync passthrough -f image2 '" + folder + "/%04d.ppm'";
    if (std::system(command.c_str()) != 0) return {};
    std::vector<Picture> frames;
    // Numbers are padded to four digits as in the command, 12 becoming 0012, and the first missing
    // file ends the list.
    for (int f = 1;
         fs::exists(folder + "/" + std::string(4 - std::to_string(f).size(), '0') + std::to_string(f) + ".ppm"); ++f) {
        frames.push_back(
            read_picture(folder + "/" + std::string(4 - std::to_string(f).size(), '0') + std::to_string(f) + ".ppm"));
    }
    return frames;
}

bool same_pictures(const std::vector<Picture>& a, const std::vector<Picture>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Sizes are compared as well as samples, since a 2 by 3 and a 3 by 2 picture can hold the
        // same samples.
        if (a[i].width != b[i].width || a[i].height != b[i].height || a[i].samples != b[i].samples) return false;
    }
    return true;
}

// The folder's PNG frames are the reference, and each other output is decoded and must match them
// sample for sample, the videos included.
TEST_F(Animation, EveryOutputHoldsTheFolderFrames) {
    std::vector<std::string> paths = write_frames(disc_at, 5);
    animate_or_fail(paths, settings(dir + "/frames/"));
    std::vector<Picture> expected = folder_frames(dir + "/frames", 5);
    animate_or_fail(paths, settings(dir + "/anim.webp"));
    EXPECT_TRUE(same_pictures(webp_frames(dir + "/anim.webp"), expected)) << "WebP";
    // Skipping leaves the test at once, so the WebP check, which needs only its own library, comes
    // before it.
    if (std::system("ffmpeg -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ffmpeg to decode the others";
    for (const char* name : {"anim.png", "anim.mkv", "anim.mp4"}) {
        AnimationSettings a = settings(dir + "/" + name);
        std::string error;
        // animate is called directly here because animate_or_fail would count exit code 2 as a
        // failure.
        std::unique_ptr<FrameSource> frames = file_frames(paths, render_max_side, error);
        AnimationResult result = animate(*frames, a, "test");
        if (result.exit_code == 2) continue;  // a build without ffmpeg's libraries: said so
        ASSERT_EQ(result.exit_code, 0) << name << ": " << result.error;
        // Each output is unpacked into its own folder, as frames left by a longer one would be
        // read as part of the next.
        EXPECT_TRUE(same_pictures(decoded_frames(dir + "/" + name, dir + "/" + name + ".d"), expected)) << name;
    }
    // Black-and-white dots too, which a still picture keeps at one bit a dot.
    AnimationSettings bw = settings(dir + "/bw.png");
    bw.render.dots = DotKind::bw;
    animate_or_fail(paths, bw);
    // Only the number of frames is checked here, not their dots.
    EXPECT_EQ(decoded_frames(dir + "/bw.png", dir + "/bw.d").size(), paths.size());
}

TEST_F(Animation, TheProgramSaysWhatIsWrong) {
    // A valid map, so the cases that name it fail for the reason they test and not for a missing
    // file.
    write_depth_map(dir + "/depth.pgm", width, height, [](int, int) { return 0.0; });
    struct Case {
        std::vector<std::string> arguments;
        int exit_code;
        const char* message;
    } cases[] = {
        {{"render", "--animate", "depth.pgm", "-o", "out.gif"}, 2, "out.gif: an animation is written as a folder"},
        {{"render", "--text", "a", "--animate", "spin", "-o", "out.png"}, 2, "a motion: scroll, rotate or pulse"},
        {{"render", "--animate", "missing.pgm", "-o", "out.png"}, 1, "missing.pgm"},
        {{"render", "depth.pgm", "--animate", "depth.pgm", "-o", "out.png"}, 2, "its frames after --animate"},
    };
    for (const Case& c : cases) {
        ProgramOutcome outcome = run_convert_in(dir, c.arguments);
        EXPECT_EQ(outcome.exit_code, c.exit_code) << c.arguments[2];
        // The message need only occur somewhere in the error output, so its surrounding words may
        // change freely.
        EXPECT_NE(outcome.standard_error.find(c.message), std::string::npos) << outcome.standard_error;
        // A refused run must not leave an output file behind.
        EXPECT_FALSE(fs::exists(dir + "/out.png"));
    }
}

TEST_F(Animation, TextMovesOnItsOwn) {
    for (const char* motion : {"scroll", "rotate", "pulse"}) {
        ProgramOutcome outcome = run_convert_in(dir, {"render", "--text", "AB", "--animate", motion, "--frames", "4",
                                                      "--size", "320x160", "--seed", "1", "-o", "text/"});
        ASSERT_EQ(outcome.exit_code, 0) << motion << ": " << outcome.standard_error;
        std::vector<Picture> frames = folder_frames(dir + "/text", 4);
        // Comparing the first two frames is enough to show that the motion takes effect from the
        // start.
        EXPECT_NE(frames[0].samples, frames[1].samples) << motion;
        // The next motion writes the same names and must not be judged by these frames.
        fs::remove_all(dir + "/text");
    }
}

}  // namespace
