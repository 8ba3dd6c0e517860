// "Open depth PNG…" without a browser: the dots the browser decoded become a plane set on
// drive A, and the program's own machine is left as it was.
#include "page_commands/depth_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fresh_machine.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/machine.h"
#include "program_run.h"
#include "textui/error_report.h"

namespace {

// The cases fix the rules: folders go, whether split by / or \, and so does the last extension;
// spaces and inner dots are dropped, hyphens and underscores stay, letters become capitals and the
// name ends after eight characters. If nothing usable is left, it is PICTURE.
TEST(DepthPicture, PlaneSetNamesFromFileNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"ridge.png", "RIDGE"},
        {"C:\\pictures\\My map.v2.png", "MYMAPV2"},
        {"folder/x_y-z.PNG", "X_Y-Z"},
        {"a-very-long-name.png", "A-VERY-L"},
        {reinterpret_cast<const char*>(u8"深度.png"), "PICTURE"},
        {"", "PICTURE"},
    };
    for (const auto& [file, name] : cases) EXPECT_EQ(plane_set_name(file), name) << file;
}

// gtest builds a new fixture for each test, so each starts with an empty directory as drive A and
// sets from one test cannot take names in another.
class DepthPictureOnDrive : public FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        drive_ = make_temp_dir();
        dos_set_drives("A=" + drive_, drive_);
    }

    // White on the left half, mid grey on the right; the first eight dots see-through.
    static std::vector<uint8_t> halves() {
        std::vector<uint8_t> rgba(screen_width * screen_height * 4);
        for (int i = 0; i < screen_width * screen_height; ++i) {
            // i % screen_width is the column: 0 to 319 are white, 320 to 639 grey.
            const uint8_t grey = i % screen_width < screen_width / 2 ? 255 : 128;
            rgba[4 * i] = rgba[4 * i + 1] = rgba[4 * i + 2] = grey;
            // The see-through dots keep the colour white, so a conversion that ignored alpha would
            // give them level 15 and not 0. Eight dots are exactly the first byte of a plane.
            rgba[4 * i + 3] = i < 8 ? 0 : 255;
        }
        return rgba;
    }

    std::string drive_;
};

// Depth levels in the palette index of the default layer order: white is 15 (every plane),
// grey 128 is 8 (the intensity plane alone), see-through over black is 0.
TEST_F(DepthPictureOnDrive, DepthLevelsBecomeThePlanesOfASetOnDriveA) {
    const std::vector<uint8_t> rgba = halves();
    const std::string message = make_plane_set_from_picture(rgba.data(), screen_width, screen_height, "map.png");
    EXPECT_NE(message.find("MAP"), std::string::npos) << message;
    const char* planes[] = {"B1", "R1", "G1", "E1"};
    for (int p = 0; p < 4; ++p) {
        const std::string bytes = read_file(drive_ + "/MAP." + planes[p]);
        ASSERT_EQ(bytes.size(), 32000u) << planes[p];
        // Byte 0 holds the eight see-through dots, byte 80 starts the second row, where white sets
        // all planes, and byte 79 ends the first row in the grey half, where only plane 3 is set.
        EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0x00) << planes[p];
        EXPECT_EQ(static_cast<uint8_t>(bytes[80]), 0xFF) << planes[p];
        EXPECT_EQ(static_cast<uint8_t>(bytes[79]), p == 3 ? 0xFF : 0x00) << planes[p];
    }
}

TEST_F(DepthPictureOnDrive, TheProgramsScreenAndErrorSubjectStay) {
    gk_set_active_page(1);
    // Byte 100 is in the second row, dots 160 to 167, on the white half. 0x5A is neither 0x00 nor
    // 0xFF, so both clearing the plane and drawing the picture over it would show.
    gk_plane_memory(2)[100] = 0x5A;
    error_subject() = "SCENE.B1";
    const std::vector<uint8_t> rgba = halves();
    make_plane_set_from_picture(rgba.data(), screen_width, screen_height, "map.png");
    EXPECT_EQ(machine().graphics.active_page, 1);
    EXPECT_EQ(gk_plane_memory(2)[100], 0x5A);
    // This byte would be 0xFF if the picture had been drawn on page 0, as the planes in the test
    // above show.
    EXPECT_EQ(machine().graphics.pages[0][0][80], 0x00);
    EXPECT_EQ(error_subject(), "SCENE.B1");
}

// Whatever drive A holds under the name stays: the new set takes the first free name.
TEST_F(DepthPictureOnDrive, ASetOfTheSameNameIsKept) {
    const std::vector<uint8_t> rgba = halves();
    // One file of any extension is enough to take a name, even one that is no plane, and small
    // letters count as the same name. A number is added at the end; where the name already has
    // eight characters it replaces the last, so A-VERY-L becomes A-VERY-1.
    const struct {
        const char* file;
        std::vector<std::string> there;
        const char* made;
    } cases[] = {
        {"map.png", {"MAP.B1"}, "MAP1"},
        {"map.png", {"MAP.RDS", "MAP1.E1"}, "MAP2"},
        {"a-very-long-name.png", {"A-VERY-L.B1"}, "A-VERY-1"},
        {reinterpret_cast<const char*>(u8"深度.png"), {"PICTURE.B1", "PICTURE1.B1"}, "PICTURE2"},
        {"scene.png", {"scene.g1"}, "SCENE1"},
    };
    for (const auto& c : cases) {
        // A new drive for each case, as three of them would otherwise meet sets made by an earlier
        // one.
        const std::string drive = make_temp_dir();
        dos_set_drives("A=" + drive, drive);
        for (const std::string& file : c.there) write_file(drive + "/" + file, "kept");
        const std::string message = make_plane_set_from_picture(rgba.data(), screen_width, screen_height, c.file);
        // The space after the name keeps MAP1 from being found in a longer name such as MAP10.
        EXPECT_NE(message.find(std::string("plane set ") + c.made + " "), std::string::npos)
            << c.file << ": " << message;
        EXPECT_EQ(read_file(drive + "/" + c.made + ".B1").size(), 32000u) << c.file;
        for (const std::string& file : c.there) EXPECT_EQ(read_file(drive + "/" + file), "kept") << file;
    }
}

// Bands of rows make the set that the picture held whole makes.
TEST_F(DepthPictureOnDrive, BandsOfRowsMakeTheSameSet) {
    std::vector<uint8_t> rgba(1000 * 700 * 4);
    // Opaque greys from 0 to 250 that step by 7 from dot to dot. A row starts 7000 % 251 = 223
    // further on than the one above it, so a band put in the wrong place changes the picture.
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>((i / 4) * 7 % 251);
    make_plane_set_from_picture(rgba.data(), 1000, 700, "whole.png");
    DepthPictureIntake intake = start_depth_picture(1000, 700, "bands.png");
    // 700 is not a multiple of 64: ten bands are full and the last, from row 640, has 60 rows.
    // Without the min it would read past the end of the buffer.
    for (int y = 0; y < 700; y += 64)
        add_picture_rows(intake, rgba.data() + std::size_t(y) * 1000 * 4, std::min(64, 700 - y));
    finish_depth_picture(intake);
    for (const char* plane : {"B1", "R1", "G1", "E1"}) {
        EXPECT_EQ(read_file(drive_ + "/BANDS." + plane), read_file(drive_ + "/WHOLE." + plane)) << plane;
    }
}

TEST_F(DepthPictureOnDrive, PicturesLargerThanTheCompanionReadsAreRefused) {
    // Room for a single dot, though the call claims 8193: the size has to be refused before any
    // dots are read.
    const std::vector<uint8_t> rgba(4);
    const std::string message = make_plane_set_from_picture(rgba.data(), 8193, 1, "huge.png");
    EXPECT_NE(message.find("8192"), std::string::npos) << message;
    EXPECT_TRUE(read_file(drive_ + "/HUGE.B1").empty());
    // 8192 is still allowed on both sides at once; nullopt means no refusal. Below, one side too
    // long is enough to be refused, and so is a width of 0.
    EXPECT_EQ(refusal_for_size(8192, 8192, "x.png"), std::nullopt);
    for (const auto& [width, height] : {std::pair{8193, 10}, {10, 8193}, {0, 10}, {20000, 20000}}) {
        EXPECT_NE(refusal_for_size(width, height, "x.png"), std::nullopt) << width << "x" << height;
    }
}

}  // namespace
