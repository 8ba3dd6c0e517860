// Directory search by pattern and attribute mask.
#include <algorithm>
#include <filesystem>

#include "dos.h"
#include "dos_internal.h"

namespace fs = std::filesystem;

namespace {

// `attributes` may be -1 for "." and ".."; dos_find_first skips those.
struct Entry {
    std::string name;  // Shift-JIS
    int attributes = 0;
};

// Characters of a name, letters folded: a double-byte character is one character.
std::vector<std::string> folded_characters(std::string_view text) {
    std::string folded = dos_fold_case(text);
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < folded.size();) {
        std::size_t size = sjis_char_size(folded, i);
        characters.push_back(folded.substr(i, size));
        i += size;
    }
    return characters;
}

// "*" matches any run of characters, "?" any one character.
bool wildcard_match(const std::vector<std::string>& pattern, const std::vector<std::string>& name) {
    // `star` is the latest "*" seen and `star_n` the place in the name where its run ends for now.
    std::size_t p = 0, n = 0, star = std::string::npos, star_n = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == "*") {
            // The run starts empty and grows only when what follows fails to match.
            star = p++;
            star_n = n;
        } else if (p < pattern.size() && (pattern[p] == "?" || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (star != std::string::npos) {
            // Gives the latest "*" one more character and tries again behind it. "*AB" on "AAB"
            // fails at the second "A", restarts with a run of one and matches. Earlier stars need
            // no second try.
            p = star + 1;
            n = ++star_n;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == "*") ++p;
    // The name is used up, so whatever pattern is left may only be stars.
    return p == pattern.size();
}

// As on DOS, a pattern ending in ".*" also matches names without any dot: "*.*" is every name.
bool pattern_matches(std::string_view pattern, std::string_view name) {
    std::vector<std::string> wanted = folded_characters(pattern);
    std::vector<std::string> characters = folded_characters(name);
    if (wildcard_match(wanted, characters)) return true;
    std::size_t count = wanted.size();
    if (count < 2 || wanted[count - 2] != "." || wanted[count - 1] != "*") return false;
    if (std::find(characters.begin(), characters.end(), ".") != characters.end()) return false;
    // "README.*" is cut to "README" and compared again.
    wanted.resize(count - 2);
    return wildcard_match(wanted, characters);
}

// Hidden, system and directory entries come only when their bit is in the mask; read-only
// and archive entries always come. Volume labels do not exist here.
bool wanted_by_mask(int attributes, int mask) {
    constexpr int exclusive = dos_attribute_hidden | dos_attribute_system | dos_attribute_directory;
    // The mask adds kinds and never narrows to them: with the directory bit set, plain files still
    // come.
    return (attributes & exclusive & ~mask) == 0;
}

bool listed_before(const Entry& a, const Entry& b) {
    std::string fa = dos_fold_case(a.name), fb = dos_fold_case(b.name);
    // Host names that differ only in case fold alike; the raw bytes then decide, so the order does
    // not hang on how the host lists them.
    return fa != fb ? fa < fb : a.name < b.name;
}

std::vector<Entry> directory_entries(const std::string& host_directory) {
    std::vector<Entry> entries;
    std::error_code error;
    // A directory that cannot be opened gives an empty list, and an error on the way ends it with
    // the entries read so far.
    for (fs::directory_iterator it(host_directory, error), end; !error && it != end; it.increment(error)) {
        std::optional<std::string> name = host_name_to_dos(it->path().filename().string());
        // A host name without a DOS spelling could not be opened by what the search returns, so it
        // is left out.
        if (!name) continue;
        int attributes = host_attributes(it->path().string(), *name);
        if (attributes >= 0) entries.push_back({*name, attributes});
    }
    std::sort(entries.begin(), entries.end(), listed_before);
    return entries;
}

// "." and ".." lead the list; a drive's root has neither.
std::vector<Entry> dot_entries(const HostName& directory) {
    if (directory.components.empty()) return {};
    std::string parent = fs::path(directory.host_path).parent_path().string();
    return {{".", host_attributes(directory.host_path, ".")}, {"..", host_attributes(parent, "..")}};
}

std::size_t pattern_name_start(std::string_view pattern) {
    std::size_t start = pattern.size() >= 2 && pattern[1] == ':' ? 2 : 0;
    for (std::size_t i = start; i < pattern.size();) {
        std::size_t size = sjis_char_size(pattern, i);
        if (size == 1 && is_dos_separator(pattern[i])) start = i + 1;
        i += size;
    }
    return start;
}

}  // namespace

bool dos_find_first(const std::string& pattern, int attribute_mask, DosFindData& data) {
    // Cleared first, so a failed search leaves no results of an earlier one behind.
    data = DosFindData{};
    std::size_t cut = pattern_name_start(pattern);
    std::string name_pattern = pattern.substr(cut);
    if (name_pattern.empty()) return false;
    // parse_dos_name refuses an empty name, so a bare pattern asks for "." instead. "A:*.TXT"
    // passes "A:", the current directory of that drive.
    std::optional<DosName> directory = parse_dos_name(cut == 0 ? std::string(".") : pattern.substr(0, cut));
    if (!directory || !dos_touch_drive(directory->drive)) return false;
    HostName host = find_on_host(*directory);
    if (!host.exists || !host_is_directory(host.host_path)) return false;

    // The dot entries go in ahead of the sorted ones but through the same filter: they come only
    // with the directory bit and a pattern that matches them.
    std::vector<Entry> entries = dot_entries(host);
    for (Entry& entry : directory_entries(host.host_path)) entries.push_back(std::move(entry));
    for (const Entry& entry : entries) {
        if (entry.attributes < 0 || !wanted_by_mask(entry.attributes, attribute_mask)) continue;
        if (!pattern_matches(name_pattern, entry.name)) continue;
        // All matches are collected now, so files created or deleted during the search do not
        // change its list. The two vectors grow together and share an index.
        data.entries_.push_back(entry.name);
        data.entry_attributes_.push_back(entry.attributes);
    }
    return dos_find_next(data);
}

bool dos_find_next(DosFindData& data) {
    // The position stays at the end, so further calls keep returning false with the name empty.
    if (data.next_ >= data.entries_.size()) {
        data.name.clear();
        data.attributes = 0;
        return false;
    }
    data.name = data.entries_[data.next_];
    data.attributes = data.entry_attributes_[data.next_];
    ++data.next_;
    return true;
}
