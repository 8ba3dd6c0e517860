// Bands through the pool of workers: every band's input and output start aligned for the
// 16-bit depth rows kept there, whatever the sizes, and the bands are written in order.
#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <vector>

#include "render/pipeline.h"

namespace {

TEST(Pipeline, BandsAreAlignedAndWrittenInOrder) {
    for (std::size_t odd : {1u, 7u, 1367u}) {
        for (int jobs : {1, 4}) {
            BandPlan plan{50, 3, odd * 2 + 1, odd, jobs};
            std::mutex lock;
            int misaligned = 0;
            std::vector<int> written;
            BandWork work;
            work.read = [&](int first, int, uint8_t* input, std::string&) {
                std::lock_guard<std::mutex> hold(lock);
                misaligned += reinterpret_cast<uintptr_t>(input) % alignof(uint64_t) != 0;
                input[0] = static_cast<uint8_t>(first);
                return true;
            };
            work.make = [&](int, int, int, const uint8_t* input, uint8_t* output) {
                std::lock_guard<std::mutex> hold(lock);
                misaligned += reinterpret_cast<uintptr_t>(output) % alignof(uint64_t) != 0;
                output[0] = input[0];
            };
            work.write = [&](const uint8_t* output, int, std::string&) { return written.push_back(output[0]), true; };
            std::string error;
            ASSERT_TRUE(run_bands(plan, work, error)) << error;
            EXPECT_EQ(misaligned, 0) << odd << " bytes, " << jobs << " jobs";
            std::vector<int> firsts;
            for (int first = 0; first < 50; first += 3) firsts.push_back(first);
            EXPECT_EQ(written, firsts);
        }
    }
}

}  // namespace
