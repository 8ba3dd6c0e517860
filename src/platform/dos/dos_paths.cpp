// Splitting a DOS path into drive, directory, name and extension, and joining it again.
#include "dos.h"
#include "dos_internal.h"

namespace {

// Where the file name starts: after the last separator, or after "X:".
std::size_t file_name_start(std::string_view path, std::size_t after_drive) {
    std::size_t start = after_drive;
    for (std::size_t i = after_drive; i < path.size();) {
        std::size_t size = sjis_char_size(path, i);
        // Each separator overwrites the one before, so the last wins; "DIR\" leaves an empty file
        // name.
        if (size == 1 && is_dos_separator(path[i])) start = i + 1;
        i += size;
    }
    return start;
}

// The extension is from the last "." on; "." and ".." are names, not extensions.
std::size_t extension_start(std::string_view file) {
    if (file == "." || file == "..") return file.size();
    std::size_t start = file.size();
    for (std::size_t i = 0; i < file.size();) {
        std::size_t size = sjis_char_size(file, i);
        // "A.B.C" splits into "A.B" and ".C", and ".BAT" into an empty name and ".BAT".
        if (size == 1 && file[i] == '.') start = i;
        i += size;
    }
    return start;
}

bool has_drive(std::string_view path) { return path.size() >= 2 && path[1] == ':' && sjis_char_size(path, 0) == 1; }

// Walks from the front because the last byte alone cannot tell: in 83h 5Ch it is half a character.
bool ends_with_separator(std::string_view text) {
    if (text.empty()) return false;
    std::size_t last = 0;
    for (std::size_t i = 0; i < text.size(); i += sjis_char_size(text, i)) last = i;
    return sjis_char_size(text, last) == 1 && is_dos_separator(text[last]);
}

}  // namespace

// The four parts are adjoining slices and add up to the path exactly: "A:\DIR\F.TXT" gives "A:",
// "\DIR\", "F" and ".TXT". dos_can_name_file counts back from the end by their lengths.
DosPathParts dos_split_path(const std::string& path) {
    std::string_view text = path;
    DosPathParts parts;
    std::size_t after_drive = has_drive(text) ? 2 : 0;
    parts.drive = std::string(text.substr(0, after_drive));
    std::size_t file_start = file_name_start(text, after_drive);
    parts.directory = std::string(text.substr(after_drive, file_start - after_drive));
    std::string_view file = text.substr(file_start);
    std::size_t dot = extension_start(file);
    parts.name = std::string(file.substr(0, dot));
    parts.extension = std::string(file.substr(dot));
    return parts;
}

// Adds only what is missing: "A:", "DIR", "F", "TXT" gives "A:DIR\F.TXT". An empty directory gets
// no separator, since that would turn "A:F", relative to the current directory, into a name at the
// root.
std::string dos_join_path(const DosPathParts& parts) {
    std::string path = parts.drive + parts.directory;
    if (!parts.directory.empty() && !ends_with_separator(parts.directory)) path += '\\';
    path += parts.name;
    if (!parts.extension.empty() && parts.extension.front() != '.') path += '.';
    return path + parts.extension;
}
