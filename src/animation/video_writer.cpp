/*
 * Encodes frames with ffmpeg and writes the container to the caller's stdio stream or, built
 * without those libraries, refuses with an error text. The factory returns a writer only after
 * open has set up muxer, encoder, output buffer and frame. Each add then copies its dots into the
 * one reused frame and sends it to the encoder, and finish drains what the encoder still holds
 * before it completes the container. Packets reach the stream through the two callbacks.
 */
#include "animation/video_writer.h"

#include <cstring>

#ifdef DOTWEAVE_HAVE_FFMPEG
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}
#endif

#ifndef DOTWEAVE_HAVE_FFMPEG

bool have_video() { return false; }

std::unique_ptr<FrameWriter> video_writer(VideoKind, const FrameLayout&, std::FILE*, std::string& error) {
    error = "this dotweave-convert was built without ffmpeg's libraries (libavformat, libavcodec): it writes no video";
    return nullptr;
}

#else

namespace {

std::string av_message(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The muxer's output callback: a short write counts as a failure, reported as errno, or as EIO
// where errno is zero.
int write_packet(void* opaque, uint8_t* data, int size) {
    auto* stream = static_cast<std::FILE*>(opaque);
    return std::fwrite(data, 1, size, stream) == std::size_t(size) ? size : AVERROR(errno ? errno : EIO);
}

int64_t seek(void* opaque, int64_t offset, int whence) {
    auto* stream = static_cast<std::FILE*>(opaque);
    // A query for the stream's size, not a move: measures at the end, then goes back, since the
    // muxer expects its position unchanged.
    if (whence & AVSEEK_SIZE) {
        off_t here = ftello(stream);
        if (fseeko(stream, 0, SEEK_END) != 0) return AVERROR(errno);
        off_t size = ftello(stream);
        fseeko(stream, here, SEEK_SET);
        return size;
    }
    // fseeko knows nothing of ffmpeg's force bit, so it is masked off.
    if (fseeko(stream, offset, whence & ~AVSEEK_FORCE) != 0) return AVERROR(errno);
    return ftello(stream);
}

class VideoWriter final : public FrameWriter {
public:
    VideoWriter(const FrameLayout& layout, std::FILE* stream) : layout_(layout), stream_(stream) {}
    ~VideoWriter() override {
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&codec_);
        if (output_) {
            // The output context does not free an I/O context supplied from outside, so that and
            // its buffer go first. The buffer is reached through pb because ffmpeg may have
            // replaced the one it was given. The stdio stream stays open for its owner.
            if (output_->pb) {
                av_freep(&output_->pb->buffer);
                avio_context_free(&output_->pb);
            }
            avformat_free_context(output_);
        }
    }

    bool open(VideoKind kind, std::string& error) {
        // The encoders' own reports are not for the user of a stereogram tool.
        av_log_set_level(AV_LOG_ERROR);
        const char* container = kind == VideoKind::matroska ? "matroska" : "mp4";
        int code = avformat_alloc_output_context2(&output_, nullptr, container, nullptr);
        if (code < 0) return error = av_message(code), false;
        const AVCodec* codec = kind == VideoKind::matroska ? avcodec_find_encoder(AV_CODEC_ID_FFV1)
                                                           : avcodec_find_encoder_by_name("libx264rgb");
        if (!codec) return error = std::string("ffmpeg's libraries here have no encoder for ") + container, false;
        codec_ = avcodec_alloc_context3(codec);
        frame_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        if (!codec_ || !frame_ || !packet_) return error = "not enough memory", false;
        codec_->width = layout_.width;
        codec_->height = layout_.height;
        // Rates are kept to a hundredth: 29.97 fps makes a tick of 100/2997 second, one tick a
        // frame.
        codec_->time_base = AVRational{100, static_cast<int>(layout_.fps * 100 + 0.5)};
        codec_->framerate = AVRational{codec_->time_base.den, codec_->time_base.num};
        if (kind == VideoKind::matroska) {
            codec_->pix_fmt = layout_.channels == 1 ? AV_PIX_FMT_GRAY8 : AV_PIX_FMT_BGR0;
            // Zero lets ffmpeg choose the number of threads; the slices, which FFV1 has from
            // version 3 on, give them separate parts of a frame.
            codec_->thread_count = 0;
            av_opt_set(codec_->priv_data, "slices", "16", 0);
            codec_->level = 3;
        } else {
            codec_->pix_fmt = AV_PIX_FMT_RGB24;
            av_opt_set(codec_->priv_data, "qp", "0", 0);
            av_opt_set(codec_->priv_data, "preset", "ultrafast", 0);
        }
        // Such containers keep the codec's setup data in their own header, so the encoder must be
        // told before it is opened.
        if (output_->oformat->flags & AVFMT_GLOBALHEADER) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if ((code = avcodec_open2(codec_, codec, nullptr)) < 0) return error = av_message(code), false;
        AVStream* video = avformat_new_stream(output_, nullptr);
        if (!video) return error = "not enough memory", false;
        video->time_base = codec_->time_base;
        // Done after opening, when the encoder has filled in its setup data, and before the
        // container's header is written from it.
        avcodec_parameters_from_context(video->codecpar, codec_);
        auto* buffer = static_cast<uint8_t*>(av_malloc(1 << 16));
        output_->pb = avio_alloc_context(buffer, 1 << 16, 1, stream_, nullptr, write_packet, seek);
        if (!output_->pb) return error = "not enough memory", false;
        if ((code = avformat_write_header(output_, nullptr)) < 0) return error = av_message(code), false;
        frame_->format = codec_->pix_fmt;
        frame_->width = layout_.width;
        frame_->height = layout_.height;
        if ((code = av_frame_get_buffer(frame_, 0)) < 0) return error = av_message(code), false;
        return true;
    }

    bool add(const uint8_t* dots, std::string& error) override {
        // The encoder may still hold a reference to the last frame's buffer; this then gives a
        // fresh one instead of overwriting it.
        int code = av_frame_make_writable(frame_);
        if (code < 0) return error = av_message(code), false;
        for (int y = 0; y < layout_.height; ++y) {
            const uint8_t* in = dots + std::size_t(y) * layout_.width * layout_.channels;
            // ffmpeg may pad its rows, so the output steps by linesize while the input rows are
            // packed tight.
            uint8_t* out = frame_->data[0] + std::size_t(y) * frame_->linesize[0];
            if (frame_->format == AV_PIX_FMT_BGR0) {
                for (int x = 0; x < layout_.width; ++x) {
                    out[4 * x] = in[3 * x + 2];
                    out[4 * x + 1] = in[3 * x + 1];
                    out[4 * x + 2] = in[3 * x];
                    out[4 * x + 3] = 0;
                }
            } else if (frame_->format == AV_PIX_FMT_RGB24 && layout_.channels == 1) {
                for (int x = 0; x < layout_.width; ++x) out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = in[x];
            } else {
                // Grey into GRAY8 or RGB into RGB24: the layouts agree byte for byte.
                std::memcpy(out, in, std::size_t(layout_.width) * layout_.channels);
            }
        }
        frame_->pts = count_++;
        return send(frame_, error);
    }

    bool finish(std::string& error) override {
        // A null frame tells the encoder that no more will come, and send then collects the
        // packets it held back; no add may follow.
        if (!send(nullptr, error)) return false;
        int code = av_write_trailer(output_);
        if (code < 0) return error = av_message(code), false;
        avio_flush(output_->pb);
        if (std::fflush(stream_) != 0) return error = std::strerror(errno), false;
        return true;
    }

private:
    bool send(AVFrame* frame, std::string& error) {
        int code = avcodec_send_frame(codec_, frame);
        if (code < 0) return error = av_message(code), false;
        while ((code = avcodec_receive_packet(codec_, packet_)) >= 0) {
            // A frame lasts one tick of the codec's clock: the last one too, or a player ends early.
            if (packet_->duration == 0) packet_->duration = 1;
            // The muxer may have picked another time base for the stream while writing the header.
            av_packet_rescale_ts(packet_, codec_->time_base, output_->streams[0]->time_base);
            packet_->stream_index = 0;
            code = av_interleaved_write_frame(output_, packet_);
            if (code < 0) return error = av_message(code), false;
        }
        // EAGAIN means that the encoder wants another frame first, EOF that it is drained: both
        // end the loop normally.
        if (code != AVERROR(EAGAIN) && code != AVERROR_EOF) return error = av_message(code), false;
        return true;
    }

    FrameLayout layout_;
    std::FILE* stream_;
    AVFormatContext* output_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    int64_t count_ = 0;
};

}  // namespace

bool have_video() { return true; }

std::unique_ptr<FrameWriter> video_writer(VideoKind kind, const FrameLayout& layout, std::FILE* stream,
                                          std::string& error) {
    auto writer = std::make_unique<VideoWriter>(layout, stream);
    // On failure the half-opened writer is destroyed here; its pointers start null, so the
    // destructor frees just what was made.
    if (!writer->open(kind, error)) return nullptr;
    return writer;
}

#endif
