/*
 * Runs a test body in a forked child that gives up root first, so the parent keeps its rights for
 * the tests that follow. Without root the fork still happens but the user stays the same.
 */
#include "unprivileged.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

constexpr uid_t nobody = 65534;

}  // namespace

void drop_privileges() {
    if (::geteuid() != 0) return;
    // The user goes last, since afterwards the process could no longer change its groups. Any
    // failure ends it with 125, so the body never runs as root.
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) std::_Exit(125);
}

int run_unprivileged(const std::function<int()>& body) {
    pid_t child = ::fork();
    if (child == 0) {
        drop_privileges();
        // _Exit skips the exit hooks and stream buffers inherited from the parent. Only the low 8
        // bits of the result survive, so 256 would arrive as 0.
        std::_Exit(body());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

void open_to_nobody(const std::string& directory) {
    namespace fs = std::filesystem;
    ::chmod(directory.c_str(), 0777);
    const fs::path top = fs::temp_directory_path();
    // Folders above get only the search bits, not write permission, and the walk stops before the
    // temporary directory itself.
    for (fs::path up = fs::path(directory).parent_path(); up.has_relative_path() && up != top; up = up.parent_path()) {
        struct stat status;
        if (::stat(up.c_str(), &status) == 0) ::chmod(up.c_str(), status.st_mode | 0111);
    }
}
