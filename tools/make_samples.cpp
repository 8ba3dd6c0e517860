// dotweave-make-samples OUTDIR: the sample source pictures and their creation conditions,
// drawn with the graphics kit so that the files can always be made again, byte for byte.
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "classic/depth_settings.h"
#include "conversions/dos_place.h"
#include "conversions/picture_files.h"
#include "files/depth_settings_file.h"
#include "jobs/stereogram_job.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/host/sjis.h"
#include "platform/text/font.h"

namespace {

// Under the default layer order a colour index is its depth level.
void box(int level, int x1, int y1, int x2, int y2) {
    gk_set_color(level);
    // Both corners count as part of the box, so callers end one dot before the next box starts: 0
    // to 79, then 80 to 159.
    gk_rectangle(3, x1, y1, x2, y2);
}

// Turns a centre and radii into the bounding corners the kit wants; centre 320, 200 with radii of
// 150 gives 170, 50 to 470, 350.
void disc(int level, int centre_x, int centre_y, int radius_x, int radius_y) {
    gk_set_color(level);
    gk_ellipse(3, centre_x - radius_x, centre_y - radius_y, centre_x + radius_x, centre_y + radius_y);
}

void raised_disc() { disc(10, 320, 200, 150, 150); }

void stepped_pyramid() {
    for (int step = 0; step < 7; ++step) {
        // Each step is inset 36 dots at the sides and 22 at top and bottom, and rises two levels:
        // step 0 is level 2 from 40, 30 to 599, 369, step 6 is level 14 from 256, 162 to 383, 237.
        box(2 + 2 * step, 40 + 36 * step, 30 + 22 * step, 599 - 36 * step, 369 - 22 * step);
    }
}

// Drawn from the outside in, each ring a disc that the next one cuts.
void nested_rings() {
    // Radius and level, largest first; in another order a bigger disc would cover the smaller ones
    // already drawn. The 165 disc at level 0 leaves level 4 showing only between radii 165 and
    // 190.
    const std::pair<int, int> rings[] = {{190, 4}, {165, 0}, {145, 8}, {118, 0}, {95, 12}, {66, 0}, {42, 15}};
    for (auto [radius, level] : rings) disc(level, 320, 200, radius, radius);
}

// One 16x16 glyph of the program's own font, each dot a square `scale` dots across.
void big_glyph(uint16_t jis, int left, int top, int scale, int level) {
    const uint8_t* glyph = full_width_glyph(jis);
    // A code without a glyph draws nothing, and the rest of the picture goes on.
    if (!glyph) return;
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 16; ++column) {
            // Two bytes make a row, the leftmost dot in the highest bit: column 9 tests 0x40 in
            // the row's second byte.
            if (glyph[row * 2 + column / 8] & (0x80 >> (column % 8))) {
                box(level, left + column * scale, top + row * scale, left + (column + 1) * scale - 1,
                    top + (row + 1) * scale - 1);
            }
        }
    }
}

// "立体" (solid, three-dimensional) floating over a plate.
void japanese_text() {
    const std::string text = "立体";
    box(4, 24, 40, 615, 359);
    // Takes the text as two-byte Shift-JIS characters, so the literal must be compiled to that
    // encoding; its four bytes then give i = 0 and 2.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        // The casts to uint8_t come first because a signed char of 0x80 or more would otherwise
        // spread its sign over the high byte.
        uint16_t sjis = static_cast<uint16_t>(static_cast<uint8_t>(text[i]) << 8 | static_cast<uint8_t>(text[i + 1]));
        // 16 dots at scale 18 are 288 across, so the second glyph starts at 336, right where the
        // first ends.
        big_glyph(sjis_to_jis(sjis), 48 + static_cast<int>(i / 2) * 288, 56, 18, 12);
    }
}

// Big squares at two depths, made in black and white.
void tiles() {
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 8; ++column) {
            // Eight columns and five rows of 80 dots cover all 640x400, and neighbours along a row
            // or column always differ in level.
            box((row + column) % 2 ? 6 : 0, column * 80, row * 80, column * 80 + 79, row * 80 + 79);
        }
    }
}

// A landscape whose colours are put at depth by the layer order of its ".RDS" file.
namespace scene {
constexpr int sky = 1, sun = 6, cloud = 15, mountains = 10, hills = 2, walls = 7, roof = 4, door = 12, window = 3,
              trunk = 14, crown = 11;

void polygon_filled(int colour, const std::vector<std::pair<int, int>>& corners, int inside_x, int inside_y) {
    gk_set_color(colour);
    // Starting from the last corner makes the first line drawn the closing side; a gap in the
    // outline would let the fill run out.
    gk_move_to(corners.back().first, corners.back().second);
    for (auto [x, y] : corners) gk_line_to(x, y);
    // The fill stops at the outline's own colour, so the inside point must lie within the corners,
    // and other colours there are painted over.
    gk_flood_fill(inside_x, inside_y, colour);
}

// Later shapes cover earlier ones, so the order runs from the sky to what stands in front, with
// door and windows after the walls.
void draw() {
    box(sky, 0, 0, 639, 399);
    disc(sun, 530, 70, 42, 42);
    disc(cloud, 130, 70, 70, 24);
    disc(cloud, 185, 55, 50, 22);
    disc(cloud, 330, 95, 60, 18);
    polygon_filled(
        mountains,
        {{0, 250}, {120, 130}, {220, 210}, {340, 110}, {470, 220}, {560, 150}, {639, 200}, {639, 399}, {0, 399}}, 320,
        390);
    // The centre lies below the last row, 399, so only the top of the ellipse, from row 300 down,
    // shows as a hill.
    disc(hills, 200, 470, 340, 170);
    disc(hills, 560, 480, 260, 170);
    box(walls, 380, 250, 500, 335);
    polygon_filled(roof, {{365, 250}, {440, 190}, {515, 250}}, 440, 230);
    box(door, 426, 285, 454, 335);
    box(window, 392, 265, 414, 287);
    box(window, 466, 265, 488, 287);
    box(trunk, 122, 250, 142, 335);
    disc(crown, 132, 215, 48, 52);
}

// The position in the list is the level and the value is the colour: the windows at 9 lie just
// behind the walls at 10, the door at 11 just before them. All sixteen colours appear once, those
// the scene doesn't use filling the remaining levels.
DepthSettings conditions() {
    DepthSettings s;
    // level 0 (farthest) .. 15 (nearest)
    s.layer_palette = {sky, sun, 9, cloud, 0, mountains, 8, 13, hills, window, walls, door, roof, trunk, crown, 5};
    return s;
}
}  // namespace scene

struct Sample {
    const char* name;
    void (*draw)();
    DepthSettings conditions;
};

DepthSettings monochrome() {
    DepthSettings s;
    s.colour_dots = 0;
    return s;
}

// Draws one sample and writes its picture and settings under the same base name; returns an empty
// string on success, otherwise the problem to report.
std::string write_sample(const std::string& directory, const Sample& sample) {
    gk_set_active_page(0);
    gk_clear_screen(3);
    sample.draw();
    std::string base = directory + "/" + sample.name;
    std::string note;
    std::string problem = save_plane_set(base, note);
    if (!problem.empty()) return problem;
    // write_settings is given only a file name, so the sample's conditions must be in the shared
    // settings before it is called.
    depth_settings() = sample.conditions;
    DosPlace settings = mount_place(base + ".RDS");
    if (settings.dos_name.empty() || write_settings(settings.dos_name) != 0) return base + ".RDS: cannot be written";
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    // A leading dash is never taken as a directory name; --help prints to stdout and returns 0,
    // any other misuse prints to stderr and returns 2.
    if (argc != 2 || argv[1][0] == '-') {
        std::fputs(
            "Usage: dotweave-make-samples OUTDIR\n"
            "Draws the sample source pictures with their .RDS files into OUTDIR.\n",
            argc == 2 && std::string(argv[1]) == "--help" ? stdout : stderr);
        return argc == 2 && std::string(argv[1]) == "--help" ? 0 : 2;
    }
    std::string directory = argv[1];
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    start_machine(std::filesystem::current_path(error).string());
    const Sample samples[] = {
        {"DISC", raised_disc, DepthSettings{}},      {"PYRAMID", stepped_pyramid, DepthSettings{}},
        {"RINGS", nested_rings, DepthSettings{}},    {"RITTAI", japanese_text, DepthSettings{}},
        {"SCENE", scene::draw, scene::conditions()}, {"TILES", tiles, monochrome()},
    };
    // Stops at the first failure; samples written before it stay in the directory.
    for (const Sample& sample : samples) {
        std::string problem = write_sample(directory, sample);
        if (!problem.empty()) {
            std::fprintf(stderr, "dotweave-make-samples: %s\n", problem.c_str());
            return 1;
        }
    }
    return 0;
}
