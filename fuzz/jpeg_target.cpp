// A JPEG file of any content, through libjpeg, a band of rows at a time: a size within the limit and every row,
// or an error that says why.
#include <string>

#include "picture_checks.h"
#include "scratch.h"
#include "targets.h"

int fuzz_jpeg(const uint8_t* data, std::size_t size) {
    check_streaming_reader(write_scratch_file("in.jpeg", data, size));
    return 0;
}
