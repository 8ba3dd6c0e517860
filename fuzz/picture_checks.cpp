/*
 * Opens a picture of arbitrary content, checks the layout it reports, then reads it and converts
 * it to 16-bit RGBA a band at a time. A refusal, at opening or part way down, passes as long as it
 * carries a message.
 */
#include "picture_checks.h"

#include <algorithm>
#include <vector>

#include "picture/picture_reader.h"
#include "scratch.h"

namespace {

constexpr int band_rows = 7;  // not a divisor of most heights: a short last band

}  // namespace

void check_streaming_reader(const std::string& path) {
    PictureReader reader;
    std::string error;
    if (!reader.open(path, fuzz_max_side, error)) {
        FUZZ_CHECK(!error.empty());
        return;
    }
    const PictureLayout& layout = reader.layout();
    FUZZ_CHECK(layout.width >= 1 && layout.width <= fuzz_max_side);
    FUZZ_CHECK(layout.height >= 1 && layout.height <= fuzz_max_side);
    FUZZ_CHECK(layout.channels >= 1 && layout.channels <= 4);
    FUZZ_CHECK(layout.sample_bytes == 1 || layout.sample_bytes == 2);
    std::vector<uint8_t> rows(layout.row_bytes() * band_rows);
    std::vector<uint16_t> rgba(std::size_t(layout.width) * band_rows * 4);
    for (int y = 0; y < layout.height; y += band_rows) {
        // The last band takes what remains: a height of 16 is read as 7, 7 and 2 rows. Both
        // buffers are sized for a full band.
        int count = std::min(band_rows, layout.height - y);
        if (!reader.read_rows(count, rows.data(), error)) {
            FUZZ_CHECK(!error.empty());
            return;
        }
        rows_to_rgba16(layout, rows.data(), count, rgba.data());
    }
}
