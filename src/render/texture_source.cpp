/*
 * Scales a texture picture to the stereogram's size row by row, and gathers the distinct colours
 * of a small picture into a palette. open() checks the size and works out the fit and the column
 * table once; read_band() then pulls source rows through read_through() as it needs them. Just one
 * converted source row is kept, so the bands must be asked for from the top down.
 */
#include "render/texture_source.h"

#include <algorithm>
#include <cstring>

namespace {

// Rounds to the nearest, as 255 * 257 is 65535: 128 gives 0, 129 gives 1 and 65535 gives 255.
uint8_t eight_bits(uint16_t value16) { return static_cast<uint8_t>((uint32_t(value16) + 128) / 257); }

}  // namespace

bool TextureSource::open(const std::string& path, int depth_width, int depth_height, int width, int height,
                         std::string& error) {
    if (!reader_.open(path, 32768, error)) return false;
    const PictureLayout& layout = reader_.layout();
    if (layout.width != depth_width || layout.height != depth_height) {
        error = "is " + std::to_string(layout.width) + "x" + std::to_string(layout.height) + ", not the depth map's " +
                std::to_string(depth_width) + "x" + std::to_string(depth_height);
        return false;
    }
    width_ = width;
    fit_ = fit_inside(depth_width, depth_height, width, height);
    across_.resize(fit_.width);
    // Each dot takes the source dot under its centre: 6 dots shrunk to 3 use columns 1, 3 and 5.
    for (int x = 0; x < fit_.width; ++x)
        across_[x] = static_cast<int>((int64_t(x) * 2 + 1) * depth_width / (2 * fit_.width));
    raw_.resize(layout.row_bytes());
    rgba16_.resize(std::size_t(layout.width) * 4);
    row_.resize(std::size_t(layout.width) * 4);
    return true;
}

bool TextureSource::read_through(int source_row, std::string& error) {
    // A row already read leaves row_ as it is, so enlarging repeats it. When shrinking, the rows
    // passed over are still read, to bring the reader to the one wanted.
    for (; rows_read_ <= source_row; ++rows_read_) {
        if (!reader_.read_rgba16(1, rgba16_.data(), raw_.data(), error)) return false;
        for (std::size_t i = 0; i < rgba16_.size(); ++i) row_[i] = eight_bits(rgba16_[i]);
    }
    return true;
}

bool TextureSource::read_band(int first, int count, uint8_t* band, std::string& error) {
    const int source_height = reader_.layout().height;
    for (int i = 0; i < count; ++i) {
        uint8_t* out = band + std::size_t(width_) * 4 * i;
        // Cleared first, so that rows and sides outside the fit keep alpha 0 without further work.
        std::memset(out, 0, std::size_t(width_) * 4);
        int t = first + i - fit_.y;
        if (t < 0 || t >= fit_.height) continue;
        if (!read_through(static_cast<int>((int64_t(t) * 2 + 1) * source_height / (2 * fit_.height)), error))
            return false;
        uint8_t* into = out + std::size_t(fit_.x) * 4;
        for (int x = 0; x < fit_.width; ++x)
            std::memcpy(into + std::size_t(x) * 4, &row_[std::size_t(across_[x]) * 4], 4);
    }
    return true;
}

bool read_palette(const std::string& path, std::vector<uint8_t>& palette, std::string& error) {
    PictureReader reader;
    if (!reader.open(path, 1024, error)) return false;
    const PictureLayout& layout = reader.layout();
    std::vector<uint8_t> raw(layout.row_bytes());
    std::vector<uint16_t> rgba(std::size_t(layout.width) * 4);
    palette.clear();
    for (int y = 0; y < layout.height; ++y) {
        if (!reader.read_rgba16(1, rgba.data(), raw.data(), error)) return false;
        for (int x = 0; x < layout.width; ++x) {
            uint8_t rgb[3] = {eight_bits(rgba[4 * x]), eight_bits(rgba[4 * x + 1]), eight_bits(rgba[4 * x + 2])};
            bool known = false;
            for (std::size_t i = 0; i < palette.size() && !known; i += 3) known = std::memcmp(&palette[i], rgb, 3) == 0;
            if (known) continue;
            // Tested only for a colour not yet known, so a picture with exactly 256 passes however
            // often they repeat; the 257th fails.
            if (palette.size() == 3 * 256) {
                error = "has more than 256 colours";
                return false;
            }
            palette.insert(palette.end(), rgb, rgb + 3);
        }
    }
    return true;
}
