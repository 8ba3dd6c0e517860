// libjpeg reports errors by longjmp: every function here that calls setjmp creates no C++
// object with a destructor.
#include <cstring>

#include "picture/jpeg_errors.h"
#include "render/sink.h"

namespace {

// High enough that dots keep their own colour; the blur between them is JPEG's all the same.
constexpr int jpeg_quality = 92;

// Compresses rows as they arrive: begin comes first, then write from the top row down, then
// finish. start, put and end each set the jump point anew, since it is valid only while the
// function that set it runs; done builds the error text after they have returned.
class JpegSink final : public Sink {
public:
    JpegSink(const FileRows& rows, std::FILE* stream, const PictureTexts& texts)
        : rows_(rows), stream_(stream), comment_(texts.software + "\n" + texts.comment) {}
    ~JpegSink() override {
        if (created_) jpeg_destroy_compress(&info_);
    }
    bool begin(std::string& error) override { return done(start(), error); }
    bool write(const uint8_t* rows, int count, std::string& error) override { return done(put(rows, count), error); }
    bool finish(std::string& error) override { return done(end(), error); }

private:
    bool start() {
        // The error manager goes in before jpeg_create_compress, which can already report through
        // it. The default error_exit would end the process.
        info_.err = jpeg_std_error(&errors_.manager);
        errors_.manager.error_exit = on_jpeg_error;
        if (setjmp(errors_.jump)) return false;
        jpeg_create_compress(&info_);
        // Set once the compressor exists, so that the destructor frees it even after a later
        // failure, and leaves it alone if creation failed.
        created_ = true;
        jpeg_stdio_dest(&info_, stream_);
        info_.image_width = static_cast<JDIMENSION>(rows_.width);
        info_.image_height = static_cast<JDIMENSION>(rows_.height);
        info_.input_components = rows_.channels;
        info_.in_color_space = rows_.channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
        // Chooses the file's colour space from in_color_space, so it must follow that, and it
        // would overwrite a quality set earlier.
        jpeg_set_defaults(&info_);
        jpeg_set_quality(&info_, jpeg_quality, TRUE);
        jpeg_start_compress(&info_, TRUE);
        // The joining newline is there even when both texts are empty, hence more than 1. libjpeg
        // takes the marker only between jpeg_start_compress and the first scanline.
        if (comment_.size() > 1) {
            jpeg_write_marker(&info_, JPEG_COM, reinterpret_cast<const JOCTET*>(comment_.data()),
                              static_cast<unsigned>(comment_.size()));
        }
        return true;
    }
    bool put(const uint8_t* rows, int count) {
        if (setjmp(errors_.jump)) return false;
        for (int y = 0; y < count; ++y) {
            JSAMPROW row = const_cast<JSAMPROW>(rows + y * rows_.row_bytes());
            jpeg_write_scanlines(&info_, &row, 1);
        }
        return true;
    }
    bool end() {
        if (setjmp(errors_.jump)) return false;
        jpeg_finish_compress(&info_);
        // Flushing brings a late write error, such as a full disk, to light here; the stream is
        // left open.
        return std::fflush(stream_) == 0 && !std::ferror(stream_);
    }
    bool done(bool ok, std::string& error) {
        if (!ok)
            error = errors_.message[0] ? std::string("cannot be written: ") + errors_.message : "cannot be written";
        return ok;
    }

    FileRows rows_;
    std::FILE* stream_;
    std::string comment_;
    jpeg_compress_struct info_{};
    JpegErrors errors_;
    bool created_ = false;
};

}  // namespace

std::unique_ptr<Sink> jpeg_sink(const FileRows& rows, std::FILE* stream, const PictureTexts& texts) {
    return std::make_unique<JpegSink>(rows, stream, texts);
}
