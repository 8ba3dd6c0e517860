// libpng reports errors by longjmp: every function here that calls setjmp creates no
// C++ object with a destructor, and buffers are allocated by its callers beforehand.
#include "png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <functional>

#include "platform/host/replace_file.h"
#include "png_errors.h"

namespace {

// What the encoder needs, prepared by the caller.
struct EncodeJob {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bit_depth = 8;
    int colour_type = PNG_COLOR_TYPE_RGB;
    // The job only borrows its pointers: the palette, rows and callback must outlive the encoding.
    const png_color* palette = nullptr;
    int palette_size = 0;
    png_bytep* rows = nullptr;  // one byte per sample; packed by libpng below 8 bits
    // Or rows made one at a time into `row`, so that no more than one is held.
    const std::function<void(int y, uint8_t* row)>* row_at = nullptr;
    // Must hold `width` bytes, since row_at fills one index a byte whatever the bit depth.
    png_bytep row = nullptr;
};

// Runs under the setjmp of encode_png: a libpng error in here does not return, but jumps back
// there. The one row buffer can be reused because libpng is done with it when png_write_row
// returns.
void write_rows(png_structp png, const EncodeJob& job) {
    if (job.rows) {
        png_write_image(png, job.rows);
        return;
    }
    for (png_uint_32 y = 0; y < job.height; ++y) {
        (*job.row_at)(static_cast<int>(y), job.row);
        png_write_row(png, job.row);
    }
}

// Writes a whole PNG to the stream, which it neither flushes nor closes. The text of an error
// stays in the local slot, so callers learn only that it failed.
bool encode_png(std::FILE* stream, const EncodeJob& job) {
    PngErrorSlot slot;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &slot, on_png_error, on_png_warning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // An error in any later libpng call lands here a second time, with setjmp returning nonzero.
    // png and info are not changed between the setjmp and such a jump, so they can still be used
    // to free everything.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, stream);
    png_set_IHDR(png, info, job.width, job.height, job.bit_depth, job.colour_type, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (job.palette) png_set_PLTE(png, info, job.palette, job.palette_size);
    png_write_info(png, info);
    // Rows arrive with one index a byte; at depth 4 this makes libpng pack two into each byte. It
    // must be set before the first row is written.
    if (job.bit_depth < 8) png_set_packing(png);
    write_rows(png, job);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The pointers lead into `bytes`, which must stay alive and keep its size until the encoding ends.
std::vector<png_bytep> row_pointers(std::vector<uint8_t>& bytes, int height, std::size_t row_bytes) {
    std::vector<png_bytep> rows(height);
    for (int y = 0; y < height; ++y) rows[y] = bytes.data() + y * row_bytes;
    return rows;
}

bool write_encoded(const std::string& path, const EncodeJob& job) {
    return replace_file(path, [&](std::FILE* stream) { return encode_png(stream, job); });
}

bool write_encoded(std::FILE* stream, const EncodeJob& job) {
    // Small pictures may sit wholly in stdio's buffer, so a full disk can show only at the flush.
    // The stream stays open for the caller.
    return encode_png(stream, job) && std::fflush(stream) == 0 && !std::ferror(stream);
}

std::vector<png_color> png_palette(const std::vector<uint32_t>& colours) {
    std::vector<png_color> palette;
    for (uint32_t rgb : colours) {
        // Each cast keeps the low eight bits: 0x336699 gives 0x33, 0x66 and 0x99.
        palette.push_back(
            {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8), static_cast<png_byte>(rgb)});
    }
    return palette;
}

EncodeJob palette_job(int width, int height, const std::vector<png_color>& palette) {
    EncodeJob job;
    job.width = width;
    job.height = height;
    // Sixteen colours have indices 0 to 15, which fit four bits; a seventeenth needs eight.
    job.bit_depth = palette.size() <= 16 ? 4 : 8;
    job.colour_type = PNG_COLOR_TYPE_PALETTE;
    job.palette = palette.data();
    job.palette_size = static_cast<int>(palette.size());
    return job;
}

// Target is a path or an open stream, and picks the write_encoded overload. The palette and row
// buffer live in this frame, outside the function that calls setjmp, so a jump there cannot skip
// their destructors.
template <typename Target>
bool write_rows_png(Target target, const IndexedRows& image) {
    // An empty row_at is refused here, as calling it would throw in the middle of the encoding.
    if (image.width <= 0 || image.height <= 0 || !image.row_at) return false;
    if (image.palette.empty() || image.palette.size() > 256) return false;
    std::vector<png_color> palette = png_palette(image.palette);
    std::vector<uint8_t> row(image.width);
    EncodeJob job = palette_job(image.width, image.height, palette);
    job.row_at = &image.row_at;
    job.row = row.data();
    return write_encoded(target, job);
}

bool has_size(int width, int height, std::size_t count) {
    // The signs are tested before the cast, which would turn a negative width into a huge one. A
    // 4x3 picture must bring exactly 12 dots.
    return width > 0 && height > 0 && count == static_cast<std::size_t>(width) * height;
}

}  // namespace

bool write_rgb_png(const std::string& path, const RgbImage& image) {
    if (!has_size(image.width, image.height, image.pixels.size())) return false;
    std::vector<uint8_t> bytes(image.pixels.size() * 3);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        // Taken apart by shifts, so the bytes come out red, green, blue on any machine's byte
        // order.
        bytes[i * 3] = static_cast<uint8_t>(image.pixels[i] >> 16);
        bytes[i * 3 + 1] = static_cast<uint8_t>(image.pixels[i] >> 8);
        bytes[i * 3 + 2] = static_cast<uint8_t>(image.pixels[i]);
    }
    auto rows = row_pointers(bytes, image.height, static_cast<std::size_t>(image.width) * 3);
    EncodeJob job;
    job.width = image.width;
    job.height = image.height;
    job.rows = rows.data();
    return write_encoded(path, job);
}

bool write_indexed_png(const std::string& path, const IndexedImage& image) {
    if (!has_size(image.width, image.height, image.indices.size())) return false;
    if (image.palette.empty() || image.palette.size() > 256) return false;
    for (uint8_t index : image.indices) {
        // Checked before anything is written: a palette of 3 colours allows indices 0 to 2.
        if (index >= image.palette.size()) return false;
    }
    std::vector<png_color> palette = png_palette(image.palette);
    // A copy, because the row pointers libpng takes are not const and the image is.
    std::vector<uint8_t> bytes(image.indices);
    auto rows = row_pointers(bytes, image.height, image.width);
    EncodeJob job = palette_job(image.width, image.height, palette);
    job.rows = rows.data();
    return write_encoded(path, job);
}

bool write_grey_png(const std::string& path, const GreyImage& image) {
    if (!has_size(image.width, image.height, image.values.size())) return false;
    std::vector<uint8_t> bytes(image.values);
    auto rows = row_pointers(bytes, image.height, image.width);
    EncodeJob job;
    job.width = image.width;
    job.height = image.height;
    // The depth stays at the job's default of 8, matching one byte a value.
    job.colour_type = PNG_COLOR_TYPE_GRAY;
    job.rows = rows.data();
    return write_encoded(path, job);
}

bool write_indexed_png(const std::string& path, const IndexedRows& image) { return write_rows_png(path, image); }
bool write_indexed_png(std::FILE* stream, const IndexedRows& image) { return write_rows_png(stream, image); }
