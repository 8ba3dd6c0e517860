// Depth frames for an animation, one after another, each as depths (0 far .. 65535 near) at
// the picture's size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct DepthFrame {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> depth;  // row by row
};

class FrameSource {
public:
    virtual ~FrameSource() = default;
    // The frames there are, known before the first is read.
    virtual int count() const = 0;
    // Frames a second the input asks for; 0 when it does not say.
    virtual double fps() const = 0;
    // The size of the first frame, the picture's when no size is given.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // The next frame, fitted to width x height (keeping its shape, centred, on the far plane).
    virtual bool next(int width, int height, DepthFrame& frame, std::string& error) = 0;
};

// Depth map files, one a frame, in the order given; each read as render reads one.
std::unique_ptr<FrameSource> file_frames(const std::vector<std::string>& paths, int max_side, std::string& error);

// A frame of any size fitted to width x height, keeping its shape, centred, on the far plane:
// each picture dot sampled at its centre, linearly between the frame's dots.
DepthFrame fit_frame(const DepthFrame& frame, int width, int height);
