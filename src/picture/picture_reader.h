// Picture files read a band of rows at a time, so memory does not grow with the picture's
// height: PNG, JPEG, and netpbm's PBM, PGM, PPM and PAM (plain and raw), told apart by
// their content, not their name. WebP, which its library decodes only whole, is held whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

enum class PictureFormat { png, jpeg, webp, pbm, pgm, ppm, pam };

// How the rows come from read_rows: the file's own samples, with a palette expanded to
// RGB (and its transparency to alpha), PNG's grey below 8 bits and PBM's bits widened to
// bytes (PBM's 1, black, becomes 0).
struct PictureLayout {
    PictureFormat format = PictureFormat::png;
    int width = 0;
    int height = 0;
    int channels = 0;          // 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA
    int sample_bytes = 1;      // 1, or 2 big-endian
    unsigned max_value = 255;  // a sample's full scale: white, opaque

    std::size_t row_bytes() const { return std::size_t(width) * channels * sample_bytes; }
    bool has_alpha() const { return channels == 2 || channels == 4; }
};

class RowSource;

class PictureReader {
public:
    PictureReader();
    ~PictureReader();
    PictureReader(const PictureReader&) = delete;
    PictureReader& operator=(const PictureReader&) = delete;

    // Opens a host path and reads the header. False, with `error` saying why (without the
    // path), for a file that is missing, not a regular file (a FIFO or a device is never
    // opened for reading, so it cannot block), of no known format, damaged, or wider or
    // higher than `max_side`. "-" is standard input, copied first into an unnamed file
    // when it is not one already.
    bool open(const std::string& path, int max_side, std::string& error);
    const PictureLayout& layout() const { return layout_; }

    // The next `count` rows, row_bytes() each, top to bottom. False when the file ends
    // early or is damaged; `error` says so.
    bool read_rows(int count, uint8_t* rows, std::string& error);
    // The next `count` rows as 16-bit red, green, blue and alpha, 4 values a dot.
    // `scratch` holds count * row_bytes().
    bool read_rgba16(int count, uint16_t* rgba, uint8_t* scratch, std::string& error);

private:
    PictureLayout layout_;
    int rows_read_ = 0;
    std::unique_ptr<RowSource> source_;
};

// Rows of `layout` as 16-bit RGBA (samples scaled from max_value to 65535; samples above
// max_value count as max_value). Pure: any thread may call it.
void rows_to_rgba16(const PictureLayout& layout, const uint8_t* rows, int count, uint16_t* rgba);

// The reason open() gives for a file of no format it knows: every format it reads, named.
extern const char* const unknown_picture_reason;
