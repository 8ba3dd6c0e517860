/*
 * Sorts a command-line path into a picture file or a plane set and takes from it the base path and
 * the output name. A known ending settles the kind without a look at the disk; only other names
 * are looked up, on the host and through the DOS layer. The clash check then compares the output
 * names alone, so inputs from different folders can clash.
 */
#include "batch_input.h"

#include <filesystem>
#include <set>

#include "conversions/dos_place.h"
#include "platform/dos/dos.h"

namespace {

std::string folded(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

bool ends_with_blind(const std::string& text, const std::string& ending) {
    // The ending must be passed in capitals, as only the text is folded. A path that is nothing
    // but the ending does not match.
    return text.size() > ending.size() && folded(text.substr(text.size() - ending.size())) == ending;
}

std::string last_part(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool plane_set_is_there(const std::string& base) {
    DosPlace place = mount_place(base + ".B1");
    if (place.dos_name.empty()) return std::filesystem::exists(host_file(place, ""));
    return dos_get_attributes(place.dos_name) >= 0;
}

// Not a folder: a picture file, or something that is no file at all (told when it is read).
bool other_file_is_there(const std::string& path) {
    std::error_code error;
    std::filesystem::file_status status = std::filesystem::status(path, error);
    return std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

// The path without its last extension, if its last part has one.
std::string without_extension(const std::string& path) {
    std::size_t dot = path.find_last_of('.'), slash = path.find_last_of('/');
    // A dot in a folder's name or at the start of the last part begins no extension: "a.b/cat" and
    // "maps/.cat" stay whole, "maps/cat.tif" becomes "maps/cat".
    if (dot == std::string::npos || dot == 0 || (slash != std::string::npos && dot <= slash + 1)) return path;
    return path.substr(0, dot);
}

}  // namespace

BatchInput batch_input(const std::string& path) {
    BatchInput input;
    input.given = path;
    input.base = path;
    if (path == "-") {  // standard input
        input.kind = SourceKind::png;
    } else if (ends_with_blind(path, ".PNG")) {
        input.kind = SourceKind::png;
        input.base = path.substr(0, path.size() - 4);
    } else if (ends_with_blind(path, ".B1")) {
        input.base = path.substr(0, path.size() - 3);
    } else if (other_file_is_there(path) && !plane_set_is_there(path)) {  // the cheaper look first
        input.kind = SourceKind::png;
        input.base = without_extension(path);
    }
    input.name = last_part(input.base);
    return input;
}

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::vector<std::string> plane_file_paths(const std::string& base) {
    return {base + ".B1", base + ".R1", base + ".G1", base + ".E1"};
}

int clashing_input(const std::vector<BatchInput>& inputs) {
    std::set<std::string> names;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        // insert gives false for a name already held: "a/Cat.png" and "b/cat.B1" both fold to CAT,
        // so index 1 comes back.
        if (!names.insert(folded(inputs[i].name)).second) return static_cast<int>(i);
    }
    return -1;
}
