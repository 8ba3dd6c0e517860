// The studio's table breaks a text of the fonts' characters where libunibreak breaks it, at
// every position: every pair of the characters side by side and with a space between, and
// random texts of them; and the table in the tree is the one the library makes today.
#include <linebreak.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "depth_text/text_glyphs.h"
#include "program_run.h"
#include "studio/line_breaks.h"

namespace {

using Text = std::vector<uint32_t>;

// The first position where the table and the library differ, or -1.
int first_difference(const Text& text) {
    std::string library(text.size(), '\0'), table(text.size(), '\0');
    set_linebreaks_utf32(text.data(), text.size(), nullptr, library.data());
    table_line_breaks(text.data(), text.size(), table.data());
    auto differs = std::mismatch(library.begin(), library.end(), table.begin());
    return differs.first == library.end() ? -1 : static_cast<int>(differs.first - library.begin());
}

std::string shown(const Text& text, int at) {
    std::string out;
    for (uint32_t c : text) out += character_name(c) + " ";
    return out + "at " + std::to_string(at);
}

class StudioLineBreaks : public testing::Test {
protected:
    static void SetUpTestSuite() { init_linebreak(); }
    const std::vector<char32_t> characters = drawn_characters();
};

TEST_F(StudioLineBreaks, EveryPairBreaksAsTheLibraryBreaksIt) {
    ASSERT_GT(characters.size(), 7000u);
    // The first of a few, from each thread its share of first characters.
    std::vector<std::string> found;
    std::mutex guard;
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next++) < characters.size();) {
            for (char32_t b : characters) {
                for (const Text& text : {Text{characters[i], b}, Text{characters[i], U' ', b}}) {
                    int at = first_difference(text);
                    if (at < 0) continue;
                    std::lock_guard lock(guard);
                    if (found.size() < 10) found.push_back(shown(text, at));
                }
            }
        }
    };
    std::vector<std::thread> threads;
    unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    for (unsigned t = 0; t < count; ++t) threads.emplace_back(work);
    for (std::thread& t : threads) t.join();
    for (const std::string& f : found) ADD_FAILURE() << "the table breaks otherwise: " << f;
}

// Texts of up to 24 characters, a fifth of them spaces and the rest of every kind alike, so
// that the rare kinds meet as often as the ideographs do.
TEST_F(StudioLineBreaks, RandomTextsBreakAsTheLibraryBreaksThem) {
    std::map<int, std::vector<char32_t>> by_kind;
    for (char32_t c : characters) {
        if (c != U' ') by_kind[line_break_kind(c)].push_back(c);
    }
    ASSERT_GT(by_kind.size(), 10u);
    std::mt19937 random(28);
    int failures = 0;
    for (int n = 0; n < 200000 && failures < 10; ++n) {
        Text text(1 + random() % 24);
        for (uint32_t& c : text) {
            if (random() % 5 == 0) {
                c = U' ';
                continue;
            }
            const std::vector<char32_t>& kind = std::next(by_kind.begin(), random() % by_kind.size())->second;
            c = kind[random() % kind.size()];
        }
        int at = first_difference(text);
        if (at >= 0) {
            ADD_FAILURE() << "the table breaks otherwise: " << shown(text, at);
            ++failures;
        }
    }
}

TEST(StudioLineBreakTable, IsTheOneTheLibraryMakes) {
    std::string made = make_temp_dir() + "/line_break_table.cpp";
    ASSERT_EQ(std::system((std::string(DOTWEAVE_LINE_BREAK_TABLE) + " " + made).c_str()), 0);
    EXPECT_EQ(read_file(made), read_file(DOTWEAVE_SOURCE_DIR "/src/studio/line_break_table.cpp"))
        << "libunibreak or the fonts have changed: write the table anew with dotweave-line-break-table "
           "src/studio/line_break_table.cpp";
}

}  // namespace
