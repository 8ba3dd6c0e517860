/*
 * Reads the active page back dot by dot through the graphics kit and hands it, with the normal
 * palette, to the PNG writer.
 */
#include "planes_to_png.h"

#include "palette_colours.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/machine.h"
#include "stereo/depth_settings.h"

IndexedImage active_page_image(int scale) {
    IndexedImage image;
    image.width = screen_width * scale;
    image.height = screen_height * scale;
    image.indices.resize(std::size_t(image.width) * image.height);
    for (int index = 0; index <= max_colour_index; ++index) image.palette.push_back(normal_rgb(index));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // The integer division repeats dots: at scale 2, picture columns 0 and 1 both read dot
            // 0. The scale must be at least 1.
            image.indices[std::size_t(y) * image.width + x] = static_cast<uint8_t>(gk_get_pixel(x / scale, y / scale));
        }
    }
    return image;
}

bool write_active_page_png(const std::string& host_path, int scale) {
    return write_indexed_png(host_path, active_page_image(scale));
}
