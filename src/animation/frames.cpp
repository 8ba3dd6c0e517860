/*
 * Reads depth map files as animation frames and fits a frame of any size into another by linear
 * sampling. file_frames opens the first file only to learn its size; the rest are opened one at a
 * time as next() reaches them, so a bad later file shows up only then.
 */
#include "animation/frames.h"

#include <algorithm>
#include <cmath>

#include "picture/picture_reader.h"
#include "render/depth_source.h"
#include "render/fit_inside.h"

namespace {

class FileFrames final : public FrameSource {
public:
    FileFrames(std::vector<std::string> paths, int max_side, int width, int height)
        : paths_(std::move(paths)), max_side_(max_side), width_(width), height_(height) {}
    int count() const override { return static_cast<int>(paths_.size()); }
    // Still files carry no rate, and 0 says so.
    double fps() const override { return 0; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    bool next(int width, int height, DepthFrame& frame, std::string& error) override {
        // Moves on even when the file then fails to read. There is no bound check, so next() may
        // be called at most count() times.
        const std::string& path = paths_[next_++];
        PictureReader reader;
        if (!reader.open(path, max_side_, error)) return error = path + ": " + error, false;
        std::unique_ptr<DepthSource> source = depth_source(reader, width, height);
        // The band spans the full height, so one read serves every row below.
        std::vector<uint8_t> band(source->band_bytes(height));
        if (!source->read_band(0, height, band.data(), error)) return error = path + ": " + error, false;
        frame.width = width;
        frame.height = height;
        frame.depth.resize(std::size_t(width) * height);
        for (int y = 0; y < height; ++y) source->depth_row(band.data(), y, frame.depth.data() + std::size_t(y) * width);
        return true;
    }

private:
    std::vector<std::string> paths_;
    int max_side_;
    int width_, height_;
    std::size_t next_ = 0;
};

}  // namespace

std::unique_ptr<FrameSource> file_frames(const std::vector<std::string>& paths, int max_side, std::string& error) {
    if (paths.empty()) return error = "no frames", nullptr;
    PictureReader first;
    if (!first.open(paths[0], max_side, error)) return error = paths[0] + ": " + error, nullptr;
    return std::make_unique<FileFrames>(paths, max_side, first.layout().width, first.layout().height);
}

DepthFrame fit_frame(const DepthFrame& frame, int width, int height) {
    // Filled with 0, the far plane, which is what remains round the fitted box.
    DepthFrame out{width, height, std::vector<uint16_t>(std::size_t(width) * height, 0)};
    Fit box = fit_inside(frame.width, frame.height, width, height);
    // Each picture dot samples the frame at its centre, linearly between the frame's dots.
    for (int y = 0; y < box.height; ++y) {
        // Maps dot centres to dot centres. From 4 rows to 8, row 1 gives 1.5 * 4 / 8 - 0.5 = 0.25,
        // a quarter of the way from row 0 to row 1; row 0 gives -0.25, which the clamp brings to
        // 0.
        double fy = std::clamp((y + 0.5) * frame.height / box.height - 0.5, 0.0, frame.height - 1.0);
        // On the last row y1 would fall outside the frame, so it stays at y0, where the weight wy
        // is 0 anyway.
        int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, frame.height - 1);
        double wy = fy - y0;
        uint16_t* row = out.depth.data() + std::size_t(y + box.y) * width + box.x;
        for (int x = 0; x < box.width; ++x) {
            double fx = std::clamp((x + 0.5) * frame.width / box.width - 0.5, 0.0, frame.width - 1.0);
            int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, frame.width - 1);
            double wx = fx - x0;
            auto at = [&](int xx, int yy) { return double(frame.depth[std::size_t(yy) * frame.width + xx]); };
            double top = at(x0, y0) * (1 - wx) + at(x1, y0) * wx;
            double bottom = at(x0, y1) * (1 - wx) + at(x1, y1) * wx;
            row[x] = static_cast<uint16_t>(std::lround(top * (1 - wy) + bottom * wy));
        }
    }
    return out;
}
