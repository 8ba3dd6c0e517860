// The depth map as the pipeline asks for it: rows at the picture's size. A map of another
// size is scaled to fit, keeping its shape and centred, on the far plane; smoothly both
// ways (linear between dots when it grows, the average of the dots covered when it shrinks).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "picture/picture_reader.h"

class DepthSource {
public:
    virtual ~DepthSource() = default;
    // What a band of `rows` rows takes in read_band's buffer.
    virtual std::size_t band_bytes(int rows) const = 0;
    // Reads what rows [first, first + count) need; called for the bands in order, one at a time.
    virtual bool read_band(int first, int count, uint8_t* band, std::string& error) = 0;
    // Row `index` of a band that read_band filled: `width` depths. Any thread may call it.
    virtual void depth_row(const uint8_t* band, int index, uint16_t* depth) const = 0;
};

// `reader` is open and stays so while the source is used.
std::unique_ptr<DepthSource> depth_source(PictureReader& reader, int width, int height);
