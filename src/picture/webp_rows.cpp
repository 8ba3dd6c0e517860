// WebP through libwebp, which decodes a picture only whole: the file is mapped, not read into
// a buffer of its own, and the dots are decoded when the first row is asked for.
#include <sys/mman.h>
#include <webp/decode.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "picture/row_source.h"

namespace {

// Owns both the stream and the mapping, so dropping the object on any refusal releases them.
// layout_ must be set before the first read_rows().
class WebpRows final : public RowSource {
public:
    WebpRows(std::FILE* stream, const uint8_t* bytes, std::size_t size) : stream_(stream), bytes_(bytes), size_(size) {}
    ~WebpRows() override {
        if (bytes_) munmap(const_cast<uint8_t*>(bytes_), size_);
        std::fclose(stream_);
    }
    bool read_rows(int count, uint8_t* rows, std::string& error) override;

    std::FILE* stream_;
    const uint8_t* bytes_;
    std::size_t size_;
    PictureLayout layout_;
    // Not zeroed: the pages of a picture that fails early are never touched.
    std::unique_ptr<uint8_t[]> whole_;
    // Rows already handed out, and so the index of the next one.
    int next_row_ = 0;
};

// The first call decodes the whole picture and later ones only copy from it. The counts asked for
// must add up to no more than the picture's height.
bool WebpRows::read_rows(int count, uint8_t* rows, std::string& error) {
    const std::size_t row_bytes = layout_.row_bytes();
    const std::size_t bytes = row_bytes * layout_.height;
    if (!whole_) {
        // The nothrow form gives null when memory is short, so the user gets a message instead of
        // an exception.
        whole_.reset(new (std::nothrow) uint8_t[bytes]);
        if (!whole_) {
            error = "a WebP file too large for the memory there is; save it as PNG";
            return false;
        }
        auto decode = layout_.channels == 4 ? WebPDecodeRGBAInto : WebPDecodeRGBInto;
        if (!decode(bytes_, size_, whole_.get(), bytes, static_cast<int>(row_bytes))) {
            // A buffer left here would pass for a decoded picture at the next call.
            whole_.reset();
            error = "a damaged WebP file";
            return false;
        }
    }
    std::memcpy(rows, whole_.get() + next_row_ * row_bytes, count * row_bytes);
    next_row_ += count;
    // The decoded picture is let go as soon as its last row has been copied out.
    if (next_row_ == layout_.height) whole_.reset();
    return true;
}

}  // namespace

std::unique_ptr<RowSource> open_webp_rows(OpenFile file, PictureLayout& layout, std::string& error) {
    std::size_t size = static_cast<std::size_t>(file.file_bytes);
    // mmap refuses a length of zero, so an empty file is treated as a failed mapping without the
    // call.
    void* mapped = size > 0 ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fileno(file.stream), 0) : MAP_FAILED;
    // Made before any check, so that each early return below closes the stream and unmaps the
    // file.
    auto rows = std::make_unique<WebpRows>(file.stream, mapped == MAP_FAILED ? nullptr : static_cast<uint8_t*>(mapped),
                                           mapped == MAP_FAILED ? 0 : size);
    if (!rows->bytes_) {
        error = std::string("cannot be read: ") + std::strerror(errno);
        return nullptr;
    }
    WebPBitstreamFeatures features;
    // Reads only the file's header, so refusals on size or animation cost no decoding.
    if (WebPGetFeatures(rows->bytes_, rows->size_, &features) != VP8_STATUS_OK) {
        error = "a damaged WebP file";
        return nullptr;
    }
    if (features.has_animation) {
        error = "an animated WebP file, which this program does not read; save one frame as PNG";
        return nullptr;
    }
    error = size_problem(features.width, features.height, file.max_side);
    if (!error.empty()) return nullptr;
    layout = {PictureFormat::webp, features.width, features.height, features.has_alpha ? 4 : 3, 1, 255};
    // Multiplied as doubles, so a huge size cannot wrap round to a small one. A picture of
    // 400,000,000 bytes passes, as the cap is 536,870,912.
    if (static_cast<double>(layout.row_bytes()) * layout.height > whole_picture_cap_bytes) {
        error = "a WebP file too large to read (it is decoded whole); save it as PNG";
        return nullptr;
    }
    rows->layout_ = layout;
    return rows;
}
