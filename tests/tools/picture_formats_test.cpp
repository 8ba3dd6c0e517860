// JPEG and WebP pictures read as PNG ones are, pictures through pipes, and outputs written
// as their names say, through the real program.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <webp/encode.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "picture/picture_reader.h"
#include "platform/host/processors.h"
#include "program_run.h"
#include "sanitizer.h"
#include "tool_support.h"

namespace {

namespace fs = std::filesystem;

// Depth in blocks of 8x8 dots, each one grey: JPEG keeps a flat block exactly, so the
// decoder's rounding is all that differs, and PNG, JPEG and WebP hold the same dots.
int blocky_depth(int x, int y) {
    // The integer divisions give every dot of an 8x8 block the same value. In a 480x320 picture
    // there are 60x40 blocks, so block (30, 20), which starts at dot (240, 160), is the middle of
    // the disc with grey 200. The grey falls to about 100 at the rim, some 14 blocks out, and then
    // drops to 20.
    int dx = x / 8 - 30, dy = y / 8 - 20;
    return dx * dx + dy * dy < 200 ? 200 - (dx * dx + dy * dy) / 2 : 20;
}

// Gives one byte a dot, row after row with no padding, which is the layout both writers below rely
// on. grey_at has to stay within 0 to 255, as the cast would wrap anything else.
std::vector<uint8_t> grey_dots(int width, int height, const std::function<int(int, int)>& grey_at) {
    std::vector<uint8_t> dots(std::size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) dots[std::size_t(y) * width + x] = static_cast<uint8_t>(grey_at(x, y));
    }
    return dots;
}

// The ASSERT returns from this helper only, so the calling test goes on after a failed open and
// shows the failure at its end.
void write_grey_jpeg(const std::string& path, int width, int height, const std::vector<uint8_t>& dots,
                     bool progressive = false) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it. The standard one ends the process on a fatal error, so no return value is
    // checked below.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    // The defaults are chosen from the input colour space, so that is set first. They also reset
    // the compression parameters, so quality and progression have to come after them.
    jpeg_set_defaults(&info);
    // At quality 100 every quantiser step is 1, so the single coefficient that describes a flat
    // block is not rounded away.
    jpeg_set_quality(&info, 100, TRUE);
    // A progressive file has the frame marker FF C2 where a baseline one has FF C0; lying_jpeg
    // looks for both.
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < height; ++y) {
        // JSAMPROW points to non-const samples, though the compressor only reads them.
        JSAMPROW row = const_cast<JSAMPROW>(&dots[std::size_t(y) * width]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Finishing writes out what is still buffered, so the file may be closed only afterwards.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

void write_lossless_webp(const std::string& path, int width, int height, const std::vector<uint8_t>& grey) {
    std::vector<uint8_t> rgb;
    // This encoder takes no grey input, so each grey is written three times and a row is width * 3
    // bytes long.
    for (uint8_t g : grey) rgb.insert(rgb.end(), {g, g, g});
    uint8_t* bytes = nullptr;
    // The encoder allocates the output and returns its size, or 0 on failure. The buffer belongs
    // to the caller and goes back through WebPFree once the file has been written.
    std::size_t size = WebPEncodeLosslessRGB(rgb.data(), width, height, width * 3, &bytes);
    ASSERT_GT(size, 0u);
    write_file(path, std::string(reinterpret_cast<char*>(bytes), size));
    WebPFree(bytes);
}

std::string little_endian(uint32_t v) {
    // The lowest byte comes first: 0x12345678 becomes 78 56 34 12. The shift binds tighter than
    // the mask, so v >> 8 & 0xFF picks the second byte.
    return {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24 & 0xFF)};
}

// A lossless WebP header claiming width x height, and a few bytes of nothing after it.
std::string lying_webp(uint32_t width, uint32_t height) {
    // The lossless header stores each side less one in 14 bits, the width in the low ones.
    // 2000x2000 is 1999 | 1999 << 14, or 32753615. A side must lie between 1 and 16384, or it
    // would spill into the neighbouring bits.
    uint32_t bits = (width - 1) | (height - 1) << 14;
    std::string body = std::string("\x2F", 1) + little_endian(bits) + std::string(16, '\0');
    std::string chunk = "VP8L" + little_endian(static_cast<uint32_t>(body.size())) + body;
    // The RIFF size counts what follows it: the four letters WEBP and the chunk. With a body of 1
    // + 4 + 16 = 21 bytes the chunk is 29 bytes and the size 33.
    return "RIFF" + little_endian(static_cast<uint32_t>(4 + chunk.size())) + "WEBP" + chunk;
}

// `good`'s frame header (baseline or progressive) rewritten to claim width x height.
std::string lying_jpeg(const std::string& good, int width, int height) {
    std::string bytes = good;
    std::size_t frame = bytes.find("\xFF\xC0");
    if (frame == std::string::npos) frame = bytes.find("\xFF\xC2");
    // With neither marker there is no header to change; the empty result then makes an empty file.
    if (frame == std::string::npos) return {};
    // After the marker come two bytes of length and one of precision, so the height is at +5 and
    // the width at +7, high byte first. 60000 is written as EA 60. The compressed data stays that
    // of the small picture.
    bytes[frame + 5] = char(height >> 8), bytes[frame + 6] = char(height & 0xFF);
    bytes[frame + 7] = char(width >> 8), bytes[frame + 8] = char(width & 0xFF);
    return bytes;
}

// Every test gets its own directory holding the same depth map in three formats, so a test can
// swap one for another and expect the same result. The sizes and the directory are member
// initialisers and are therefore ready when SetUp uses them.
class PictureFormats : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<uint8_t> dots = grey_dots(width, height, blocky_depth);
        write_grey_png(dir + "/depth.png", width, height, blocky_depth);
        write_grey_jpeg(dir + "/depth.jpg", width, height, dots);
        write_lossless_webp(dir + "/depth.webp", width, height, dots);
    }
    // The program runs in the test's directory, so arguments can be bare file names, while the
    // tests read the results back through dir.
    ToolResult convert(const std::vector<std::string>& arguments) { return run_convert(arguments, dir); }

    const int width = 480, height = 320;
    std::string dir = make_temp_dir();
};

TEST_F(PictureFormats, JpegAndWebpDepthMapsGiveThePlanesAndStereogramsOfTheirPng) {
    ASSERT_EQ(convert({"planes", "depth.png", "FROM_PNG"}).exit_code, 0);
    // The seed fixes the random dots. Without the same seed in both renders, the pictures could
    // not be compared byte for byte.
    ASSERT_EQ(convert({"render", "depth.png", "-o", "png.png", "--seed", "7"}).exit_code, 0);
    for (const char* name : {"depth.jpg", "depth.webp"}) {
        SCOPED_TRACE(name);
        ToolResult planes = convert({"planes", name, "OTHER"});
        ASSERT_EQ(planes.exit_code, 0) << planes.standard_error;
        EXPECT_EQ(read_plane_set(dir + "/OTHER"), read_plane_set(dir + "/FROM_PNG"));
        ToolResult render = convert({"render", name, "-o", "other.png", "--seed", "7"});
        ASSERT_EQ(render.exit_code, 0) << render.standard_error;
        // Comparing inside EXPECT_TRUE keeps a failure from printing two whole PNG files.
        EXPECT_TRUE(read_file(dir + "/other.png") == read_file(dir + "/png.png"));
    }
}

TEST_F(PictureFormats, GreyJpegStaysGrey) {
    PictureReader reader;
    std::string error;
    ASSERT_TRUE(reader.open(dir + "/depth.jpg", 32768, error)) << error;
    EXPECT_EQ(reader.layout().format, PictureFormat::jpeg);
    EXPECT_EQ(reader.layout().channels, 1);
    EXPECT_EQ(reader.layout().width, width);
}

// Files of the fuzz corpus: what this reader does not read, said by name.
TEST(PictureFormatsRefused, CmykTwelveBitAndAnimatedPicturesAreRefusedByName) {
    // The path is built from the source directory, so the test does not depend on where it is
    // started.
    const std::string corpus = std::string(DOTWEAVE_SOURCE_DIR) + "/fuzz/corpus/";
    struct Case {
        const char* file;
        const char* told;
    } cases[] = {
        {"jpeg/cmyk.jpg", "a CMYK JPEG file, which this program does not read; save it as RGB"},
        {"jpeg/twelve_bit.jpg",
         "a JPEG file of 12-bit samples, which this program does not read; save it with 8-bit samples"},
        {"webp/animated.webp", "an animated WebP file, which this program does not read; save one frame as PNG"},
    };
    for (const Case& c : cases) {
        PictureReader reader;
        std::string error;
        EXPECT_FALSE(reader.open(corpus + c.file, 32768, error)) << c.file;
        EXPECT_EQ(error, c.told) << c.file;
    }
}

TEST_F(PictureFormats, AJpegStereogramIsRevealed) {
    ToolResult render = convert(
        {"render", "depth.png", "-o", "st.jpg", "--lossy", "--separation", "80,120", "--dots", "grey", "--seed", "3"});
    ASSERT_EQ(render.exit_code, 0) << render.standard_error;
    // Every JPEG file starts with FF D8 FF, so this shows that the extension chose the format.
    EXPECT_EQ(read_file(dir + "/st.jpg").substr(0, 3), "\xFF\xD8\xFF");
    ToolResult reveal = convert({"reveal", "st.jpg", "-o", "found.pgm", "--separation", "80,120"});
    ASSERT_EQ(reveal.exit_code, 0) << reveal.standard_error;
    EXPECT_NE(reveal.standard_error.find("separations 80 (near) to 120 (far)"), std::string::npos)
        << reveal.standard_error;
    std::string found = read_file(dir + "/found.pgm");
    // This header is 3 + 8 + 4 = 15 bytes long, and depth_at counts its dots from there. Another
    // size or maxval would shift every dot, so the test stops here if the header differs.
    ASSERT_EQ(found.rfind("P5\n480 320\n255\n", 0), 0u);
    // The cast is needed because char may be signed, which would make a grey such as 200 negative.
    auto depth_at = [&](int x, int y) { return static_cast<uint8_t>(found[15 + y * width + x]); };
    // Dot (240, 160) is the middle of the disc, grey 200 in the map, and (100, 20) lies outside it
    // at grey 20. A margin of 50 leaves room for what the lossy picture and the search lose.
    EXPECT_GT(depth_at(240, 160), depth_at(100, 20) + 50) << "the disc stands out of the far plane";
}

TEST_F(PictureFormats, RenderAndRevealReadAndWriteThroughPipes) {
    ASSERT_EQ(convert({"render", "depth.png", "-o", "file.png", "--seed", "9"}).exit_code, 0);
    // The piped render reads the WebP map, while file.png was made from the PNG one with the same
    // seed, so equal bytes prove both the pipe and the format. tee keeps the picture that passes
    // between the two programs.
    ToolResult piped = run_convert_shell(
        "cat depth.webp | \"$CONVERT\" render - -o - --seed 9 | tee piped.png | \"$CONVERT\" reveal - -o - | cat > "
        "revealed.png",
        dir);
    // A shell pipeline normally reports only its last command, here cat, so it is the file
    // comparisons below that show render and reveal did their work.
    ASSERT_EQ(piped.exit_code, 0) << piped.standard_error;
    EXPECT_TRUE(read_file(dir + "/piped.png") == read_file(dir + "/file.png"));
    EXPECT_NE(piped.standard_error.find("standard input: separations"), std::string::npos) << piped.standard_error;
    ASSERT_EQ(convert({"reveal", "file.png", "-o", "from_file.png"}).exit_code, 0);
    EXPECT_TRUE(read_file(dir + "/revealed.png") == read_file(dir + "/from_file.png"));
    // Six bytes of a GIF signature are enough to be told that the format is not read. The exit
    // code is 1, for bad input, where a bad command line gives 2.
    ToolResult nothing = run_convert_shell("printf 'GIF89a' | \"$CONVERT\" render - -o out.png", dir);
    EXPECT_EQ(nothing.exit_code, 1);
    EXPECT_EQ(nothing.standard_error,
              "dotweave-convert: standard input: not a picture this program reads: PNG, JPEG, WebP, PGM, PPM, PAM, "
              "PBM\n");
}

TEST_F(PictureFormats, AnOutputNameOfNoFormatWrittenIsRefusedAndNothingWritten) {
    const std::string to_write = ".png, .pam, .pgm, .ppm or .pnm (.jpg with --lossy); nothing written\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string told;
    } cases[] = {
        {{"render", "depth.png", "-o", "out.jpg"},
         "out.jpg: JPEG blurs random dots until the depth no longer shows; name a .png file, or give --lossy; "
         "nothing written\n"},
        {{"render", "depth.png", "-o", "out.txt"},
         "out.txt: not a picture this program writes: name a file " + to_write},
        {{"render", "depth.png", "-o", "noext"},
         "noext: no extension to say which picture to write: name a file " + to_write},
        {{"render", "--text", "hi", "-o", "text.webp"},
         "text.webp: not a picture this program writes: name a file " + to_write},
        {{"reveal", "depth.png", "-o", "out.gif"},
         "out.gif: not a picture this program writes: name a file " + to_write},
        {{"depth", "--text", "hi", "-o", "hi.bmp"},
         "hi.bmp: not a picture this program writes: name a file .png, .pam, .pgm, .ppm, .pnm or .jpg; nothing "
         "written\n"},
        {{"reveal", "depth.png", "-o", "out.JPEG"},
         "out.JPEG: JPEG blurs random dots until the depth no longer shows; name a .png file, or give --lossy; "
         "nothing written\n"},
    };
    // The listing is taken once, before any case, and must still hold after each of them, so even
    // an empty or temporary file left behind is noticed.
    const std::vector<std::string> before = names_in(dir);
    for (const Case& c : cases) {
        // The output name is the last argument in every row and serves as the label.
        SCOPED_TRACE(c.arguments.back());
        ToolResult result = convert(c.arguments);
        EXPECT_EQ(result.exit_code, 2);
        EXPECT_EQ(result.standard_error, "dotweave-convert: " + c.told);
        EXPECT_EQ(names_in(dir), before);
    }
    for (const char* name : {"out.pgm", "out.ppm", "out.pnm", "out.pam"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(convert({"render", "depth.png", "-o", name, "--dots", "grey"}).exit_code, 0);
        PictureReader reader;
        std::string error;
        ASSERT_TRUE(reader.open(dir + "/" + name, 32768, error)) << error;
        // With grey dots the other three names give one channel; .ppm has no grey form, so the
        // same dots are written as three.
        EXPECT_EQ(reader.layout().channels, std::string(name) == "out.ppm" ? 3 : 1);
    }
}

// Claims a small file could never fill: refused before the memory they ask for is taken.
TEST_F(PictureFormats, HostileJpegAndWebpHeadersAreRefusedInLittleMemory) {
    std::string good = read_file(dir + "/depth.jpg");
    // The three baseline files fail at different points. 60000x60000 is beyond the size limit, and
    // 8000x8000 is more than so few bytes could hold. The last claims 1280 rows where 320 are
    // coded, which is believable until the data runs out.
    write_file(dir + "/huge.jpg", lying_jpeg(good, 60000, 60000));
    write_file(dir + "/cut.jpg", lying_jpeg(good, 8000, 8000));
    write_file(dir + "/short.jpg", lying_jpeg(good, width, height * 4));
    write_grey_jpeg(dir + "/small_progressive.jpg", width, height, grey_dots(width, height, blocky_depth), true);
    // Held whole as coefficients, two bytes a dot: 512 MB.
    write_file(dir + "/progressive.jpg", lying_jpeg(read_file(dir + "/small_progressive.jpg"), 16000, 16000));
    // 16383 is stored as 16382 and so still fits the 14 bits of the header.
    write_file(dir + "/huge.webp", lying_webp(16383, 16383));
    write_file(dir + "/cut.webp", lying_webp(2000, 2000));
    const std::vector<const char*> all{"render -j 1", "reveal -j 1", "planes"};
    struct Case {
        const char* file;
        std::vector<const char*> commands;
        const char* told;
    } cases[] = {
        {"huge.jpg", all, "the picture is 60000x60000, larger than the "},
        {"cut.jpg", all, "too small to hold a 8000x8000 picture"},
        {"short.jpg", all, "a damaged JPEG file: the file ends early"},
        {"progressive.jpg", {"render -j 1", "reveal -j 1"}, "too small to hold a 16000x16000 picture"},
        {"huge.webp", {"render -j 1", "reveal -j 1"}, "a WebP file too large to read"},
        {"huge.webp", {"planes"}, "the picture is 16383x16383, larger than the 8192x8192 allowed"},
        {"cut.webp", all, "a damaged WebP file"},
    };
    for (const Case& c : cases) {
        for (const char* command : c.commands) {
            SCOPED_TRACE(std::string(command) + " " + c.file);
            // planes takes its output directory as an operand, while the other two commands take a
            // file after -o.
            std::string output = std::string(command) == "planes" ? " OUT" : " -o out.png";
            // 256 MB of address space: far less than any of these pictures would take. AddressSanitizer
            // reserves terabytes for itself: there the messages alone are checked.
            std::string limit = address_sanitizer ? "" : "ulimit -v 262144; ";
            ToolResult result = run_convert_shell(
                limit + "timeout 20 \"$CONVERT\" " + std::string(command) + " " + c.file + output, dir);
            // A program stopped by timeout would give 124, and one killed by a signal more than
            // 128, so 1 also rules out a hang and a crash.
            EXPECT_EQ(result.exit_code, 1);
            EXPECT_EQ(result.standard_error.rfind(std::string("dotweave-convert: ") + c.file + ": " + c.told, 0), 0u)
                << result.standard_error;
        }
    }
    EXPECT_FALSE(fs::exists(dir + "/out.png"));
}

// In a child, so that this process keeps its own processors.
int processors_under_one_processor() {
    pid_t child = fork();
    if (child == 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        // The processor this child is running on is certainly one it may use; a fixed number such
        // as 0 might not be.
        CPU_SET(sched_getcpu(), &one);
        sched_setaffinity(0, sizeof one, &one);
        // _exit leaves without running exit handlers or flushing output buffers, which are copies
        // of the parent's and would otherwise act twice. Only the low eight bits reach the parent,
        // ample for the expected 1.
        _exit(usable_processors());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal gives -1, which no exit status can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Processors, OneProcessorInTheAffinityMaskMeansOneWorker) {
    EXPECT_EQ(processors_under_one_processor(), 1);
    EXPECT_GE(usable_processors(), 1);
    // A render told nothing of jobs starts no thread of its own where it may use one processor.
    std::string dir = make_temp_dir();
    // The picture is made large so that the render is likely to be still running when its threads
    // are counted after 0.05 seconds.
    write_grey_png(dir + "/depth.png", 2000, 1500, blocky_depth);
    // taskset replaces itself with the program, so $! is the program's own process. Its task
    // directory has one entry for each thread. The final wait passes on the render's exit code.
    ToolResult result = run_convert_shell(
        "taskset -c 0 \"$CONVERT\" render depth.png -o out.png & sleep 0.05; "
        "ls /proc/$!/task 2>/dev/null | wc -l > threads; wait $!",
        dir);
    EXPECT_EQ(result.exit_code, 0) << result.standard_error;
    std::string threads = read_file(dir + "/threads");
    // A count of 0 means the render had already ended when it was looked at; that proves nothing
    // about threads but is no failure either.
    EXPECT_TRUE(threads == "1\n" || threads == "0\n") << threads;
}

}  // namespace
