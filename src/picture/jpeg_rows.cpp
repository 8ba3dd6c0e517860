// libjpeg reports errors by longjmp: every function here that calls setjmp creates no C++
// object with a destructor, and its buffers come from its caller.
#include "picture/jpeg_errors.h"

#include <jerror.h>

#include <cmath>

#include "picture/row_source.h"

namespace {

// libjpeg fills a file (or its picture's data) that ends early with grey and says so in a
// warning: here that ends the reading, as the other formats do, rather than making up the
// rest of the picture.
void on_jpeg_message(j_common_ptr info, int level) {
    int code = info->err->msg_code;
    if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) on_jpeg_error(info);
}

void say_nothing(j_common_ptr) {}

class JpegRows final : public RowSource {
public:
    explicit JpegRows(std::FILE* stream) : stream_(stream) {}
    ~JpegRows() override {
        if (created_) jpeg_destroy_decompress(&info_);
        std::fclose(stream_);
    }
    bool read_rows(int count, uint8_t* rows, std::string& error) override;

    std::FILE* stream_;
    jpeg_decompress_struct info_{};
    JpegErrors errors_;
    bool created_ = false;
    std::size_t row_bytes_ = 0;
};

bool read_header(JpegRows& r, long long memory_cap) {
    r.info_.err = jpeg_std_error(&r.errors_.manager);
    r.errors_.manager.error_exit = on_jpeg_error;
    r.errors_.manager.emit_message = on_jpeg_message;
    r.errors_.manager.output_message = say_nothing;
    if (setjmp(r.errors_.jump)) return false;
    jpeg_create_decompress(&r.info_);
    r.created_ = true;
    // A progressive file is held whole as coefficients; libjpeg refuses one beyond this
    // rather than take it.
    r.info_.mem->max_memory_to_use = static_cast<long>(memory_cap);
    jpeg_stdio_src(&r.info_, r.stream_);
    jpeg_read_header(&r.info_, TRUE);
    return true;
}

bool start(JpegRows& r, bool grey) {
    if (setjmp(r.errors_.jump)) return false;
    r.info_.out_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&r.info_);
    return true;
}

bool read_some(JpegRows& r, int count, uint8_t* rows) {
    if (setjmp(r.errors_.jump)) return false;
    for (int y = 0; y < count;) {
        JSAMPROW row = rows + y * r.row_bytes_;
        JDIMENSION got = jpeg_read_scanlines(&r.info_, &row, 1);
        if (got == 0) ERREXIT(&r.info_, JWRN_JPEG_EOF);
        y += static_cast<int>(got);
    }
    return true;
}

std::string libjpeg_error(const JpegRows& r) {
    if (r.errors_.manager.msg_code == JERR_BAD_PRECISION) {
        return "a JPEG file of " + std::to_string(r.info_.data_precision) +
               "-bit samples, which this program does not read; save it with 8-bit samples";
    }
    if (r.errors_.manager.msg_code == JERR_NO_BACKING_STORE || r.errors_.manager.msg_code == JERR_OUT_OF_MEMORY) {
        return "a progressive JPEG file too large to read; save it as baseline JPEG or PNG";
    }
    if (r.errors_.manager.msg_code == JWRN_JPEG_EOF || r.errors_.manager.msg_code == JWRN_HIT_MARKER) {
        return "a damaged JPEG file: the file ends early";
    }
    return r.errors_.message[0] ? std::string("a damaged JPEG file: ") + r.errors_.message : "a damaged JPEG file";
}

bool JpegRows::read_rows(int count, uint8_t* rows, std::string& error) {
    if (read_some(*this, count, rows)) return true;
    error = libjpeg_error(*this);
    return false;
}

}  // namespace

std::unique_ptr<RowSource> open_jpeg_rows(OpenFile file, PictureLayout& layout, std::string& error) {
    auto rows = std::make_unique<JpegRows>(file.stream);
    if (!read_header(*rows, whole_picture_cap_bytes)) {
        error = libjpeg_error(*rows);
        return nullptr;
    }
    const jpeg_decompress_struct& info = rows->info_;
    error = size_problem(info.image_width, info.image_height, file.max_side);
    if (!error.empty()) return nullptr;
    // Huffman coding takes a bit at least for each block of 8x8 dots of the first component,
    // sampled at most four times coarser: a file smaller than that claims dots it cannot hold,
    // which a progressive file would have us take memory for.
    double blocks = std::ceil(info.image_width / 32.0) * std::ceil(info.image_height / 32.0);
    if (!info.arith_code && blocks > 8.0 * file.file_bytes) {
        error = "too small to hold a " + std::to_string(info.image_width) + "x" + std::to_string(info.image_height) +
                " picture";
        return nullptr;
    }
    bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        error = "a CMYK JPEG file, which this program does not read; save it as RGB";
        return nullptr;
    }
    if (!grey && info.jpeg_color_space != JCS_YCbCr && info.jpeg_color_space != JCS_RGB) {
        error = "a JPEG file of " + std::to_string(info.num_components) +
                " colour components, which this program does not read; save it as RGB";
        return nullptr;
    }
    if (!start(*rows, grey)) {
        error = libjpeg_error(*rows);
        return nullptr;
    }
    layout = {PictureFormat::jpeg, int(info.output_width), int(info.output_height), info.output_components, 1, 255};
    rows->row_bytes_ = layout.row_bytes();
    return rows;
}
