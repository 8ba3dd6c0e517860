// libpng reports errors by longjmp: the function that calls setjmp creates no C++ object
// with a destructor, and its buffers are allocated by the caller once the size is known.
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "png_chunks.h"
#include "png_errors.h"
#include "png_file.h"

namespace {

struct Size {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool interlaced = false;
    long file_bytes = 0;
};

// Ancillary chunks (texts above all) are held whole by libpng: none may take more than this,
// nor more than the file holds.
constexpr long chunk_cap_bytes = 8l << 20;

png_uint_32 big_endian_32(const unsigned char* p) {
    return png_uint_32(p[0]) << 24 | png_uint_32(p[1]) << 16 | png_uint_32(p[2]) << 8 | png_uint_32(p[3]);
}

// The size from the IHDR chunk, which must come first, read before libpng sees the file
// so that no buffer is sized from a header we refuse. Leaves the stream at its start.
std::string read_size(std::FILE* stream, int max_side, Size& size) {
    unsigned char head[29];  // signature, IHDR's length and type, its fields up to the interlace method
    std::size_t got = std::fread(head, 1, sizeof head, stream);
    std::rewind(stream);
    if (got < 8 || png_sig_cmp(head, 0, 8) != 0) return "not a PNG file";
    if (got < 24) return "the file ends early";
    if (std::memcmp(head + 12, "IHDR", 4) != 0) return "the PNG header (IHDR) is missing";
    // A header cut before its interlace method is refused by libpng; which path reads it does not matter.
    size = {big_endian_32(head + 16), big_endian_32(head + 20), got == sizeof head && head[28] != 0, 0};
    std::string dims = std::to_string(size.width) + "x" + std::to_string(size.height);
    if (size.width == 0 || size.height == 0) return "the picture is " + dims + ": it has no dots";
    auto max = static_cast<png_uint_32>(std::max(max_side, 0));
    if (size.width > max || size.height > max) {
        return "the picture is " + dims + ", larger than the " + std::to_string(max_side) + "x" +
               std::to_string(max_side) + " allowed";
    }
    std::fseek(stream, 0, SEEK_END);
    long file_bytes = std::ftell(stream);
    std::rewind(stream);
    // A depth libpng will refuse anyway counts as one bit a dot here.
    int bit_depth = got > 25 && (head[24] & (head[24] - 1)) == 0 && head[24] <= 16 ? head[24] : 1;
    if (!png_can_hold(file_bytes, size.width, size.height, bit_depth, got > 25 ? head[25] : 0)) {
        return "the file is too small to hold a " + dims + " picture";
    }
    size.file_bytes = file_bytes;
    return chunk_lengths_problem(stream, file_bytes);
}

void read_from_stream(png_structp png, png_bytep data, std::size_t length) {
    auto* stream = static_cast<std::FILE*>(png_get_io_ptr(png));
    if (std::fread(data, 1, length, stream) != length) png_error(png, "the file ends early");
}

// How the rows come from libpng. Plain grey needs no colour channels and no alpha: one byte
// a dot, the same dots that grey to RGB with an opaque filler would give.
enum class RowLayout { grey, rgba };

bool is_plain_grey(png_structp png, png_infop info) {
    return png_get_color_type(png, info) == PNG_COLOR_TYPE_GRAY && png_get_valid(png, info, PNG_INFO_tRNS) == 0;
}

// Every colour type and depth becomes 8-bit red, green, blue, alpha; or 8-bit grey.
void ask_for(png_structp png, png_infop info, RowLayout layout) {
    int colour_type = png_get_color_type(png, info);
    int bit_depth = png_get_bit_depth(png, info);
    bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (colour_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour_type == PNG_COLOR_TYPE_GRAY && bit_depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (bit_depth == 16) png_set_scale_16(png);
    if (layout == RowLayout::rgba) {
        if (transparency) png_set_tRNS_to_alpha(png);
        if (colour_type == PNG_COLOR_TYPE_GRAY || colour_type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
        if (!(colour_type & PNG_COLOR_MASK_ALPHA) && !transparency) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// Alpha over black. An opaque dot is its colour, exactly what the scaling gives, and most
// dots are opaque: the multiplications are left out for them.
uint32_t over_black(const uint8_t* rgba) {
    if (rgba[3] == 255) return uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
    auto scaled = [&](int c) { return static_cast<uint32_t>((rgba[c] * rgba[3] + 127) / 255); };
    return scaled(0) << 16 | scaled(1) << 8 | scaled(2);
}

void to_pixels(const uint8_t* row, RowLayout layout, png_uint_32 width, uint32_t* pixels) {
    if (layout == RowLayout::grey) {
        for (png_uint_32 x = 0; x < width; ++x) pixels[x] = row[x] * 0x010101u;
    } else {
        for (png_uint_32 x = 0; x < width; ++x) pixels[x] = over_black(row + x * 4);
    }
}

// Where the dots go. A plain file is read a row at a time through `row` (width * 4 bytes)
// straight into `pixels`; an interlaced one needs every row at once: `rows` (height rows of
// width * 4 bytes), turned into pixels by the caller. Both are allocated by the caller.
// The pixels are reserved beforehand and grow a row at a time: each dot is stored once,
// with no zeroing of the whole buffer first.
struct Target {
    uint8_t* row = nullptr;
    uint32_t* row_pixels = nullptr;  // width
    std::vector<uint32_t>* pixels = nullptr;
    png_bytep* rows = nullptr;
};

bool decode_png(std::FILE* stream, Size size, Target target, PngErrorSlot& slot) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &slot, on_png_error, on_png_warning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, stream, read_from_stream);
    png_set_user_limits(png, size.width, size.height);
    png_set_chunk_malloc_max(png, static_cast<png_alloc_size_t>(std::min(chunk_cap_bytes, size.file_bytes)));
    skip_unused_chunks(png);
    png_read_info(png, info);
    if (png_get_image_width(png, info) != size.width || png_get_image_height(png, info) != size.height ||
        (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) != size.interlaced) {
        png_error(png, "the picture's size changed while it was read");
    }
    RowLayout layout = !size.interlaced && is_plain_grey(png, info) ? RowLayout::grey : RowLayout::rgba;
    ask_for(png, info, layout);
    std::size_t dot_bytes = layout == RowLayout::grey ? 1 : 4;
    if (png_get_rowbytes(png, info) != std::size_t(size.width) * dot_bytes) png_error(png, "unexpected row layout");
    if (size.interlaced) {
        png_read_image(png, target.rows);
    } else {
        for (png_uint_32 y = 0; y < size.height; ++y) {
            png_read_row(png, target.row, nullptr);
            to_pixels(target.row, layout, size.width, target.row_pixels);
            target.pixels->insert(target.pixels->end(), target.row_pixels, target.row_pixels + size.width);
        }
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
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
    std::vector<uint32_t> pixels;
    pixels.reserve(std::size_t(size.width) * size.height);
    std::vector<uint32_t> row_pixels(size.width);
    std::vector<uint8_t> rgba(size.interlaced ? row_bytes * size.height : row_bytes);
    std::vector<png_bytep> rows(size.interlaced ? size.height : 0);
    for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = rgba.data() + y * row_bytes;
    PngErrorSlot slot;
    if (!decode_png(stream.get(), size, {rgba.data(), row_pixels.data(), &pixels, rows.data()}, slot)) {
        error = slot.message[0] ? slot.message : "libpng could not read the file";
        return false;
    }
    if (size.interlaced) {
        pixels.resize(std::size_t(size.width) * size.height);
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = over_black(&rgba[i * 4]);
    }

    image.width = static_cast<int>(size.width);
    image.height = static_cast<int>(size.height);
    image.pixels = std::move(pixels);
    return true;
}
