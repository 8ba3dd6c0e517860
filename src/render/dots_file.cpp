/*
 * Writes a picture held in memory through the sink for its format. Rows are encoded in bands of
 * 64, passed through the sink's own encoding if it has one, and written in order between `begin`
 * and `finish`. A failure at any of these steps ends the writing and returns false.
 */
#include "render/dots_file.h"

#include <algorithm>
#include <vector>

#include "platform/host/replace_file.h"
#include "render/file_rows.h"

namespace {

bool write_rows(std::FILE* stream, const FileRows& rows, const uint8_t* dots, const PictureTexts& texts,
                std::string& error) {
    std::unique_ptr<Sink> sink = make_sink(rows, stream, texts);
    if (!sink->begin(error)) return false;
    sink->prepare(1);
    const int band = 64;
    const std::size_t dot_row = std::size_t(rows.width) * rows.dot_channels;
    std::vector<uint8_t> encoded(rows.row_bytes() * band);
    // Stays empty for a sink that writes the encoded rows as they are.
    std::vector<uint8_t> out(sink->encodes() ? sink->encoded_bytes(band) : 0);
    for (int y = 0; y < rows.height; y += band) {
        // The last band may be shorter: 150 rows go as 64, 64 and 22, and only the last is flagged
        // as final to the sink.
        int count = std::min(band, rows.height - y);
        for (int i = 0; i < count; ++i) encode_row(rows, dots + (y + i) * dot_row, &encoded[i * rows.row_bytes()]);
        const uint8_t* written = encoded.data();
        if (sink->encodes()) {
            sink->encode(0, encoded.data(), count, y + count == rows.height, out.data());
            written = out.data();
        }
        if (!sink->write(written, count, error)) return false;
    }
    return sink->finish(error);
}

}  // namespace

bool write_dots_file(const std::string& path, int width, int height, int channels, const uint8_t* dots,
                     const PictureTexts& texts, std::string& error) {
    // An unknown extension falls back to PNG here instead of being refused.
    FileRows rows = file_rows(format_for_name(path).value_or(FileFormat::png), width, height, channels, false);
    if (path == "-") return write_rows(stdout, rows, dots, texts, error);
    bool done = replace_file(path, [&](std::FILE* stream) { return write_rows(stream, rows, dots, texts, error); });
    if (!done && error.empty()) error = "cannot be written";
    return done;
}
