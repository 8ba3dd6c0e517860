// Opening and closing DOS files: handles are slots of the machine's file table.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <utility>

#include "dos.h"
#include "dos_internal.h"
#include "platform/host/folder_index.h"
#include "platform/host/interrupted_sets.h"

namespace {

bool is_writing(DosOpenMode mode) { return mode == DosOpenMode::write_binary || mode == DosOpenMode::write_text; }
bool is_text(DosOpenMode mode) { return mode == DosOpenMode::read_text || mode == DosOpenMode::write_text; }

// Only plain files are read: a directory is no file, and a pipe could block forever.
bool may_read(const HostName& host) {
    struct stat status;
    return host.exists && ::stat(host.host_path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// A read-only file cannot be truncated, even by root, as on DOS. Character devices are
// writable as DOS devices are.
bool may_write(const HostName& host) {
    if (!host.convertible) return false;
    if (!host.exists) return true;
    struct stat status;
    if (::stat(host.host_path.c_str(), &status) != 0) return true;  // a dangling link gets its file
    if (!S_ISREG(status.st_mode) && !S_ISCHR(status.st_mode)) return false;
    return !host_is_read_only(host.host_path);
}

bool is_open_directory(std::FILE* file) {
    struct stat status;
    return ::fstat(fileno(file), &status) != 0 || S_ISDIR(status.st_mode);
}

}  // namespace

int dos_store_slot(DosFileSlot slot) {
    std::vector<DosFileSlot>& files = dos_state().files;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!files[i].stream) {
            files[i] = std::move(slot);
            return static_cast<int>(i);
        }
    }
    files.push_back(std::move(slot));
    return static_cast<int>(files.size()) - 1;
}

DosFileSlot* dos_file_slot(int handle) {
    std::vector<DosFileSlot>& files = dos_state().files;
    if (handle < 0 || handle >= static_cast<int>(files.size()) || !files[handle].stream) return nullptr;
    return &files[handle];
}

int dos_open(const std::string& path, DosOpenMode mode) {
    std::optional<DosName> name = parse_dos_name(path);
    if (!name || name->components.empty() || !dos_touch_drive(name->drive)) return -1;
    HostName host = find_on_host(*name);
    const bool writing = is_writing(mode);
    // A set another program was cut off replacing there is whole before it is read.
    if (!writing && host.convertible && settle_folder_of(host.host_path)) host = find_on_host(*name);
    if (writing ? !may_write(host) : !may_read(host)) return -1;
    std::FILE* file = std::fopen(host.host_path.c_str(), writing ? "wb" : "rb");
    if (!file) return -1;
    // The file may be new: case-blind lookups there list the folder again.
    if (writing) forget_folder(std::filesystem::path(host.host_path).parent_path().string());
    if (!writing && is_open_directory(file)) {
        std::fclose(file);
        return -1;
    }
    DosFileSlot slot;
    slot.host_path = host.host_path;
    DosStreamCloser closer;
    closer.buffer.reset(new (std::nothrow) char[dos_stream_buffer_bytes]);
    if (closer.buffer) std::setvbuf(file, closer.buffer.get(), _IOFBF, dos_stream_buffer_bytes);
    slot.stream = std::shared_ptr<std::FILE>(file, std::move(closer));
    slot.text = is_text(mode);
    slot.writing = writing;
    return dos_store_slot(std::move(slot));
}

bool dos_close(int handle) {
    DosFileSlot* slot = dos_file_slot(handle);
    if (!slot) return false;
    std::FILE* file = slot->stream.get();
    bool written = !slot->failed;
    if (slot->writing && (std::fflush(file) != 0 || std::ferror(file))) written = false;
    // Closed here rather than by the owner, so that a failure of the close itself counts.
    if (DosStreamCloser* closer = std::get_deleter<DosStreamCloser>(slot->stream)) {
        closer->armed = false;
        if (std::fclose(file) != 0) written = false;
    }
    const bool was_writing = slot->writing;
    *slot = DosFileSlot{};
    return written || !was_writing;
}
