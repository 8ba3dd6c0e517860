#include "replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>

namespace {

std::atomic<unsigned> temp_counter{0};

// Hidden, and named after the target and this process, so parallel writers never meet.
std::string temp_name_beside(const std::string& path) {
    std::filesystem::path p(path);
    std::string name = "." + p.filename().string() + ".tmp-" + std::to_string(getpid()) + "-" +
                       std::to_string(temp_counter++);
    return (p.parent_path() / name).string();
}

// Created with 0666 so the finished file gets the same permissions (after umask) as any new file.
int create_temp(const std::string& path, std::string& temp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = temp_name_beside(path);
        int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

bool replace_file(const std::string& path, const std::function<bool(std::FILE*)>& write) {
    std::string temp;
    int fd = create_temp(path, temp);
    if (fd < 0) return false;
    std::FILE* stream = fdopen(fd, "wb");
    if (!stream) {
        close(fd);
        unlink(temp.c_str());
        return false;
    }
    bool ok = write(stream);
    ok = std::fflush(stream) == 0 && ok;
    ok = std::fclose(stream) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) unlink(temp.c_str());
    return ok;
}
