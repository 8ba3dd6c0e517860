// A picture file of any content. The streaming reader checks as picture_checks.h says; the
// whole-picture PNG reader gives a picture whose size agrees with its dots, or an error,
// never both and never neither.
#include <string>
#include <vector>

#include "picture/png_file.h"
#include "picture_checks.h"
#include "scratch.h"
#include "targets.h"

namespace {

void check_whole_reader(const std::string& path) {
    RgbImage image;
    image.width = 7;  // a reader that fails must not leave a picture behind
    std::string error;
    bool read = read_png(path, image, error, fuzz_max_side);
    if (!read) {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(image.width == 0 && image.height == 0 && image.pixels.empty());
        return;
    }
    FUZZ_CHECK(image.width >= 1 && image.width <= fuzz_max_side);
    FUZZ_CHECK(image.height >= 1 && image.height <= fuzz_max_side);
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
