// The file selector as a program run shows it: a tree of drives, and readers of its items,
// title and cursor in a snapshot.
#pragma once

#include <string>
#include <vector>

#include "program_run.h"
#include "snapshot_text.h"

// The selector's window: items of 14 cells, four to a row, from text row 3 and column 3.
constexpr int item_width = 14;
constexpr int first_item_row = 3;
constexpr int first_item_column = 3;

// Drives A, B and C are directories a, b and c of one temporary tree; c or b may be left
// out to make that drive not ready.
struct Tree {
    std::string root = make_temp_dir();

    std::string host(const std::string& relative) const { return root + "/" + relative; }
    void file(const std::string& relative, const std::string& bytes = "x") const { write_file(host(relative), bytes); }
    void directory(const std::string& relative) const;

    // Plane p is set in rows 100p..100p+99, so each band shows colour 1 << p; the blue plane
    // also has the last dot of every row, which catches a shifted column.
    void picture(const std::string& base, bool with_red_plane = true) const;

    ProgramRun program(const std::string& current, const std::string& keys, bool drive_b_ready = true) const;
    ProgramResult run(const std::string& current, const std::string& keys, bool drive_b_ready = true) const {
        return run_program(program(current, keys, drive_b_ready));
    }
};

std::string item(const ProgramResult& result, const std::string& snap, int visible_index);
std::vector<std::string> items(const ProgramResult& result, const std::string& snap, int count);
std::string title(const ProgramResult& result, const std::string& snap);
// The visible index under the highlight, -1 for none.
int cursor(const ProgramResult& result, const std::string& snap);

// The items followed by [A:], [B:], [C:] and the blank rest of the last row.
std::vector<std::string> then_drives(std::vector<std::string> shown);
