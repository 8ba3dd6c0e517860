// The format behind a PictureReader: rows handed out in order. Inside picture/ only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "picture/picture_reader.h"

class RowSource {
public:
    virtual ~RowSource() = default;
    // The next `count` rows in the layout the source was opened with.
    virtual bool read_rows(int count, uint8_t* rows, std::string& error) = 0;
};

// What every opener is given: the open stream (owned by the source from then on, closed
// with it), the file's size in bytes and the largest side allowed.
struct OpenFile {
    std::FILE* stream = nullptr;
    long long file_bytes = 0;
    int max_side = 0;
};

std::unique_ptr<RowSource> open_png_rows(OpenFile file, PictureLayout& layout, std::string& error);
std::unique_ptr<RowSource> open_pnm_rows(OpenFile file, PictureLayout& layout, std::string& error);
std::unique_ptr<RowSource> open_jpeg_rows(OpenFile file, PictureLayout& layout, std::string& error);
std::unique_ptr<RowSource> open_webp_rows(OpenFile file, PictureLayout& layout, std::string& error);

// A picture that its format makes us hold whole (interlaced PNG, progressive JPEG, WebP) is
// refused beyond this.
constexpr long long whole_picture_cap_bytes = 512ll << 20;

// Refusals every format shares: no dots, or a side over the limit. Empty when the size is good.
std::string size_problem(long long width, long long height, int max_side);
