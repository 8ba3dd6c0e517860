/*
 * Turns bands of rows into a PNG stream: each band is compressed as headerless deflate data, goes
 * out in an IDAT chunk of its own, and the bands join into one zlib stream. begin() must come
 * first, as it sets the stream, the row size and the starting checksum. Bands follow in picture
 * order, either ready made through write_band() or through write_rows(), which compresses them
 * here and then takes the same path. finish() comes last and adds the checksum combined from the
 * bands.
 */
#include "picture/png_stream_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Level 4 is zlib's fastest with lazy matching: the random dots' repeats, a separation
// apart, are found behind the short chance matches that the faster levels settle for.
constexpr int deflate_level = 4;

// PNG and zlib both store numbers most significant byte first, whatever the machine's own order:
// 13 becomes 0, 0, 0, 13.
void put_big_endian(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

// Builds a chunk's body and leaves the choice of its type to the caller through `utf8`. "Title"
// with "Hi" takes 5 + 1 + 2 = 8 bytes; one byte of 0x80 or more in the text adds the four zeros
// that iTXt needs.
std::vector<uint8_t> text_chunk(const std::string& keyword, const std::string& text, bool& utf8) {
    utf8 = std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    std::vector<uint8_t> data(keyword.begin(), keyword.end());
    data.push_back(0);
    // iTXt: uncompressed, no language, no translated keyword.
    if (utf8) data.insert(data.end(), {0, 0, 0, 0});
    data.insert(data.end(), text.begin(), text.end());
    return data;
}

}  // namespace

struct DeflateState {
    z_stream z{};
    bool ready = false;
    ~DeflateState() {
        // deflateEnd may run only on a stream that deflateInit2 has set up.
        if (ready) deflateEnd(&z);
    }
};

PngBandDeflater::PngBandDeflater() : state_(std::make_unique<DeflateState>()) {}
// Defined here because unique_ptr can delete DeflateState only where the type is complete.
PngBandDeflater::~PngBandDeflater() = default;

std::size_t PngBandDeflater::bound(std::size_t row_bytes, int rows) {
    // Each row carries one filter byte more. Ten rows of 300 bytes are 3010 bytes in, and the
    // bound is 3010 + 3 + 64 = 3077; no rows at all still leave 64 bytes for an empty last band.
    std::size_t in = (row_bytes + 1) * rows;
    // zlib's own bound for a stream, and a sync flush's empty stored block besides.
    return in + in / 1000 + (in >> 12) + (in >> 14) + (in >> 25) + 64;
}

std::size_t PngBandDeflater::deflate(const uint8_t* rows, int count, std::size_t row_bytes, bool last, uint8_t* out,
                                     uint32_t& adler) {
    DeflateState& s = *state_;
    // A reset keeps zlib's memory and settings but forgets the earlier data, so no band refers
    // back to another that a different deflater may have made.
    if (!s.ready) {
        // The negative window size asks for bare deflate data with a 32 kB window: the zlib header
        // and checksum belong to the whole stream, and PngStreamWriter writes them once.
        if (deflateInit2(&s.z, deflate_level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return 0;
        s.ready = true;
    } else if (deflateReset(&s.z) != Z_OK) {
        return 0;
    }
    // Every row unfiltered (filter 0): filters turn a separation's repeat into noise.
    filtered_.resize((row_bytes + 1) * count);
    for (int y = 0; y < count; ++y) {
        filtered_[y * (row_bytes + 1)] = 0;
        std::memcpy(&filtered_[y * (row_bytes + 1) + 1], rows + y * row_bytes, row_bytes);
    }
    // Counts from Adler-32's start value of 1 and includes the filter bytes, as the checksum
    // covers what was compressed; adler32_combine() joins the bands' values later.
    adler = static_cast<uint32_t>(adler32(1, filtered_.data(), static_cast<uInt>(filtered_.size())));
    s.z.next_in = filtered_.data();
    s.z.avail_in = static_cast<uInt>(filtered_.size());
    s.z.next_out = out;
    s.z.avail_out = static_cast<uInt>(bound(row_bytes, count));
    // A sync flush ends on a whole byte without closing the stream, so the next band's bytes can
    // follow directly. Z_FINISH marks the final block, which only the last band may have.
    int result = ::deflate(&s.z, last ? Z_FINISH : Z_SYNC_FLUSH);
    if (result != (last ? Z_STREAM_END : Z_OK) || s.z.avail_in != 0) return 0;
    return bound(row_bytes, count) - s.z.avail_out;
}

// The length counts the data alone, while the CRC covers the type and the data but not the length.
bool PngStreamWriter::chunk(const char* type, const uint8_t* data, std::size_t size, std::string& error) {
    uint8_t head[8], tail[4];
    put_big_endian(head, static_cast<uint32_t>(size));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0, head + 4, 4);
    // Without data the CRC must be left alone: given a null pointer, zlib returns its start value
    // and the CRC of the type would be lost, as for IEND.
    if (size) crc = crc32_z(crc, data, size);
    put_big_endian(tail, static_cast<uint32_t>(crc));
    if (std::fwrite(head, 1, 8, stream_) == 8 && (size == 0 || std::fwrite(data, 1, size, stream_) == size) &&
        std::fwrite(tail, 1, 4, stream_) == 4) {
        return true;
    }
    error = std::string("cannot be written: ") + std::strerror(errno);
    return false;
}

bool PngStreamWriter::begin(std::FILE* stream, const PngStreamHeader& header, std::string& error) {
    stream_ = stream;
    // 1 is the Adler-32 of no data, so combining the first band with it gives that band's own
    // checksum.
    adler_ = 1;
    started_ = false;
    row_bytes_ = header.row_bytes();
    // finish() takes a deflater's presence to mean that rows were compressed here, so one from an
    // earlier picture must not stay.
    deflater_.reset();
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::fwrite(signature, 1, 8, stream_) != 8) {
        error = std::string("cannot be written: ") + std::strerror(errno);
        return false;
    }
    uint8_t ihdr[13] = {};
    put_big_endian(ihdr, static_cast<uint32_t>(header.width));
    put_big_endian(ihdr + 4, static_cast<uint32_t>(header.height));
    ihdr[8] = static_cast<uint8_t>(header.bit_depth);
    ihdr[9] = header.channels == 1 ? 0 : 2;  // grey or RGB; compression, filter, interlace: 0
    if (!chunk("IHDR", ihdr, sizeof ihdr, error)) return false;
    for (const auto& [keyword, text] : header.texts) {
        bool utf8 = false;
        std::vector<uint8_t> data = text_chunk(keyword, text, utf8);
        if (!chunk(utf8 ? "iTXt" : "tEXt", data.data(), data.size(), error)) return false;
    }
    return true;
}

bool PngStreamWriter::write_band(const uint8_t* deflated, std::size_t size, uint32_t adler, std::size_t raw_bytes,
                                 std::string& error) {
    // Combining depends on the order of the bands and on the second one's length before
    // compression, filter bytes included: 10 rows of 300 bytes count as 3010.
    adler_ = static_cast<uint32_t>(adler32_combine(adler_, adler, static_cast<z_off_t>(raw_bytes)));
    if (!started_) {
        // The zlib stream's header: deflate, a 32 kB window, a fast level.
        static const uint8_t zlib_header[2] = {0x78, 0x5E};
        started_ = true;
        // The header shares a chunk with the first band. Read as one number it is 30814, a
        // multiple of 31, as zlib requires.
        std::vector<uint8_t> first(zlib_header, zlib_header + 2);
        first.insert(first.end(), deflated, deflated + size);
        return chunk("IDAT", first.data(), first.size(), error);
    }
    return chunk("IDAT", deflated, size, error);
}

bool PngStreamWriter::deflate_here(const uint8_t* rows, int count, bool last, std::string& error) {
    // Made at the first rows and kept for the following bands.
    if (!deflater_) deflater_ = std::make_unique<PngBandDeflater>();
    std::vector<uint8_t> out(PngBandDeflater::bound(row_bytes_, count));
    uint32_t adler = 1;
    std::size_t size = deflater_->deflate(rows, count, row_bytes_, last, out.data(), adler);
    if (size == 0) {
        error = "cannot be written: zlib could not compress the rows";
        return false;
    }
    return write_band(out.data(), size, adler, (row_bytes_ + 1) * count, error);
}

bool PngStreamWriter::write_rows(const uint8_t* rows, int count, std::string& error) {
    return deflate_here(rows, count, false, error);
}

bool PngStreamWriter::finish(std::string& error) {
    // Rows deflated here end with a sync flush: an empty last band ends the stream.
    if (deflater_ && !deflate_here(nullptr, 0, true, error)) return false;
    // Readers join the data of successive IDAT chunks, so the checksum that ends the zlib stream
    // can have a chunk to itself.
    uint8_t trailer[4];
    put_big_endian(trailer, adler_);
    if (!chunk("IDAT", trailer, sizeof trailer, error) || !chunk("IEND", nullptr, 0, error)) return false;
    // Buffered bytes may fail only when they are flushed, so success is not told before this.
    if (std::fflush(stream_) == 0 && !std::ferror(stream_)) return true;
    error = std::string("cannot be written: ") + std::strerror(errno);
    return false;
}
