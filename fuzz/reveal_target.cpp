// The reveal matcher on any small picture: the input's first bytes give its size and perhaps
// a range of separations to look for, the rest its dots. It finds a depth map of the picture's
// size, or says why it found none; the share matched is a share.
#include <vector>

#include "input_bytes.h"
#include "reveal/reveal.h"
#include "scratch.h"
#include "targets.h"

int fuzz_reveal(const uint8_t* data, std::size_t size) {
    InputBytes input(data, size);
    StereoPicture picture;
    picture.width = input.in(1, 400);
    picture.height = input.in(1, 24);
    const int flags = input.byte();
    RevealSettings settings;
    settings.jobs = 1 + (flags & 1);
    if (flags & 2) settings.separation = SeparationRange{double(input.in(0, 300)), double(input.in(0, 300))};
    if (flags & 4) settings.linking = static_cast<Linking>(input.in(0, 2));
    const std::size_t dots = std::size_t(picture.width) * picture.height;
    for (auto* channel : {&picture.red, &picture.green, &picture.blue}) {
        channel->resize(dots);
        for (std::size_t i = 0; i < dots; ++i) {
            (*channel)[i] =
                input.rest_size() ? input.rest()[(i * 3 + (channel - &picture.red)) % input.rest_size()] : 0;
        }
    }
    Revealed revealed = reveal_depth(picture, settings);
    FUZZ_CHECK(revealed.depth.width == picture.width && revealed.depth.height == picture.height);
    FUZZ_CHECK(revealed.depth.grey.size() == dots);
    FUZZ_CHECK(revealed.matched_share >= 0 && revealed.matched_share <= 1);
    if (!revealed.plan.found) FUZZ_CHECK(!revealed.plan.why_not.empty());
    return 0;
}
