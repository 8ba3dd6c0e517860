#include "temporary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <random>
#include <utility>

#include "folder_index.h"
#include "interrupted_sets.h"
#include "interrupts.h"
#include "replace_target.h"

std::atomic<bool> name_every_temporary{false};

namespace {

constexpr int attempts = 100;

std::atomic<std::uint64_t> made_count{0};

std::uint64_t process_salt() {
    static const std::uint64_t salt = [] {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }();
    return salt;
}

std::string hex(std::uint64_t value) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    do {
        text.insert(text.begin(), digits[value & 15]);
        value >>= 4;
    } while (value);
    return text;
}

// Hidden, and ending in ".tmp", so it is never listed as a picture or a settings file.
std::string temporary_name() {
    std::uint64_t count = made_count++;
    return ".dotweave-" + process_tag() + "-" + hex(count) + "-" +
           hex((process_salt() ^ (count * 0x9E3779B97F4A7C15ull)) & 0xFFFFFFFFull) + ".tmp";
}

// An unnamed file is given its name through /proc, which needs no privilege.
std::string descriptor_path(int descriptor) { return "/proc/self/fd/" + std::to_string(descriptor); }

bool can_name_unnamed_files() {
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

int open_unnamed(const std::string& folder, mode_t mode) {
    if (!can_name_unnamed_files() || name_every_temporary) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

// What the host answers when it cannot make unnamed files (in this file system).
bool unnamed_unsupported(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

int open_named(const std::string& folder, mode_t mode, std::string& name, int& error) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
        name = temporary_name();
        int descriptor = -1;
        std::string path = path_in(folder, name);
        change_folder({folder, name, "", false}, [&] {
            descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
            error = errno;
            return descriptor >= 0;
        });
        if (descriptor >= 0 || error != EEXIST) return descriptor;
    }
    return -1;
}

// A name of its own in `folder`, for a file that is to replace one there.
bool link_under_new_name(TemporaryFile& file, const std::string& folder, bool settled) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::string name = temporary_name();
        std::string path = path_in(folder, name);
        int error = 0;
        bool linked = change_folder({folder, name, "", settled}, [&] {
            bool done = ::linkat(AT_FDCWD, descriptor_path(file.descriptor).c_str(), AT_FDCWD, path.c_str(),
                                 AT_SYMLINK_FOLLOW) == 0;
            error = errno;
            return done;
        });
        if (linked) {
            file.folder = folder;
            file.name = name;
            file.interrupt_note = remove_if_interrupted(path);
            return true;
        }
        if (error != EEXIST) return false;
    }
    return false;
}

// A new name is made in one step, and fails rather than replace a file made meanwhile.
bool link_as(TemporaryFile& file, const std::string& folder, const std::string& name, bool settled, int& error) {
    std::string path = path_in(folder, name);
    return change_folder({folder, name, "", settled}, [&] {
        bool done = ::linkat(AT_FDCWD, descriptor_path(file.descriptor).c_str(), AT_FDCWD, path.c_str(),
                             AT_SYMLINK_FOLLOW) == 0;
        error = errno;
        return done;
    });
}

bool rename_as(TemporaryFile& file, const std::string& folder, const std::string& name, bool settled) {
    std::string from = path_in(file.folder, file.name);
    std::string to = path_in(folder, name);
    if (folder != file.folder) {
        forget_folder(file.folder);
        return change_folder({folder, name, "", false}, [&] { return std::rename(from.c_str(), to.c_str()) == 0; });
    }
    return change_folder({folder, name, file.name, settled},
                         [&] { return std::rename(from.c_str(), to.c_str()) == 0; });
}

void close_descriptor(TemporaryFile& file) {
    if (file.stream) std::fclose(file.stream);
    else if (file.descriptor >= 0) ::close(file.descriptor);
    file.stream = nullptr;
    file.descriptor = -1;
}

}  // namespace

bool create_temporary(const std::string& folder, mode_t permissions, bool new_file, TemporaryFile& made, int& error) {
    // Made private and given the old file's bits at once, so the new contents are never
    // open to more readers than the old.
    const mode_t mode = new_file ? 0666 : 0600;
    TemporaryFile file{folder, "", open_unnamed(folder, mode), nullptr};
    error = errno;
    if (file.descriptor < 0 && unnamed_unsupported(error)) file.descriptor = open_named(folder, mode, file.name, error);
    if (file.descriptor < 0) return false;
    if (!file.name.empty()) file.interrupt_note = remove_if_interrupted(path_in(folder, file.name));
    if ((new_file || ::fchmod(file.descriptor, permissions) == 0) && (file.stream = ::fdopen(file.descriptor, "wb"))) {
        made = file;
        return true;
    }
    error = errno;
    discard_temporary(file, false);
    return false;
}

// The stream stays open, and with it the file, until the file is in place: its descriptor
// is what gives a nameless file its name.
bool finish_temporary(TemporaryFile& file) {
    return file.stream && std::fflush(file.stream) == 0 && !std::ferror(file.stream);
}

void write_out_temporary(TemporaryFile& file) {
#ifdef __EMSCRIPTEN__
    (void)file;  // the page's files are in memory
#else
    ::sync_file_range(file.descriptor, 0, 0,
                      SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
#endif
}

bool sync_temporary(TemporaryFile& file) { return ::fdatasync(file.descriptor) == 0; }

bool name_temporary(TemporaryFile& file, bool settled) {
    return !file.name.empty() || link_under_new_name(file, file.folder, settled);
}

// A file that replaces another is linked under a name of its own first: only a rename
// replaces a file in one step. The file stays open (it is closed by discard_temporary), so
// the closing need not wait with the folders locked.
bool put_temporary_in_place(TemporaryFile& file, const std::string& folder, const std::string& name, bool replacing,
                            bool settled) {
    if (file.name.empty()) {
        int error = EEXIST;
        if (!replacing && link_as(file, folder, name, settled, error)) return true;
        if (error != EEXIST || !link_under_new_name(file, folder, settled)) return false;
    }
    if (!rename_as(file, folder, name, settled)) return false;
    file.name.clear();
    keep_if_interrupted(std::exchange(file.interrupt_note, -1));
    return true;
}

void discard_temporary(TemporaryFile& file, bool settled) {
    close_descriptor(file);
    if (file.name.empty()) return;
    std::string path = path_in(file.folder, file.name);
    change_folder({file.folder, "", file.name, settled}, [&] { return ::unlink(path.c_str()) == 0; });
    file.name.clear();
    keep_if_interrupted(std::exchange(file.interrupt_note, -1));
}
