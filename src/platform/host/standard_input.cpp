/*
 * Gives standard input a path under /proc/self/fd that can be opened like any file. A regular file
 * is used directly; anything else is first copied to its end into an unlinked temporary file. The
 * path is remembered after the first success, since a pipe's bytes can be read only once.
 */
#include "standard_input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::string descriptor_path(int descriptor) { return "/proc/self/fd/" + std::to_string(descriptor); }

bool copy_all(int from, int to, std::string& error) {
    std::vector<char> buffer(1 << 16);
    for (;;) {
        ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got == 0) return true;
        if (got < 0) {
            if (errno == EINTR) continue;
            error = std::string("standard input cannot be read: ") + std::strerror(errno);
            return false;
        }
        // One write may take only part of the block, so the rest goes out from `done`.
        for (ssize_t done = 0; done < got;) {
            ssize_t put = ::write(to, buffer.data() + done, got - done);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) {
                error = std::string("standard input cannot be held in a temporary file: ") + std::strerror(errno);
                return false;
            }
            done += put;
        }
    }
}

int temporary_descriptor(std::string& error) {
    const char* folder = std::getenv("TMPDIR");
    std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/dotweave-input-XXXXXX";
    // mkstemp puts the chosen name into `pattern`, which the unlink then uses.
    int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0) {
        error = std::string("no temporary file for standard input: ") + std::strerror(errno);
        return -1;
    }
    ::unlink(pattern.c_str());
    return descriptor;
}

}  // namespace

std::string standard_input_as_file(std::string& error) {
    static std::string held;  // once copied, the same file for every later reader
    // A failure leaves `held` empty, so a later call tries again.
    if (!held.empty()) return held;
    struct stat facts {};
    if (::fstat(STDIN_FILENO, &facts) != 0) {
        error = "there is no standard input";
        return {};
    }
    if (S_ISREG(facts.st_mode)) return held = descriptor_path(STDIN_FILENO);
    int descriptor = temporary_descriptor(error);
    if (descriptor < 0) return {};
    if (!copy_all(STDIN_FILENO, descriptor, error)) {
        ::close(descriptor);
        return {};
    }
    // The descriptor stays open: the path refers to it, and it keeps the unlinked file alive.
    return held = descriptor_path(descriptor);
}
