// A long session: every sample picture in turn is loaded, made, saved over the last save,
// and its creation conditions changed (level 3 moved up one) and saved. The program must
// stay correct all the way, end cleanly (under the sanitizers: no report, no leak), and
// not grow: its peak memory at the end is that after the first few cycles.
//
// DOTWEAVE_SOAK_CYCLES="FIRST ALL" sets where the first look is taken and the session's
// length (default "20 100", a few seconds even under the sanitizers); tests/robustness/soak.sh runs
// a long session.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "child_program.h"
#include "robustness_support.h"
#include "sanitizer.h"

namespace {

namespace fs = std::filesystem;

const char* const extensions[] = {".B1", ".R1", ".G1", ".E1"};
constexpr const char* saved_name = "ZZSOAK";

// Copies of the samples, with the saved set already there so that every save asks the
// same two questions.
std::vector<std::string> prepare_samples(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(DOTWEAVE_SOURCE_DIR) / "samples")) {
        fs::copy_file(entry.path(), fs::path(directory) / entry.path().filename());
        if (entry.path().extension() == ".B1") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    for (const char* e : extensions) write_file(directory + "/" + saved_name + e, std::string(32000, '\0'));
    return names;
}

// The letter presses that take the file selector's cursor from its first item ("..\")
// to NAME.B1: each press of a letter goes on to the next item beginning with it.
std::string keys_to_choose(const std::string& name, std::vector<std::string> pictures) {
    std::sort(pictures.begin(), pictures.end());
    int presses = 0;
    for (const std::string& p : pictures) {
        if (std::toupper(p[0]) == std::toupper(name[0])) ++presses;
        if (p == name) break;
    }
    std::string keys;
    for (int i = 0; i < presses; ++i) keys += std::string("\"") + name[0] + "\" ";
    return keys;
}

// After `look_at` cycles the program is held at snapshot "look". The held snapshot's picture
// is refused before it is drawn, so one is written whole first: the first figure then holds
// what writing a snapshot takes, as the end (snapshot "end") does.
std::string session_keys(const std::vector<std::string>& samples, int cycles, int look_at) {
    std::vector<std::string> listed = samples;
    listed.push_back(saved_name);
    std::string keys = "snap start\n";
    for (int cycle = 0; cycle < cycles; ++cycle) {
        if (cycle == look_at) keys += "snap look\n";
        const std::string& sample = samples[cycle % samples.size()];
        keys += "\"L\" Enter " + keys_to_choose(sample, listed) + "Enter Up Enter Space\n";
        keys += "\"M\" Enter Space\n";
        keys += std::string("\"S\" Enter \"") + saved_name + "\" Enter \"Y\" Enter \"Y\" Enter Space\n";
        keys += "\"O\" Enter \"Y\" Enter \"3\" Enter \"U\" Enter \"S\" Enter Enter \"Y\" Enter Space\n";
    }
    return keys + "snap end\n";
}

std::vector<int> settings_values(const std::string& text) {
    std::vector<int> values;
    std::istringstream in(text);
    for (int v; in >> v;) values.push_back(v);
    return values;
}

std::vector<int> session_lengths() {
    std::vector<int> lengths{20, 100};
    if (const char* text = std::getenv("DOTWEAVE_SOAK_CYCLES")) {
        std::istringstream in(text);
        in >> lengths[0] >> lengths[1];
    }
    return lengths;
}

struct Session {
    ChildOutcome outcome;
    long peak_rss_at_look_kb = -1;
    std::string directory;
    std::vector<std::string> samples;
    std::map<std::string, std::vector<int>> settings_before;
};

Session run_session(int cycles, int look_at) {
    Session s;
    s.directory = make_temp_dir();
    s.samples = prepare_samples(s.directory);
    for (const std::string& name : s.samples) {
        s.settings_before[name] = settings_values(read_file(s.directory + "/" + name + ".RDS"));
    }
    ChildProgram program;
    program.run.keys = session_keys(s.samples, cycles, look_at);
    program.hold_at = "look";
    program.while_held = [&](int process_id) { s.peak_rss_at_look_kb = peak_rss_so_far_kb(process_id); };
    program.run.working_directory = s.directory;
    // No quarantine: freed blocks that AddressSanitizer holds back would look like growth.
    // Leaks are LeakSanitizer's to find at the exit.
    std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    program.run.environment["ASAN_OPTIONS"] = asan + (asan.empty() ? "" : ":") + "quarantine_size_mb=0:detect_leaks=1";
    s.outcome = run_child(program);
    return s;
}

void expect_session_correct(const Session& s, int cycles) {
    const ProgramResult& r = s.outcome.result;
    EXPECT_EQ(r.exit_code, 0) << r.standard_error;
    EXPECT_EQ(r.standard_error, "") << "no sanitizer report";
    EXPECT_TRUE(shows_main_menu(r, "end")) << r.snapshot("end");
    EXPECT_EQ(r.state("end", "bells"), "0") << "no error on the way";
    for (const char* e : extensions) {
        EXPECT_EQ(fs::file_size(s.directory + "/" + saved_name + e), 32000u) << e;
    }
    // Each session of a picture swapped its levels 3 and 4 once more.
    const int count = static_cast<int>(s.samples.size());
    for (int i = 0; i < count; ++i) {
        const std::string& name = s.samples[i];
        int sessions = cycles / count + (i < cycles % count ? 1 : 0);
        std::vector<int> expected = s.settings_before.at(name);
        ASSERT_EQ(expected.size(), 18u) << name;
        if (sessions % 2) std::swap(expected[3], expected[4]);
        EXPECT_EQ(settings_values(read_file(s.directory + "/" + name + ".RDS")), expected) << name;
    }
}

// AddressSanitizer's allocator keeps size-class caches whose peak can move by a few hundred
// kB from run to run; what it allocates for the program itself is checked by LeakSanitizer.
constexpr long allowed_growth_kb = address_sanitizer ? 1024 : 512;

TEST(Soak, LongSessionStaysCorrectAndDoesNotGrow) {
    std::vector<int> lengths = session_lengths();
    ASSERT_LT(lengths[0], lengths[1]);
    Session session = run_session(lengths[1], lengths[0]);
    ASSERT_TRUE(session.outcome.held) << "the session never reached cycle " << lengths[0];
    expect_session_correct(session, lengths[1]);

    // Both figures include the whole key script, which grows with the session.
    long first = session.peak_rss_at_look_kb, end = session.outcome.peak_rss_kb;
    std::printf("peak RSS after %d cycles: %ld kB; after %d cycles: %ld kB\n", lengths[0], first, lengths[1], end);
    ASSERT_GT(first, 0);
    EXPECT_LT(end - first, allowed_growth_kb) << "peak memory grew by " << end - first << " kB";
}

}  // namespace
