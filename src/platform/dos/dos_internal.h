// What the DOS service files share among themselves; nothing outside them includes this.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

// The calling thread's DOS state, built from the environment on first use.
DosState& dos_state();
bool dos_drive_exists(int drive);  // 1 = A, up to the drive count
bool dos_drive_ready(int drive);
// What DOS does when a call touches a drive: true when ready, else the critical-error
// handler runs and the call is to fail.
bool dos_touch_drive(int drive);
void dos_raise_critical_error();

// Shift-JIS text: a lead byte and its trail byte are one character, so a trail byte that
// happens to be 5Ch or an ASCII letter is neither a separator nor folded.
std::size_t sjis_char_size(std::string_view text, std::size_t at);
bool is_dos_separator(char c);
// Upper-cases single-byte ASCII letters only, as DOS compares names.
std::string dos_fold_case(std::string_view name);
std::vector<std::string> split_dos_components(std::string_view path);
std::string join_dos_components(const std::vector<std::string>& components);
char dos_drive_letter(int drive);

// A DOS name made absolute: the drive and the directory names below its root, with "."
// and ".." applied (".." stops at the root).
struct DosName {
    int drive = 0;
    std::vector<std::string> components;  // Shift-JIS
};
// Nullopt for an empty name or a drive that does not exist.
std::optional<DosName> parse_dos_name(const std::string& path);

// Where a DOS name lies on the host.
struct HostName {
    std::string host_path;
    // The DOS names of the components: those found as the host spells them, the rest as given.
    std::vector<std::string> components;
    bool exists = false;      // every component was found
    bool convertible = true;  // every component has a host spelling
};
HostName find_on_host(const DosName& name);

// The DOS name of one host file name; nullopt when it has none (a control code, no CP932
// spelling, or it would hold a separator or a colon).
std::optional<std::string> host_name_to_dos(std::string_view host_name);
// Why a host file name has no DOS name ("holds a control code", ...); empty when it has one.
std::string why_no_dos_name(std::string_view host_name);
// The drive holding a host path and the host names below its root.
struct HostLocation {
    int drive = 0;
    std::vector<std::string> host_components;
};
std::optional<HostLocation> locate_on_drives(const std::string& host_path);

// Attributes of a host entry, -1 when it is missing or is neither a file nor a directory.
// `dos_name` is the entry's own name, "" for a drive's root.
int host_attributes(const std::string& host_path, std::string_view dos_name);
bool host_is_directory(const std::string& host_path);
// A directory the process may search: what lies in it can be opened and listed.
bool host_can_enter(const std::string& host_path);
// No write permission for anyone: root's bypass of the bits does not count, as on DOS.
bool host_is_read_only(const std::string& host_path);

// Closes the stream when the last owner lets go, unless the DOS layer closed it itself.
struct DosStreamCloser {
    bool armed = true;
    // The stream's own buffer, alive until the stream is closed: big enough for a plane file
    // in one read or one write, where the C library's default would take nine.
    std::shared_ptr<char[]> buffer{};
    void operator()(std::FILE* file) const {
        if (armed && file) std::fclose(file);
    }
};
constexpr std::size_t dos_stream_buffer_bytes = 32768;
// The open slot of `handle`, or nullptr.
DosFileSlot* dos_file_slot(int handle);
// The handle of a new slot holding `slot`.
int dos_store_slot(DosFileSlot slot);
