#include "picture_input.h"

#include <algorithm>
#include <vector>

#include "picture/picture_reader.h"
#include "picture_files.h"
#include "picture_rows.h"
#include "screen_fitter.h"

namespace {

// About this much of the file's rows is read at once: few calls, little memory.
constexpr std::size_t band_bytes = 64 * 1024;

}  // namespace

std::string read_screen_picture(const std::string& host_path, PngReading reading, ScreenPicture& picture) {
    PictureReader reader;
    std::string error;
    if (!reader.open(host_path, max_png_side, error)) return error;
    const PictureLayout& layout = reader.layout();
    int band = static_cast<int>(std::clamp<std::size_t>(band_bytes / layout.row_bytes(), 1, layout.height));
    std::vector<uint8_t> rows(layout.row_bytes() * band);
    std::vector<uint32_t> colours(std::size_t(layout.width) * band);
    ScreenFitter fitter = start_fitting(layout.width, layout.height, reading);
    for (int y = 0; y < layout.height; y += band) {
        int count = std::min(band, layout.height - y);
        if (!reader.read_rows(count, rows.data(), error)) return error;
        rows_to_rgb(layout, rows.data(), count, colours.data());
        for (int r = 0; r < count; ++r) fit_row(fitter, &colours[std::size_t(r) * layout.width]);
    }
    picture = finish_fitting(fitter);
    return {};
}
