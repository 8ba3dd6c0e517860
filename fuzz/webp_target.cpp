// A WebP file of any content, through libwebp, decoded whole: a size within the limit and every row,
// or an error that says why.
#include <string>

#include "picture_checks.h"
#include "scratch.h"
#include "targets.h"

int fuzz_webp(const uint8_t* data, std::size_t size) {
    check_streaming_reader(write_scratch_file("in.webp", data, size));
    return 0;
}
