/*
 * Answers the DOS calls with fixed results and reaches no file or drive: opening gives -1, reading
 * gives nothing, and searches and changes report failure. The drive answers agree with each other:
 * one drive, number 1, at "A:\". Only the exit hook is kept between calls, for dos_exit to use.
 */
#include "dos.h"

#include <cstdio>
#include <cstdlib>

namespace {
void (*exit_hook)(int) = nullptr;
}

void dos_set_drives(const std::string&, const std::string&) {}
void dos_start_from_environment() {}
int dos_open(const std::string&, DosOpenMode) { return -1; }
std::size_t dos_read_block(int, void*, std::size_t) { return 0; }
bool dos_write_block(int, const void*, std::size_t) { return false; }
bool dos_read_line(int, std::string&, std::size_t) { return false; }
bool dos_write_string(int, const std::string&) { return false; }
bool dos_close(int) { return false; }
bool dos_rename(const std::string&, const std::string&) { return false; }
bool dos_delete(const std::string&) { return false; }
bool dos_find_first(const std::string&, int, DosFindData&) { return false; }
bool dos_find_next(DosFindData&) { return false; }
int dos_get_attributes(const std::string&) { return -1; }
int dos_get_drive() { return 1; }
void dos_set_drive(int) {}
bool dos_change_directory(const std::string&) { return false; }
std::string dos_current_directory() { return "A:\\"; }
int dos_drive_count() { return 1; }
DosPathParts dos_split_path(const std::string&) { return {}; }
// Adds no separators, so the directory must bring its own backslashes: "A:", "\PICS\", "FOO" and
// ".B1" give "A:\PICS\FOO.B1".
std::string dos_join_path(const DosPathParts& p) { return p.drive + p.directory + p.name + p.extension; }
std::string dos_to_host_path(const std::string&) { return {}; }
std::string host_to_dos_path(const std::string&) { return {}; }
void dos_set_critical_error_handler(void (*)()) {}
void set_dos_exit_hook(void (*hook)(int)) { exit_hook = hook; }
void dos_exit(int code) {
    // Flushed before the hook, which may end the process itself; std::exit runs only when it
    // returns.
    std::fflush(nullptr);
    if (exit_hook) exit_hook(code);
    std::exit(code);
}
