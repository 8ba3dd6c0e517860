/*
 * Works out from an output's name what kind of animation to write, and turns frames of dots into
 * numbered PNG files or one animated PNG; WebP and video go to other writers. Both writers here
 * rest on write_png, which packs the dots and passes them to PngStreamWriter. The folder writer
 * gives it a file for each frame, while the animated one has a whole PNG made in memory, cuts it
 * into chunks and sends these on, renamed and renumbered where needed. Frames must be added in
 * order and finish() called last, since only then does the animated PNG get its end chunk.
 */
#include "animation/frame_writers.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>

#include <zlib.h>

#include "animation/video_writer.h"
#include "animation/webp_writer.h"
#include "picture/png_stream_writer.h"
#include "platform/host/replace_file.h"

namespace {

std::string lower(std::string text) {
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // hold for bytes above 127, as in UTF-8 names.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool ends_with(const std::string& text, const std::string& end) {
    // The length test comes first so that the subtraction cannot wrap round for a text shorter
    // than the ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Rows as PNG packs them: 1-bit rows for two-level dots, the first dot in the high bit.
std::vector<uint8_t> png_rows(const FrameLayout& layout, const uint8_t* dots, int& row_bytes) {
    if (!layout.two_level) {
        row_bytes = layout.width * layout.channels;
        return std::vector<uint8_t>(dots, dots + std::size_t(row_bytes) * layout.height);
    }
    // Rounds up to whole bytes: 10 dots give 17 / 8 = 2 bytes, and the 6 spare bits stay 0 from
    // the vector's fill.
    row_bytes = (layout.width + 7) / 8;
    std::vector<uint8_t> rows(std::size_t(row_bytes) * layout.height, 0);
    for (int y = 0; y < layout.height; ++y) {
        // Steps by width alone, so a two-level layout has to come with one byte a dot.
        const uint8_t* in = dots + std::size_t(y) * layout.width;
        uint8_t* out = rows.data() + std::size_t(y) * row_bytes;
        for (int x = 0; x < layout.width; ++x) {
            // Dot 10, say, lands in byte 1 (10 >> 3) under the mask 0x80 >> 2 = 0x20.
            if (in[x] >= 128) out[x >> 3] |= uint8_t(0x80 >> (x & 7));
        }
    }
    return rows;
}

bool write_png(const FrameLayout& layout, const uint8_t* dots, std::FILE* stream, std::string& error) {
    int row_bytes = 0;
    std::vector<uint8_t> rows = png_rows(layout, dots, row_bytes);
    PngStreamHeader header{layout.width, layout.height, layout.channels, layout.two_level ? 1 : 8, layout.texts};
    PngStreamWriter writer;
    // The && chain keeps the order and stops at the first step that fails, leaving that step's
    // message in `error`.
    return writer.begin(stream, header, error) && writer.write_rows(rows.data(), layout.height, error) &&
           writer.finish(error);
}

uint32_t big32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
void store32(uint8_t* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// A view into the PNG's bytes: `data` owns nothing, so the vector handed to chunks_of must outlive
// the chunks and stay unchanged.
struct Chunk {
    std::string type;
    const uint8_t* data;
    uint32_t length;
};

std::vector<Chunk> chunks_of(const std::vector<uint8_t>& png) {
    std::vector<Chunk> chunks;
    // Starts after the 8-byte signature. A chunk is length, type, data and CRC, so 12 bytes
    // besides its data: IHDR at 8 with 13 bytes of data puts the next chunk at 33. The bound of 12
    // still lets in an empty chunk at the very end, such as IEND.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        uint32_t length = big32(&png[at]);
        chunks.push_back({std::string(reinterpret_cast<const char*>(&png[at + 4]), 4), &png[at + 8], length});
        at += 12 + std::size_t(length);
    }
    return chunks;
}

// An animated PNG: libpng writes each frame as a PNG, whose chunks become the animation's
// (the first frame's IDAT, the others' as fdAT), since libpng writes no animation chunks.
class ApngWriter final : public FrameWriter {
public:
    ApngWriter(const FrameLayout& layout, std::FILE* stream) : layout_(layout), stream_(stream) {}

    bool add(const uint8_t* dots, std::string& error) override {
        std::vector<uint8_t> png;
        if (!png_bytes(layout_, dots, png, error)) return false;
        std::vector<Chunk> chunks = chunks_of(png);
        bool first = frame_ == 0;
        // The signature opens the stream once; later frames bring only their chunks.
        if (first && !put_bytes(png.data(), 8, error)) return false;
        bool control_written = false;
        for (const Chunk& chunk : chunks) {
            // Each frame's PNG has its own end chunk, but the animation may have one only, which
            // finish() writes.
            if (chunk.type == "IEND") continue;
            // A frame's control chunk goes just before its image data, and once only, even when
            // that data is split over several IDAT chunks.
            if (chunk.type == "IDAT" && !control_written) {
                if (!put_chunk("fcTL", frame_control(), error)) return false;
                control_written = true;
            }
            // fcTL and fdAT draw on one running number without gaps. With one IDAT a frame, the
            // stream holds fcTL 0, IDAT, fcTL 1, fdAT 2, fcTL 3, fdAT 4; the first frame's IDAT
            // carries no number.
            if (chunk.type == "IDAT" && !first) {
                std::vector<uint8_t> data;
                put32(data, sequence_++);
                data.insert(data.end(), chunk.data, chunk.data + chunk.length);
                if (!put_chunk("fdAT", data, error)) return false;
            } else if (first) {
                // The first frame's header and text chunks serve the whole animation. Those of
                // later frames match neither branch and are dropped, which works because every
                // frame is made from the same layout_.
                if (!put_chunk(chunk.type, std::vector<uint8_t>(chunk.data, chunk.data + chunk.length), error))
                    return false;
                if (chunk.type == "IHDR") {
                    std::vector<uint8_t> control;
                    // Written before the later frames exist, so `layout_.frames` must equal the
                    // number of add() calls that will be made.
                    put32(control, static_cast<uint32_t>(layout_.frames));
                    put32(control, 0);  // plays for ever
                    if (!put_chunk("acTL", control, error)) return false;
                }
            }
        }
        ++frame_;
        return true;
    }

    bool finish(std::string& error) override {
        if (!put_chunk("IEND", {}, error)) return false;
        // Flushing brings out write errors still waiting in the buffer. The stream is not closed,
        // as it belongs to the caller.
        if (std::fflush(stream_) != 0) return error = std::strerror(errno), false;
        return true;
    }

private:
    // Takes the next sequence number each time it is called, so its result must be written exactly
    // once and in order. The frame covers the whole canvas, at offset 0, 0.
    std::vector<uint8_t> frame_control() {
        std::vector<uint8_t> c;
        put32(c, sequence_++);
        put32(c, static_cast<uint32_t>(layout_.width));
        put32(c, static_cast<uint32_t>(layout_.height));
        put32(c, 0);
        put32(c, 0);
        // The delay as a fraction of a second: 100 / (100 fps).
        put16(c, 100);
        // At 25 fps this is 2500, a delay of 100 / 2500 = 0.04 s; at 29.97 it is 2997, so two
        // decimals of the rate survive. The clamp keeps the value within 16 bits, and a rate of 0
        // from giving a zero denominator.
        put16(c, static_cast<uint16_t>(std::clamp<long>(std::lround(layout_.fps * 100), 1, 65535)));
        c.push_back(0);  // leave the frame as it is
        c.push_back(0);  // replace what was there
        return c;
    }

    bool put_bytes(const void* data, std::size_t size, std::string& error) {
        // Nothing to write counts as success, as for IEND, whose empty vector may have a null data
        // pointer.
        if (size == 0 || std::fwrite(data, 1, size, stream_) == size) return true;
        error = std::strerror(errno);
        return false;
    }

    bool put_chunk(const std::string& type, const std::vector<uint8_t>& data, std::string& error) {
        uint8_t head[8], tail[4];
        store32(head, static_cast<uint32_t>(data.size()));
        std::memcpy(head + 4, type.data(), 4);
        // The CRC covers the type and the data but not the length, hence the start at head + 4.
        uLong crc = crc32(0, head + 4, 4);
        // An empty vector may give a null pointer, for which zlib's crc32 returns its starting
        // value and so would lose the type's part of the sum.
        if (!data.empty()) crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
        store32(tail, static_cast<uint32_t>(crc));
        return put_bytes(head, sizeof head, error) && put_bytes(data.data(), data.size(), error) &&
               put_bytes(tail, sizeof tail, error);
    }

    FrameLayout layout_;
    std::FILE* stream_;
    int frame_ = 0;
    uint32_t sequence_ = 0;
};

class FolderWriter final : public FrameWriter {
public:
    FolderWriter(std::string folder, std::string name, const FrameLayout& layout)
        : folder_(std::move(folder)), name_(std::move(name)), layout_(layout) {}

    bool add(const uint8_t* dots, std::string& error) override {
        char number[32];
        // Counts up before printing, so the first file ends in -0001.png. Four digits are the
        // least, not the most: frame 12345 keeps all five.
        std::snprintf(number, sizeof number, "-%04d.png", ++frame_);
        std::string path = (std::filesystem::path(folder_) / (name_ + number)).string();
        std::string why;
        // replace_file reports only success or failure, so the PNG writer's reason is caught in
        // `why`; it stays empty when something other than the PNG writing failed.
        bool written = replace_file(path, [&](std::FILE* stream) { return write_png(layout_, dots, stream, why); });
        if (!written) error = path + ": " + (why.empty() ? "cannot be written" : why);
        return written;
    }
    bool finish(std::string&) override { return true; }

private:
    std::string folder_, name_;
    FrameLayout layout_;
    int frame_ = 0;
};

}  // namespace

std::optional<AnimationFormat> animation_format(const std::string& output, std::string& error) {
    std::error_code ignored;
    if (output.empty()) return error = "names no output", std::nullopt;
    // Tested before the endings, so an existing folder named "x.webp" is still a folder. With the
    // error code passed, is_directory returns false for a missing path and does not throw.
    if (output.back() == '/' || std::filesystem::is_directory(output, ignored)) return AnimationFormat::folder;
    std::string name = lower(output);
    if (ends_with(name, ".png") || ends_with(name, ".apng")) return AnimationFormat::apng;
    if (ends_with(name, ".webp")) return AnimationFormat::webp;
    if (ends_with(name, ".mkv")) return AnimationFormat::matroska;
    if (ends_with(name, ".mp4")) return AnimationFormat::mp4;
    error = output +
            ": an animation is written as a folder of frames (a name ending in /), .png (animated PNG), "
            ".webp, .mkv or .mp4";
    return std::nullopt;
}

bool png_bytes(const FrameLayout& layout, const uint8_t* dots, std::vector<uint8_t>& png, std::string& error) {
    char* buffer = nullptr;
    std::size_t size = 0;
    // The memory stream allocates `buffer` itself and settles `buffer` and `size` only on a flush
    // or close, so they are read after fclose below, and the buffer is freed here whether or not
    // the writing worked.
    std::FILE* memory = open_memstream(&buffer, &size);
    if (!memory) return error = "not enough memory", false;
    bool written = write_png(layout, dots, memory, error);
    bool closed = std::fclose(memory) == 0;
    if (written && closed) png.assign(buffer, buffer + size);
    std::free(buffer);
    // Set only when the writing itself succeeded, so that write_png's own message is not
    // overwritten.
    if (written && !closed) error = "not enough memory";
    return written && closed;
}

std::unique_ptr<FrameWriter> stream_writer(AnimationFormat format, const FrameLayout& layout, std::FILE* stream,
                                           std::string& error) {
    switch (format) {
        case AnimationFormat::apng: return std::make_unique<ApngWriter>(layout, stream);
        case AnimationFormat::webp: return webp_writer(layout, stream, error);
        case AnimationFormat::matroska: return video_writer(VideoKind::matroska, layout, stream, error);
        case AnimationFormat::mp4: return video_writer(VideoKind::mp4, layout, stream, error);
        // A folder has no single stream to write to, so it falls through to the error;
        // folder_writer makes that one.
        case AnimationFormat::folder: break;
    }
    error = "not a stream";
    return nullptr;
}

std::unique_ptr<FrameWriter> folder_writer(const std::string& folder, const std::string& name,
                                           const FrameLayout& layout) {
    return std::make_unique<FolderWriter>(folder, name, layout);
}
