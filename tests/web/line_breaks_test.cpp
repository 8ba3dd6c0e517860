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

constexpr std::size_t longest = 24;
using Text = std::vector<uint32_t>;

// The first position where the table and the library differ, or -1. (Without an allocation:
// it runs a few hundred million times.)
int first_difference(const uint32_t* text, std::size_t length) {
    char library[longest], table[longest];
    set_linebreaks_utf32(text, length, nullptr, library);
    table_line_breaks(text, length, table);
    for (std::size_t i = 0; i < length; ++i) {
        if (library[i] != table[i]) return static_cast<int>(i);
    }
    return -1;
}

std::string shown(const uint32_t* text, std::size_t length, int at) {
    std::string out;
    for (std::size_t i = 0; i < length; ++i) out += character_name(text[i]) + " ";
    return out + "after " + std::to_string(at + 1);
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
            uint32_t side_by_side[2] = {characters[i]}, spaced[3] = {characters[i], U' '};
            for (char32_t b : characters) {
                side_by_side[1] = spaced[2] = b;
                for (auto [text, length] : {std::pair{side_by_side, 2}, std::pair{spaced, 3}}) {
                    int at = first_difference(text, length);
                    if (at < 0) continue;
                    std::lock_guard lock(guard);
                    if (found.size() < 10) found.push_back(shown(text, length, at));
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
        Text text(1 + random() % longest);
        for (uint32_t& c : text) {
            if (random() % 5 == 0) {
                c = U' ';
                continue;
            }
            const std::vector<char32_t>& kind = std::next(by_kind.begin(), random() % by_kind.size())->second;
            c = kind[random() % kind.size()];
        }
        int at = first_difference(text.data(), text.size());
        if (at >= 0) {
            ADD_FAILURE() << "the table breaks otherwise: " << shown(text.data(), text.size(), at);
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
