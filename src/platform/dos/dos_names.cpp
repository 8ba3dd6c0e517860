// DOS names: Shift-JIS text, drive letters, "\" and "/", "." and "..".
#include <algorithm>
#include <cctype>

#include "dos.h"
#include "dos_internal.h"
#include "platform/host/sjis.h"

namespace {

// Takes in 5Ch "\", 7Ch "|" and the ASCII letters, so such a byte means itself only when the byte
// before it is known. "/", "." and ":" lie below 40h and are never trail bytes.
bool is_sjis_trail_byte(uint8_t byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

// `at` must be the start of a character, so callers walk from the front. A lead byte at the end of
// the text, or before a byte that cannot trail it, counts as 1: a walk always advances and never
// passes the end, and in 83h 2Fh the "/" still separates.
std::size_t sjis_char_size(std::string_view text, std::size_t at) {
    if (at + 1 < text.size() && is_sjis_lead_byte(static_cast<uint8_t>(text[at])) &&
        is_sjis_trail_byte(static_cast<uint8_t>(text[at + 1])))
        return 2;
    return 1;
}

bool is_dos_separator(char c) { return c == '\\' || c == '/'; }

std::string dos_fold_case(std::string_view name) {
    std::string folded(name);
    for (std::size_t i = 0; i < folded.size();) {
        std::size_t size = sjis_char_size(folded, i);
        // The length never changes, so `i` stays on character starts: "a", 83h 61h, "b" becomes
        // "A", 83h 61h, "B".
        if (size == 1 && folded[i] >= 'a' && folded[i] <= 'z') folded[i] = static_cast<char>(folded[i] - 'a' + 'A');
        i += size;
    }
    return folded;
}

// Empty pieces are dropped: "\A\\B\" gives {"A", "B"}. The result no longer tells an absolute path
// from a relative one, so parse_dos_name looks at the first character itself.
std::vector<std::string> split_dos_components(std::string_view path) {
    std::vector<std::string> components;
    std::string current;
    for (std::size_t i = 0; i < path.size();) {
        std::size_t size = sjis_char_size(path, i);
        if (size == 1 && is_dos_separator(path[i])) {
            if (!current.empty()) components.push_back(current);
            current.clear();
        } else {
            current.append(path.substr(i, size));
        }
        i += size;
    }
    // The last component has no separator behind it to push it.
    if (!current.empty()) components.push_back(current);
    return components;
}

// No separator leads the result, and a root's empty list gives "".
std::string join_dos_components(const std::vector<std::string>& components) {
    std::string joined;
    for (const std::string& component : components) {
        if (!joined.empty()) joined += '\\';
        joined += component;
    }
    return joined;
}

std::optional<DosName> parse_dos_name(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
    DosState& dos = dos_state();
    std::string_view rest = path;
    DosName name;
    name.drive = dos.current_drive;
    if (rest.size() >= 2 && rest[1] == ':' && is_ascii_letter(rest[0])) {
        name.drive = std::toupper(static_cast<unsigned char>(rest[0])) - 'A' + 1;
        rest.remove_prefix(2);
    }
    // Must come before the drive number is used as an index below; the current drive is checked
    // here too.
    if (!dos_drive_exists(name.drive)) return std::nullopt;
    // Without a leading separator the name continues from that drive's own current directory: with
    // "DIR" current on B, "B:X" gives {"DIR", "X"} and "B:\X" gives {"X"}. "B:" alone is the
    // current directory itself.
    if (rest.empty() || !is_dos_separator(rest.front()))
        name.components = split_dos_components(dos.drives[name.drive - 1].current_directory);
    for (std::string& component : split_dos_components(rest)) {
        if (component == ".") continue;
        if (component == "..") {
            // At the root there is nothing to drop, so "\A\..\..\B" gives {"B"}.
            if (!name.components.empty()) name.components.pop_back();
            continue;
        }
        name.components.push_back(std::move(component));
    }
    return name;
}

namespace {

// Bytes 00h-1Fh and 7Fh: no DOS name holds them, and the console would carry them out
// (clear the screen, show the cursor, ring the bell) when the name is printed.
bool has_control_code(std::string_view name) {
    return std::any_of(name.begin(), name.end(), [](char c) {
        // Where char is signed, bytes from 80h up would be negative and pass for control codes
        // without the cast.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

}  // namespace

namespace {

// Either `name` is set and `problem` is empty, or the other way round.
struct DosSpelling {
    std::optional<std::string> name;
    const char* problem = "";
};

DosSpelling spell_for_dos(std::string_view host_name) {
    if (has_control_code(host_name)) return {std::nullopt, "holds a control code"};
    std::optional<std::string> dos_name = utf8_to_sjis(host_name);
    if (!dos_name || dos_name->empty()) return {std::nullopt, "has no Shift-JIS spelling"};
    // The name must come back as itself, or it could not be found again by its DOS name.
    std::optional<std::string> back = sjis_to_utf8(*dos_name);
    if (!back || *back != host_name) return {std::nullopt, "has no Shift-JIS spelling"};
    // The whole name must come back as one component. 83h 5Ch passes, being one character; "A\B"
    // comes back as two, and "\A" comes back as "A", so both are refused.
    if (split_dos_components(*dos_name) != std::vector<std::string>{*dos_name})
        return {std::nullopt, "holds \"\\\", which DOS takes as a separator"};
    // A plain byte search is enough, since 3Ah is never a trail byte.
    if (dos_name->find(':') != std::string::npos)
        return {std::nullopt, "holds \":\", which DOS allows only after a drive letter"};
    return {std::move(dos_name)};
}

}  // namespace

std::optional<std::string> host_name_to_dos(std::string_view host_name) { return spell_for_dos(host_name).name; }

std::string why_no_dos_name(std::string_view host_name) { return spell_for_dos(host_name).problem; }

// Asks only whether the drive is ready, without dos_touch_drive, so no critical-error handler
// runs. `exists` is not looked at: a file still to be created gets a path too. Every failure gives
// "".
std::string dos_to_host_path(const std::string& path) {
    std::optional<DosName> name = parse_dos_name(path);
    if (!name || !dos_drive_ready(name->drive)) return {};
    HostName host = find_on_host(*name);
    return host.convertible ? host.host_path : std::string();
}

std::string host_to_dos_path(const std::string& host_path) {
    std::optional<HostLocation> location = locate_on_drives(host_path);
    if (!location) return {};
    std::vector<std::string> components;
    for (const std::string& host_name : location->host_components) {
        std::optional<std::string> dos_name = host_name_to_dos(host_name);
        // One component without a DOS name spoils the whole path; a shortened one would name
        // something else.
        if (!dos_name) return {};
        components.push_back(*dos_name);
    }
    // The root's separator is written here because the join adds none in front: a drive's root
    // comes out as "A:\".
    return std::string{dos_drive_letter(location->drive), ':', '\\'} + join_dos_components(components);
}
