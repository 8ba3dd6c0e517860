#include "replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "folder_index.h"
#include "folder_lock.h"
#include "replace_target.h"
#include "temporary_file.h"

namespace {

using Failure = std::optional<std::size_t>;

struct Piece {
    ReplaceTarget target;
    TemporaryFile temporary;        // none when the file is written in place
    bool in_place = false;
    bool had_permissions = false;   // the temporary file has the target's bits
    int replaced_file = -1;         // held open until the locks are let go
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
        if (!takes_no_new_files(error)) return i;
        for (Piece& each : plan.pieces) each.in_place = true;
        return std::nullopt;
    }
    return std::nullopt;
}

Failure write_temporaries(SetPlan& plan, const SetWriter& write) {
    for (std::size_t i = 0; i < plan.pieces.size(); ++i) {
        TemporaryFile& temporary = plan.pieces[i].temporary;
        if (!temporary.stream) continue;
        const bool written = write(i, temporary.stream);
        if (!finish_temporary(temporary) || !written) return i;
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

// Everything is looked up again under the locks: the names as they are now decide which
// files are replaced, so a set another writer has just put in place, in whatever case, is
// the one replaced. When a link changed while the locks were taken, the folders looked at
// are not all locked, and changes there do not count as settled.
Failure put_in_place_locked(SetPlan& plan, const SetWriter& write, const std::vector<std::string>& folders,
                            const FolderLocks& locks) {
    Failure failure = find_targets(plan, plan.options.case_blind);
    const bool settled = locks.all_held && folders_of(plan) == folders;
    // Where the folder takes no new files, every file must be there before any is written.
    for (std::size_t i = 0; !failure && i < plan.pieces.size(); ++i) {
        const Piece& piece = plan.pieces[i];
        if (piece.in_place && piece.target.kind == TargetKind::missing) failure = i;
    }
    for (std::size_t i = 0; !failure && i < plan.pieces.size(); ++i) {
        Piece& piece = plan.pieces[i];
        if (piece.in_place && !write_in_place(piece.target, i, write)) failure = i;
    }
    for (std::size_t i = 0; !failure && i < plan.pieces.size(); ++i) {
        Piece& piece = plan.pieces[i];
        if (!piece.in_place && !rename_into_place(piece, settled)) failure = i;
    }
    if (failure) discard_temporaries(plan, settled);
    return failure;
}

// A set waiting for its folders' locks.
struct QueuedSet {
    SetPlan* plan = nullptr;
    const SetWriter* write = nullptr;
    Failure failure;
    bool done = false;
    std::condition_variable wake;
};

// The threads of this process that put sets into the same folders queue here: whoever takes
// the locks puts every set queued meanwhile in place with its own, and goes on while sets
// are queued, so the locks change hands once a queue and not once a set, and no thread waits
// for another to be woken for each set. Only sets whose files are all renamed into place
// queue: putting them in place runs none of their writers' code.
struct SetQueue {
    std::mutex mutex;
    std::vector<QueuedSet*> waiting;
    bool taken = false;
};

SetQueue& queue_for(const std::vector<std::string>& folders) {
    static std::mutex registry_mutex;
    static std::map<std::vector<std::string>, std::unique_ptr<SetQueue>> registry;
    std::lock_guard<std::mutex> guard(registry_mutex);
    std::unique_ptr<SetQueue>& queue = registry[folders];
    if (!queue) queue = std::make_unique<SetQueue>();
    return *queue;
}

void put_sets_in_place(const std::vector<QueuedSet*>& sets, const std::vector<std::string>& folders) {
    FolderLocks locks = lock_folders(folders);
    std::optional<FolderWatch> watch;
    if (locks.all_held) watch.emplace(folders);
    for (QueuedSet* set : sets) set->failure = put_in_place_locked(*set->plan, *set->write, folders, locks);
}

Failure put_in_place(SetPlan& plan, const SetWriter& write) {
    const std::vector<std::string> folders = folders_of(plan);
    const bool any_in_place =
        std::any_of(plan.pieces.begin(), plan.pieces.end(), [](const Piece& piece) { return piece.in_place; });
    if (any_in_place) {
        FolderLocks locks = lock_folders(folders);
        return put_in_place_locked(plan, write, folders, locks);
    }
    SetQueue& queue = queue_for(folders);
    QueuedSet mine;
    mine.plan = &plan;
    mine.write = &write;
    std::unique_lock<std::mutex> guard(queue.mutex);
    queue.waiting.push_back(&mine);
    if (queue.taken) {
        while (!mine.done) mine.wake.wait(guard);
        return mine.failure;
    }
    queue.taken = true;
    while (!queue.waiting.empty()) {
        std::vector<QueuedSet*> sets = std::exchange(queue.waiting, {});
        guard.unlock();
        put_sets_in_place(sets, folders);
        guard.lock();
        for (QueuedSet* set : sets) {
            set->done = true;
            if (set != &mine) set->wake.notify_one();
        }
    }
    queue.taken = false;
    return mine.failure;
}

}  // namespace

std::optional<std::size_t> replace_files(const std::vector<std::string>& paths, const ReplaceOptions& options,
                                         const SetWriter& write) {
    SetPlan plan{paths, options, std::vector<Piece>(paths.size())};
    Failure failure = make_temporaries(plan);
    if (!failure) failure = write_temporaries(plan, write);
    if (!failure) failure = put_in_place(plan, write);
    discard_temporaries(plan, false);
    for (Piece& piece : plan.pieces) {
        if (piece.replaced_file >= 0) ::close(piece.replaced_file);
    }
    return failure;
}

bool replace_file(const std::string& path, const std::function<bool(std::FILE*)>& write) {
    return !replace_files({path}, {}, [&](std::size_t, std::FILE* stream) { return write(stream); });
}
