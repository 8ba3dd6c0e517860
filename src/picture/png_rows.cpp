// libpng reports errors by longjmp: every function here that calls setjmp creates no C++
// object with a destructor, and its buffers come from its caller.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <vector>

#include "picture/png_chunks.h"
#include "picture/png_errors.h"
#include "picture/row_source.h"

namespace {

// Ancillary chunks (text above all) are held whole by libpng: none may take more than this,
// nor more than the file itself holds.
constexpr long long chunk_cap_bytes = 8ll << 20;

// Owns the stream and libpng's structures. A plain picture is decoded straight into the caller's
// rows; an interlaced one is decoded whole on the first read and then copied out in bands. libpng
// keeps the address of slot_, so the object must stay where it was made.
class PngRows final : public RowSource {
public:
    explicit PngRows(std::FILE* stream) : stream_(stream) {}
    ~PngRows() override {
        // Freeing happens here alone, so the setjmp functions can just return false. png_ is null
        // when opening stopped before libpng was started.
        if (png_) png_destroy_read_struct(&png_, &info_, nullptr);
        std::fclose(stream_);
    }
    bool read_rows(int count, uint8_t* rows, std::string& error) override;

    std::FILE* stream_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    PngErrorSlot slot_;
    std::size_t row_bytes_ = 0;
    int height_ = 0;
    bool interlaced_ = false;
    std::vector<uint8_t> whole_;  // an interlaced picture, once its first row is asked for
    // Used only for interlaced pictures; for plain ones libpng keeps its own place.
    int next_row_ = 0;

private:
    bool decode_whole(std::string& error);
};

void read_from_stream(png_structp png, png_bytep data, std::size_t length) {
    auto* stream = static_cast<std::FILE*>(png_get_io_ptr(png));
    // png_error does not return: it jumps to the setjmp set last, so each step that reads must
    // have set its own.
    if (std::fread(data, 1, length, stream) != length) png_error(png, "the file ends early");
}

bool read_header(PngRows& r, long long file_bytes) {
    r.png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r.slot_, on_png_error, on_png_warning);
    if (!r.png_) return false;
    r.info_ = png_create_info_struct(r.png_);
    if (!r.info_ || setjmp(png_jmpbuf(r.png_))) return false;
    png_set_read_fn(r.png_, r.stream_, read_from_stream);
    // The smaller bound wins: a 20000-byte file allows chunks of 20000 bytes, a 50 MB file 8 MiB.
    png_set_chunk_malloc_max(r.png_, static_cast<png_alloc_size_t>(std::min(chunk_cap_bytes, file_bytes)));
    skip_unused_chunks(r.png_);
    png_read_info(r.png_, r.info_);
    return true;
}

// Palettes and grey below 8 bits widen to bytes, transparency becomes alpha; 16-bit
// samples stay as they are, big-endian.
bool choose_layout(PngRows& r, PictureLayout& layout) {
    // The jump point set in read_header died when that function returned, so a new one is needed
    // before libpng is called again.
    if (setjmp(png_jmpbuf(r.png_))) return false;
    png_structp png = r.png_;
    png_infop info = r.info_;
    int colour_type = png_get_color_type(png, info);
    if (colour_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour_type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (r.interlaced_) png_set_interlace_handling(png);
    // All conversions must be asked for before this call; the getters after it describe the
    // converted rows. A 100-dot palette picture with transparency then reports 4 channels, 8 bits
    // and 400 bytes a row.
    png_read_update_info(png, info);
    layout.channels = png_get_channels(png, info);
    layout.sample_bytes = png_get_bit_depth(png, info) == 16 ? 2 : 1;
    layout.max_value = layout.sample_bytes == 2 ? 65535 : 255;
    r.row_bytes_ = png_get_rowbytes(png, info);
    return true;
}

bool read_some(png_structp png, int count, uint8_t* rows, std::size_t row_bytes) {
    if (setjmp(png_jmpbuf(png))) return false;
    for (int y = 0; y < count; ++y) png_read_row(png, rows + y * row_bytes, nullptr);
    return true;
}

bool read_every_row(png_structp png, png_bytep* rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    return true;
}

std::string libpng_error(const PngErrorSlot& slot) {
    // The slot is empty when libpng failed without a message, or when the row size check in
    // open_png_rows did.
    return slot.message[0] ? std::string("a damaged PNG file: ") + slot.message : "a damaged PNG file";
}

bool PngRows::decode_whole(std::string& error) {
    // An interlaced file gives its rows in seven passes, so it is decoded whole.
    if (double(row_bytes_) * height_ > whole_picture_cap_bytes) {
        error = "an interlaced PNG file too large to read; save it without interlacing";
        return false;
    }
    whole_.resize(row_bytes_ * height_);
    // Allocated here and not in read_every_row, where a jump would skip the vector's destructor.
    std::vector<png_bytep> pointers(height_);
    for (int y = 0; y < height_; ++y) pointers[y] = whole_.data() + y * row_bytes_;
    if (!read_every_row(png_, pointers.data())) {
        error = libpng_error(slot_);
        return false;
    }
    return true;
}

bool PngRows::read_rows(int count, uint8_t* rows, std::string& error) {
    if (!interlaced_) {
        // Each call carries on from the row where the last one stopped, and `count` has been
        // checked against the height by PictureReader::read_rows.
        if (read_some(png_, count, rows, row_bytes_)) return true;
        error = libpng_error(slot_);
        return false;
    }
    if (whole_.empty() && !decode_whole(error)) return false;
    std::copy_n(whole_.data() + next_row_ * row_bytes_, count * row_bytes_, rows);
    next_row_ += count;
    // Swapping with an empty vector gives the memory back once the last row is out; clear() would
    // keep it.
    if (next_row_ == height_) std::vector<uint8_t>().swap(whole_);
    return true;
}

}  // namespace

std::unique_ptr<RowSource> open_png_rows(OpenFile file, PictureLayout& layout, std::string& error) {
    // The stream gets its owner before anything can fail, so every early return closes it.
    auto rows = std::make_unique<PngRows>(file.stream);
    // Must come before read_header: it moves about in the file and leaves it at the start, where
    // libpng expects the signature.
    error = chunk_lengths_problem(file.stream, file.file_bytes);
    if (!error.empty()) {
        error = "a damaged PNG file: " + error;
        return nullptr;
    }
    if (!read_header(*rows, file.file_bytes)) {
        error = libpng_error(rows->slot_);
        return nullptr;
    }
    png_uint_32 width = png_get_image_width(rows->png_, rows->info_);
    png_uint_32 height = png_get_image_height(rows->png_, rows->info_);
    // Passing this check also makes the casts to int below exact, as neither side exceeds
    // max_side.
    error = size_problem(width, height, file.max_side);
    if (error.empty() && !png_can_hold(file.file_bytes, width, height, png_get_bit_depth(rows->png_, rows->info_),
                                       png_get_color_type(rows->png_, rows->info_))) {
        error = "too small to hold a " + std::to_string(width) + "x" + std::to_string(height) + " picture";
    }
    if (!error.empty()) return nullptr;
    layout.format = PictureFormat::png;
    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(height);
    rows->height_ = layout.height;
    // Must be set before choose_layout, which asks for interlace handling by it.
    rows->interlaced_ = png_get_interlace_type(rows->png_, rows->info_) != PNG_INTERLACE_NONE;
    // Callers size their buffers by layout.row_bytes(), while libpng writes its own count of
    // bytes. The two must agree, or rows would run past the buffer.
    if (!choose_layout(*rows, layout) || rows->row_bytes_ != layout.row_bytes()) {
        error = libpng_error(rows->slot_);
        return nullptr;
    }
    return rows;
}
