#include "interrupted_sets.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

#include "folder_index.h"
#include "folder_lock.h"
#include "replace_target.h"

namespace {

const std::string prefix = ".dotweave-";
const std::string note_suffix = ".set";
const std::string note_header = "dotweave set\n";
const std::string note_end = "end\n";

// The process's start in clock ticks since boot; "0" where the host does not say.
std::string start_of(const std::string& pid) {
    std::FILE* stat = std::fopen(("/proc/" + pid + "/stat").c_str(), "r");
    if (!stat) return "";
    char text[1024];
    std::size_t length = std::fread(text, 1, sizeof text - 1, stat);
    std::fclose(stat);
    text[length] = '\0';
    // The command's name may hold spaces and parentheses: the fields follow the last ')'.
    std::string line(text);
    std::size_t at = line.rfind(')');
    if (at == std::string::npos) return "";
    int field = 2;
    std::size_t begin = at + 1;
    while (begin < line.size() && field < 22) {
        begin = line.find(' ', begin);
        if (begin == std::string::npos) return "";
        ++begin;
        ++field;
    }
    std::size_t end = line.find(' ', begin);
    return line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

bool digits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The process that a temporary file's name names has ended.
bool ended(const std::string& name) {
    std::size_t pid_end = name.find('-', prefix.size());
    if (pid_end == std::string::npos) return false;
    std::size_t start_end = name.find_first_of("-.", pid_end + 1);
    if (start_end == std::string::npos) return false;
    std::string pid = name.substr(prefix.size(), pid_end - prefix.size());
    std::string start = name.substr(pid_end + 1, start_end - pid_end - 1);
    if (!digits(pid) || !digits(start) || pid.size() > 9) return false;
    if (pid + "-" + start == process_tag()) return false;
    if (::kill(static_cast<pid_t>(std::atol(pid.c_str())), 0) != 0 && errno == ESRCH) return true;
    std::string now = start_of(pid);
    return start != "0" && !now.empty() && now != start;
}

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::vector<std::string> ended_entries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return names;
    while (dirent* entry = ::readdir(listing)) {
        std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) == 0 && ended(name)) names.push_back(name);
    }
    ::closedir(listing);
    return names;
}

bool read_whole(const std::string& path, std::string& text) {
    int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0) return false;
    char block[4096];
    ssize_t got;
    while ((got = ::read(descriptor, block, sizeof block)) > 0 && text.size() < (1u << 20)) text.append(block, got);
    ::close(descriptor);
    return got == 0;
}

// A note that is whole names what each temporary file becomes; one cut short names nothing,
// and its set was never begun.
std::vector<std::pair<std::string, std::string>> read_note(const std::string& path) {
    std::vector<std::pair<std::string, std::string>> renames;
    std::string text;
    if (!read_whole(path, text) || text.compare(0, note_header.size(), note_header) != 0 || !ends_with(text, note_end))
        return {};
    std::size_t at = note_header.size();
    const std::size_t end = text.size() - note_end.size();
    while (at < end) {
        std::size_t middle = text.find('\0', at);
        if (middle == std::string::npos || middle >= end) return {};
        std::size_t after = text.find('\0', middle + 1);
        if (after == std::string::npos || after >= end) return {};
        std::string from = text.substr(at, middle - at), to = text.substr(middle + 1, after - middle - 1);
        // Only the process's own temporary files, and names in this folder.
        if (from.compare(0, prefix.size(), prefix) != 0 || to.empty() || to.find('/') != std::string::npos ||
            to == "." || to == "..")
            return {};
        renames.emplace_back(std::move(from), std::move(to));
        at = after + 1;
    }
    return renames;
}

bool write_all(int descriptor, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t put = ::write(descriptor, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

std::atomic<unsigned long> notes_made{0};

std::mutex settled_mutex;
std::set<std::pair<dev_t, ino_t>> settled_folders;
std::set<std::string> settled_paths;

}  // namespace

// Made again in a child of the process, which is a process of its own.
const std::string& process_tag() {
    static std::mutex mutex;
    static pid_t tagged = 0;
    static std::string tag;
    std::lock_guard<std::mutex> guard(mutex);
    if (::getpid() != tagged) {
        tagged = ::getpid();
        std::string start = start_of("self");
        tag = std::to_string(tagged) + "-" + (digits(start) ? start : "0");
    }
    return tag;
}

void settle_folder(const std::string& folder, dev_t device, ino_t inode) {
    {
        std::lock_guard<std::mutex> guard(settled_mutex);
        if (!settled_folders.insert({device, inode}).second) return;
    }
    std::vector<std::string> names = ended_entries(folder);
    if (names.empty()) return;
    for (const std::string& name : names) {
        if (!ends_with(name, note_suffix)) continue;
        for (const auto& [from, to] : read_note(path_in(folder, name))) {
            // Already renamed where it is gone.
            std::rename(path_in(folder, from).c_str(), path_in(folder, to).c_str());
        }
    }
    sync_folder(folder);
    // The notes go last: a note removed before its set was whole would leave it mixed.
    for (const std::string& name : names) {
        if (!ends_with(name, note_suffix)) ::unlink(path_in(folder, name).c_str());
    }
    for (const std::string& name : names) {
        if (ends_with(name, note_suffix)) ::unlink(path_in(folder, name).c_str());
    }
    forget_folder(folder);
}

bool settle_folder_of(const std::string& path) {
    std::size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    {
        std::lock_guard<std::mutex> guard(settled_mutex);
        if (settled_paths.count(folder)) return false;
    }
    // The lock settles the folder as it is taken.
    { FolderHolds holds = hold_folders({folder}); }
    std::lock_guard<std::mutex> guard(settled_mutex);
    settled_paths.insert(folder);
    return true;
}

std::string write_set_note(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& renames,
                           bool sync) {
    std::string name = prefix + process_tag() + "-" + std::to_string(notes_made++) + note_suffix;
    std::string text = note_header;
    for (const auto& [from, to] : renames) text += from + '\0' + to + '\0';
    text += note_end;
    std::string path = path_in(folder, name);
    int descriptor = -1;
    change_folder({folder, name, "", false}, [&] {
        descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        return descriptor >= 0;
    });
    if (descriptor < 0) return "";
    // One commit takes the note, the temporary files' names and what was written out before.
    const bool written = write_all(descriptor, text) && (!sync || ::fdatasync(descriptor) == 0);
    ::close(descriptor);
    if (!written) {
        remove_set_note(folder, name);
        return "";
    }
    return name;
}

void remove_set_note(const std::string& folder, const std::string& note) {
    std::string path = path_in(folder, note);
    change_folder({folder, "", note, false}, [&] { return ::unlink(path.c_str()) == 0; });
}

namespace {

std::atomic<bool> deferring{false};
std::mutex deferred_mutex;
std::set<std::string> deferred_folders;

}  // namespace

void defer_folder_syncs() { deferring = true; }

void sync_deferred_folders() {
    std::set<std::string> folders;
    {
        std::lock_guard<std::mutex> guard(deferred_mutex);
        folders.swap(deferred_folders);
    }
    for (const std::string& folder : folders) sync_folder(folder);
}

void sync_folder_after_renames(const std::string& folder) {
    if (!deferring) return sync_folder(folder);
    std::lock_guard<std::mutex> guard(deferred_mutex);
    deferred_folders.insert(folder);
}

bool sync_file_system(const std::string& folder) {
#ifdef __EMSCRIPTEN__
    (void)folder;
    return true;
#else
    int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return false;
    const bool synced = ::syncfs(descriptor) == 0;
    ::close(descriptor);
    return synced;
#endif
}

void sync_folder(const std::string& folder) {
#ifdef __EMSCRIPTEN__
    // The page keeps its files itself, and its fsync would wait on the browser, which a call
    // from the page cannot.
    (void)folder;
#else
    int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
#endif
}
