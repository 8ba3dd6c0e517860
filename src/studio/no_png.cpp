// The studio's module has no libpng, libjpeg or libwebp: the page decodes and encodes PNG
// files, and hands the engine netpbm files. These stand where those readers and writers would be.
#include "picture/row_source.h"
#include "render/sink.h"

namespace {

class NoPngSink final : public Sink {
public:
    bool begin(std::string& error) override { return error = "PNG and JPEG files are written by the page", false; }
    bool write(const uint8_t*, int, std::string&) override { return false; }
    bool finish(std::string&) override { return false; }
};

}  // namespace

std::unique_ptr<RowSource> open_png_rows(OpenFile file, PictureLayout&, std::string& error) {
    std::fclose(file.stream);
    error = "PNG, JPEG and WebP files are read by the page";
    return nullptr;
}

std::unique_ptr<RowSource> open_jpeg_rows(OpenFile file, PictureLayout& layout, std::string& error) {
    return open_png_rows(file, layout, error);
}

std::unique_ptr<RowSource> open_webp_rows(OpenFile file, PictureLayout& layout, std::string& error) {
    return open_png_rows(file, layout, error);
}

std::unique_ptr<Sink> png_sink(const FileRows&, std::FILE*, const PictureTexts&) {
    return std::make_unique<NoPngSink>();
}

std::unique_ptr<Sink> jpeg_sink(const FileRows&, std::FILE*, const PictureTexts&) {
    return std::make_unique<NoPngSink>();
}
