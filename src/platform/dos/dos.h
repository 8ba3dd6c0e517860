// DOS file, directory and drive services on the host. Names are DOS paths: an optional
// drive letter and colon, "\" or "/" between directories, "." and "..", case-blind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Attribute bits as DOS reports them.
constexpr int dos_attribute_read_only = 0x01;
constexpr int dos_attribute_hidden = 0x02;
constexpr int dos_attribute_system = 0x04;
constexpr int dos_attribute_volume = 0x08;
constexpr int dos_attribute_directory = 0x10;
constexpr int dos_attribute_archive = 0x20;

// Builds the drive table from a "A=/;B=/media/usb" text (DOTWEAVE_DRIVES); empty text
// maps drive A to the host's root. Then makes current the drive and directory holding
// host directory `working_directory` (when some drive holds it). Returns what is wrong, or
// "" when nothing is: an entry that is not LETTER=DIRECTORY (left out), a working
// directory on no drive (drive A's root is current) or with a name that has no DOS
// spelling (its deepest directory that has one is current).
std::string dos_set_drives(const std::string& table, const std::string& working_directory);
// The same from the environment and the process's working directory; done on first use
// unless the program has done it first to hear what is wrong.
std::string dos_start_from_environment();

enum class DosOpenMode { read_binary, read_text, write_binary, write_text };
// A handle of 0 or more, or -1 when the file cannot be opened or created. Writing
// truncates or creates; a read-only file cannot be opened for writing.
int dos_open(const std::string& path, DosOpenMode mode);
// Bytes read, fewer at the end of the file or on an error.
std::size_t dos_read_block(int handle, void* buffer, std::size_t size);
bool dos_write_block(int handle, const void* buffer, std::size_t size);
// Text mode: up to `max_chars` characters, up to and including the line end ("\n" for CR LF).
// False at the end of the file.
bool dos_read_line(int handle, std::string& line, std::size_t max_chars = 79);
// Text mode: a line feed goes out as CR LF.
bool dos_write_string(int handle, const std::string& text);
// False when buffered data could not be written.
bool dos_close(int handle);

bool dos_rename(const std::string& from, const std::string& to);
bool dos_delete(const std::string& path);

// A set of files written all or nothing (platform/host/replace_file.h): `write` fills file
// `file` through `handle`, in text mode when `text`. -1 when every file was written, else
// the index of the one that could not be. A directory or a read-only file is not replaced.
int dos_replace_files(const std::vector<std::string>& paths, bool text,
                      const std::function<bool(std::size_t file, int handle)>& write);

// Whether DOS could make a file of the path's name: not empty before its extension, and
// without blanks, control codes or any of " * : < > ? |.
bool dos_can_name_file(const std::string& path);

struct DosFindData {
    std::string name;  // Shift-JIS
    int attributes = 0;
    // search state
    std::vector<std::string> entries_;
    std::vector<int> entry_attributes_;
    std::size_t next_ = 0;
};
// Pattern like "*.*" or "A:\PICS\*.B1", relative to the current directory.
bool dos_find_first(const std::string& pattern, int attribute_mask, DosFindData& data);
bool dos_find_next(DosFindData& data);

// The attribute word, or -1 when the name cannot be found.
int dos_get_attributes(const std::string& path);

int dos_get_drive();            // 1 = A
void dos_set_drive(int drive);  // ignored for a drive that does not exist
bool dos_change_directory(const std::string& path);
// Full path with drive: "A:\PICS", or "A:\" in a root directory.
std::string dos_current_directory();
int dos_drive_count();

struct DosPathParts {
    std::string drive;      // "A:" or ""
    std::string directory;  // "\PICS\" or ""
    std::string name;       // "FOO"
    std::string extension;  // ".B1" or ""
};
DosPathParts dos_split_path(const std::string& path);
std::string dos_join_path(const DosPathParts& parts);

// DOS names to host paths and back; empty when the name lies on no ready drive or cannot be converted.
std::string dos_to_host_path(const std::string& path);
std::string host_to_dos_path(const std::string& host_path);

// The handler runs when a host call fails the way a DOS hard error would; the call then fails.
void dos_set_critical_error_handler(void (*handler)());

// Flushes every stream and ends the process with `code`. Tests can replace it.
[[noreturn]] void dos_exit(int code);
void set_dos_exit_hook(void (*hook)(int code));

// Drive `drive` (1 = A) stands for host directory `host_directory` from now on, whatever
// characters its path holds, and becomes the current drive at its root. For the companion,
// which names files by host paths: only the names below the root need a DOS spelling.
void dos_mount(int drive, const std::string& host_directory);
// The DOS spelling of one host name (no separators), when it has one that leads back to it.
std::optional<std::string> dos_spelling(const std::string& host_name);
