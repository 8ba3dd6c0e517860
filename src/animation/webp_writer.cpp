/*
 * Collects frames in libwebp's animation encoder and writes the finished animation in one go. The
 * factory checks the size and creates the encoder, which the writer then owns. Each add hands over
 * one frame with its start time; finish closes the last frame, assembles the animation in memory
 * and sends it to the caller's stream, which receives nothing before that.
 */
#include "animation/webp_writer.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

class WebpWriter final : public FrameWriter {
public:
    WebpWriter(const FrameLayout& layout, std::FILE* stream, WebPAnimEncoder* encoder)
        : layout_(layout), stream_(stream), encoder_(encoder) {
        WebPConfigInit(&config_);
        config_.lossless = 1;
        // Random dots do not pack however hard the encoder tries: the fastest method is nearly
        // as small.
        config_.method = 0;
        config_.quality = 0;
        config_.exact = 1;
    }
    ~WebpWriter() override { WebPAnimEncoderDelete(encoder_); }

    bool add(const uint8_t* dots, std::string& error) override {
        WebPPicture picture;
        if (!WebPPictureInit(&picture)) return error = "the WebP encoder cannot start", false;
        // Lossless coding works on ARGB samples; without this the import would convert to YUV and
        // lose colour.
        picture.use_argb = 1;
        picture.width = layout_.width;
        picture.height = layout_.height;
        const uint8_t* rgb = dots;
        if (layout_.channels == 1) {
            // The import takes three bytes a dot, so each grey value is repeated; the buffer is
            // kept for the next frame.
            expanded_.resize(std::size_t(layout_.width) * layout_.height * 3);
            for (std::size_t i = 0; i < std::size_t(layout_.width) * layout_.height; ++i) {
                expanded_[3 * i] = expanded_[3 * i + 1] = expanded_[3 * i + 2] = dots[i];
            }
            rgb = expanded_.data();
        }
        bool ok = WebPPictureImportRGB(&picture, rgb, layout_.width * 3) &&
                  WebPAnimEncoderAdd(encoder_, &picture, timestamp(frame_), &config_);
        // Freed on failure as well: the error text below comes from the encoder, not the picture.
        WebPPictureFree(&picture);
        if (!ok) return error = std::string("the WebP encoder failed: ") + WebPAnimEncoderGetError(encoder_), false;
        ++frame_;
        return true;
    }

    bool finish(std::string& error) override {
        WebPData data;
        WebPDataInit(&data);
        // A null frame marks the end, and its timestamp gives the last frame its duration.
        bool ok = WebPAnimEncoderAdd(encoder_, nullptr, timestamp(frame_), nullptr) &&
                  WebPAnimEncoderAssemble(encoder_, &data);
        if (!ok) {
            error = std::string("the WebP encoder failed: ") + WebPAnimEncoderGetError(encoder_);
        } else if (std::fwrite(data.bytes, 1, data.size, stream_) != data.size || std::fflush(stream_) != 0) {
            error = std::strerror(errno);
            ok = false;
        }
        WebPDataClear(&data);
        return ok;
    }

private:
    // Worked out from the frame number, not summed, so rounding does not drift: 30 fps gives 0,
    // 33, 67, 100 ms.
    int timestamp(int frame) const { return static_cast<int>(std::lround(frame * 1000.0 / layout_.fps)); }

    FrameLayout layout_;
    std::FILE* stream_;
    WebPAnimEncoder* encoder_;
    WebPConfig config_;
    std::vector<uint8_t> expanded_;
    int frame_ = 0;
};

}  // namespace

std::unique_ptr<FrameWriter> webp_writer(const FrameLayout& layout, std::FILE* stream, std::string& error) {
    if (layout.width > WEBP_MAX_DIMENSION || layout.height > WEBP_MAX_DIMENSION) {
        error = "WebP takes at most " + std::to_string(WEBP_MAX_DIMENSION) + " dots a side";
        return nullptr;
    }
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options)) return error = "the WebP encoder cannot start", nullptr;
    // Zero means looping forever.
    options.anim_params.loop_count = 0;
    // Every frame lossless: never a lossy key frame between them.
    options.allow_mixed = 0;
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(layout.width, layout.height, &options);
    if (!encoder) return error = "not enough memory", nullptr;
    return std::make_unique<WebpWriter>(layout, stream, encoder);
}
