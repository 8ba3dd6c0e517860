// A picture file of any content. The streaming reader (PNG and netpbm, a band of rows at a
// time, as the companion reads its inputs) gives a size within the limit and then every row,
// or an error that says why; the whole-picture PNG reader gives a picture whose size agrees
// with its dots, or an error, never both and never neither.
#include <string>
#include <vector>

#include "picture/picture_reader.h"
#include "picture/png_file.h"
#include "scratch.h"
#include "targets.h"

namespace {

// The largest side the fuzzer lets through: big enough for every colour type, depth and
// interlacing to reach the decoder, small enough that no input makes a huge picture.
constexpr int max_side = 1024;
constexpr int band_rows = 7;   // not a divisor of most heights: a short last band

void check_streaming_reader(const std::string& path) {
    PictureReader reader;
    std::string error;
    if (!reader.open(path, max_side, error)) {
        FUZZ_CHECK(!error.empty());
        return;
    }
    const PictureLayout& layout = reader.layout();
    FUZZ_CHECK(layout.width >= 1 && layout.width <= max_side);
    FUZZ_CHECK(layout.height >= 1 && layout.height <= max_side);
    FUZZ_CHECK(layout.channels >= 1 && layout.channels <= 4);
    FUZZ_CHECK(layout.sample_bytes == 1 || layout.sample_bytes == 2);
    std::vector<uint8_t> rows(layout.row_bytes() * band_rows);
    std::vector<uint16_t> rgba(std::size_t(layout.width) * band_rows * 4);
    for (int y = 0; y < layout.height; y += band_rows) {
        int count = std::min(band_rows, layout.height - y);
        if (!reader.read_rows(count, rows.data(), error)) {
            FUZZ_CHECK(!error.empty());
            return;
        }
        rows_to_rgba16(layout, rows.data(), count, rgba.data());
    }
}

void check_whole_reader(const std::string& path) {
    RgbImage image;
    image.width = 7;   // a reader that fails must not leave a picture behind
    std::string error;
    bool read = read_png(path, image, error, max_side);
    if (!read) {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(image.width == 0 && image.height == 0 && image.pixels.empty());
        return;
    }
    FUZZ_CHECK(image.width >= 1 && image.width <= max_side);
    FUZZ_CHECK(image.height >= 1 && image.height <= max_side);
    FUZZ_CHECK(image.pixels.size() == std::size_t(image.width) * std::size_t(image.height));
    for (uint32_t pixel : image.pixels) FUZZ_CHECK(pixel <= 0xFFFFFF);
}

}  // namespace

int fuzz_png(const uint8_t* data, std::size_t size) {
    std::string path = write_scratch_file("in.png", data, size);
    check_streaming_reader(path);
    check_whole_reader(path);
    return 0;
}
