#include "picture/png_stream_writer.h"
#include "render/sink.h"

namespace {

class PngSink final : public Sink {
public:
    PngSink(const FileRows& rows, std::FILE* stream, const PictureTexts& texts, bool noise) : stream_(stream) {
        header_ = {rows.width, rows.height, rows.channels, rows.bit_depth,
                   {{"Software", texts.software}, {"Comment", texts.comment}}, noise};
    }
    bool begin(std::string& error) override { return writer_.begin(stream_, header_, error); }
    bool write(const uint8_t* rows, int count, std::string& error) override {
        return writer_.write_rows(rows, count, error);
    }
    bool finish(std::string& error) override { return writer_.finish(error); }

private:
    std::FILE* stream_;
    PngStreamHeader header_;
    PngStreamWriter writer_;
};

}  // namespace

std::unique_ptr<Sink> png_sink(const FileRows& rows, std::FILE* stream, const PictureTexts& texts, bool noise) {
    return std::make_unique<PngSink>(rows, stream, texts, noise);
}
