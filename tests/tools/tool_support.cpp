/*
 * Runs the companion programs through the shell and turns test pictures from one form into
 * another. A page of colour indices is the common form: it is split into four bit planes, which go
 * to files or into the machine's page 0, and is put together again from files or from page 1. Bit
 * p of an index belongs to plane p throughout, so writing and reading undo each other. The
 * in-process generator works on the program's one shared machine and settings, so its calls must
 * not overlap. PNG headers are read here byte by byte, apart from the picture library that writes
 * the grey test files.
 */
#include "tool_support.h"

#include <sys/wait.h>

#include <algorithm>
#include <filesystem>

#include "classic/stereogram.h"
#include "picture/png_file.h"
#include "platform/graphics/palettes.h"
#include "platform/machine.h"
#include "program_run.h"

namespace fs = std::filesystem;

namespace {

// The position is the plane number: .B1 holds bit 0 of the index and .E1 bit 3, worth 8.
// Reordering these would change the colours of the sets written and read.
const char* const extensions[] = {".B1", ".R1", ".G1", ".E1"};

// Makes one shell word of any text. Inside single quotes only the quote itself is special, so it
// is closed, escaped and opened again: it's becomes 'it'\''s'. An empty string becomes '' and
// still arrives as an argument.
std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The bytes 00 00 02 80 give 640. The cast keeps a byte from 0x80 up from being sign-extended over
// the higher bits where char is signed. The caller makes sure that four bytes are there.
uint32_t big_endian(const std::string& bytes, std::size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
    return v;
}

}  // namespace

// Arguments are quoted one by one, so spaces and quotes in them reach the program unchanged.
// Standard error goes to a scratch directory of its own, which keeps the working directory free of
// files the program did not make.
ToolResult run_tool(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& working_directory) {
    std::string scratch = make_temp_dir();
    std::string command = "cd " + quote(working_directory) + " && " + quote(program);
    for (const std::string& a : arguments) command += " " + quote(a);
    // With empty input a program that reads standard input meets its end at once and does not hang
    // the test.
    command += " </dev/null >/dev/null 2>" + quote(scratch + "/stderr");
    int status = std::system(command.c_str());
    ToolResult result;
    // WEXITSTATUS means something only after a normal exit. Otherwise the result is -1, which no
    // exit code from 0 to 255 can equal.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.standard_error = read_file(scratch + "/stderr");
    return result;
}

ToolResult run_convert(const std::vector<std::string>& arguments, const std::string& working_directory) {
    return run_tool(DOTWEAVE_CONVERT, arguments, working_directory);
}

// The line is quoted as a single word, so the outer shell leaves $CONVERT alone and the inner sh,
// which has the variable, expands it. The exit code is the inner shell's: for a pipe, normally
// that of its last command. Standard output is not redirected.
ToolResult run_convert_shell(const std::string& command_line, const std::string& working_directory) {
    std::string scratch = make_temp_dir();
    std::string command = "cd " + quote(working_directory) + " && CONVERT=" + quote(DOTWEAVE_CONVERT) + " sh -c " +
                          quote(command_line) + " </dev/null 2>" + quote(scratch + "/stderr");
    int status = std::system(command.c_str());
    ToolResult result;
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.standard_error = read_file(scratch + "/stderr");
    return result;
}

IndexPage index_page(const std::function<int(int x, int y)>& index_at) {
    IndexPage page(screen_width * screen_height);
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) page[y * screen_width + x] = static_cast<uint8_t>(index_at(x, y));
    }
    return page;
}

// Eight dots share a byte, the leftmost in the top bit, and a row takes 80 bytes. Dot (9, 2) lands
// in byte 80 * 2 + 1 = 161 under the mask 0x40; with index 10, binary 1010, it is set in planes 1
// and 3. Bits of an index above the fourth are dropped.
std::vector<std::string> planes_of(const IndexPage& page) {
    std::vector<std::string> planes(4, std::string(plane_visible_bytes, '\0'));
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            for (int p = 0; p < 4; ++p) {
                if (page[y * screen_width + x] >> p & 1) {
                    planes[p][80 * y + x / 8] |= static_cast<char>(0x80 >> (x % 8));
                }
            }
        }
    }
    return planes;
}

void write_plane_set(const std::string& base, const IndexPage& page) {
    std::vector<std::string> planes = planes_of(page);
    for (int p = 0; p < 4; ++p) write_file(base + extensions[p], planes[p]);
}

IndexPage read_plane_set(const std::string& base) {
    IndexPage page(screen_width * screen_height, 0);
    for (int p = 0; p < 4; ++p) {
        std::string plane = read_file(base + extensions[p]);
        if (plane.size() != plane_visible_bytes) return {};
        // Rows need no separate handling because 640 is a multiple of 8: dot (9, 2) is number
        // 1289, and 1289 / 8 gives byte 161, remainder 1, as in planes_of.
        for (int i = 0; i < screen_width * screen_height; ++i) {
            if (static_cast<uint8_t>(plane[i / 8]) & (0x80 >> (i % 8))) page[i] |= static_cast<uint8_t>(1 << p);
        }
    }
    return page;
}

// The order matters: the machine is reset before page 0 is filled, and the settings are in place
// before the generator runs.
IndexPage generated_stereogram(const IndexPage& source, const DepthSettings& settings) {
    reset_machine();
    std::vector<std::string> planes = planes_of(source);
    for (int p = 0; p < 4; ++p) std::copy(planes[p].begin(), planes[p].end(), machine().graphics.pages[0][p].begin());
    depth_settings() = settings;
    make_stereogram();
    // The settings are global, so they are put back before returning; left as they were, they
    // would reach whatever uses the generator next. The machine itself keeps both pages.
    reset_depth_settings();
    IndexPage page(screen_width * screen_height, 0);
    for (int i = 0; i < screen_width * screen_height; ++i) {
        for (int p = 0; p < 4; ++p) {
            if (machine().graphics.pages[1][p][i / 8] & (0x80 >> (i % 8))) page[i] |= static_cast<uint8_t>(1 << p);
        }
    }
    return page;
}

PngFacts png_facts(const std::string& path) {
    std::string bytes = read_file(path);
    PngFacts facts;
    // 33 bytes are the 8-byte signature and the whole IHDR chunk: length 4, type 4, data 13,
    // checksum 4. Anything else returns the defaults, with readable false and colour type -1.
    if (bytes.size() < 33 || bytes.compare(1, 3, "PNG") != 0 || bytes.compare(12, 4, "IHDR") != 0) return facts;
    facts.readable = true;
    facts.width = big_endian(bytes, 16);
    facts.height = big_endian(bytes, 20);
    facts.bit_depth = static_cast<uint8_t>(bytes[24]);
    facts.colour_type = static_cast<uint8_t>(bytes[25]);
    // Walks the chunks from the end of the signature. A chunk takes 12 bytes besides its data, so
    // IHDR leads from 8 to 8 + 12 + 13 = 33. The palette is taken only if all its data is in the
    // file.
    for (std::size_t at = 8; at + 8 <= bytes.size();) {
        uint32_t length = big_endian(bytes, at);
        if (bytes.compare(at + 4, 4, "PLTE") == 0 && at + 8 + length <= bytes.size()) {
            for (uint32_t i = 0; i + 3 <= length; i += 3) {
                const std::size_t c = at + 8 + i;
                facts.palette.push_back(uint32_t(uint8_t(bytes[c])) << 16 | uint32_t(uint8_t(bytes[c + 1])) << 8 |
                                        uint8_t(bytes[c + 2]));
            }
        }
        at += 12 + length;
    }
    return facts;
}

// The callback must give 0 to 255; a larger value would spill into the neighbouring channel. 170
// becomes 0xAAAAAA.
void write_grey_png(const std::string& path, int width, int height, const std::function<int(int x, int y)>& grey_at) {
    RgbImage image{width, height, std::vector<uint32_t>(std::size_t(width) * height)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t g = static_cast<uint32_t>(grey_at(x, y));
            image.pixels[std::size_t(y) * width + x] = g << 16 | g << 8 | g;
        }
    }
    write_rgb_png(path, image);
}

std::vector<uint32_t> normal_palette_rgb() {
    std::vector<uint32_t> colours;
    for (uint32_t word : normal_palette) {
        // Red sits in bits 0 to 3 of a palette word, green in 8 to 11, blue in 16 to 19, and times
        // 17 stretches 0..15 to 0..255. The word 0xF0A gives 0xAAFF00.
        uint32_t r = (word & 15) * 17, g = (word >> 8 & 15) * 17, b = (word >> 16 & 15) * 17;
        colours.push_back(r << 16 | g << 8 | b);
    }
    return colours;
}

// Sorted because a directory is listed in no particular order. A directory that cannot be opened
// gives an empty list, not an exception.
std::vector<std::string> names_in(const std::string& directory) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(directory, error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}
