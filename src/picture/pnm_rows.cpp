// netpbm's formats: P1-P3 plain (decimal text), P4-P6 raw, P7 (PAM) raw with a header of
// named fields. Samples of maxval above 255 take two bytes, most significant first.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "picture/pnm_header.h"
#include "picture/row_source.h"

namespace {

// How samples lie in the file: whole bytes, eight dots to a byte, digits 0 and 1 that need no
// blanks between them, or decimal numbers.
enum class Encoding { raw, bits, plain_bits, plain };

// Owns the stream and reads it strictly forwards. Raw samples pass through unchanged; the other
// encodings are turned into the layout's rows one at a time.
class PnmRows final : public RowSource {
public:
    PnmRows(std::FILE* stream, Encoding encoding, const PictureLayout& layout)
        : stream_(stream), encoding_(encoding), layout_(layout) {}
    ~PnmRows() override { std::fclose(stream_); }
    bool read_rows(int count, uint8_t* rows, std::string& error) override;

private:
    bool read_bit_row(uint8_t* row);
    bool read_plain_row(uint8_t* row, std::string& error);

    std::FILE* stream_;
    Encoding encoding_;
    PictureLayout layout_;
    // One P4 row as the file packs it, kept between rows to save allocations.
    std::vector<uint8_t> packed_;
};

Encoding encoding_of(char kind) {
    switch (kind) {
        case '1': return Encoding::plain_bits;
        case '2':
        case '3': return Encoding::plain;
        case '4': return Encoding::bits;
    }
    // P5, P6 and P7 differ only in their headers.
    return Encoding::raw;
}

PictureFormat format_of(char kind) {
    switch (kind) {
        case '1':
        case '4': return PictureFormat::pbm;
        case '2':
        case '5': return PictureFormat::pgm;
        case '3':
        case '6': return PictureFormat::ppm;
    }
    return PictureFormat::pam;
}

// The least the picture's samples can take in the file: refused before any row is read.
long long least_bytes(const PnmHeader& h, const PictureLayout& layout) {
    // Called only once the header has passed its checks, so the sides and the depth are within
    // their limits here.
    long long samples = h.width * h.height * h.depth;
    switch (encoding_of(h.kind)) {
        case Encoding::bits: return (h.width + 7) / 8 * h.height;
        case Encoding::plain_bits: return samples;
        // Each number needs a digit and a blank, except the last, which needs no blank: 4 samples
        // take at least 7 bytes.
        case Encoding::plain: return samples * 2 - 1;
        case Encoding::raw: break;
    }
    return static_cast<long long>(layout.row_bytes()) * h.height;
}

// Sets no error text of its own; read_rows() supplies it.
bool PnmRows::read_bit_row(uint8_t* row) {
    std::size_t bytes = (layout_.width + 7) / 8;
    packed_.resize(bytes);
    if (std::fread(packed_.data(), 1, bytes, stream_) != bytes) return false;
    // The first dot is the high bit, and a set bit is black. Dot 10 is in byte 10 >> 3 = 1,
    // shifted down by 7 - 2 = 5.
    for (int x = 0; x < layout_.width; ++x) row[x] = (packed_[x >> 3] >> (7 - (x & 7)) & 1) ? 0 : 255;
    return true;
}

bool PnmRows::read_plain_row(uint8_t* row, std::string& error) {
    std::size_t samples = std::size_t(layout_.width) * layout_.channels;
    for (std::size_t i = 0; i < samples; ++i) {
        long long value;
        if (encoding_ == Encoding::plain_bits) {
            int c = skip_space_and_comments(stream_);
            // Takes one digit at a time, so "0110" is four samples and not one number.
            value = c == '0' ? 0 : c == '1' ? 1 : -1;
        } else {
            value = read_pnm_number(stream_);
        }
        if (value < 0 || value > 65535) {
            error = value == negative_pnm_number ? "a sample is negative"
                    : value < 0                  ? "the file ends early"
                                                 : "a sample is larger than 65535";
            return false;
        }
        if (encoding_ == Encoding::plain_bits) row[i] = value ? 0 : 255;
        else if (layout_.sample_bytes == 1) row[i] = static_cast<uint8_t>(std::min<long long>(value, 255));
        else row[2 * i] = static_cast<uint8_t>(value >> 8), row[2 * i + 1] = static_cast<uint8_t>(value);
    }
    return true;
}

bool PnmRows::read_rows(int count, uint8_t* rows, std::string& error) {
    std::size_t row_bytes = layout_.row_bytes();
    if (encoding_ == Encoding::raw) {
        // Counts whole rows, so a row cut short fails the call.
        if (std::fread(rows, row_bytes, count, stream_) == std::size_t(count)) return true;
        error = "the file ends early";
        return false;
    }
    for (int y = 0; y < count; ++y) {
        uint8_t* row = rows + y * row_bytes;
        if (encoding_ == Encoding::bits ? !read_bit_row(row) : !read_plain_row(row, error)) {
            // A plain row may already have named its problem, and that text is kept.
            if (error.empty()) error = "the file ends early";
            return false;
        }
    }
    return true;
}

}  // namespace

// Takes over the stream at once: a refusal closes it here, otherwise the PnmRows does. The checks
// run in order and the first problem found is the one told.
std::unique_ptr<RowSource> open_pnm_rows(OpenFile file, PictureLayout& layout, std::string& error) {
    std::FILE* stream = file.stream;
    PnmHeader h;
    std::getc(stream);
    h.kind = static_cast<char>(std::getc(stream));
    read_pnm_header(stream, h);
    if (h.error.empty()) h.error = size_problem(h.width, h.height, file.max_side);
    if (h.error.empty() && (h.max_value < 1 || h.max_value > 65535)) {
        h.error = "a netpbm file whose maximum value is " + std::to_string(h.max_value) + " (1 to 65535 are read)";
    }
    bool bits = h.kind == '1' || h.kind == '4';
    // Filled in even for a refused header, so the layout means something only when a source is
    // returned. Bit files get a maximum of 255 because their dots are handed out as 0 or 255.
    layout = {format_of(h.kind),
              int(h.width),
              int(h.height),
              int(h.depth),
              h.max_value > 255 ? 2 : 1,
              bits ? 255u : unsigned(h.max_value)};
    // The stream now stands behind the header, so only the bytes left for samples are counted.
    if (h.error.empty() && least_bytes(h, layout) > file.file_bytes - std::ftell(stream)) {
        h.error = "too small to hold a " + std::to_string(h.width) + "x" + std::to_string(h.height) + " picture";
    }
    if (!h.error.empty()) {
        error = h.error;
        std::fclose(stream);
        return nullptr;
    }
    return std::make_unique<PnmRows>(stream, encoding_of(h.kind), layout);
}
