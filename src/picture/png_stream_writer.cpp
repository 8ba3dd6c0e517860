// libpng reports errors by longjmp: every function here that calls setjmp creates no C++
// object with a destructor.
#include "picture/png_stream_writer.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>

#include "picture/png_errors.h"

struct PngStreamState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngErrorSlot slot;
    std::size_t row_bytes = 0;
    std::vector<png_text> texts;

    ~PngStreamState() {
        if (png) png_destroy_write_struct(&png, &info);
    }
};

namespace {

bool start(PngStreamState& s, std::FILE* stream, const PngStreamHeader& h) {
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s.slot, on_png_error, on_png_warning);
    if (!s.png) return false;
    s.info = png_create_info_struct(s.png);
    if (!s.info || setjmp(png_jmpbuf(s.png))) return false;
    png_init_io(s.png, stream);
    png_set_IHDR(s.png, s.info, h.width, h.height, h.bit_depth, h.channels == 1 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (h.noise) {
        png_set_filter(s.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_level(s.png, Z_NO_COMPRESSION);
    }
    if (!s.texts.empty()) png_set_text(s.png, s.info, s.texts.data(), static_cast<int>(s.texts.size()));
    png_write_info(s.png, s.info);
    return true;
}

bool rows_out(PngStreamState& s, const uint8_t* rows, int count) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    for (int y = 0; y < count; ++y) png_write_row(s.png, rows + y * s.row_bytes);
    return true;
}

bool end(PngStreamState& s) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_write_end(s.png, nullptr);
    return true;
}

std::string failure(const PngStreamState& s) {
    return s.slot.message[0] ? std::string("cannot be written: ") + s.slot.message : "cannot be written";
}

}  // namespace

PngStreamWriter::PngStreamWriter() = default;
PngStreamWriter::~PngStreamWriter() = default;

bool PngStreamWriter::begin(std::FILE* stream, const PngStreamHeader& header, std::string& error) {
    state_ = std::make_unique<PngStreamState>();
    state_->row_bytes = (std::size_t(header.width) * header.channels * header.bit_depth + 7) / 8;
    for (const auto& [keyword, text] : header.texts) {
        png_text chunk{};
        // tEXt is Latin-1: a text such as render's of Japanese goes into iTXt, the UTF-8 chunk.
        bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        chunk.compression = ascii ? PNG_TEXT_COMPRESSION_NONE : PNG_ITXT_COMPRESSION_NONE;
        chunk.key = const_cast<char*>(keyword.c_str());
        chunk.text = const_cast<char*>(text.c_str());
        state_->texts.push_back(chunk);
    }
    if (start(*state_, stream, header)) return true;
    error = failure(*state_);
    return false;
}

bool PngStreamWriter::write_rows(const uint8_t* rows, int count, std::string& error) {
    if (state_ && rows_out(*state_, rows, count)) return true;
    error = state_ ? failure(*state_) : "cannot be written";
    return false;
}

bool PngStreamWriter::finish(std::string& error) {
    if (state_ && end(*state_)) return true;
    error = state_ ? failure(*state_) : "cannot be written";
    return false;
}
