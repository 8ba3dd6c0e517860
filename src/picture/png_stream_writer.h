// A PNG file written a band of rows at a time, with text chunks, so a picture of any height
// never has to be held whole. Each band is deflated on its own, on any thread, as a piece of
// the one zlib stream that PNG allows (ended by a sync flush, the last by the stream's end,
// its checksum combined with the others'), so that many bands are compressed at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct PngStreamHeader {
    int width = 0;
    int height = 0;
    int channels = 3;   // 1 grey, 3 RGB
    int bit_depth = 8;  // 8, or 1 for grey: rows packed 8 dots a byte, the first in the high bit
    std::vector<std::pair<std::string, std::string>> texts;  // keyword, text: tEXt, or iTXt (UTF-8) past ASCII

    std::size_t row_bytes() const { return (std::size_t(width) * channels * bit_depth + 7) / 8; }
};

struct DeflateState;

// One band's rows, deflated. One deflater a thread; it is used again band after band.
class PngBandDeflater {
public:
    PngBandDeflater();
    ~PngBandDeflater();
    PngBandDeflater(const PngBandDeflater&) = delete;
    PngBandDeflater& operator=(const PngBandDeflater&) = delete;

    // The most bytes deflate() may take for `rows` rows of `row_bytes`.
    static std::size_t bound(std::size_t row_bytes, int rows);
    // `count` rows into `out` (bound() bytes), the last band of the picture when `last`:
    // the bytes taken, 0 when zlib failed. `adler` is the checksum of the band's data.
    std::size_t deflate(const uint8_t* rows, int count, std::size_t row_bytes, bool last, uint8_t* out,
                        uint32_t& adler);

private:
    std::unique_ptr<DeflateState> state_;
    std::vector<uint8_t> filtered_;
};

class PngStreamWriter {
public:
    // Each returns false, with `error` saying why, when the stream failed; the stream stays
    // open, it is the caller's.
    bool begin(std::FILE* stream, const PngStreamHeader& header, std::string& error);
    // Bands in order, as PngBandDeflater made them, the last one last.
    bool write_band(const uint8_t* deflated, std::size_t size, uint32_t adler, std::size_t raw_bytes,
                    std::string& error);
    // Or rows deflated here, on the caller's thread, a band each call (not with write_band).
    bool write_rows(const uint8_t* rows, int count, std::string& error);
    bool finish(std::string& error);

private:
    bool chunk(const char* type, const uint8_t* data, std::size_t size, std::string& error);
    bool deflate_here(const uint8_t* rows, int count, bool last, std::string& error);

    std::FILE* stream_ = nullptr;
    std::size_t row_bytes_ = 0;
    std::unique_ptr<PngBandDeflater> deflater_;  // for write_rows
    uint32_t adler_ = 1;
    bool started_ = false;
};
