#include "temporary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <random>

#include "folder_index.h"
#include "replace_target.h"

namespace {

// Long enough to tell whose it is, short enough to fit beside any name the host allows.
constexpr std::size_t kept_name_bytes = 40;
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
std::string temporary_name(const std::string& beside) {
    std::uint64_t count = made_count++;
    return "." + beside.substr(0, kept_name_bytes) + "." + std::to_string(::getpid()) + "-" + hex(count) + "-" +
           hex((process_salt() ^ (count * 0x9E3779B97F4A7C15ull)) & 0xFFFFFFFFull) + ".tmp";
}

int open_exclusive(const std::string& path, mode_t mode) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
}

}  // namespace

bool create_temporary(const std::string& folder, const std::string& beside, mode_t permissions, bool new_file,
                      bool settled, TemporaryFile& made, int& error) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::string name = temporary_name(beside);
        int descriptor = -1;
        // Made private and given the old file's bits at once, so the new contents are never
        // open to more readers than the old.
        change_folder({folder, name, "", settled}, [&] {
            descriptor = open_exclusive(path_in(folder, name), new_file ? 0666 : 0600);
            error = errno;
            return descriptor >= 0;
        });
        if (descriptor < 0) {
            if (error == EEXIST) continue;
            return false;
        }
        std::FILE* stream = nullptr;
        if ((new_file || ::fchmod(descriptor, permissions) == 0) && (stream = ::fdopen(descriptor, "wb"))) {
            made = {folder, name, stream};
            return true;
        }
        error = errno;
        ::close(descriptor);
        delete_temporary({folder, name, nullptr}, settled);
        return false;
    }
    return false;
}

void delete_temporary(const TemporaryFile& file, bool settled) {
    std::string path = path_in(file.folder, file.name);
    change_folder({file.folder, "", file.name, settled}, [&] { return ::unlink(path.c_str()) == 0; });
}
