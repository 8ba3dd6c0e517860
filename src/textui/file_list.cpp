// The selector's list: what the directory search finds that can be entered or loaded,
// then one item per drive.
#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "textui/file_selector.h"
#include "textui/text_fit.h"

namespace {

// DOS searches for everything but volume labels: normal, read-only, hidden, system,
// directory and archive entries.
constexpr int search_mask = 0x37;

// An item's cells keep their last one blank, so neighbours never run into each other; DOS
// names always left it, host names can be longer.
constexpr int shown_name_width = 13;

struct FileList {
    std::vector<std::string> names;  // whole
    std::vector<std::string> texts;  // as shown
    std::vector<uint16_t> flags;
    std::array<const char*, file_list_capacity> names_shown{};
    std::array<uint16_t, file_list_capacity> flag_words{};
};

// One list per machine, and machines are per thread.
thread_local FileList list;

void add_item(std::string name, uint16_t flag) {
    list.names.push_back(std::move(name));
    list.flags.push_back(flag);
}

bool fits(const std::string& name) { return name.size() <= static_cast<std::size_t>(shown_name_width); }

// Items that differ must look different. Names that fit are shown whole, and a shortened
// name that no other item would show alike keeps its plain "~"; the others get a number
// after it, as DOS short names do, the first that gives a text no other item shows.
void make_texts() {
    std::set<std::string> shown;
    std::map<std::string, int> shortened_alike;
    for (const std::string& name : list.names) {
        if (fits(name)) shown.insert(name);
        else ++shortened_alike[shortened_in_middle(name, shown_name_width)];
    }
    list.texts.assign(list.names.size(), {});
    std::vector<std::size_t> to_number;
    for (std::size_t k = 0; k < list.names.size(); ++k) {
        const std::string& name = list.names[k];
        std::string text = fits(name) ? name : shortened_in_middle(name, shown_name_width);
        if (!fits(name) && (shortened_alike[text] > 1 || shown.contains(text))) {
            to_number.push_back(k);
            continue;
        }
        shown.insert(text);
        list.texts[k] = std::move(text);
    }
    for (std::size_t k : to_number) {
        std::string text;
        for (int n = 1; text.empty() || shown.contains(text); ++n) {
            text = shortened_in_middle(list.names[k], shown_name_width, "~" + std::to_string(n));
        }
        shown.insert(text);
        list.texts[k] = std::move(text);
    }
}

bool is_picture_name(const std::string& name) {
    std::string extension = dos_split_path(name).extension;
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return extension == ".B1";
}

// The name's attributes as DOS reports them for it; an entry whose attributes cannot be
// read keeps those the search gave with it.
int entry_attributes(const std::string& folder, const DosFindData& found) {
    const int attributes = dos_get_attributes(folder + found.name);
    return attributes >= 0 ? attributes : found.attributes;
}

// "." and ".." are told by their whole names: a host name that merely begins with a dot
// is a hidden entry and is listed like any other.
void add_entry(const std::string& folder, const DosFindData& found) {
    if (found.name == ".") return;
    if (found.name == "..") {
        add_item("..\\", parent_directory_flag);
        return;
    }
    const int attributes = entry_attributes(folder, found);
    if (attributes & dos_attribute_directory) {
        add_item(found.name + "\\", static_cast<uint16_t>(attributes));
    } else if (is_picture_name(found.name)) {
        add_item(found.name, static_cast<uint16_t>(attributes));
    }
}

// Entries stop where only the drive items' room is left, so every drive stays reachable
// from a directory too full to list.
void add_directory_entries(const char* pattern, int room) {
    DosFindData found;
    if (!dos_find_first(pattern, search_mask, found)) {
        add_item("No files", no_files_flag);
        return;
    }
    const DosPathParts parts = dos_split_path(pattern);
    const std::string folder = parts.drive + parts.directory;
    do {
        add_entry(folder, found);
    } while (static_cast<int>(list.names.size()) < room && dos_find_next(found));
}

void add_drive_items(int drives) {
    for (int j = 0; j < drives; ++j) {
        std::string text = "[ :]";
        text[1] = static_cast<char>('A' + j);
        add_item(std::move(text), static_cast<uint16_t>(drive_item_flag + 1 + j));
    }
}

// The window points at `names_shown`, so they are set only once the texts stop moving.
void publish() {
    list.names_shown.fill(nullptr);
    list.flag_words.fill(0);
    for (std::size_t k = 0; k < list.texts.size(); ++k) {
        list.names_shown[k] = list.texts[k].c_str();
        list.flag_words[k] = list.flags[k];
    }
}

}  // namespace

const char* const* file_list_names() { return list.names_shown.data(); }
const std::string& file_list_name(int k) { return list.names.at(static_cast<std::size_t>(k)); }
const uint16_t* file_list_flags() { return list.flag_words.data(); }

int drive_count() { return dos_drive_count(); }

void clear_file_list() {
    list.names_shown.fill(nullptr);
    list.flag_words.fill(0);
    list.names.clear();
    list.names.shrink_to_fit();
    list.texts.clear();
    list.texts.shrink_to_fit();
    list.flags.clear();
    list.flags.shrink_to_fit();
}

int build_file_list(const char* pattern) {
    clear_file_list();
    const int drives = std::clamp(drive_count(), 0, file_list_capacity - 1);
    add_directory_entries(pattern, file_list_capacity - drives);
    add_drive_items(drives);
    make_texts();
    publish();
    return static_cast<int>(list.texts.size());
}
