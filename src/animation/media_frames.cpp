/*
 * Tells animated files from still ones by their first bytes, and reads animated ones as depth
 * frames. WebP goes through libwebp's animation decoder, everything else through ffmpeg when it is
 * built in. Both sources follow one path: open() checks the size and learns the count and rate,
 * then each next() decodes one picture, turns its RGBA dots into depth with depth_of_rgba and
 * calls fit_frame if another size is wanted. open() must have succeeded before next() is called,
 * and frames come in file order with no way back.
 */
#include "animation/media_frames.h"

#include <webp/demux.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "picture/picture_reader.h"
#include "render/depth_rows.h"

#ifdef DOTWEAVE_HAVE_FFMPEG
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}
#endif

namespace {

std::vector<uint8_t> whole_file(const std::string& path, std::size_t limit, bool& ok) {
    std::vector<uint8_t> bytes;
    ok = false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return bytes;
    uint8_t buffer[1 << 16];
    std::size_t got;
    // Stops soon after the limit is passed, at most one buffer beyond it, so a huge file is not
    // read whole into memory.
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0 && bytes.size() <= limit) {
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    // `ok` is what tells a failed or oversized read from a good one, since the bytes read so far
    // are returned in either case.
    ok = !std::ferror(file) && bytes.size() <= limit;
    std::fclose(file);
    return bytes;
}

std::vector<uint8_t> head_of(const std::string& path, std::size_t size) {
    std::vector<uint8_t> head(size);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return {};
    // Cut to what was really read, so callers must test the size before looking at a byte; a file
    // that cannot be opened gives an empty head.
    head.resize(std::fread(head.data(), 1, size, file));
    std::fclose(file);
    return head;
}

uint32_t big32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// An animated PNG says so with acTL before its first IDAT.
bool png_is_animated(const std::string& path) {
    // Only the first 64 KiB are searched, so an acTL lying beyond them, after long text chunks for
    // instance, is not found and the picture counts as still.
    std::vector<uint8_t> head = head_of(path, 1 << 16);
    // Begins after the signature and needs 8 bytes for a chunk's length and type; its data may run
    // past the end of the head, which simply ends the loop.
    for (std::size_t at = 8; at + 8 <= head.size();) {
        std::string type(reinterpret_cast<const char*>(&head[at + 4]), 4);
        if (type == "acTL") return true;
        if (type == "IDAT") return false;
        at += 12 + std::size_t(big32(&head[at]));
    }
    return false;
}

bool is_webp(const std::vector<uint8_t>& h) {
    // 21 bytes, not 12, because is_animated_picture goes on to read the flags at byte 20.
    return h.size() >= 21 && std::memcmp(h.data(), "RIFF", 4) == 0 && std::memcmp(h.data() + 8, "WEBP", 4) == 0;
}

// Frames of `width` x `height` RGBA (8 or 16 bits, big-endian) as depth.
DepthFrame depth_of_rgba(const uint8_t* rgba, int width, int height, int sample_bytes, std::ptrdiff_t stride) {
    // `stride` is in bytes from one row to the next: width * 4 for 8-bit samples, width * 8 for
    // 16-bit ones.
    PictureLayout layout;
    layout.width = width;
    layout.height = height;
    layout.channels = 4;
    layout.sample_bytes = sample_bytes;
    layout.max_value = sample_bytes == 1 ? 255 : 65535;
    DepthFrame frame{width, height, std::vector<uint16_t>(std::size_t(width) * height)};
    for (int y = 0; y < height; ++y)
        depth_of_row(layout, rgba + stride * y, frame.depth.data() + std::size_t(y) * width);
    return frame;
}

class WebpFrames final : public FrameSource {
public:
    bool open(const std::string& path, int max_side, std::string& error) {
        bool ok = false;
        // The decoder reads from these bytes without copying them, so they stay in bytes_ for as
        // long as it lives. The limit is 1 GiB.
        bytes_ = whole_file(path, std::size_t(1) << 30, ok);
        if (!ok) return error = path + ": cannot be read", false;
        WebPData data{bytes_.data(), bytes_.size()};
        WebPAnimDecoderOptions options;
        WebPAnimDecoderOptionsInit(&options);
        options.color_mode = MODE_RGBA;
        decoder_ = WebPAnimDecoderNew(&data, &options);
        if (!decoder_) return error = path + ": a damaged WebP file", false;
        WebPAnimInfo info;
        WebPAnimDecoderGetInfo(decoder_, &info);
        if (int(info.canvas_width) > max_side || int(info.canvas_height) > max_side) {
            return error = path + ": larger than " + std::to_string(max_side) + " dots a side", false;
        }
        width_ = int(info.canvas_width);
        height_ = int(info.canvas_height);
        count_ = int(info.frame_count);
        // The frames' own durations: the first one's gives the rate.
        if (WebPDemuxer* demux = WebPDemux(&data)) {
            WebPIterator frame;
            // Frame numbers start at 1 in the demuxer. Durations are in milliseconds, so 40 gives
            // 25 frames a second; a duration of 0 leaves fps_ at 0, meaning that the file does not
            // say.
            if (WebPDemuxGetFrame(demux, 1, &frame) && frame.duration > 0) fps_ = 1000.0 / frame.duration;
            WebPDemuxReleaseIterator(&frame);
            WebPDemuxDelete(demux);
        }
        return true;
    }
    // Runs before the members are destroyed, so bytes_ is still there while the decoder goes.
    ~WebpFrames() override { WebPAnimDecoderDelete(decoder_); }
    int count() const override { return count_; }
    double fps() const override { return fps_; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    bool next(int width, int height, DepthFrame& frame, std::string& error) override {
        uint8_t* rgba = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(decoder_, &rgba, &timestamp)) return error = "a damaged WebP frame", false;
        // The decoder owns `rgba` and reuses it for the next frame, so it is converted at once. It
        // holds the whole canvas with earlier frames already blended in, which is why the size is
        // always width_ x height_.
        frame = depth_of_rgba(rgba, width_, height_, 1, std::ptrdiff_t(width_) * 4);
        if (width != width_ || height != height_) frame = fit_frame(frame, width, height);
        return true;
    }

private:
    std::vector<uint8_t> bytes_;
    WebPAnimDecoder* decoder_ = nullptr;
    int width_ = 0, height_ = 0, count_ = 0;
    double fps_ = 0;
};

#ifdef DOTWEAVE_HAVE_FFMPEG

std::string av_message(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Goes through the input twice: once to count packets, then again from the start to decode. next()
// keeps feeding the decoder from the input until it gives a picture.
class VideoFrames final : public FrameSource {
public:
    ~VideoFrames() override { close(); }

    bool open(const std::string& path, int max_side, std::string& error) {
        // This setting holds for the whole process: ffmpeg then prints errors but not its warnings
        // and notes.
        av_log_set_level(AV_LOG_ERROR);
        if (!open_input(path, error)) return false;
        const AVCodecParameters* p = input_->streams[stream_]->codecpar;
        if (p->width > max_side || p->height > max_side) {
            return error = path + ": larger than " + std::to_string(max_side) + " dots a side", false;
        }
        width_ = p->width;
        height_ = p->height;
        AVRational rate = input_->streams[stream_]->avg_frame_rate;
        // Falls back to the stream's base rate when the average is unknown; if neither is usable,
        // fps_ stays 0. A rate of 30000/1001 becomes about 29.97.
        if (rate.num <= 0 || rate.den <= 0) rate = input_->streams[stream_]->r_frame_rate;
        if (rate.num > 0 && rate.den > 0) fps_ = av_q2d(rate);
        // The count comes first, for the outputs that say it at their start: one pass over the
        // packets, none decoded.
        AVPacket* packet = av_packet_alloc();
        while (av_read_frame(input_, packet) >= 0) {
            // Takes each packet of the chosen stream as one frame; packets of other streams, such
            // as sound, are passed over.
            if (packet->stream_index == stream_) ++count_;
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
        // The counting pass has used up the input, so it is closed and opened afresh to put next()
        // at the first packet. open_input also chooses the stream again.
        close();
        return open_input(path, error) && open_decoder(error);
    }

    int count() const override { return count_; }
    double fps() const override { return fps_; }
    int width() const override { return width_; }
    int height() const override { return height_; }

    bool next(int width, int height, DepthFrame& frame, std::string& error) override {
        int code;
        // EAGAIN means that the decoder needs more input. It may take several packets before its
        // first picture, as when frames are stored out of order, so packets and pictures do not
        // pair up one to one.
        while ((code = avcodec_receive_frame(decoder_, picture_)) == AVERROR(EAGAIN)) {
            if (ended_) return error = "the video ends early", false;
            code = av_read_frame(input_, packet_);
            if (code < 0) {
                ended_ = true;
                // An empty packet tells the decoder that the input is over, so that it gives out
                // the pictures it still holds. The loop then asks for them without reading again.
                avcodec_send_packet(decoder_, nullptr);
                continue;
            }
            if (packet_->stream_index == stream_) avcodec_send_packet(decoder_, packet_);
            av_packet_unref(packet_);
        }
        if (code < 0) return error = "a damaged frame: " + av_message(code), false;
        // The context is reused while the size and format stay the same. Source and target sizes
        // are equal, so only the colours are converted, to the 16-bit big-endian RGBA that
        // depth_of_rgba takes with two bytes a sample.
        scaler_ = sws_getCachedContext(scaler_, picture_->width, picture_->height, AVPixelFormat(picture_->format),
                                       picture_->width, picture_->height, AV_PIX_FMT_RGBA64BE, SWS_POINT, nullptr,
                                       nullptr, nullptr);
        if (!scaler_) return error = "a frame's colours cannot be converted", false;
        // Four samples of two bytes make 8 bytes a dot.
        std::vector<uint8_t> rgba(std::size_t(picture_->width) * picture_->height * 8);
        uint8_t* planes[1] = {rgba.data()};
        int strides[1] = {picture_->width * 8};
        sws_scale(scaler_, picture_->data, picture_->linesize, 0, picture_->height, planes, strides);
        frame = depth_of_rgba(rgba.data(), picture_->width, picture_->height, 2, strides[0]);
        // Compared with the picture's own size rather than width_ and height_, as a video can
        // change size midway.
        if (width != frame.width || height != frame.height) frame = fit_frame(frame, width, height);
        av_frame_unref(picture_);
        return true;
    }

private:
    bool open_input(const std::string& path, std::string& error) {
        int code = avformat_open_input(&input_, path.c_str(), nullptr, nullptr);
        if (code < 0) return error = path + ": " + av_message(code), false;
        if ((code = avformat_find_stream_info(input_, nullptr)) < 0)
            return error = path + ": " + av_message(code), false;
        stream_ = av_find_best_stream(input_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (stream_ < 0) return error = path + ": holds no pictures", false;
        return true;
    }

    bool open_decoder(std::string& error) {
        const AVCodecParameters* p = input_->streams[stream_]->codecpar;
        const AVCodec* codec = avcodec_find_decoder(p->codec_id);
        if (!codec) return error = "ffmpeg's libraries here cannot decode it", false;
        decoder_ = avcodec_alloc_context3(codec);
        picture_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        if (!decoder_ || !picture_ || !packet_) return error = "not enough memory", false;
        // Has to come before avcodec_open2, since the decoder needs the stream's size, format and
        // setup data when it opens.
        avcodec_parameters_to_context(decoder_, p);
        int code = avcodec_open2(decoder_, codec, nullptr);
        if (code < 0) return error = av_message(code), false;
        return true;
    }

    void close() {
        // These calls accept null and clear the pointer they are given, so close() works before
        // there is a decoder, as between the two passes of open(), and again from the destructor.
        avcodec_free_context(&decoder_);
        av_frame_free(&picture_);
        av_packet_free(&packet_);
        avformat_close_input(&input_);
    }

    AVFormatContext* input_ = nullptr;
    AVCodecContext* decoder_ = nullptr;
    AVFrame* picture_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scaler_ = nullptr;
    int stream_ = -1;
    // Set when the input runs out; if the decoder still asks for more after that, next() fails
    // instead of looping.
    bool ended_ = false;
    int width_ = 0, height_ = 0, count_ = 0;
    double fps_ = 0;
};

#endif

}  // namespace

bool is_animated_picture(const std::string& path) {
    std::vector<uint8_t> h = head_of(path, 32);
    // 32 bytes are enough to know a PNG but not to find its acTL, so the file is read again,
    // further in.
    if (h.size() >= 8 && std::memcmp(h.data(), "\x89PNG\r\n\x1a\n", 8) == 0) return png_is_animated(path);
    if (h.size() >= 6 && std::memcmp(h.data(), "GIF8", 4) == 0) return true;
    // Only the extended form, whose first chunk at byte 12 is VP8X, can be animated. Its flags
    // follow the type and length, at 12 + 4 + 4 = 20, and bit 0x02 marks an animation.
    if (is_webp(h)) return std::memcmp(h.data() + 12, "VP8X", 4) == 0 && (h[20] & 0x02);
    // Videos: Matroska and WebM, MP4 and QuickTime, AVI, Ogg.
    if (h.size() >= 12 && std::memcmp(h.data(), "\x1a\x45\xdf\xa3", 4) == 0) return true;
    // The type comes after the box's 4-byte length, hence the offset.
    if (h.size() >= 12 && std::memcmp(h.data() + 4, "ftyp", 4) == 0) return true;
    // AVI and WebP both begin with RIFF, so the name at byte 8 decides between them.
    if (h.size() >= 12 && std::memcmp(h.data(), "RIFF", 4) == 0 && std::memcmp(h.data() + 8, "AVI ", 4) == 0)
        return true;
    if (h.size() >= 4 && std::memcmp(h.data(), "OggS", 4) == 0) return true;
    return false;
}

std::unique_ptr<FrameSource> media_frames(const std::string& path, int max_side, std::string& error) {
    // Decided by content, not by the file's ending, and before the ffmpeg part, so WebP is read in
    // builds without ffmpeg too. An unreadable file gives an empty head and goes on to the code
    // below.
    if (is_webp(head_of(path, 32))) {
        auto frames = std::make_unique<WebpFrames>();
        if (!frames->open(path, max_side, error)) return nullptr;
        return frames;
    }
#ifdef DOTWEAVE_HAVE_FFMPEG
    auto frames = std::make_unique<VideoFrames>();
    if (!frames->open(path, max_side, error)) return nullptr;
    // A file may open well and yet have no packets in its picture stream; it is refused here so
    // that callers get at least one frame to ask for.
    if (frames->count() == 0) return error = path + ": holds no frames", nullptr;
    return frames;
#else
    error = path +
            ": this dotweave-convert was built without ffmpeg's libraries, which read animated PNG, GIF and "
            "video";
    return nullptr;
#endif
}
