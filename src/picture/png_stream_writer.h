// A PNG file written a band of rows at a time through libpng, with text chunks, so a
// picture of any height never has to be held whole.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct PngStreamHeader {
    int width = 0;
    int height = 0;
    int channels = 3;    // 1 grey, 3 RGB
    int bit_depth = 8;   // 8, or 1 for grey: rows packed 8 dots a byte, the first in the high bit
    std::vector<std::pair<std::string, std::string>> texts;   // keyword, text: tEXt, or iTXt (UTF-8) past ASCII
    // Rows of noise gain nothing from filters or deflate (a few per cent at best): stored as they are.
    bool noise = false;
};

struct PngStreamState;

class PngStreamWriter {
public:
    PngStreamWriter();
    ~PngStreamWriter();
    PngStreamWriter(const PngStreamWriter&) = delete;
    PngStreamWriter& operator=(const PngStreamWriter&) = delete;

    // Each returns false, with `error` saying why, when libpng or the stream failed; the
    // stream stays open, it is the caller's.
    bool begin(std::FILE* stream, const PngStreamHeader& header, std::string& error);
    // `count` rows, each as the header's layout packs it, top to bottom.
    bool write_rows(const uint8_t* rows, int count, std::string& error);
    bool finish(std::string& error);

private:
    std::unique_ptr<PngStreamState> state_;
};
