// libpng reports errors by longjmp: the function that calls setjmp creates no C++ object
// with a destructor, and its buffers are allocated by the caller once the size is known.
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "png_errors.h"
#include "png_file.h"

namespace {

struct Size {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
};

png_uint_32 big_endian_32(const unsigned char* p) {
    return png_uint_32(p[0]) << 24 | png_uint_32(p[1]) << 16 | png_uint_32(p[2]) << 8 | png_uint_32(p[3]);
}

// The size from the IHDR chunk, which must come first, read before libpng sees the file
// so that no buffer is sized from a header we refuse. Leaves the stream at its start.
std::string read_size(std::FILE* stream, int max_side, Size& size) {
    unsigned char head[24];
    std::size_t got = std::fread(head, 1, sizeof head, stream);
    std::rewind(stream);
    if (got < 8 || png_sig_cmp(head, 0, 8) != 0) return "not a PNG file";
    if (got < sizeof head) return "the file ends early";
    if (std::memcmp(head + 12, "IHDR", 4) != 0) return "the PNG header (IHDR) is missing";
    size = {big_endian_32(head + 16), big_endian_32(head + 20)};
    std::string dims = std::to_string(size.width) + "x" + std::to_string(size.height);
    if (size.width == 0 || size.height == 0) return "the picture is " + dims + ": it has no dots";
    auto max = static_cast<png_uint_32>(std::max(max_side, 0));
    if (size.width > max || size.height > max) {
        return "the picture is " + dims + ", larger than the " + std::to_string(max_side) + "x" +
               std::to_string(max_side) + " allowed";
    }
    // Deflate expands at most about 1032 to 1, so a file too small for the rows its header
    // claims (even at one bit a dot) is cut short or made up: refuse it before a buffer of
    // that size is taken.
    std::fseek(stream, 0, SEEK_END);
    long file_bytes = std::ftell(stream);
    std::rewind(stream);
    double least_raw_bytes = double(size.height) * (1.0 + std::ceil(size.width / 8.0));
    if (file_bytes < 0 || least_raw_bytes > 1100.0 * double(file_bytes)) {
        return "the file is too small to hold a " + dims + " picture";
    }
    return {};
}

void read_from_stream(png_structp png, png_bytep data, std::size_t length) {
    auto* stream = static_cast<std::FILE*>(png_get_io_ptr(png));
    if (std::fread(data, 1, length, stream) != length) png_error(png, "the file ends early");
}

// Every colour type and depth becomes 8-bit red, green, blue, alpha.
void ask_for_rgba(png_structp png, png_infop info) {
    int colour_type = png_get_color_type(png, info);
    int bit_depth = png_get_bit_depth(png, info);
    bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (colour_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour_type == PNG_COLOR_TYPE_GRAY && bit_depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (transparency) png_set_tRNS_to_alpha(png);
    if (bit_depth == 16) png_set_scale_16(png);
    if (colour_type == PNG_COLOR_TYPE_GRAY || colour_type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(colour_type & PNG_COLOR_MASK_ALPHA) && !transparency) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// Fills `rows` (size.height rows of size.width * 4 bytes).
bool decode_png(std::FILE* stream, Size size, png_bytep* rows, PngErrorSlot& slot) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &slot, on_png_error, on_png_warning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, stream, read_from_stream);
    png_set_user_limits(png, size.width, size.height);
    png_read_info(png, info);
    if (png_get_image_width(png, info) != size.width || png_get_image_height(png, info) != size.height) {
        png_error(png, "the picture's size changed while it was read");
    }
    ask_for_rgba(png, info);
    if (png_get_rowbytes(png, info) != std::size_t(size.width) * 4) png_error(png, "unexpected row layout");
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Alpha over black. An opaque dot is its colour, exactly what the scaling gives, and most
// dots are opaque: the multiplications are left out for them.
uint32_t over_black(const uint8_t* rgba) {
    if (rgba[3] == 255) return uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
    auto scaled = [&](int c) { return static_cast<uint32_t>((rgba[c] * rgba[3] + 127) / 255); };
    return scaled(0) << 16 | scaled(1) << 8 | scaled(2);
}

struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool read_png(const std::string& path, RgbImage& image, std::string& error, int max_side) {
    image = {};
    std::unique_ptr<std::FILE, CloseFile> stream(std::fopen(path.c_str(), "rb"));
    if (!stream) {
        error = std::string("cannot open the file: ") + std::strerror(errno);
        return false;
    }
    Size size;
    error = read_size(stream.get(), max_side, size);
    if (!error.empty()) return false;

    std::size_t row_bytes = std::size_t(size.width) * 4;
    std::vector<uint8_t> rgba(row_bytes * size.height);
    std::vector<png_bytep> rows(size.height);
    for (png_uint_32 y = 0; y < size.height; ++y) rows[y] = rgba.data() + y * row_bytes;
    PngErrorSlot slot;
    if (!decode_png(stream.get(), size, rows.data(), slot)) {
        error = slot.message[0] ? slot.message : "libpng could not read the file";
        return false;
    }

    image.width = static_cast<int>(size.width);
    image.height = static_cast<int>(size.height);
    image.pixels.resize(std::size_t(size.width) * size.height);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = over_black(&rgba[i * 4]);
    return true;
}
