// Runs the real program under the headless display with a key script, and reads its snapshots.
#pragma once

#include <map>
#include <string>
#include <vector>

struct ProgramRun {
    std::string keys;  // key script text
    std::vector<std::string> arguments;
    std::map<std::string, std::string> environment;  // DOTWEAVE_DRIVES, DOTWEAVE_SCREEN, ...
    std::string working_directory;                   // default: a fresh temporary directory
    // Run as an unprivileged user (nobody) when the tests run as root, for what only such a
    // user meets: permissions that root passes. The tree it uses must be open to that user.
    bool unprivileged = false;
    // For a run that could hang on a fault: ended after this many seconds (exit code 124);
    // 0 for no limit.
    int hang_guard_seconds = 0;
};

struct ProgramResult {
    int exit_code = -1;
    std::string standard_error;  // as written (UTF-8)
    std::string snap_directory;
    std::string working_directory;

    // NAME.txt, or "" when the program wrote no such snapshot.
    std::string snapshot(const std::string& name) const;
    // Lines 1..25 of NAME.txt: the text rows in UTF-8.
    std::vector<std::string> text_rows(const std::string& name) const;
    // Lines 27..51: the attribute rows as hex.
    std::vector<std::string> attribute_rows(const std::string& name) const;
    // The attribute of one cell in snapshot NAME.
    int attribute_at(const std::string& name, int row, int column) const;
    // The value of a "key: value" line of NAME.txt.
    std::string state(const std::string& name, const std::string& key) const;
};

ProgramResult run_program(const ProgramRun& run);
// False when an unprivileged run cannot be had (running as root without setpriv, or the
// program not reachable by nobody); such tests are skipped.
bool can_run_unprivileged();

// A fresh directory under the system's temporary directory, removed at exit.
std::string make_temp_dir();
void write_file(const std::string& path, const std::string& bytes);
std::string read_file(const std::string& path);
