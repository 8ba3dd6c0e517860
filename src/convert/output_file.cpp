/*
 * Explains a failed write by looking at the path, the most specific reason first.
 */
#include "output_file.h"

#include <filesystem>

std::string unwritable(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::is_directory(path, error)) return path + ": is a folder, not a file";
    // A bare file name has an empty parent.
    fs::path folder = fs::path(path).parent_path();
    if (!folder.empty() && !fs::is_directory(folder, error)) return path + ": its folder does not exist";
    return path + ": cannot be written";
}
