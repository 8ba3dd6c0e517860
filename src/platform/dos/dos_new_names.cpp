// Which names DOS gives a new file.
#include <string_view>

#include "dos.h"
#include "dos_internal.h"

namespace {

// DOS refuses these in a name: wildcards, redirections, the drive's colon, quotes, blanks.
bool is_refused_byte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || std::string_view(" \"*:<>?|").find(c) != std::string_view::npos;
}

}  // namespace

// The name is what follows the drive and the last separator; it must have something before
// its extension ("A:" and "DIR\" name no file). A Shift-JIS character is looked at whole, so
// a trail byte that happens to be 7Ch is no "|".
bool dos_can_name_file(const std::string& path) {
    DosPathParts parts = dos_split_path(path);
    if (parts.name.empty() || parts.name[0] == '.') return false;
    std::string_view file = std::string_view(path).substr(path.size() - parts.name.size() - parts.extension.size());
    for (std::size_t i = 0; i < file.size(); i += sjis_char_size(file, i)) {
        if (sjis_char_size(file, i) == 1 && is_refused_byte(file[i])) return false;
    }
    return true;
}
