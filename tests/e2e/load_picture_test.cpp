/*
 * Drives the file selector through a tree of host directories in which a path such as a/PICS
 * appears to the program as A:\PICS. Each test builds a Tree, runs a key script from a chosen
 * directory and reads the title, items and cursor back out of the snapshots. The later tests go on
 * to load a picture, checking its dots in the snapshot's PNG and the settings file written beside
 * it. Item and cursor numbers count from the first item shown, not from the start of the list.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "main_menu_screen.h"
#include "picture/png_file.h"
#include "platform/graphics/palettes.h"
#include "program_run.h"
#include "selector_screen.h"
#include "settings_samples.h"

namespace {

namespace fs = std::filesystem;

// Where a start-up file is present it holds the reversed set, so finding these defaults means they
// came from the picture's own file or from the fallback for a bad one.
const std::string default_settings = settings_text(0, 1, 1, 1);
const std::string reversed_settings = settings_text(15, -1, 0, 0);

// The normal palette's colour of an index as the snapshot's PNG shows it.
uint32_t shown_colour(int index) {
    // Each colour has four bits, red in the lowest byte, then green, then blue. Multiplying by 17
    // spreads 0..15 over 0..255, so 0x000F0A gives red 170, green 255 and blue 0, returned as
    // 0xAAFF00.
    const uint32_t word = normal_palette[index];
    const uint32_t red = (word & 0xF) * 17, green = (word >> 8 & 0xF) * 17, blue = (word >> 16 & 0xF) * 17;
    return red << 16 | green << 8 | blue;
}

// A set is listed once, by its .B1 file, and NOTE.TXT is left out. Directories are sorted in among
// the files and case is ignored: plain byte order would put SUB before lower.b1.
TEST(FileSelector, ListsParentDirectoriesAndPictureSetsThenTheDrives) {
    Tree tree;
    tree.directory("a/PICS/SUB");
    tree.picture("a/PICS/FOO");
    tree.file("a/PICS/lower.b1");
    tree.file("a/PICS/.HIDE.B1");
    tree.file("a/PICS/NOTE.TXT");
    struct Case {
        const char* current;
        std::string title;
        std::vector<std::string> shown;
        int bottom;  // the bottom frame's row
    };
    // The top frame is row 2 and the items stand four to a row. Five names and three drives fill
    // two rows, so the bottom frame is row 5; the root has no parent entry, and its four items
    // fill one row, giving row 4.
    const Case cases[] = {
        {"a/PICS", "A:\\PICS", then_drives({"..\\", ".HIDE.B1", "FOO.B1", "lower.b1", "SUB\\"}), 5},
        {"a", "A:\\", then_drives({"PICS\\"}), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        auto result = tree.run(c.current, "Enter snap list");
        EXPECT_EQ(title(result, "list"), c.title);
        EXPECT_EQ(items(result, "list", static_cast<int>(c.shown.size())), c.shown);
        EXPECT_EQ(cursor(result, "list"), 0);
        const int bottom = c.bottom;
        // The frame cells have attribute 165 and the inside has 225, so these four cells pin down
        // where the window starts and ends.
        EXPECT_EQ(result.attribute_at("list", 2, 2), 165);
        EXPECT_EQ(result.attribute_at("list", bottom, 59), 165);
        EXPECT_EQ(result.attribute_at("list", bottom - 1, 59), 165);
        EXPECT_EQ(result.attribute_at("list", bottom - 1, 58), 225);
        EXPECT_EQ(result.state("list", "palette"), "dimmed");
    }
}

// A root has no parent entry, so the notice takes the place of the first item. Five items are
// asked for though four are expected, so that a stray one would show.
TEST(FileSelector, AnEmptyRootShowsNoFilesAndEnterOnItRingsTheBell) {
    Tree tree;
    auto result = tree.run("a", "Enter snap list Enter snap rang");
    EXPECT_EQ(items(result, "list", 5), then_drives({"No files"}));
    EXPECT_EQ(result.state("list", "bells"), "0");
    EXPECT_EQ(result.state("rang", "bells"), "1");
    EXPECT_EQ(items(result, "rang", 5), then_drives({"No files"}));
    EXPECT_EQ(cursor(result, "rang"), 0);
}

TEST(FileSelector, ADriveNotReadyIsReportedAndTheSameListComesBack) {
    Tree tree;
    tree.picture("a/PICS/FOO");
    // ..\ FOO.B1 [A:] [B:] [C:]: three to the right is [B:].
    auto result =
        tree.run("a/PICS", "Enter Right Right Right Enter snap error Enter snap back Esc Enter snap again", false);
    // The text is 35 cells and a trailing blank, 36 in all. Centred in 80 columns, its frame
    // starts at (80 - 36) / 2 = 22 and the text at 23.
    EXPECT_EQ(cells_at(result, "error", 11, 23, 36), utf8(u8" ドライブ B: の準備ができていません"));
    EXPECT_EQ(result.attribute_at("error", 10, 22), 69);
    EXPECT_EQ(result.state("error", "bells"), "1");
    EXPECT_EQ(title(result, "back"), "A:\\PICS");
    EXPECT_EQ(items(result, "back", 6), then_drives({"..\\", "FOO.B1"}));
    // Item 3 is the drive that failed, so the cursor has not moved. The selector opened once more
    // below shows that the current drive has not changed either.
    EXPECT_EQ(cursor(result, "back"), 3);
    EXPECT_EQ(result.state("back", "palette"), "dimmed");
    EXPECT_EQ(title(result, "again"), "A:\\PICS");
}

// ..\, P000.B1 .. P099.B1, SUB\, ZZ.B1 and three drives: 106 items, 27 rows, 19 shown.
Tree long_list() {
    Tree tree;
    // Adding 1000 and dropping the first digit pads to three digits: 7 becomes 1007, then 007.
    // Equal lengths make the sorted order the same as the numeric one.
    for (int k = 0; k < 100; ++k) tree.file("a/BIG/P" + std::to_string(1000 + k).substr(1) + ".B1");
    tree.directory("a/BIG/SUB");
    tree.file("a/BIG/ZZ.B1");
    return tree;
}

TEST(FileSelector, ALongListScrollsByRowsAndANewDirectoryStartsAtTheTop) {
    // Eighteen steps lead from the first of the 19 rows shown to the last, item 18 * 4 = 72, still
    // without scrolling. The Down added after them is the one that scrolls.
    const std::string down18 =
        "Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down ";
    auto result =
        long_list().run("a/BIG", "Enter snap top " + down18 + "Down snap scrolled \"S\" Enter snap sub Enter snap up");
    EXPECT_EQ(item(result, "top", 0), "..\\");
    EXPECT_EQ(item(result, "top", 75), "P074.B1");
    EXPECT_EQ(cells_at(result, "top", 22, 57, 2), utf8(u8"▼"));
    EXPECT_EQ(cells_at(result, "top", 2, 57, 2), "");

    EXPECT_EQ(item(result, "scrolled", 0), "P003.B1") << "one row of four further";
    EXPECT_EQ(item(result, "scrolled", 75), "P078.B1");
    // The cursor is on item 76 of the list, but one row of four has scrolled away, so it is still
    // number 72 on the screen.
    EXPECT_EQ(cursor(result, "scrolled"), 72);
    EXPECT_EQ(cells_at(result, "scrolled", 2, 57, 2), utf8(u8"▲"));

    EXPECT_EQ(title(result, "sub"), "A:\\BIG\\SUB");
    EXPECT_EQ(items(result, "sub", 5), then_drives({"..\\"}));
    EXPECT_EQ(cursor(result, "sub"), 0);

    // The parent is listed afresh: the cursor does not return to SUB\, where the directory was
    // entered.
    EXPECT_EQ(title(result, "up"), "A:\\BIG");
    EXPECT_EQ(item(result, "up", 0), "..\\") << "back at the top";
    EXPECT_EQ(cursor(result, "up"), 0);
    EXPECT_EQ(cells_at(result, "up", 2, 57, 2), "");
}

// After Esc, the next Enter asks about the picture again without a new jump, which works only if
// the cursor stayed on it. The Enter after that takes No, the answer the question opens on.
TEST(FileSelector, NoOrEscAtTheQuestionKeepsTheCursorOnThePicture) {
    struct Case {
        const char* jump;
        std::string picture;
        int visible;
        std::string first_shown;
    };
    // Item 102 is in row 102 / 4 = 25, counted from 0. Making that the last of 19 rows puts row 7
    // on top, so the first item shown is 28, P027.B1, and ZZ.B1 is number 102 - 28 = 74.
    const Case cases[] = {
        {"\"P\"", "P000.B1", 1, "..\\"},
        // ZZ.B1 is item 102: its row becomes the bottom one, scrolled by 7 rows.
        {"\"Z\"", "ZZ.B1", 74, "P027.B1"},
    };
    const Tree tree = long_list();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        auto result = tree.run("a/BIG", std::string("Enter ") + c.jump +
                                            " Enter snap question Esc snap escaped Enter Enter snap declined");
        const std::string question = "'" + c.picture + utf8(u8"'を読み込みますか?");
        // The question is centred by its width in cells, and the 1 steps over the box's left
        // frame.
        EXPECT_EQ(cells_at(result, "question", 8, (80 - cells(question)) / 2 + 1, cells(question)), question);
        for (const char* snap : {"escaped", "declined"}) {
            SCOPED_TRACE(snap);
            EXPECT_EQ(cursor(result, snap), c.visible);
            EXPECT_EQ(item(result, snap, c.visible), c.picture);
            EXPECT_EQ(item(result, snap, 0), c.first_shown);
            EXPECT_EQ(result.state(snap, "palette"), "dimmed");
        }
    }
}

// From A:\ into PICS, FOO.B1, yes.
constexpr const char* load_foo = "Enter Enter \"F\" Enter Up Enter ";

TEST(FileSelector, AChosenPictureIsLoadedIntoPageZeroAndTheDirectoryIsPutBack) {
    Tree tree;
    tree.picture("a/PICS/FOO");
    // The second Enter of load_foo opens PICS without a move, as it is the first item in the root.
    // Up goes from No to Yes.
    auto result = tree.run("a", std::string(load_foo) + "snap pause Space Enter snap again");
    EXPECT_EQ(result.state("pause", "palette"), "normal");
    EXPECT_EQ(result.state("pause", "visual_page"), "0");
    EXPECT_EQ(result.state("pause", "bells"), "0");
    EXPECT_EQ(no_window_differences(result, "pause"), "") << "no window over the picture";

    RgbImage image;
    std::string error;
    // The dots below index into the image, so the test has to stop here if the PNG cannot be read.
    ASSERT_TRUE(read_png(result.snap_directory + "/pause.png", image, error)) << error;
    struct Dot {
        int x, y, index;
    };
    // The four dots at x 320 have one plane bit each, 1, 2, 4 and 8, so swapped planes would show.
    // At x 639 the lowest bit is set as well, giving 2 + 1 = 3 and 8 + 1 = 9, while its neighbour
    // 638 stays 2; a picture shifted by one dot would fail there.
    for (const Dot& dot : {Dot{0, 0, 1}, Dot{320, 50, 1}, Dot{320, 150, 2}, Dot{320, 250, 4}, Dot{320, 350, 8},
                           Dot{639, 150, 3}, Dot{638, 150, 2}, Dot{639, 399, 9}}) {
        SCOPED_TRACE(std::to_string(dot.x) + "," + std::to_string(dot.y));
        EXPECT_EQ(image.pixels[dot.y * 640 + dot.x], shown_colour(dot.index));
    }

    // There is no start-up file in this tree, so the conditions in use are the defaults.
    EXPECT_EQ(read_file(tree.host("a/PICS/FOO.RDS")), default_settings) << "written beside the picture";
    EXPECT_FALSE(fs::exists(tree.host("a/FOO.RDS")));
    EXPECT_EQ(title(result, "again"), "A:\\") << "the selector opens where the program was";
}

// The program starts in the root, where the start-up file is, while the picture is one level down.
// Making must update the picture's file in PICS and leave the start-up file as it was.
TEST(FileSelector, ThePicturesSettingsFileIsReadOrWrittenBesideIt) {
    struct Case {
        const char* name;
        const char* picture_file;  // FOO.RDS before the run, or nullptr for none
        std::string expected;      // after loading and making, which writes the conditions in use
    };
    const std::string out_of_range = settings_text(0, 1, 1, 1).replace(0, 1, "16");
    const Case cases[] = {
        {"none: the start-up conditions", nullptr, reversed_settings},
        {"its own", default_settings.c_str(), default_settings},
        {"bad: the defaults", out_of_range.c_str(), default_settings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree tree;
        tree.picture("a/PICS/FOO");
        tree.file("a/@DEFAULT.RDS", reversed_settings);
        if (c.picture_file) tree.file("a/PICS/FOO.RDS", c.picture_file);
        auto result = tree.run("a", std::string(load_foo) + "Space Down Enter snap made");
        EXPECT_EQ(result.state("made", "visual_page"), "1");
        EXPECT_EQ(result.state("made", "bells"), "0") << "a bad file is not reported";
        EXPECT_EQ(read_file(tree.host("a/PICS/FOO.RDS")), c.expected);
        EXPECT_EQ(read_file(tree.host("a/@DEFAULT.RDS")), reversed_settings);
    }
}

TEST(FileSelector, ASetWithoutItsRedPlaneIsReportedAndStillLoaded) {
    Tree tree;
    tree.picture("a/PICS/FOO", false);
    auto result = tree.run("a", std::string(load_foo) + "snap error Enter snap pause Space Down Enter snap made");
    const std::string message = utf8(u8" A:\\PICS\\FOO.R1がみつかりません ");
    // The text read from the screen comes without its trailing blank, so one is added before
    // comparing.
    EXPECT_EQ(cells_at(result, "error", 11, (80 - cells(message)) / 2 + 1, cells(message)) + " ", message);
    EXPECT_EQ(result.state("error", "bells"), "1");
    EXPECT_EQ(no_window_differences(result, "pause"), "") << "a loaded picture gets its pause";
    EXPECT_EQ(result.state("made", "visual_page"), "1") << "no error 8";
    // The count is still the single bell of the missing plane, so making the stereogram raised no
    // error.
    EXPECT_EQ(result.state("made", "bells"), "1");
    EXPECT_TRUE(fs::exists(tree.host("a/PICS/FOO.RDS")));
}

// In C:\OTHER the parent entry comes first, so one Right reaches INNER\. Esc has to undo both the
// change of drive and the two directories entered.
TEST(FileSelector, BrowsingOtherDrivesAndLeavingPutsTheDriveAndDirectoryBack) {
    Tree tree;
    tree.picture("a/PICS/FOO");
    tree.directory("c/OTHER/INNER");
    // ..\ FOO.B1 [A:] [B:] [C:]: four to the right is [C:], whose root lists OTHER\ first.
    auto result =
        tree.run("a/PICS", "Enter Right Right Right Right Enter Enter Right Enter snap inner Esc Enter snap again");
    EXPECT_EQ(title(result, "inner"), "C:\\OTHER\\INNER");
    EXPECT_EQ(title(result, "again"), "A:\\PICS");
    EXPECT_EQ(items(result, "again", 6), then_drives({"..\\", "FOO.B1"}));
}

TEST(FileSelector, APathWiderThanTheWindowStillLoadsTheRightFile) {
    Tree tree;
    const std::string parent = "a/FIRST_DIRECTORY/SECOND_DIRECTORY/THIRD_DIRECTORY";
    const std::string dos_parent = "A:\\FIRST_DIRECTORY\\SECOND_DIRECTORY\\THIRD_DIRECTORY";  // 51 bytes
    const std::string full = dos_parent + "\\PICTURES";                                       // 60 bytes
    tree.picture(parent + "/PICTURES/FOO");
    auto result = tree.run(parent, "Enter snap list \"P\" Enter snap deep \"F\" Enter Up Enter snap pause");
    EXPECT_EQ(title(result, "list"), dos_parent);
    // The 51-byte path above fits whole, but this one has 60 bytes, so its first 7 give way to
    // three dots and the title begins "...T_DIRECTORY". Loading has to use the full path, not this
    // shortened title.
    EXPECT_EQ(title(result, "deep"), "..." + full.substr(full.size() - 53));
    EXPECT_EQ(result.state("pause", "bells"), "0") << "no plane file missing";
    EXPECT_EQ(result.state("pause", "palette"), "normal");
    EXPECT_TRUE(fs::exists(tree.host(parent + "/PICTURES/FOO.RDS")));
}

}  // namespace
