// Every input of the fuzz corpora through its target: what a fuzzer once found stays
// fixed, and the checks of the targets run in every build, the sanitizer build included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "../../fuzz/scratch.h"
#include "../../fuzz/targets.h"
#include "fresh_machine.h"
#include "program_run.h"

namespace {

namespace fs = std::filesystem;

struct Target {
    const char* name;
    int (*run)(const uint8_t*, std::size_t);
};

class CorpusReplay : public FreshMachine, public ::testing::WithParamInterface<Target> {};

TEST_P(CorpusReplay, EveryInputPassesItsTarget) {
    fs::path corpus = fs::path(DOTWEAVE_SOURCE_DIR) / "fuzz" / "corpus" / GetParam().name;
    ASSERT_TRUE(fs::is_directory(corpus)) << corpus;
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(corpus)) inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    EXPECT_GE(inputs.size(), 5u) << "a handful of seeds at least";
    for (const fs::path& input : inputs) {
        std::string bytes = read_file(input.string());
        set_fuzz_input_label(input.string());
        // A failed check aborts with the input's name; a sanitizer report names the target.
        EXPECT_EQ(GetParam().run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0) << input;
    }
    set_fuzz_input_label("");
}

INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusReplay,
                         ::testing::Values(Target{"settings", fuzz_settings}, Target{"planes", fuzz_planes},
                                           Target{"png", fuzz_png}, Target{"jpeg", fuzz_jpeg},
                                           Target{"webp", fuzz_webp}, Target{"key_script", fuzz_key_script},
                                           Target{"console", fuzz_console}, Target{"text", fuzz_text},
                                           Target{"options", fuzz_options}, Target{"render", fuzz_render},
                                           Target{"reveal", fuzz_reveal}),
                         [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

}  // namespace
