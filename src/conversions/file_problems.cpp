#include "file_problems.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/host/memory_exhausted.h"
#include "platform/host/replace_file.h"

namespace fs = std::filesystem;

namespace {

std::string problem(const std::string& shown, const std::string& reason) { return shown + ": " + reason; }

bool is_read_only(const fs::file_status& status) {
    return (status.permissions() & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) ==
           fs::perms::none;
}

// The nearest folder of `shown` that exists, and whether it is a folder; "" when none on
// the path as written does (then it is the working folder, which does).
std::string nearest_existing_folder(const std::string& shown, bool& is_folder) {
    std::error_code error;
    for (fs::path folder = fs::path(shown).parent_path(); !folder.empty(); folder = folder.parent_path()) {
        fs::file_status status = fs::status(folder, error);
        if (fs::exists(status)) {
            is_folder = fs::is_directory(status);
            return folder.string();
        }
        if (folder == folder.parent_path()) break;
    }
    is_folder = true;
    return {};
}

// Why nothing can be written below the folders of `shown`, or "" when they are there.
std::string missing_folder_problem(const std::string& shown, const std::string& host_path) {
    bool is_folder = true;
    std::string existing = nearest_existing_folder(shown, is_folder);
    if (!is_folder) return problem(existing, "is a file, not a folder");
    std::error_code error;
    fs::path folder = fs::path(host_path).parent_path();
    if (!fs::is_directory(folder.empty() ? fs::path(".") : folder, error))
        return problem(shown, "its folder does not exist");
    return {};
}

}  // namespace

std::string unreadable_problem(const std::string& shown, const std::string& host_path) {
    std::error_code error;
    fs::file_status status = fs::status(host_path, error);
    if (!fs::exists(status)) {
        bool is_folder = true;
        std::string existing = nearest_existing_folder(shown, is_folder);
        return is_folder ? problem(shown, "no such file") : problem(existing, "is a file, not a folder");
    }
    if (fs::is_directory(status)) return problem(shown, "is a folder, not a file");
    if (!fs::is_regular_file(status)) return problem(shown, "not a regular file");
    return problem(shown, "cannot be read");
}

std::string unreplaceable_problem(const std::string& shown, const std::string& host_path) {
    std::error_code error;
    fs::file_status status = fs::status(host_path, error);
    if (error.value() == ELOOP) return problem(shown, "its symbolic links go round in a loop");
    if (fs::is_directory(status)) return problem(shown, "is a folder, not a file");
    if (fs::is_fifo(status)) return problem(shown, "is a named pipe, not a file (-o - writes to standard output)");
    if (fs::is_socket(status)) return problem(shown, "is a socket, not a file");
    if (fs::exists(status) && is_read_only(status)) return problem(shown, "is read-only");
    return {};
}

std::string unwritable_problem(const std::string& shown, const std::string& host_path) {
    std::string why = unreplaceable_problem(shown, host_path);
    if (why.empty()) why = missing_folder_problem(shown, host_path);
    if (!why.empty()) return why;
    const int error = last_replace_error();
    if (error == ENOMEM) end_for_memory();
    return problem(shown, error ? std::string("cannot be written: ") + std::strerror(error) : "cannot be written");
}

std::string folder_problem(const std::string& shown) {
    std::error_code error;
    fs::file_status status = fs::status(shown, error);
    if (fs::is_directory(status)) return {};
    if (fs::exists(status)) return problem(shown, "is a file, not a folder");
    bool is_folder = true;
    std::string existing = nearest_existing_folder(shown, is_folder);
    return is_folder ? std::string() : problem(existing, "is a file, not a folder");
}
