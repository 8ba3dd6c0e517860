// Memory that runs out in any command: under any limit on its address space, from where the
// program just starts to where the command runs whole, it either runs, or ends as
// "not enough memory" with exit code 1 and no output written; never by a signal.
#include <gtest/gtest.h>

#include <filesystem>

#include "program_run.h"
#include "sanitizer.h"
#include "tool_support.h"

namespace {

namespace fs = std::filesystem;

ToolResult run_limited(long kilobytes, const std::string& arguments, const std::string& dir) {
    return run_convert_shell("ulimit -v " + std::to_string(kilobytes) + " && exec \"$CONVERT\" " + arguments, dir);
}

// The least limit, to 16 kB, under which the program starts and ends at once.
long where_it_starts(const std::string& dir) {
    long low = 1024, high = 1024;  // fails at low, runs at high
    while (run_limited(high, "--version", dir).exit_code != 0) {
        low = high;
        high *= 2;
        if (high > (8L << 20)) return 0;
    }
    while (high - low > 16) {
        long middle = (low + high) / 2;
        (run_limited(middle, "--version", dir).exit_code == 0 ? high : low) = middle;
    }
    return high;
}

int disc(int x, int y) { return (x - 320) * (x - 320) + (y - 200) * (y - 200) < 150 * 150 ? 9 : 2; }

TEST(ConvertMemory, EveryCommandRunsOrEndsAsNotEnoughMemory) {
    if (address_sanitizer) GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
    const std::string dir = make_temp_dir();
    write_plane_set(dir + "/SET", index_page(disc));
    write_grey_png(dir + "/depth.png", 640, 400, [](int x, int y) { return disc(x, y) == 9 ? 0xC0C0C0 : 0; });
    ASSERT_EQ(run_convert({"render", "depth.png", "-o", "stereo.png"}, dir).exit_code, 0);
    const long starts = where_it_starts(dir);
    ASSERT_GT(starts, 0);

    // A large map: the program's start leaves a few MB spare that a small one fits in.
    write_file(dir + "/large.pgm", "P5\n4000 3000\n255\n" + std::string(4000 * 3000, '\x40'));

    struct Command {
        const char* arguments;
        std::vector<const char*> outputs;  // must not be there after a refusal
        bool meets_a_limit = true;         // needs more than the start leaves spare
    };
    const Command commands[] = {
        {"planes large.pgm --depth OUT", {"OUT.B1", "OUT.R1", "OUT.G1", "OUT.E1"}},
        {"png SET OUT.png --scale 8", {"OUT.png"}, false},
        {"stereogram SET depth.png -o out", {"out/SET.B1", "out/depth.B1"}},
        {"render large.pgm --size 8000x6000 -o OUT.png", {"OUT.png"}},
        {"render --text 'A B' --size 2000x1000 -o OUT.png", {"OUT.png"}},
        {"reveal stereo.png -o OUT.png", {"OUT.png"}},
        {"depth --text 'A B' --size 4000x2000 -o OUT.png", {"OUT.png"}},
    };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.arguments);
        bool ran = false;
        int refused = 0;
        // From where the program just starts, in steps that grow from 16 kB.
        for (long step = 16, limit = starts; !ran && limit < 8L << 20; limit += step, step += step / 2) {
            ToolResult result = run_limited(limit, command.arguments, dir);
            SCOPED_TRACE(std::to_string(limit) + " kB: " + result.standard_error);
            ran = result.exit_code == 0;
            if (!ran) {
                ++refused;
                ASSERT_EQ(result.exit_code, 1);
                EXPECT_EQ(result.standard_error, "dotweave-convert: not enough memory\n");
                for (const char* output : command.outputs) EXPECT_FALSE(fs::exists(dir + "/" + output)) << output;
            }
            for (const char* output : command.outputs) fs::remove(dir + "/" + output);
        }
        EXPECT_TRUE(ran) << "the command never ran";
        if (command.meets_a_limit) {
            EXPECT_GT(refused, 0) << "no limit was short of what the command needs";
        }
    }
}

// The text's depth map is made a row at a time as the render needs it, as every other
// render's is read: held whole, 16384 x 16384 would take 268 MB and more, past the 256 MB
// given beyond the program's start (two workers, as each thread reserves space of its own).
TEST(ConvertMemory, ALargeTextRenderHoldsNoWholeDepthMap) {
    if (address_sanitizer) GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
    const std::string dir = make_temp_dir();
    const long starts = where_it_starts(dir);
    ASSERT_GT(starts, 0);
    ToolResult result =
        run_limited(starts + (256 << 10), "render --text HELLO --size 16384x16384 -j 2 -o - >/dev/null", dir);
    EXPECT_EQ(result.exit_code, 0) << result.standard_error;
}

}  // namespace
