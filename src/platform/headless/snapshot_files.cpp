// Writing a snapshot's two files, apart from its text so that a host without PNG files
// (the web build) still has the text and the palettes.
#include "snapshot.h"

#include <cstdio>
#include <vector>

#include "picture/png_file.h"
#include "platform/host/replace_file.h"
#include "platform/text/compositor.h"

namespace {

bool write_text_file(const std::string& path, const std::string& bytes) {
    return replace_file(
        path, [&](std::FILE* stream) { return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size(); });
}

}  // namespace

bool write_snapshot(const Machine& m, const std::string& directory, const std::string& name) {
    std::string base = (directory.empty() ? std::string(".") : directory) + "/" + name;
    RgbImage screen;
    screen.width = screen_width;
    screen.height = screen_height;
    // The user's view at a moment the blinking cursor is lit.
    compose_screen(m, screen.pixels, true);
    bool png_written = write_rgb_png(base + ".png", screen);
    bool text_written = write_text_file(base + ".txt", snapshot_text(m));
    return png_written && text_written;
}
