// Inputs made to hurt: FIFOs and devices, which would block or never end, and PNG chunks
// that claim more than their file holds, which would make the reader take gigabytes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <zlib.h>
#include <filesystem>
#include <string>

#include "program_run.h"
#include "tool_support.h"

namespace {

namespace fs = std::filesystem;

std::string big_endian(uint32_t v) {
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(v >> shift & 0xFF);
    return bytes;
}

std::string png_chunk(const std::string& type, const std::string& data) {
    std::string body = type + data;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size());
    return big_endian(static_cast<uint32_t>(data.size())) + body + big_endian(static_cast<uint32_t>(crc));
}

// A 640x400 header, then a chunk of `type` that claims 2 GB and holds four bytes: 45 bytes.
std::string lying_chunk_png(const std::string& type) {
    std::string header = big_endian(640) + big_endian(400) + std::string("\x08\0\0\0\0", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", header) + big_endian(0x7FFF0000) + type + "abcd";
}

// An interlaced 8192x8192 16-bit RGBA header, then image data that inflates to a tenth of
// what that needs: about 10 kB that would have the reader decode 512 MB whole.
std::string small_interlaced_png() {
    std::string header = big_endian(8192) + big_endian(8192) + std::string("\x10\x06\0\0\x01", 5);
    std::string zeros(50 << 20, '\0');
    uLongf size = compressBound(zeros.size());
    std::string data(size, '\0');
    compress2(reinterpret_cast<Bytef*>(data.data()), &size, reinterpret_cast<const Bytef*>(zeros.data()), zeros.size(),
              9);
    data.resize(size);
    return std::string("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", header) + png_chunk("IDAT", data) +
           png_chunk("IEND", "");
}

// Run under a time limit, so that a reader that blocks fails the test rather than hangs it.
ToolResult run_limited(const std::string& arguments, const std::string& dir) {
    return run_convert_shell("timeout 20 \"$CONVERT\" " + arguments, dir);
}

TEST(ConvertHostileInputs, FifosAndDevicesAreNoFilesToRead) {
    std::string dir = make_temp_dir();
    ASSERT_EQ(::mkfifo((dir + "/f.png").c_str(), 0600), 0);
    write_plane_set(dir + "/SET", index_page([](int x, int) { return x / 40; }));
    ::unlink((dir + "/SET.G1").c_str());
    ASSERT_EQ(::mkfifo((dir + "/SET.G1").c_str(), 0600), 0);
    struct Case {
        const char* arguments;
        const char* message;
    };
    const Case cases[] = {
        {"planes f.png X", "dotweave-convert: f.png: not a regular file\n"},
        {"planes /dev/zero X", "dotweave-convert: /dev/zero: not a regular file\n"},
        {"stereogram f.png -o out",
         "dotweave-convert: f.png: not a regular file\n"
         "dotweave-convert: 1 of 1 inputs failed\n"},
        {"png SET set.png", "dotweave-convert: SET.G1: not a regular file\n"},
        {"stereogram SET -o out",
         "dotweave-convert: SET.G1: not a regular file\n"
         "dotweave-convert: 1 of 1 inputs failed\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        ToolResult result = run_limited(c.arguments, dir);
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.standard_error, c.message);
    }
}

TEST(ConvertHostileInputs, AChunkLongerThanItsFileIsRefusedBeforeItIsRead) {
    std::string dir = make_temp_dir();
    for (const char* type : {"tEXt", "zTXt", "iTXt", "iCCP"}) {
        SCOPED_TRACE(type);
        std::string name = std::string(type) + ".png";
        write_file(dir + "/" + name, lying_chunk_png(type));
        ToolResult result = run_limited("planes " + name + " OUT", dir);
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.standard_error, "dotweave-convert: " + name + ": a damaged PNG file: the file ends early, " +
                                             "inside its " + type + " chunk of 2147418112 bytes\n");
        EXPECT_TRUE(read_file(dir + "/" + name) == lying_chunk_png(type)) << "the file is left as it was";
        EXPECT_FALSE(fs::exists(dir + "/OUT.B1"));
    }
}

// Interlaced rows come only once the whole picture is decoded: a header that a small file
// could never fill is refused before that buffer is taken, by every command that reads it.
TEST(ConvertHostileInputs, ASmallFileClaimingAHugeInterlacedPictureIsRefusedBeforeItIsDecoded) {
    std::string dir = make_temp_dir();
    std::string bytes = small_interlaced_png();
    ASSERT_LT(bytes.size(), 100000u);
    write_file(dir + "/il.png", bytes);
    for (const char* arguments : {"planes il.png OUT", "stereogram -j 1 il.png -o out", "render il.png -o out.png",
                                  "reveal il.png -o out.png"}) {
        SCOPED_TRACE(arguments);
        ToolResult result = run_limited(arguments, dir);
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.standard_error.rfind("dotweave-convert: il.png: too small to hold a 8192x8192 picture\n", 0),
                  0u)
            << result.standard_error;
    }
    EXPECT_TRUE(read_file(dir + "/il.png") == bytes);
}

}  // namespace
