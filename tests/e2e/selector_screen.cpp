/*
 * Builds the drive tree for a selector run and reads the selector's window back from a snapshot by
 * cell position. Tree::program makes the drive directories, then passes their host paths to the
 * run in DOTWEAVE_DRIVES; the free functions work on the finished ProgramResult. Item and cursor
 * share one grid, four items to a row: visible index 5 is at row 3 + 5 / 4 = 4 and column 3 + 1 *
 * 14 = 17.
 */
#include "selector_screen.h"

#include <filesystem>

namespace fs = std::filesystem;

void Tree::directory(const std::string& relative) const { fs::create_directories(host(relative)); }

void Tree::picture(const std::string& base, bool with_red_plane) const {
    const char* extensions[] = {".B1", ".R1", ".G1", ".E1"};
    for (int plane = 0; plane < 4; ++plane) {
        if (plane == 1 && !with_red_plane) continue;
        std::string bytes(32000, '\0');
        for (int y = 0; y < 400; ++y) {
            for (int x = 0; x < 80; ++x) {
                if (y / 100 == plane) bytes[y * 80 + x] = '\xff';
            }
            // The high bit is the leftmost dot, so 0x01 in byte 79 is dot 639.
            if (plane == 0) bytes[y * 80 + 79] |= 0x01;
        }
        file(base + extensions[plane], bytes);
    }
}

ProgramRun Tree::program(const std::string& current, const std::string& keys, bool drive_b_ready) const {
    directory("a");
    directory("c");
    // A drive that is not ready keeps its entry in DOTWEAVE_DRIVES below; what it lacks is the
    // directory.
    if (drive_b_ready) directory("b");
    ProgramRun run;
    run.keys = keys;
    run.environment["DOTWEAVE_DRIVES"] = "A=" + host("a") + ";B=" + host("b") + ";C=" + host("c");
    run.working_directory = host(current);
    return run;
}

std::string item(const ProgramResult& result, const std::string& snap, int visible_index) {
    return cells_at(result, snap, first_item_row + visible_index / 4,
                    first_item_column + (visible_index % 4) * item_width, item_width);
}

std::vector<std::string> items(const ProgramResult& result, const std::string& snap, int count) {
    std::vector<std::string> shown;
    for (int i = 0; i < count; ++i) shown.push_back(item(result, snap, i));
    return shown;
}

std::string title(const ProgramResult& result, const std::string& snap) {
    return cells_at(result, snap, 2, first_item_column, 4 * item_width);
}

int cursor(const ProgramResult& result, const std::string& snap) {
    for (int i = 0; i < 76; ++i) {
        const int row = first_item_row + i / 4, column = first_item_column + (i % 4) * item_width;
        if (result.attribute_at(snap, row, column) == 197) return i;
    }
    return -1;
}

std::vector<std::string> then_drives(std::vector<std::string> shown) {
    for (const char* drive : {"[A:]", "[B:]", "[C:]"}) shown.push_back(drive);
    shown.push_back("");  // the rest of the last row is blank
    return shown;
}
