// A layer settings file of any content: the reader either takes all 18 values, each in
// range, or leaves the settings exactly as they were; what it took writes and reads back.
#include <cstring>

#include "classic/depth_settings.h"
#include "files/depth_settings_file.h"
#include "scratch.h"
#include "targets.h"

namespace {

// Not the defaults, so a reader that fell back to them would show.
DepthSettings sentinel() {
    DepthSettings s;
    for (int i = 0; i <= max_colour_index; ++i) s.layer_palette[i] = static_cast<int8_t>((i * 7 + 3) % 16);
    s.assist_marks = 0;
    s.colour_dots = 0;
    return s;
}

bool same(const DepthSettings& a, const DepthSettings& b) {
    return a.layer_palette == b.layer_palette && a.assist_marks == b.assist_marks && a.colour_dots == b.colour_dots;
}

bool in_range(int value) { return value >= 0 && value <= max_colour_index; }

}  // namespace

int fuzz_settings(const uint8_t* data, std::size_t size) {
    use_scratch_as_drive();
    write_scratch_file("IN.RDS", data, size);
    const DepthSettings before = sentinel();
    depth_settings() = before;

    int result = read_settings("IN.RDS");
    FUZZ_CHECK(result == 0 || result == 10 || result == 11);
    if (result != 0) {
        FUZZ_CHECK(same(depth_settings(), before));
        return 0;
    }
    const DepthSettings taken = depth_settings();
    for (int v : taken.layer_palette) FUZZ_CHECK(in_range(v));
    FUZZ_CHECK(in_range(taken.assist_marks) && in_range(taken.colour_dots));

    FUZZ_CHECK(write_settings("OUT.RDS") == 0);
    depth_settings() = sentinel();
    FUZZ_CHECK(read_settings("OUT.RDS") == 0);
    FUZZ_CHECK(same(depth_settings(), taken));
    return 0;
}
