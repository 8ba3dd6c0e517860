// A PNG file of any content: the reader gives a picture whose size agrees with its dots
// and lies within the limit, or an error that says why, never both and never neither.
#include <string>

#include "platform/picture/png_file.h"
#include "scratch.h"
#include "targets.h"

namespace {

// The largest side the fuzzer lets through: big enough for every colour type, depth and
// interlacing to reach the decoder, small enough that no input makes a huge picture.
constexpr int max_side = 1024;

}  // namespace

int fuzz_png(const uint8_t* data, std::size_t size) {
    std::string path = write_scratch_file("in.png", data, size);
    RgbImage image;
    image.width = 7;   // a reader that fails must not leave a picture behind
    std::string error;
    bool read = read_png(path, image, error, max_side);
    if (!read) {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(image.width == 0 && image.height == 0 && image.pixels.empty());
        return 0;
    }
    FUZZ_CHECK(image.width >= 1 && image.width <= max_side);
    FUZZ_CHECK(image.height >= 1 && image.height <= max_side);
    FUZZ_CHECK(image.pixels.size() == std::size_t(image.width) * std::size_t(image.height));
    for (uint32_t pixel : image.pixels) FUZZ_CHECK(pixel <= 0xFFFFFF);
    return 0;
}
