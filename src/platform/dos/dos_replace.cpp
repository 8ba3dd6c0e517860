// Sets of DOS files written all or nothing, through the host's replace.
#include "dos.h"
#include "dos_internal.h"
#include "platform/host/replace_file.h"
#include "platform/host/sjis.h"

namespace {

// The writer sees a DOS handle on the temporary file; the replace owns and closes the stream.
int lend_stream(std::FILE* stream, bool text) {
    DosFileSlot slot;
    DosStreamCloser borrowed;
    borrowed.armed = false;
    slot.stream = std::shared_ptr<std::FILE>(stream, borrowed);
    slot.text = text;
    slot.writing = true;
    return dos_store_slot(std::move(slot));
}

bool give_back(int handle) {
    DosFileSlot* slot = dos_file_slot(handle);
    if (!slot) return false;
    const bool written = !slot->failed;
    *slot = DosFileSlot{};
    return written;
}

// The files of a set lie in one folder, found once.
struct FolderFound {
    int drive = 0;
    std::vector<std::string> components;
    std::optional<std::string> host_path;
};

// The directories are found as every DOS name is, case-blind; the file's own name is
// matched case-blind by the replace, while no other writer can change the folder.
std::optional<std::string> host_path_to_write(const std::string& path, FolderFound& last) {
    std::optional<DosName> name = parse_dos_name(path);
    if (!name || name->components.empty()) return std::nullopt;
    std::optional<std::string> file_name = sjis_to_utf8(name->components.back());
    if (!file_name || file_name->empty() || file_name->find('/') != std::string::npos) return std::nullopt;
    name->components.pop_back();
    if (name->drive != last.drive || name->components != last.components) {
        if (!dos_touch_drive(name->drive)) return std::nullopt;
        HostName folder = find_on_host(*name);
        last = {name->drive, name->components, folder.convertible ? std::optional(folder.host_path) : std::nullopt};
    }
    if (!last.host_path) return std::nullopt;
    return *last.host_path == "/" ? "/" + *file_name : *last.host_path + "/" + *file_name;
}

}  // namespace

int dos_replace_files(const std::vector<std::string>& paths, bool text,
                      const std::function<bool(std::size_t file, int handle)>& write) {
    std::vector<std::string> host_paths;
    FolderFound folder;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        std::optional<std::string> host_path = host_path_to_write(paths[i], folder);
        if (!host_path) return static_cast<int>(i);
        host_paths.push_back(std::move(*host_path));
    }
    ReplaceOptions options;
    options.case_blind = true;
    options.refuse_read_only = true;
    std::optional<std::size_t> failed = replace_files(host_paths, options, [&](std::size_t file, std::FILE* stream) {
        int handle = lend_stream(stream, text);
        const bool written = write(file, handle);
        return give_back(handle) && written;
    });
    return failed ? static_cast<int>(*failed) : -1;
}
