// Where an animation's frames go, as they are made: a folder of PNG files, an animated PNG,
// an animated WebP (lossless), or a video through ffmpeg's libraries (Matroska with FFV1, or
// MP4 with H.264 in RGB at quantiser 0: both lossless, so single dots survive).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

enum class AnimationFormat { folder, apng, webp, matroska, mp4 };

// By the output's name: a folder (an existing one, or a name ending in "/"), .png, .webp,
// .mkv, .mp4 (any case). Empty when the name says none of them; `error` then names them.
std::optional<AnimationFormat> animation_format(const std::string& output, std::string& error);

struct FrameLayout {
    int width = 0;
    int height = 0;
    int channels = 3;        // 1 grey, 3 RGB
    bool two_level = false;  // every dot black or white
    int frames = 0;
    double fps = 25;
    std::vector<std::pair<std::string, std::string>> texts;  // PNG text chunks
};

class FrameWriter {
public:
    virtual ~FrameWriter() = default;
    // `dots`: height rows of width * channels bytes. Each returns false with `error` set.
    virtual bool add(const uint8_t* dots, std::string& error) = 0;
    virtual bool finish(std::string& error) = 0;
};

// Writes to `stream`, which stays the caller's (not for a folder).
std::unique_ptr<FrameWriter> stream_writer(AnimationFormat format, const FrameLayout& layout, std::FILE* stream,
                                           std::string& error);
// Frame i (from 1) as FOLDER/NAME-000i.png, each file replaced whole.
std::unique_ptr<FrameWriter> folder_writer(const std::string& folder, const std::string& name,
                                           const FrameLayout& layout);

// One frame as a whole PNG file's bytes.
bool png_bytes(const FrameLayout& layout, const uint8_t* dots, std::vector<uint8_t>& png, std::string& error);

// Whether this build writes and reads video (ffmpeg's libraries).
bool have_video();
