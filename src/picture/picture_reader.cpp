/*
 * Tells a picture's format from its first bytes and serves its rows in order. open() vets the
 * file, reads up to twelve bytes, rewinds, and hands the stream to that format's opener, which
 * fills layout_ and returns the row source. read_rows draws on that source and counts the rows
 * taken, so open() must succeed first. read_rgba16 adds a conversion step that keeps no state.
 */
#include "picture/picture_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "picture/row_source.h"
#include "platform/host/standard_input.h"

namespace {

// Opened without blocking and looked at before any byte is read: a FIFO or a device would
// otherwise wait for a writer, or never end.
std::FILE* open_regular(const std::string& path, long long& file_bytes, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error =
            errno == ENOENT ? std::string("no such file") : std::string("cannot be opened: ") + std::strerror(errno);
        return nullptr;
    }
    struct stat facts {};
    // The open descriptor is examined, not the path, so the file checked is the one that is read.
    if (fstat(fd, &facts) != 0 || !S_ISREG(facts.st_mode)) {
        error = S_ISDIR(facts.st_mode) ? "a folder, not a picture" : "not a regular file";
        ::close(fd);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* stream = fdopen(fd, "rb");
    if (!stream) {
        // The text is built before close, which may change errno. Once fdopen succeeds, the stream
        // owns the descriptor.
        error = std::string("cannot be read: ") + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    file_bytes = facts.st_size;
    return stream;
}

bool is_png(const unsigned char* head, std::size_t got) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length is tested first, because bytes of `head` past `got` are not filled in.
    return got >= 8 && std::memcmp(head, signature, 8) == 0;
}

bool is_jpeg(const unsigned char* head, std::size_t got) {
    return got >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
}

bool is_webp(const unsigned char* head, std::size_t got) {
    return got >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WEBP", 4) == 0;
}

bool is_pnm(const unsigned char* head, std::size_t got) {
    return got >= 2 && head[0] == 'P' && head[1] >= '1' && head[1] <= '7';
}

uint16_t scaled_sample(unsigned value, unsigned max_value) {
    // Also covers a max_value of 0, which would otherwise be divided by below.
    if (value >= max_value) return 65535;
    // Adding half the divisor rounds to the nearest: 50 of 100 gives (3276750 + 50) / 100 = 32768.
    // With max_value up to 65535 the sum still fits 32 bits.
    return static_cast<uint16_t>((value * 65535u + max_value / 2) / max_value);
}

// `index` counts samples, not bytes. The two-byte pair 0x12, 0x34 gives 0x1234.
unsigned sample_at(const uint8_t* row, std::size_t index, int sample_bytes) {
    if (sample_bytes == 1) return row[index];
    return unsigned(row[2 * index]) << 8 | row[2 * index + 1];
}

}  // namespace

const char* const unknown_picture_reason = "not a picture this program reads: PNG, JPEG, WebP, PGM, PPM, PAM, PBM";

PictureReader::PictureReader() = default;
// Defined here because the header only declares RowSource, and unique_ptr needs the whole type to
// delete it.
PictureReader::~PictureReader() = default;

bool PictureReader::open(const std::string& path, int max_side, std::string& error) {
    // Dropping the old source first means that after a failed open read_rows refuses, instead of
    // serving the previous picture.
    source_.reset();
    layout_ = {};
    rows_read_ = 0;
    OpenFile file;
    file.max_side = max_side;
    std::string host_path = path;
    if (path == "-" && (host_path = standard_input_as_file(error)).empty()) return false;
    file.stream = open_regular(host_path, file.file_bytes, error);
    if (!file.stream) return false;
    unsigned char head[12];
    std::size_t got = std::fread(head, 1, sizeof head, file.stream);
    std::rewind(file.stream);
    if (is_png(head, got)) {
        source_ = open_png_rows(file, layout_, error);
    } else if (is_jpeg(head, got)) {
        source_ = open_jpeg_rows(file, layout_, error);
    } else if (is_webp(head, got)) {
        source_ = open_webp_rows(file, layout_, error);
    } else if (is_pnm(head, got)) {
        source_ = open_pnm_rows(file, layout_, error);
    } else {
        // No opener took the stream on this branch, so it is closed here. On the PNG branch
        // PngRows owns it and closes it, even when opening fails.
        std::fclose(file.stream);
        error = got == 0 ? "empty" : unknown_picture_reason;
    }
    return source_ != nullptr;
}

bool PictureReader::read_rows(int count, uint8_t* rows, std::string& error) {
    // Subtracting avoids the overflow that rows_read_ + count could meet. With 10 rows and 8 read,
    // a count of 3 is refused and 2 passes.
    if (!source_ || count < 0 || count > layout_.height - rows_read_) {
        error = "rows asked for beyond the picture's end";
        return false;
    }
    if (!source_->read_rows(count, rows, error)) {
        // A decoder that failed midway cannot be resumed, so later calls are refused above.
        source_.reset();
        return false;
    }
    rows_read_ += count;
    return true;
}

bool PictureReader::read_rgba16(int count, uint16_t* rgba, uint8_t* scratch, std::string& error) {
    if (!read_rows(count, scratch, error)) return false;
    rows_to_rgba16(layout_, scratch, count, rgba);
    return true;
}

void rows_to_rgba16(const PictureLayout& layout, const uint8_t* rows, int count, uint16_t* rgba) {
    const std::size_t dots = std::size_t(layout.width) * count;
    const int channels = layout.channels;
    for (std::size_t i = 0; i < dots; ++i) {
        uint16_t s[4] = {0, 0, 0, 0};
        for (int c = 0; c < channels; ++c) {
            s[c] = scaled_sample(sample_at(rows, i * channels + c, layout.sample_bytes), layout.max_value);
        }
        uint16_t* out = rgba + 4 * i;
        bool grey = channels <= 2;
        out[0] = s[0];
        out[1] = grey ? s[0] : s[1];
        out[2] = grey ? s[0] : s[2];
        // With two channels the second sample is alpha, not green: 8-bit (128, 64) becomes 32896
        // three times, then 16448. Without alpha the dot is opaque.
        out[3] = channels == 2 ? s[1] : channels == 4 ? s[3] : 65535;
    }
}

// Takes long long so that a header's 32-bit sizes can be checked before they are narrowed to int.
// An empty result means the size is accepted; a side equal to max_side is.
std::string size_problem(long long width, long long height, int max_side) {
    std::string dims = std::to_string(width) + "x" + std::to_string(height);
    if (width <= 0 || height <= 0) return "the picture is " + dims + ": it has no dots";
    if (width > max_side || height > max_side) {
        return "the picture is " + dims + ", larger than the " + std::to_string(max_side) + "x" +
               std::to_string(max_side) + " allowed";
    }
    return {};
}
