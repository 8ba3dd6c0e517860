// The render engine whole, from a depth map to a picture file: the input's first bytes choose
// the picture's size (the map's own, or another it is scaled to), the dots, the linking, the
// oversampling, guides and a pattern tile; the rest are the map's dots. It writes a picture of
// the size asked, or refuses with a reason.
#include <string>
#include <vector>

#include "input_bytes.h"
#include "picture/picture_reader.h"
#include "picture/png_file.h"
#include "render/render_file.h"
#include "scratch.h"
#include "targets.h"

namespace {

// A plain 8-bit grey PGM of the dots given, repeated to fill it.
std::string grey_map(int width, int height, const InputBytes& input) {
    std::string map = "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    for (std::size_t i = 0; i < std::size_t(width) * height; ++i) {
        map += input.rest_size() ? static_cast<char>(input.rest()[i % input.rest_size()]) : '\0';
    }
    return map;
}

}  // namespace

int fuzz_render(const uint8_t* data, std::size_t size) {
    InputBytes input(data, size);
    RenderSettings settings;
    const int map_width = input.in(1, 300), map_height = input.in(1, 64);
    const int flags = input.byte();
    if (flags & 1) {
        settings.width = input.in(1, 400);
        settings.height = input.in(1, 64);
    }
    settings.dots = static_cast<DotKind>(input.in(0, 2));
    settings.oversample = input.in(1, 4);
    settings.density = input.in(0, 100) / 100.0;
    settings.classic = flags & 2;
    settings.cross = flags & 4;
    settings.guides = static_cast<GuideKind>(input.in(0, 2));
    settings.seed = input.word();
    settings.jobs = 1 + (flags >> 6 & 1);
    if (flags & 8) {
        settings.far = input.in(0, 200);
        settings.near = input.in(0, 200);
    } else {
        settings.dpi = input.in(10, 600);
    }
    std::string map = grey_map(map_width, map_height, input);
    std::string depth = write_scratch_file("depth.pgm", reinterpret_cast<const uint8_t*>(map.data()), map.size());
    if (flags & 16) {
        const int tile_width = input.in(1, 40), tile_height = input.in(1, 20);
        std::string tile = grey_map(tile_width, tile_height, input);
        settings.pattern = write_scratch_file("tile.pgm", reinterpret_cast<const uint8_t*>(tile.data()), tile.size());
        settings.pattern_scale = input.in(1, 40) / 10.0;
    }
    const std::string output = scratch_directory() + "/out.png";
    RenderResult result = render_file(depth, output, settings, "fuzz");
    if (result.exit_code != 0) {
        FUZZ_CHECK(!result.error.empty());
        return 0;
    }
    PictureReader reader;
    std::string error;
    FUZZ_CHECK(reader.open(output, render_max_side, error));
    FUZZ_CHECK(reader.layout().width == (settings.width ? settings.width : map_width));
    FUZZ_CHECK(reader.layout().height >= (settings.height ? settings.height : map_height));
    remove_scratch_file("out.png");
    return 0;
}
