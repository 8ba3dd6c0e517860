/*
 * Makes a short animation out of a single depth map. The frame source holds the map and a running
 * frame number; each read turns that number into a phase t and passes it to one of three
 * functions, which build a new frame from the untouched original, so rounding never adds up from
 * frame to frame.
 */
#include "animation/text_motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

DepthFrame scrolled(const DepthFrame& still, double t) {
    DepthFrame frame{still.width, still.height, std::vector<uint16_t>(still.depth.size(), 0)};
    // From the right edge out past the left one: the whole map crosses the picture once.
    int shift = static_cast<int>(std::lround((0.5 - t) * 2 * still.width));
    for (int y = 0; y < still.height; ++y) {
        const uint16_t* in = still.depth.data() + std::size_t(y) * still.width;
        uint16_t* out = frame.depth.data() + std::size_t(y) * still.width;
        for (int x = 0; x < still.width; ++x) {
            // At a width of 640, t = 0.25 gives a shift of 320: column 400 reads column 80, and
            // columns below 320 fall outside the map and keep depth 0.
            int from = x - shift;
            if (from >= 0 && from < still.width) out[x] = in[from];
        }
    }
    return frame;
}

// Turned by up to 50 degrees each way: narrower as it turns, and its nearer side nearer.
DepthFrame turned(const DepthFrame& still, double t) {
    DepthFrame frame{still.width, still.height, std::vector<uint16_t>(still.depth.size(), 0)};
    double angle = 50.0 * std::numbers::pi / 180.0 * std::sin(2 * std::numbers::pi * t);
    double c = std::cos(angle), s = std::sin(angle);
    double centre = (still.width - 1) / 2.0, half = still.width / 2.0;
    for (int y = 0; y < still.height; ++y) {
        const uint16_t* in = still.depth.data() + std::size_t(y) * still.width;
        uint16_t* out = frame.depth.data() + std::size_t(y) * still.width;
        for (int x = 0; x < still.width; ++x) {
            double offset = x - centre;
            // Works backwards from each output column, so the narrowed picture has no holes. The
            // cosine stays above 0.64, so the divisor never comes near zero.
            int from = static_cast<int>(std::lround(centre + offset / c));
            if (from < 0 || from >= still.width || in[from] == 0) continue;
            // The factor runs from about 0.62 to 1.38, so a depth of 60000 can pass 65535 and
            // needs the clamp.
            double depth = in[from] * (1.0 + 0.5 * s * offset / half);
            out[x] = static_cast<uint16_t>(std::clamp(depth, 0.0, 65535.0));
        }
    }
    return frame;
}

DepthFrame pulsed(const DepthFrame& still, double t) {
    DepthFrame frame = still;
    // From 0.25 at t = 0 to 1 at t = 0.5 and back: never above 1, so the product still fits.
    double scale = 0.25 + 0.75 * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * t));
    for (uint16_t& d : frame.depth) d = static_cast<uint16_t>(std::lround(d * scale));
    return frame;
}

}  // namespace

std::optional<Motion> motion_named(const std::string& name) {
    if (name == "scroll") return Motion::scroll;
    if (name == "rotate") return Motion::rotate;
    if (name == "pulse") return Motion::pulse;
    return std::nullopt;
}

namespace {

class MovingFrames final : public FrameSource {
public:
    MovingFrames(DepthFrame still, Motion motion, int count)
        : still_(std::move(still)), motion_(motion), count_(count) {}
    int count() const override { return count_; }
    double fps() const override { return 0; }
    int width() const override { return still_.width; }
    int height() const override { return still_.height; }
    // Four frames get the phases 0, 0.25, 0.5 and 0.75; 1 is left out, as it would repeat the
    // first. Returns true however often it is called, so the reader has to stop at count().
    bool next(int width, int height, DepthFrame& frame, std::string&) override {
        double t = double(next_++) / count_;
        switch (motion_) {
            case Motion::scroll: frame = scrolled(still_, t); break;
            case Motion::rotate: frame = turned(still_, t); break;
            case Motion::pulse: frame = pulsed(still_, t); break;
        }
        if (width != frame.width || height != frame.height) frame = fit_frame(frame, width, height);
        return true;
    }

private:
    DepthFrame still_;
    Motion motion_;
    int count_;
    int next_ = 0;
};

}  // namespace

std::unique_ptr<FrameSource> moving_frames(DepthFrame still, Motion motion, int count) {
    return std::make_unique<MovingFrames>(std::move(still), motion, count);
}
