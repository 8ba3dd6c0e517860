/*
 * Reads a stereogram into separate red, green and blue arrays of 8-bit values, one entry a dot,
 * row after row. The path alone decides the route: a picture file is decoded in bands of rows,
 * while a plane set is loaded onto a fresh machine's screen and read back dot by dot. The list of
 * input files to protect is built from the same decision, so it matches what a read would open.
 * Both plane set routes replace the calling thread's machine.
 */
#include "stereogram_reading.h"

#include <filesystem>
#include <vector>

#include "batch_input.h"
#include "conversions/palette_colours.h"
#include "conversions/picture_files.h"
#include "picture/picture_reader.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/machine.h"
#include "stereogram_job.h"

namespace {

// Rows decoded at a time, which bounds the buffers whatever the picture's height: at 1920 dots of
// three 8-bit channels a band takes 368640 bytes.
constexpr int band_rows = 64;

// Compares without regard to ASCII case; the ending must be given in lower case. A text that is
// nothing but the ending does not count, so a file called ".png" is not a picture by its name.
bool ends_with_blind(const std::string& text, const std::string& ending) {
    if (text.size() <= ending.size()) return false;
    for (std::size_t i = 0; i < ending.size(); ++i) {
        char c = text[text.size() - ending.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != ending[i]) return false;
    }
    return true;
}

// A picture by its name, or anything there but a folder (a device or a pipe is read, and
// says what it is); the rest names a plane set.
bool is_picture_file(const std::string& path) {
    if (path == "-") return true;
    // Asked before the look at the disk, where an existing .B1 file would pass for a picture.
    if (ends_with_blind(path, ".b1")) return false;
    for (const char* ending : {".png", ".jpg", ".jpeg", ".webp", ".pbm", ".pgm", ".ppm", ".pam", ".pnm"}) {
        if (ends_with_blind(path, ending)) return true;
    }
    // The error code keeps a failed lookup from throwing.
    std::error_code error;
    std::filesystem::file_status status = std::filesystem::status(path, error);
    return std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

// Transparent dots count as black.
uint8_t composited(const uint16_t* rgba, int channel) {
    // Scales by alpha, then rounds from 16 bits to 8, as 65535 is 255 times 257. Full white at
    // alpha 32768 gives 32768, and (32768 + 128) / 257 is 128. The largest product, 65535 times
    // 65535, still fits 32 unsigned bits.
    return static_cast<uint8_t>((static_cast<uint32_t>(rgba[channel]) * rgba[3] / 65535 + 128) / 257);
}

std::string read_picture_file(const std::string& path, StereoPicture& picture) {
    PictureReader reader;
    std::string error;
    const std::string shown = path == "-" ? "standard input" : path;
    if (!reader.open(path, max_stereogram_side, error)) return shown + ": " + error;
    const PictureLayout& layout = reader.layout();
    // Each side may pass the limit while the area does not: 32768x8192 is exactly the most
    // allowed, 32768x32768 is four times too much. Checked before the arrays are sized, and in 64
    // bits because the product can be large.
    if (static_cast<long long>(layout.width) * layout.height > max_stereogram_dots) {
        return path + ": the picture is " + std::to_string(layout.width) + "x" + std::to_string(layout.height) +
               ", more than the " + std::to_string(max_stereogram_dots) + " dots allowed";
    }
    // From here on the caller's picture is overwritten. If a later band fails it stays partly
    // filled, so only an empty return makes it usable.
    picture = StereoPicture{layout.width, layout.height, {}, {}, {}};
    std::size_t dots = static_cast<std::size_t>(layout.width) * layout.height;
    picture.red.resize(dots);
    picture.green.resize(dots);
    picture.blue.resize(dots);
    std::vector<uint8_t> scratch(layout.row_bytes() * band_rows);
    // Plain 8-bit colour, the common case, is copied as it is: no scaling, nothing to composite.
    if (layout.channels == 3 && layout.sample_bytes == 1 && layout.max_value == 255) {
        for (int y = 0; y < layout.height; y += band_rows) {
            // The last band may be short: 100 rows come as 64 and 36.
            int count = std::min(band_rows, layout.height - y);
            if (!reader.read_rows(count, scratch.data(), error)) return shown + ": " + error;
            std::size_t first = static_cast<std::size_t>(y) * layout.width;
            for (std::size_t i = 0; i < static_cast<std::size_t>(count) * layout.width; ++i) {
                picture.red[first + i] = scratch[3 * i];
                picture.green[first + i] = scratch[3 * i + 1];
                picture.blue[first + i] = scratch[3 * i + 2];
            }
        }
        return {};
    }
    // Every other layout is widened to four 16-bit samples a dot, so one loop serves grey, alpha
    // and deeper samples alike.
    std::vector<uint16_t> rgba(static_cast<std::size_t>(layout.width) * 4 * band_rows);
    for (int y = 0; y < layout.height; y += band_rows) {
        int count = std::min(band_rows, layout.height - y);
        if (!reader.read_rgba16(count, rgba.data(), scratch.data(), error)) return shown + ": " + error;
        std::size_t first = static_cast<std::size_t>(y) * layout.width;
        for (std::size_t i = 0; i < static_cast<std::size_t>(count) * layout.width; ++i) {
            picture.red[first + i] = composited(&rgba[i * 4], 0);
            picture.green[first + i] = composited(&rgba[i * 4], 1);
            picture.blue[first + i] = composited(&rgba[i * 4], 2);
        }
    }
    return {};
}

// If the current folder cannot be found, the path is empty and the machine starts with that.
void start_here() {
    std::error_code error;
    start_machine(std::filesystem::current_path(error).string());
}

std::string read_plane_set(const std::string& path, StereoPicture& picture) {
    start_here();
    // The set is loaded onto the active page, and the dots below are read back from the same page.
    gk_set_active_page(0);
    // batch_input reduces a .B1 name to the base that the loader expects.
    std::string problem = load_plane_set(batch_input(path).base);
    if (!problem.empty()) return problem;
    std::vector<uint32_t> rgb(screen_width * screen_height);
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) rgb[y * screen_width + x] = normal_rgb(gk_get_pixel(x, y));
    }
    picture = stereo_picture_from_rgb(screen_width, screen_height, rgb);
    return {};
}

}  // namespace

std::string read_stereogram(const std::string& path, StereoPicture& picture) {
    return is_picture_file(path) ? read_picture_file(path, picture) : read_plane_set(path, picture);
}

void add_stereogram_input(InputFiles& inputs, const std::string& path) {
    if (is_picture_file(path)) {
        add_input_file(inputs, path, path);
        return;
    }
    // The names below are looked up as DOS files, so the drives must be set up first, as for a
    // read.
    start_here();
    // The conditions beside the set are part of it, read or not.
    std::string base = batch_input(path).base;
    add_input_plane_set(inputs, base);
    add_input_dos_file(inputs, base + ".RDS");
}
