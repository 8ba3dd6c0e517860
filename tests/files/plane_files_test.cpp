/*
 * Checks that pictures of four plane files load into graphics memory and save back byte for byte,
 * and that a failed save keeps the old set. plane_pattern supplies the expected bytes on both
 * sides: write_set puts them in files, put_on_active_page in memory, and expect_set and plane_text
 * help compare what came out. A salt tells two sets apart. The tests share the machine's pages and
 * error_subject(), so those that depend on earlier contents fill or clear them first.
 */
#include "files/plane_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files_fixture.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/machine.h"
#include "textui/error_report.h"

namespace {

namespace fs = std::filesystem;

// Written out here and not taken from plane_extensions, so that ExtensionsInPlaneOrder compares
// two independent lists. The index is the plane number.
const char* const extensions[] = {".B1", ".R1", ".G1", ".E1"};

// Different in every plane and along every row, so a swapped plane or a shifted block shows.
std::string plane_pattern(int plane, std::size_t size = plane_visible_bytes, int salt = 0) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // The sum is cut to its low byte. Without i >> 7 the pattern would repeat after 256 bytes.
        // With it, bytes 640 apart differ by 133: 640 times an odd factor leaves 128, and 640 >> 7
        // adds 5.
        bytes[i] = static_cast<char>(i * (2 * plane + 3) + plane * 29 + (i >> 7) + salt);
    }
    return bytes;
}

std::string plane_text(int page, int plane, std::size_t size = plane_visible_bytes) {
    const Plane& memory = machine().graphics.pages[page][plane];
    return std::string(memory.begin(), memory.begin() + size);
}

void put_on_active_page(int salt) {
    for (int p = 0; p < plane_count; ++p) {
        std::memcpy(gk_plane_memory(p), plane_pattern(p, plane_visible_bytes, salt).data(), plane_visible_bytes);
    }
}

// Fills the bytes beyond the visible dots too, so a test can tell which ones a load left alone.
void fill_page(int page, uint8_t value) {
    for (auto& plane : machine().graphics.pages[page]) plane.fill(value);
}

class PlaneFiles : public FilesTest {
protected:
    void write_set(const std::string& base, int salt = 0) {
        for (int p = 0; p < plane_count; ++p) {
            write_file(host(base + extensions[p]), plane_pattern(p, plane_visible_bytes, salt));
        }
    }
    void expect_set(const std::string& base, int salt) {
        for (int p = 0; p < plane_count; ++p) {
            EXPECT_EQ(read_file(host(base + extensions[p])), plane_pattern(p, plane_visible_bytes, salt))
                << base << extensions[p];
        }
    }
};

TEST_F(PlaneFiles, ExtensionsInPlaneOrder) {
    ASSERT_EQ(plane_count, 4);
    for (int p = 0; p < plane_count; ++p) EXPECT_STREQ(plane_extensions[p], extensions[p]);
}

TEST_F(PlaneFiles, SetLoadsDotForDotAndSavesBackUnchanged) {
    write_set("PIC");
    fill_page(0, 0x5A);
    ASSERT_EQ(load_picture("PIC"), 0);
    for (int p = 0; p < plane_count; ++p) {
        EXPECT_EQ(plane_text(0, p), plane_pattern(p)) << extensions[p];
        EXPECT_EQ(machine().graphics.pages[0][p][plane_visible_bytes], 0x5A) << "beyond the visible dots";
    }
    // The kit reads a dot's index from the four bits.
    for (auto [x, y] : {std::pair{0, 0}, {7, 0}, {639, 399}, {321, 123}}) {
        // Dot (321, 123) is bit 7 - 1 = 6 of byte 80 * 123 + 40 = 9880. The planes hold 21, 98,
        // 175 and 252 there, whose bits 6 are 0, 1, 0 and 1, so the index is 2 + 8 = 10.
        int expected = 0;
        for (int p = 0; p < plane_count; ++p) {
            expected |= (static_cast<uint8_t>(plane_pattern(p)[80 * y + x / 8]) >> (7 - x % 8) & 1) << p;
        }
        EXPECT_EQ(gk_get_pixel(x, y), expected) << x << ", " << y;
    }

    ASSERT_EQ(save_picture("OUT"), 0);
    expect_set("OUT", 0);
    std::set<std::string> expected{"PIC.B1", "PIC.R1", "PIC.G1", "PIC.E1", "OUT.B1", "OUT.R1", "OUT.G1", "OUT.E1"};
    EXPECT_EQ(listing(), expected);
}

TEST_F(PlaneFiles, LoadAndSaveActOnTheActivePage) {
    write_set("PIC");
    gk_set_active_page(1);
    ASSERT_EQ(load_picture("PIC"), 0);
    EXPECT_EQ(plane_text(1, 2), plane_pattern(2));
    // Page 0 is still zero from the fresh machine, and the ZERO save below relies on that.
    EXPECT_EQ(plane_text(0, 2), std::string(plane_visible_bytes, '\0'));
    gk_set_active_page(0);
    ASSERT_EQ(save_picture("ZERO"), 0);
    EXPECT_EQ(read_file(host("ZERO.G1")), std::string(plane_visible_bytes, '\0'));
}

TEST_F(PlaneFiles, ColourTenIsInTheRedAndIntensityFilesOnly) {
    gk_set_color(10);
    // Both corners are (13, 5), so one dot is drawn, in byte 80 * 5 + 13 / 8 = 401. Colour 10 is 2
    // + 8, which sets planes 1 and 3.
    gk_rectangle(3, 13, 5, 13, 5);
    ASSERT_EQ(save_picture("DOT"), 0);
    std::string zero(plane_visible_bytes, '\0');
    std::string one_dot = zero;
    one_dot[80 * 5 + 1] = 0x04;  // dot 13 is the sixth of its byte
    EXPECT_EQ(read_file(host("DOT.B1")), zero);
    EXPECT_EQ(read_file(host("DOT.R1")), one_dot);
    EXPECT_EQ(read_file(host("DOT.G1")), zero);
    EXPECT_EQ(read_file(host("DOT.E1")), one_dot);
}

// Only ".B1" exists, so the load stops at ".R1" and nothing reaches the red plane from it.
TEST_F(PlaneFiles, OnlyWholeBlocksAreCopiedAndNeverPastThePlane) {
    struct Case {
        std::size_t file_size;
        std::size_t copied;
    };
    // Blocks are 640 bytes. A file of 1000 bytes has one whole block, and one of 32700 has 51, or
    // 32640 bytes. The file of 40000 has 62, yet 51 are still expected, because there the plane is
    // the limit and not the file.
    const Case cases[] = {{0, 0}, {639, 0}, {640, 640}, {1000, 640}, {32000, 32000}, {32700, 32640}, {40000, 32640}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file_size);
        fill_page(0, 0xAA);
        std::string bytes = plane_pattern(0, c.file_size);
        write_file(host("PART.B1"), bytes);
        ASSERT_EQ(load_picture("PART"), 2);
        EXPECT_EQ(error_subject(), "PART.R1");
        const Plane& blue = machine().graphics.pages[0][0];
        EXPECT_EQ(std::string(blue.begin(), blue.begin() + c.copied), bytes.substr(0, c.copied));
        EXPECT_EQ(std::string(blue.begin() + c.copied, blue.end()), std::string(plane_bytes - c.copied, '\xAA'));
        for (int p = 1; p < plane_count; ++p) {
            EXPECT_EQ(plane_text(0, p, plane_bytes), std::string(plane_bytes, '\xAA'));
        }
    }
}

TEST_F(PlaneFiles, MissingPlaneIsNamedAndLeavesTheLaterPlanesAlone) {
    fs::create_directories(host("SUB"));
    write_file(host("SUB/PIC.B1"), plane_pattern(0));
    write_file(host("SUB/PIC.G1"), plane_pattern(2));
    fill_page(0, 0x33);
    error_subject() = "";
    EXPECT_EQ(load_picture("A:\\SUB\\PIC"), 2);
    // The subject is the name as the caller gave it plus the extension, not the host path.
    EXPECT_EQ(error_subject(), "A:\\SUB\\PIC.R1");
    EXPECT_EQ(plane_text(0, 0), plane_pattern(0));
    for (int p = 1; p < plane_count; ++p) EXPECT_EQ(plane_text(0, p, plane_bytes), std::string(plane_bytes, '\x33'));
}

TEST_F(PlaneFiles, FileExistsOnlyForFilesThatOpen) {
    write_file(host("HERE.B1"), "x");
    fs::create_directories(host("DIR.B1"));
    struct Case {
        const char* name;
        bool exists;
    };
    const Case cases[] = {{"HERE.B1", true},  {"here.b1", true}, {"A:\\HERE.B1", true},
                          {"GONE.B1", false}, {"DIR.B1", false}, {"", false}};
    for (const Case& c : cases) EXPECT_EQ(file_exists(c.name), c.exists) << c.name;
}

// The host files are named in lower case while the save asks for OLD. It must find and replace
// them; a match by exact case would leave a second set, which the listing would show.
TEST_F(PlaneFiles, SavingOverASetReplacesItsFilesWhateverTheirCase) {
    for (int p = 0; p < plane_count; ++p) write_file(host(std::string("old") + extensions[p]), "short");
    fill_page(0, 0);
    put_on_active_page(7);
    ASSERT_EQ(save_picture("OLD"), 0);
    EXPECT_EQ(listing(), (std::set<std::string>{"old.B1", "old.R1", "old.G1", "old.E1"}));
    for (int p = 0; p < plane_count; ++p) {
        EXPECT_EQ(read_file(host(std::string("old") + extensions[p])), plane_pattern(p, plane_visible_bytes, 7));
    }
}

// Runs in a child process, since the lowered limit holds for the whole process. SIGXFSZ would kill
// the child at the limit; ignored, it lets the write fail with an error that save_picture can
// report. _Exit does not flush stdio, hence the fflush before it.
[[noreturn]] void save_on_a_full_disk(const std::string& base) {
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 10000;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_IGN);
    int result = save_picture(base);
    std::fprintf(stderr, "%d %s\n", result, error_subject().c_str());
    std::fflush(stderr);
    std::_Exit(result);
}

// A failed save keeps the old set whole and readable and leaves nothing beside it.
class FailedSave : public PlaneFiles {
protected:
    // Salt 1 on disk and salt 2 in memory: a plane replaced by mistake no longer matches the old
    // pattern.
    void SetUp() override {
        PlaneFiles::SetUp();
        write_set("OLD", 1);
        put_on_active_page(2);
    }
    void expect_old_set_intact(const std::set<std::string>& before) {
        EXPECT_EQ(listing(), before);
        for (int p = 0; p < plane_count; ++p) {
            // A blocked plane may be a directory or a link to nothing, neither of which can be
            // read back. The listing still shows that its name remains.
            if (!fs::is_regular_file(host(std::string("OLD") + extensions[p]))) continue;
            EXPECT_EQ(read_file(host(std::string("OLD") + extensions[p])), plane_pattern(p, plane_visible_bytes, 1))
                << extensions[p];
        }
    }
};

TEST_F(FailedSave, BlockedPlaneLeavesEveryOldFileAsItWas) {
    struct Case {
        const char* what;
        void (*block)(const std::string& directory);
        const char* subject;
    };
    const Case cases[] = {
        {"read-only .G1", [](const std::string& d) { ::chmod((d + "/OLD.G1").c_str(), 0444); }, "OLD.G1"},
        {"read-only .E1", [](const std::string& d) { ::chmod((d + "/OLD.E1").c_str(), 0444); }, "OLD.E1"},
        {"directory named .R1",
         [](const std::string& d) {
             fs::remove(d + "/OLD.R1");
             fs::create_directories(d + "/OLD.R1");
         },
         "OLD.R1"},
        {"the last plane a link into a folder that is not there",
         [](const std::string& d) {
             fs::remove(d + "/OLD.E1");
             fs::create_symlink("gone/OLD.E1", d + "/OLD.E1");
         },
         "OLD.E1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The block of an earlier case may have left a directory or a dead link under a plane's
        // name, which write_set could not write over.
        fs::remove_all(directory);
        fs::create_directories(directory);
        write_set("OLD", 1);
        c.block(directory);
        // Taken after the block, so the blocked name counts as part of the old state.
        std::set<std::string> before = listing();
        error_subject() = "";
        EXPECT_EQ(save_picture("OLD"), 4);
        EXPECT_EQ(error_subject(), c.subject);
        expect_old_set_intact(before);
        for (int p = 0; p < plane_count; ++p) ::chmod(host(std::string("OLD") + extensions[p]).c_str(), 0644);
    }
}

// The child may write no file longer than 10000 bytes: the disk is full part way through ".B1".
TEST_F(FailedSave, FullDiskPartWayLeavesTheOldSet) {
    std::set<std::string> before = listing();
    EXPECT_EXIT(save_on_a_full_disk("OLD"), ::testing::ExitedWithCode(4), "4 OLD\\.B1");
    expect_old_set_intact(before);
}

}  // namespace
