/*
 * Delivers depth rows at the picture's size, band by band. A map that already has that size is
 * passed on as raw rows and converted in `depth_row`; any other is resampled in `read_band`,
 * across as each source row arrives and then down from a small ring of such rows. Both directions
 * use weights worked out once, which add up to 1 << 14 for each target dot. Reading moves the
 * reader and the ring forward, so bands must come in order, while `depth_row` only reads what the
 * band holds.
 */
#include "render/depth_source.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "render/depth_rows.h"
#include "render/fit_inside.h"

namespace {

// The map at its own size: the file's rows go to the workers as they are.
class OwnSize final : public DepthSource {
public:
    explicit OwnSize(PictureReader& reader) : reader_(reader), row_bytes_(reader.layout().row_bytes()) {}
    std::size_t band_bytes(int rows) const override { return row_bytes_ * rows; }
    // The first row's number is not needed: the reader continues where the last band ended.
    bool read_band(int, int count, uint8_t* band, std::string& error) override {
        return reader_.read_rows(count, band, error);
    }
    void depth_row(const uint8_t* band, int index, uint16_t* depth) const override {
        depth_of_row(reader_.layout(), band + row_bytes_ * index, depth);
    }

private:
    PictureReader& reader_;
    std::size_t row_bytes_;
};

// Each target dot along one axis: the source dots it draws on and their weights, out of 1 << 14.
struct Taps {
    int first = 0;
    std::vector<int> weights;
};

constexpr int weight_one = 1 << 14;

std::vector<Taps> growing_taps(int source, int target) {
    std::vector<Taps> taps(target);
    for (int t = 0; t < target; ++t) {
        double at = std::clamp((t + 0.5) * source / target - 0.5, 0.0, double(source - 1));
        // Held at source - 2 so that the right neighbour exists; the last source dot is then
        // reached with weights 0 and 16384. A source of one dot has a single weight.
        int first = std::min(static_cast<int>(at), std::max(source - 2, 0));
        int right = static_cast<int>(std::lround((at - first) * weight_one));
        taps[t].first = first;
        taps[t].weights = source > 1 ? std::vector<int>{weight_one - right, right} : std::vector<int>{weight_one};
    }
    return taps;
}

// Target dot t covers [t * source, (t + 1) * source) in units where source dot s covers
// [s * target, (s + 1) * target).
std::vector<Taps> shrinking_taps(int source, int target) {
    // Shrinking 5 dots to 2, target dot 0 covers [0, 5) and source dots are 2 units wide: overlaps
    // 2, 2 and 1 give weights 6553, 6553 and 3276.
    std::vector<Taps> taps(target);
    for (int t = 0; t < target; ++t) {
        int64_t begin = int64_t(t) * source, end = begin + source;
        taps[t].first = static_cast<int>(begin / target);
        int given = 0;
        for (int64_t s = begin / target; s * target < end; ++s) {
            int64_t overlap = std::min(end, (s + 1) * target) - std::max(begin, s * target);
            int weight = static_cast<int>(overlap * weight_one / source);
            taps[t].weights.push_back(weight);
            given += weight;
        }
        // The divisions round down, so the last weight takes what is missing (2 in that example,
        // making 3278). Without it an even area would come out darker than its source.
        taps[t].weights.back() += weight_one - given;
    }
    return taps;
}

std::vector<Taps> axis_taps(int source, int target) {
    // Equal lengths take the growing way, where each target dot gets its own source dot at full
    // weight.
    return target >= source ? growing_taps(source, target) : shrinking_taps(source, target);
}

uint16_t weighed(const uint16_t* values, std::ptrdiff_t stride, const Taps& taps) {
    // Starts at half a unit to round to nearest. As the weights add up to 1 << 14, the sum stays
    // within 32 bits and the result within 16.
    uint32_t sum = weight_one / 2;
    for (std::size_t i = 0; i < taps.weights.size(); ++i) sum += values[i * stride] * uint32_t(taps.weights[i]);
    return static_cast<uint16_t>(sum >> 14);
}

// A map of another size. Scaling needs the source rows in order, so it is done while the
// band is read; the workers are handed finished depth rows.
class Scaled final : public DepthSource {
public:
    Scaled(PictureReader& reader, int width, int height)
        : reader_(reader),
          width_(width),
          fit_(fit_inside(reader.layout().width, reader.layout().height, width, height)),
          across_(axis_taps(reader.layout().width, fit_.width)),
          down_(axis_taps(reader.layout().height, fit_.height)),
          raw_(reader.layout().row_bytes()),
          source_depth_(reader.layout().width) {
        // The ring needs as many rows as the target row that draws on the most. Target rows
        // ascend, so a source row is overwritten only when no later one needs it.
        std::size_t window = 1;
        for (const Taps& taps : down_) window = std::max(window, taps.weights.size());
        window_rows_ = static_cast<int>(window);
        window_.assign(window * fit_.width, 0);
        column_.resize(window);
    }

    std::size_t band_bytes(int rows) const override { return std::size_t(width_) * 2 * rows; }

    bool read_band(int first, int count, uint8_t* band, std::string& error) override {
        for (int i = 0; i < count; ++i) {
            auto* row = reinterpret_cast<uint16_t*>(band) + std::size_t(width_) * i;
            // Rows and margins outside the fitted map keep this 0, the far plane.
            std::fill_n(row, width_, 0);
            int t = first + i - fit_.y;
            if (t < 0 || t >= fit_.height) continue;
            if (!read_source_rows(down_[t], error)) return false;
            combine(down_[t], row + fit_.x);
        }
        return true;
    }

    void depth_row(const uint8_t* band, int index, uint16_t* depth) const override {
        std::memcpy(depth, band + std::size_t(width_) * 2 * index, std::size_t(width_) * 2);
    }

private:
    // Source rows up to the last that `taps` draws on, each shrunk or grown across at once.
    bool read_source_rows(const Taps& taps, std::string& error) {
        // Neighbouring target rows may share source rows; `rows_read_` carries over between calls,
        // so each is read and scaled across only once.
        int last = taps.first + static_cast<int>(taps.weights.size()) - 1;
        for (; rows_read_ <= last; ++rows_read_) {
            if (!reader_.read_rows(1, raw_.data(), error)) return false;
            depth_of_row(reader_.layout(), raw_.data(), source_depth_.data());
            uint16_t* slot = &window_[std::size_t(rows_read_ % window_rows_) * fit_.width];
            for (int x = 0; x < fit_.width; ++x) slot[x] = weighed(&source_depth_[across_[x].first], 1, across_[x]);
        }
        return true;
    }

    void combine(const Taps& taps, uint16_t* out) {
        for (int x = 0; x < fit_.width; ++x) {
            for (std::size_t i = 0; i < taps.weights.size(); ++i) {
                // The ring's slot is the source row modulo its size, as when it was stored: with 3
                // slots, rows 4, 5 and 6 lie in 1, 2 and 0.
                column_[i] = window_[std::size_t((taps.first + int(i)) % window_rows_) * fit_.width + x];
            }
            out[x] = weighed(column_.data(), 1, taps);
        }
    }

    PictureReader& reader_;
    int width_;
    Fit fit_;
    std::vector<Taps> across_, down_;
    std::vector<uint8_t> raw_;
    std::vector<uint16_t> source_depth_;
    std::vector<uint16_t> window_;  // the last source rows read, shrunk or grown across
    std::vector<uint16_t> column_;
    int window_rows_ = 1;
    int rows_read_ = 0;
};

}  // namespace

std::unique_ptr<DepthSource> depth_source(PictureReader& reader, int width, int height) {
    const PictureLayout& layout = reader.layout();
    if (layout.width == width && layout.height == height) return std::make_unique<OwnSize>(reader);
    return std::make_unique<Scaled>(reader, width, height);
}
