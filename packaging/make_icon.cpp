// dotweave-make-icon STEREOGRAM.png OUTDIR SIZE...: the program's icon, square crops of one
// of its own stereograms around the two assist marks, as OUTDIR/SIZExSIZE/apps/dotweave.png.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<png_byte> rgb;
};

// The format is set between the two libpng calls: the first reads the header, and the size macro
// and the second then go by three bytes a dot, rows packed without gaps.
bool read_picture(const char* path, Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) return false;
    image.format = PNG_FORMAT_RGB;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
}

bool write_picture(const std::string& path, const Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, picture.rgb.data(), 0, nullptr) != 0;
}

// The marks are 73 dots across from the outer edge of one to that of the other: a crop of
// at least 96 dots holds both, averaged down by a whole factor to the icon's size.
Picture icon_of(const Picture& stereogram, int size) {
    // Rounds up to the smallest whole factor that makes the crop at least 96 dots: size 48 gives 2
    // and a side of 96, size 64 gives 2 and 128, size 128 gives 1 and 128.
    const int factor = (96 + size - 1) / size;
    const int side = size * factor;
    // The crop is centred, then moved to an even dot and line. For size 97 on a 640 x 400 picture,
    // 271 becomes 270 and 151 becomes 150. Rounding down cannot push the crop over the right or
    // lower edge.
    const int left = (stereogram.width - side) / 2 & ~1;
    const int top = (stereogram.height - side) / 2 & ~1;
    Picture icon{size, size, std::vector<png_byte>(static_cast<std::size_t>(size) * size * 3)};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            for (int channel = 0; channel < 3; ++channel) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy) {
                    for (int dx = 0; dx < factor; ++dx) {
                        int sx = left + x * factor + dx, sy = top + y * factor + dy;
                        sum += stereogram.rgb[(static_cast<std::size_t>(sy) * stereogram.width + sx) * 3 + channel];
                    }
                }
                // Adding half the divisor rounds to the nearest value: for factor 2 a sum of 510
                // gives 512 / 4 = 128, where plain division would give 127.
                icon.rgb[(static_cast<std::size_t>(y) * size + x) * 3 + channel] =
                    static_cast<png_byte>((sum + factor * factor / 2) / (factor * factor));
            }
        }
    }
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: dotweave-make-icon STEREOGRAM.png OUTDIR SIZE...\n", stderr);
        return 2;
    }
    Picture stereogram;
    if (!read_picture(argv[1], stereogram)) {
        std::fprintf(stderr, "dotweave-make-icon: %s: cannot read it\n", argv[1]);
        return 1;
    }
    // Icons are made in the order given. A size that fails ends the run, and those already written
    // stay.
    for (int i = 3; i < argc; ++i) {
        int size = std::atoi(argv[i]);
        // The same sum as in icon_of, and the two must change together: icon_of checks no bounds
        // and relies on this test to keep its crop inside the picture. The test for a positive
        // size also avoids dividing by zero.
        int side = size > 0 ? size * ((96 + size - 1) / size) : 0;
        if (size <= 0 || side > stereogram.width || side > stereogram.height) {
            std::fprintf(stderr, "dotweave-make-icon: no icon of size %s from this picture\n", argv[i]);
            return 2;
        }
        std::string folder = std::string(argv[2]) + "/" + argv[i] + "x" + argv[i] + "/apps";
        std::error_code ignored;
        // An error here is not reported on its own: without the folder, the write below fails and
        // names the path.
        std::filesystem::create_directories(folder, ignored);
        if (!write_picture(folder + "/dotweave.png", icon_of(stereogram, size))) {
            std::fprintf(stderr, "dotweave-make-icon: %s/dotweave.png: cannot write it\n", folder.c_str());
            return 1;
        }
    }
    return 0;
}
