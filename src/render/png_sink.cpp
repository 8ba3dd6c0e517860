/*
 * Turns bands of rows into a PNG, compressing on the workers and writing in order. encode() leaves
 * a BandHead and the deflated bytes after it in the band's output buffer; write() later reads the
 * head back and passes size, checksum and raw length to the stream writer. prepare() must run
 * before encode(), since it creates the deflater each worker indexes, and begin() must come before
 * the first write().
 */
#include <cstring>
#include <vector>

#include "picture/png_stream_writer.h"
#include "render/sink.h"

namespace {

// An encoded band: its deflated size and checksum, then the deflated bytes.
struct BandHead {
    std::size_t size;
    std::size_t raw_bytes;
    uint32_t adler;
};

class PngSink final : public Sink {
public:
    PngSink(const FileRows& rows, std::FILE* stream, const PictureTexts& texts) : stream_(stream) {
        header_ = {rows.width, rows.height, rows.channels, rows.bit_depth, {}};
        if (!texts.software.empty()) header_.texts.emplace_back("Software", texts.software);
        if (!texts.comment.empty()) header_.texts.emplace_back("Comment", texts.comment);
    }
    bool begin(std::string& error) override { return writer_.begin(stream_, header_, error); }
    bool write(const uint8_t* band, int, std::string& error) override {
        BandHead head;
        std::memcpy(&head, band, sizeof head);
        // encode() returns nothing, so a failed deflate travels as size 0 in the head and becomes
        // an error here.
        if (head.size == 0) {
            error = "cannot be written: zlib could not compress the rows";
            return false;
        }
        return writer_.write_band(band + sizeof head, head.size, head.adler, head.raw_bytes, error);
    }
    bool finish(std::string& error) override { return writer_.finish(error); }

    bool encodes() const override { return true; }
    void prepare(int workers) override {
        deflaters_.clear();
        // One deflater a worker, so threads running encode() at the same time share no compression
        // state.
        for (int w = 0; w < workers; ++w) deflaters_.push_back(std::make_unique<PngBandDeflater>());
    }
    std::size_t encoded_bytes(int rows) const override {
        return sizeof(BandHead) + PngBandDeflater::bound(header_.row_bytes(), rows);
    }
    void encode(int worker, const uint8_t* rows, int count, bool last, uint8_t* out) override {
        BandHead head{};
        // PNG puts a filter byte before each row: 100 rows of 300 bytes count as 30100.
        head.raw_bytes = (header_.row_bytes() + 1) * count;
        head.size = deflaters_[worker]->deflate(rows, count, header_.row_bytes(), last, out + sizeof head, head.adler);
        std::memcpy(out, &head, sizeof head);
    }

private:
    std::FILE* stream_;
    PngStreamHeader header_;
    PngStreamWriter writer_;
    std::vector<std::unique_ptr<PngBandDeflater>> deflaters_;
};

}  // namespace

std::unique_ptr<Sink> png_sink(const FileRows& rows, std::FILE* stream, const PictureTexts& texts) {
    return std::make_unique<PngSink>(rows, stream, texts);
}
