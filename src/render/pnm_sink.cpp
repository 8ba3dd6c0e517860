/*
 * Writes uncompressed netpbm files: PAM when that format is asked for, otherwise P5 for one
 * channel or P6. The header is built in the constructor, and begin() sends it through the same
 * buffer as the rows, so the order of calls is the order of bytes. finish() has to be called, as
 * the last rows may still sit in the buffer.
 */
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "render/sink.h"

namespace {

std::string write_failure() { return std::string("cannot be written: ") + std::strerror(errno); }

// netpbm headers allow comment lines; a text never breaks out of its line.
std::string comment_lines(const PictureTexts& texts) {
    std::string lines;
    for (const std::string& text : {texts.software, texts.comment}) {
        std::string line = text;
        // A line break would end the comment and leave the rest to be parsed as header, so "a\nb"
        // is written as "# a b".
        for (char& c : line) {
            if (c == '\n' || c == '\r') c = ' ';
        }
        if (!line.empty()) lines += "# " + line + "\n";
    }
    return lines;
}

std::string pam_header(const FileRows& rows, const PictureTexts& texts) {
    // Two-level rows are tested first because they also have one channel; their MAXVAL is 1, not
    // 255.
    const char* tuple = rows.two_level ? "BLACKANDWHITE" : rows.channels == 1 ? "GRAYSCALE" : "RGB";
    return "P7\n" + comment_lines(texts) + "WIDTH " + std::to_string(rows.width) + "\nHEIGHT " +
           std::to_string(rows.height) + "\nDEPTH " + std::to_string(rows.channels) + "\nMAXVAL " +
           (rows.two_level ? "1" : "255") + "\nTUPLTYPE " + tuple + "\nENDHDR\n";
}

std::string pnm_header(const FileRows& rows, const PictureTexts& texts) {
    if (rows.format == FileFormat::pam) return pam_header(rows, texts);
    return std::string(rows.channels == 1 ? "P5\n" : "P6\n") + comment_lines(texts) + std::to_string(rows.width) + " " +
           std::to_string(rows.height) + "\n255\n";
}

class PnmSink final : public Sink {
public:
    PnmSink(const FileRows& rows, std::FILE* stream, const PictureTexts& texts)
        : rows_(rows), stream_(stream), header_(pnm_header(rows, texts)) {}
    bool begin(std::string& error) override { return put(header_.data(), header_.size(), error); }
    bool write(const uint8_t* rows, int count, std::string& error) override {
        return put(rows, rows_.row_bytes() * count, error);
    }
    bool finish(std::string& error) override {
        if (!flush(error)) return false;
        // stdio may still hold bytes that fwrite accepted, so a full disk can show only at this
        // point.
        if (std::fflush(stream_) == 0) return true;
        error = write_failure();
        return false;
    }

private:
    // Writes go out in pieces of at least 64 kB: a file system takes much longer over many
    // small writes than over few large ones of the same bytes.
    static constexpr std::size_t piece = 64 * 1024;

    bool put(const void* bytes, std::size_t size, std::string& error) {
        const auto* from = static_cast<const uint8_t*>(bytes);
        // Skips the copy only while nothing is buffered; otherwise these bytes would overtake
        // earlier ones. With a 100-byte header waiting, a 70000-byte band first adds 65436 bytes
        // to fill the piece, which is flushed, and the other 4564 wait.
        if (buffer_.empty() && size >= piece) return out(from, size, error);
        if (buffer_.capacity() < piece) buffer_.reserve(piece);
        while (size > 0) {
            std::size_t n = std::min(size, piece - buffer_.size());
            buffer_.insert(buffer_.end(), from, from + n);
            from += n;
            size -= n;
            if (buffer_.size() == piece && !flush(error)) return false;
        }
        return true;
    }

    bool flush(std::string& error) {
        bool done = out(buffer_.data(), buffer_.size(), error);
        // Cleared whether or not the write worked; the capacity stays, so put() reserves once.
        buffer_.clear();
        return done;
    }

    bool out(const void* bytes, std::size_t size, std::string& error) {
        if (std::fwrite(bytes, 1, size, stream_) == size) return true;
        error = write_failure();
        return false;
    }

    std::vector<uint8_t> buffer_;

    FileRows rows_;
    std::FILE* stream_;
    std::string header_;
};

}  // namespace

std::unique_ptr<Sink> pnm_sink(const FileRows& rows, std::FILE* stream, const PictureTexts& texts) {
    return std::make_unique<PnmSink>(rows, stream, texts);
}
