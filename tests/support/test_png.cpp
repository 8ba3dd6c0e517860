/*
 * Writes a TestPng to disk through libpng's low-level calls, with the optional chunks added only
 * when their fields are set. The public function lays row pointers over the packed bytes and owns
 * the file; encode does the libpng work and reports failure as false.
 */
#include "test_png.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>

namespace {

bool encode(std::FILE* stream, const TestPng& p, png_bytep* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, where setjmp then returns nonzero. The row
    // vector belongs to the caller, so the jump skips no destructor.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, stream);
    png_set_IHDR(png, info, p.width, p.height, p.bit_depth, p.colour_type,
                 p.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!p.palette.empty()) png_set_PLTE(png, info, p.palette.data(), static_cast<int>(p.palette.size()));
    if (!p.palette_alpha.empty()) {
        png_set_tRNS(png, info, p.palette_alpha.data(), static_cast<int>(p.palette_alpha.size()), nullptr);
    }
    png_color_16 grey{};
    if (p.transparent_grey) {
        grey.gray = *p.transparent_grey;
        png_set_tRNS(png, info, nullptr, 0, &grey);
    }
    png_text text{};
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = const_cast<char*>("Comment");
    text.text = const_cast<char*>(p.comment.c_str());
    if (!p.comment.empty()) png_set_text(png, info, &text, 1);
    png_write_info(png, info);
    // This call makes the Adam7 passes itself, so the rows are full rows for interlaced files too.
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

void write_test_png(const std::string& path, const TestPng& png) {
    std::vector<uint8_t> bytes = png.bytes;
    // Rows must be equally long and height nonzero: 8 bytes over 4 rows gives 2 bytes a row.
    std::size_t row_bytes = bytes.size() / png.height;
    std::vector<png_bytep> rows;
    for (png_uint_32 y = 0; y < png.height; ++y) rows.push_back(bytes.data() + y * row_bytes);
    std::FILE* stream = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(stream) << path;
    bool ok = encode(stream, png, rows.data());
    // Closed before the result is checked, because a failed ASSERT returns from the function at
    // once.
    std::fclose(stream);
    ASSERT_TRUE(ok) << path;
}
