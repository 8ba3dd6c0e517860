#include "replace_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <tuple>
#include <utility>

#include "folded_names.h"
#include "folder_index.h"
#include "folder_lock.h"
#include "interrupted_sets.h"
#include "interrupts.h"
#include "replace_target.h"
#include "temporary_file.h"

std::function<void(std::size_t renamed)> between_set_renames;

namespace {

thread_local int replace_error = 0;

// Kept at the failure, before anything else can change errno.
void note_error(int error) {
    if (error != 0 && replace_error == 0) replace_error = error;
}

using Failure = std::optional<std::size_t>;

struct Piece {
    ReplaceTarget target;
    TemporaryFile temporary;  // none when the file is written in place
    bool in_place = false;
    bool had_permissions = false;  // the temporary file has the target's bits
    int replaced_file = -1;        // held open until the locks are let go
};

struct SetPlan {
    const std::vector<std::string>& paths;
    const ReplaceOptions& options;
    std::vector<Piece> pieces;
};

// What a folder answers when it takes no new files; the files in it may still be writable.
bool takes_no_new_files(int error) { return error == EACCES || error == EPERM || error == EROFS; }

bool replaceable(const ReplaceTarget& target, const ReplaceOptions& options) {
    if (target.kind == TargetKind::other) return false;
    const bool read_only = target.kind != TargetKind::missing && (target.permissions & 0222) == 0;
    return !(options.refuse_read_only && read_only);
}

// `case_blind` only under the locks: a listing looked at while other writers change the
// folder would have to be made again.
Failure find_targets(SetPlan& plan, bool case_blind) {
    for (std::size_t i = 0; i < plan.paths.size(); ++i) {
        std::optional<ReplaceTarget> target = find_replace_target(plan.paths[i], case_blind);
        if (!target || !replaceable(*target, plan.options)) return i;
        plan.pieces[i].target = std::move(*target);
    }
    return std::nullopt;
}

void discard_temporaries(SetPlan& plan, bool settled) {
    for (Piece& piece : plan.pieces) discard_temporary(piece.temporary, settled);
}

// A temporary file beside every file; a device is written as DOS writes to one, where it
// is, and in a folder that takes no new files every file is.
Failure make_temporaries(SetPlan& plan) {
    if (Failure failure = find_targets(plan, false)) return failure;
    for (std::size_t i = 0; i < plan.pieces.size(); ++i) {
        Piece& piece = plan.pieces[i];
        if (piece.target.kind == TargetKind::device) {
            piece.in_place = true;
            continue;
        }
        const bool new_file = piece.target.kind == TargetKind::missing;
        int error = 0;
        if (create_temporary(piece.target.real_folder, piece.target.permissions, new_file, piece.temporary, error)) {
            piece.had_permissions = !new_file;
            continue;
        }
        discard_temporaries(plan, false);
        if (!takes_no_new_files(error)) {
            note_error(error);
            return i;
        }
        for (Piece& each : plan.pieces) each.in_place = true;
        return std::nullopt;
    }
    return std::nullopt;
}

Failure write_temporaries(SetPlan& plan, const SetWriter& write) {
    for (std::size_t i = 0; i < plan.pieces.size(); ++i) {
        TemporaryFile& temporary = plan.pieces[i].temporary;
        if (!temporary.stream) continue;
        errno = 0;
        const bool written = write(i, temporary.stream);
        note_error(written ? 0 : errno);
        const bool finished = finish_temporary(temporary);
        note_error(finished ? 0 : errno);
        if (!finished || !written) return i;
    }
    return std::nullopt;
}

bool finish(std::FILE* stream, bool written) {
    written = std::fflush(stream) == 0 && written;
    return std::fclose(stream) == 0 && written;
}

bool write_in_place(const ReplaceTarget& target, std::size_t file, const SetWriter& write) {
    std::string path = path_in(target.real_folder, target.real_name);
    int descriptor = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) return false;
    std::FILE* stream = ::fdopen(descriptor, "wb");
    if (!stream) {
        ::close(descriptor);
        return false;
    }
    return finish(stream, write(file, stream));
}

// The file may lie elsewhere than it seemed before the locks were taken (a name in another
// case, a link): on the same file system it still goes there in one step.
bool rename_into_place(Piece& piece, bool settled) {
    const ReplaceTarget& target = piece.target;
    TemporaryFile& temporary = piece.temporary;
    const bool replacing = target.kind != TargetKind::missing;
    // The file was made by someone else since the temporary one was: its bits are the old ones.
    if (replacing && !piece.had_permissions) ::fchmod(temporary.descriptor, target.permissions);
    // Freeing the replaced file's blocks is slow; while it is held open that waits until the
    // folder is let go, rather than holding up every other writer there.
    if (replacing) {
        std::string path = path_in(target.real_folder, target.real_name);
        piece.replaced_file = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    }
    return put_temporary_in_place(temporary, target.real_folder, target.real_name, replacing, settled);
}

// A set of files renamed into one folder is noted there before its first rename, so that if
// the process dies between its renames the next to hold the folder completes it
// (interrupted_sets.h).
bool noted(const SetPlan& plan) {
    if (plan.pieces.size() < 2) return false;
    return std::all_of(plan.pieces.begin(), plan.pieces.end(), [&](const Piece& piece) {
        return !piece.in_place && piece.target.real_folder == plan.pieces.front().target.real_folder;
    });
}

Failure note_set(SetPlan& plan, bool settled, std::string& note) {
    std::vector<std::pair<std::string, std::string>> renames;
    for (std::size_t i = 0; i < plan.pieces.size(); ++i) {
        Piece& piece = plan.pieces[i];
        if (!name_temporary(piece.temporary, settled)) return i;
        renames.emplace_back(piece.temporary.name, piece.target.real_name);
    }
    note = write_set_note(plan.pieces.front().target.real_folder, renames);
    if (note.empty()) return 0;
    return std::nullopt;
}

// Every file's contents on the disk, and a noted set's note and names, before the first
// rename: a file is never put in place empty or short.
Failure make_durable(SetPlan& plan, bool settled, std::string& note) {
    for (Piece& piece : plan.pieces) {
        if (!piece.in_place) write_out_temporary(piece.temporary);
    }
    Failure failure;
    if (noted(plan)) failure = note_set(plan, settled, note);
    for (std::size_t i = 0; !failure && i < plan.pieces.size(); ++i) {
        Piece& piece = plan.pieces[i];
        if (piece.in_place || sync_temporary(piece.temporary)) continue;
        note_error(errno);
        failure = i;
    }
    if (!note.empty()) {
        if (failure) {
            remove_set_note(plan.pieces.front().target.real_folder, note);
            note.clear();
        } else {
            sync_folder(plan.pieces.front().target.real_folder);
        }
    }
    return failure;
}

std::vector<std::string> folders_of(const SetPlan& plan) {
    std::vector<std::string> folders;
    for (const Piece& piece : plan.pieces) {
        folders.push_back(piece.target.folder);
        folders.push_back(piece.target.real_folder);
    }
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    return folders;
}

// Everything is looked up again under the locks (`failure` is that look's): the names as they
// are now decide which files are replaced, so a set another writer has just put in place, in
// whatever case, is the one replaced. When a link changed while the locks were taken, the
// folders looked at are not all locked, and changes there do not count as settled.
Failure put_in_place_locked(SetPlan& plan, const SetWriter& write, const std::vector<std::string>& folders,
                            bool all_held, Failure failure) {
    const bool settled = all_held && folders_of(plan) == folders;
    // Where the folder takes no new files, every file must be there before any is written.
    for (std::size_t i = 0; !failure && i < plan.pieces.size(); ++i) {
        const Piece& piece = plan.pieces[i];
        if (piece.in_place && piece.target.kind == TargetKind::missing) failure = i;
    }
    for (std::size_t i = 0; !failure && i < plan.pieces.size(); ++i) {
        Piece& piece = plan.pieces[i];
        errno = 0;
        if (piece.in_place && !write_in_place(piece.target, i, write)) {
            note_error(errno);
            failure = i;
        }
    }
    // A signal now would leave the set mixed: it waits until the set is whole.
    HeldInterrupts held;
    std::string note;
    if (!failure) failure = make_durable(plan, settled, note);
    for (std::size_t i = 0; !failure && i < plan.pieces.size(); ++i) {
        Piece& piece = plan.pieces[i];
        if (piece.in_place) continue;
        if (!rename_into_place(piece, settled)) {
            note_error(errno);
            failure = i;
        } else if (between_set_renames && i + 1 < plan.pieces.size()) between_set_renames(i + 1);
    }
    if (failure) discard_temporaries(plan, settled);
    std::vector<std::string> renamed_into;
    for (const Piece& piece : plan.pieces) {
        if (!piece.in_place) renamed_into.push_back(piece.target.real_folder);
    }
    std::sort(renamed_into.begin(), renamed_into.end());
    renamed_into.erase(std::unique(renamed_into.begin(), renamed_into.end()), renamed_into.end());
    for (const std::string& folder : renamed_into) sync_folder_after_renames(folder);
    if (!note.empty()) remove_set_note(plan.pieces.front().target.real_folder, note);
    return failure;
}

// A set whose files are all renamed into place, each where its name is, is put in place beside
// the other threads' sets: the names it reserves keep apart only the threads that replace the
// same files. A set written where its files are, or reaching through a link to another file,
// is put in place with no other thread of this process putting one in place at the time.
bool side_by_side(const SetPlan& plan) {
    return std::all_of(plan.pieces.begin(), plan.pieces.end(), [](const Piece& piece) {
        return !piece.in_place && piece.target.real_folder == piece.target.folder &&
               piece.target.real_name == piece.target.name;
    });
}

std::shared_mutex placing;  // held alone by a set not put in place side by side

struct NameKey {
    dev_t device;
    ino_t inode;
    std::string folded;
    bool operator<(const NameKey& other) const {
        return std::tie(device, inode, folded) < std::tie(other.device, other.inode, other.folded);
    }
    bool operator==(const NameKey& other) const {
        return device == other.device && inode == other.inode && folded == other.folded;
    }
};

// The names of the folders' files, case-blind, that threads of this process are replacing.
class NameReservation {
public:
    explicit NameReservation(std::vector<NameKey> keys) : keys_(std::move(keys)) {
        std::unique_lock<std::mutex> guard(mutex_);
        auto busy = [&] {
            return std::any_of(keys_.begin(), keys_.end(), [](const NameKey& key) { return reserved_.count(key) > 0; });
        };
        while (busy()) freed_.wait(guard);
        reserved_.insert(keys_.begin(), keys_.end());
    }
    ~NameReservation() {
        std::lock_guard<std::mutex> guard(mutex_);
        for (const NameKey& key : keys_) reserved_.erase(key);
        freed_.notify_all();
    }
    NameReservation(const NameReservation&) = delete;
    NameReservation& operator=(const NameReservation&) = delete;

private:
    std::vector<NameKey> keys_;
    static inline std::mutex mutex_;
    static inline std::condition_variable freed_;
    static inline std::set<NameKey> reserved_;
};

// False when a folder is not held, and its files' names cannot be told apart.
bool name_keys(const SetPlan& plan, const FolderHolds& holds, std::vector<NameKey>& keys) {
    for (const Piece& piece : plan.pieces) {
        NameKey key{0, 0, folded_name(piece.target.name)};
        if (!held_folder_identity(holds, piece.target.folder, key.device, key.inode)) return false;
        keys.push_back(std::move(key));
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return true;
}

Failure put_in_place(SetPlan& plan, const SetWriter& write) {
    std::vector<std::string> folders = folders_of(plan);
    if (side_by_side(plan)) {
        std::shared_lock<std::shared_mutex> among_others(placing);
        FolderHolds holds = hold_folders(folders);
        std::vector<NameKey> keys;
        if (holds.all_held && name_keys(plan, holds, keys)) {
            NameReservation names(std::move(keys));
            Failure failure = find_targets(plan, plan.options.case_blind);
            if (failure || side_by_side(plan)) return put_in_place_locked(plan, write, folders, true, failure);
        }
        folders = folders_of(plan);
    }
    std::unique_lock<std::shared_mutex> alone(placing);
    FolderHolds holds = hold_folders(folders);
    Failure failure = find_targets(plan, plan.options.case_blind);
    return put_in_place_locked(plan, write, folders, holds.all_held, failure);
}

void let_go(SetPlan& plan) {
    discard_temporaries(plan, false);
    for (Piece& piece : plan.pieces) {
        if (piece.replaced_file >= 0) ::close(piece.replaced_file);
        piece.replaced_file = -1;
    }
}

// A batch's sets, written and waiting to be put in place together: syncing the disk for each
// set alone would cost more than making it. A set is queued whole, with its own copy of what
// its plan refers to.
struct QueuedSet {
    QueuedSet(const std::vector<std::string>& p, const ReplaceOptions& o) : paths(p), options(o) {}
    std::vector<std::string> paths;
    ReplaceOptions options;
    SetPlan plan{paths, options, std::vector<Piece>(paths.size())};
};

// Each set holds its files open until it is in place: a group is a small share of what the
// process may open (the queue of one group may fill while another is put in place).
std::size_t group_sets = 8;

std::mutex queue_mutex;
bool queueing = false;
std::vector<std::unique_ptr<QueuedSet>> queue;
std::vector<std::string> group_failures;

const SetWriter no_writer = [](std::size_t, std::FILE*) { return false; };

void failed_in_group(const QueuedSet& set, std::size_t file, int error) {
    std::lock_guard<std::mutex> guard(queue_mutex);
    group_failures.push_back(set.paths[file] + ": cannot be written" +
                             (error ? std::string(": ") + std::strerror(error) : ""));
}

// Queued only when every file is renamed into one folder, where its name is.
bool can_queue(const SetPlan& plan) {
    return side_by_side(plan) && std::all_of(plan.pieces.begin(), plan.pieces.end(), [&](const Piece& piece) {
               return piece.target.real_folder == plan.pieces.front().target.real_folder;
           });
}

// The sets of one folder, under one lock: their files named and one note for them all, then
// one sync of the file system for all of it (a sync of each file would cost a commit of the
// file system's journal each), then every rename.
void put_group_in_place(std::vector<QueuedSet*>& sets, const std::string& folder) {
    std::vector<QueuedSet*> alone;
    {
        std::shared_lock<std::shared_mutex> among_others(placing);
        FolderHolds holds = hold_folders({folder});
        std::vector<NameKey> keys;
        bool held = holds.all_held;
        for (QueuedSet* set : sets) held = held && name_keys(set->plan, holds, keys);
        std::vector<QueuedSet*> ready;
        if (held) ready = sets;
        else alone = sets;
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        NameReservation names(std::move(keys));
        std::vector<QueuedSet*> placing_now;
        std::vector<std::pair<std::string, std::string>> renames;
        for (QueuedSet* set : ready) {
            if (Failure failure = find_targets(set->plan, set->options.case_blind)) {
                failed_in_group(*set, *failure, 0);
                continue;
            }
            if (!can_queue(set->plan) || set->plan.pieces.front().target.real_folder != folder) {
                alone.push_back(set);
                continue;
            }
            bool named = true;
            for (Piece& piece : set->plan.pieces) named = named && name_temporary(piece.temporary, true);
            if (!named) {
                failed_in_group(*set, 0, errno);
                continue;
            }
            for (Piece& piece : set->plan.pieces) renames.emplace_back(piece.temporary.name, piece.target.real_name);
            placing_now.push_back(set);
        }
        HeldInterrupts held_interrupts;
        std::string note = renames.size() > 1 ? write_set_note(folder, renames, false) : "";
        const int note_error = errno;
        if (sync_file_system(folder)) {
            if (renames.size() > 1 && note.empty()) {
                for (QueuedSet* set : placing_now) failed_in_group(*set, 0, note_error);
                placing_now.clear();
            }
        } else {
            // Which files could not be written (a full disk says so only now): each on its own.
            if (!note.empty()) remove_set_note(folder, note);
            note.clear();
            alone.insert(alone.end(), placing_now.begin(), placing_now.end());
            placing_now.clear();
        }
        std::size_t renamed = 0;
        for (QueuedSet* set : placing_now) {
            for (std::size_t i = 0; i < set->plan.pieces.size(); ++i) {
                if (!rename_into_place(set->plan.pieces[i], true)) failed_in_group(*set, i, errno);
                if (between_set_renames && ++renamed < renames.size()) between_set_renames(renamed);
            }
        }
        if (!placing_now.empty()) sync_folder_after_renames(folder);
        if (!note.empty()) remove_set_note(folder, note);
    }
    for (QueuedSet* set : alone) {
        if (Failure failure = put_in_place(set->plan, no_writer)) failed_in_group(*set, *failure, replace_error);
    }
}

void put_queue_in_place(std::vector<std::unique_ptr<QueuedSet>> sets) {
    std::map<std::string, std::vector<QueuedSet*>> by_folder;
    for (auto& set : sets) by_folder[set->plan.pieces.front().target.real_folder].push_back(set.get());
    for (auto& [folder, group] : by_folder) put_group_in_place(group, folder);
    for (auto& set : sets) let_go(set->plan);
}

}  // namespace

std::optional<std::size_t> replace_files(const std::vector<std::string>& paths, const ReplaceOptions& options,
                                         const SetWriter& write) {
    replace_error = 0;
    bool queue_it;
    {
        std::lock_guard<std::mutex> guard(queue_mutex);
        queue_it = queueing;
    }
    auto set = std::make_unique<QueuedSet>(paths, options);
    SetPlan& plan = set->plan;
    Failure failure = make_temporaries(plan);
    if (!failure) failure = write_temporaries(plan, write);
    if (!failure && queue_it && can_queue(plan)) {
        std::vector<std::unique_ptr<QueuedSet>> full;
        {
            std::lock_guard<std::mutex> guard(queue_mutex);
            queue.push_back(std::move(set));
            if (queue.size() >= group_sets) full.swap(queue);
        }
        if (!full.empty()) put_queue_in_place(std::move(full));
        return std::nullopt;
    }
    if (!failure) failure = put_in_place(plan, write);
    let_go(plan);
    return failure;
}

void queue_set_replacements() {
    defer_folder_syncs();
    struct rlimit files;
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = std::max(files.rlim_cur, std::min<rlim_t>(files.rlim_max, 1 << 16));
        ::setrlimit(RLIMIT_NOFILE, &files);
        ::getrlimit(RLIMIT_NOFILE, &files);
        group_sets = std::clamp<std::size_t>(files.rlim_cur / 32, 8, 128);
    }
    std::lock_guard<std::mutex> guard(queue_mutex);
    queueing = true;
}

std::vector<std::string> put_queued_sets_in_place() {
    std::vector<std::unique_ptr<QueuedSet>> left;
    {
        std::lock_guard<std::mutex> guard(queue_mutex);
        left.swap(queue);
    }
    if (!left.empty()) put_queue_in_place(std::move(left));
    sync_deferred_folders();
    std::lock_guard<std::mutex> guard(queue_mutex);
    return std::exchange(group_failures, {});
}

int last_replace_error() { return replace_error; }

bool replace_file(const std::string& path, const std::function<bool(std::FILE*)>& write) {
    return !replace_files({path}, {}, [&](std::size_t, std::FILE* stream) { return write(stream); });
}
