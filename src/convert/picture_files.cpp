#include "picture_files.h"

#include <filesystem>

#include "files/plane_files.h"
#include "files/replace_file.h"
#include "planes_to_png.h"
#include "platform/dos/dos.h"
#include "platform/picture/png_file.h"
#include "png_to_planes.h"
#include "shell/error_report.h"

namespace {

std::string problem(const std::string& path, const std::string& reason) { return path + ": " + reason; }

std::string no_dos_name(const std::string& path) {
    return problem(path, "the name cannot be used (it has characters outside Shift-JIS)");
}

// Why a file that could not be opened for reading could not be.
std::string unreadable_reason(const std::string& dos_name) {
    int attributes = dos_get_attributes(dos_name);
    if (attributes < 0) return "no such file";
    if (attributes & dos_attribute_directory) return "is a folder, not a file";
    return "cannot be read";
}

// Why a file could not be written.
std::string unwritable_reason(const std::string& dos_name) {
    int attributes = dos_get_attributes(dos_name);
    if (attributes >= 0 && (attributes & dos_attribute_directory)) return "is a folder, not a file";
    if (attributes >= 0 && (attributes & dos_attribute_read_only)) return "is read-only";
    DosPathParts parts = dos_split_path(dos_name);
    parts.name.clear();
    parts.extension.clear();
    std::string folder = dos_join_path(parts);
    int folder_attributes = dos_get_attributes(folder);
    if (folder_attributes < 0 || !(folder_attributes & dos_attribute_directory)) return "its folder does not exist";
    return "cannot be written";
}

// The extension of the plane file a load or save named in error_subject.
std::string failed_extension() {
    const std::string& subject = error_subject();
    return subject.size() >= 3 ? subject.substr(subject.size() - 3) : std::string();
}

}  // namespace

std::optional<std::string> dos_name_of(const std::string& host_path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(host_path, error);
    if (error) return std::nullopt;
    std::string name = host_to_dos_path(absolute.string());
    if (name.empty()) return std::nullopt;
    return name;
}

std::string load_png_picture(const std::string& path, PngReading reading, const std::array<int8_t, 16>& layer_palette,
                             std::string& note) {
    RgbImage image;
    std::string error;
    if (!read_png(path, image, error, max_png_side)) return problem(path, error);
    ScreenPicture picture = screen_picture(image, reading);
    if (picture.grey_indices) {
        note = problem(path, "its greys are all palette colours, so they are read as colours; "
                             "--depth reads them as depth");
    }
    draw_on_active_page(picture, layer_palette);
    return {};
}

std::string load_plane_set(const std::string& base) {
    std::optional<std::string> name = dos_name_of(base);
    if (!name) return no_dos_name(base);
    error_subject().clear();
    if (load_picture(*name) == 0) return {};
    std::string extension = failed_extension();
    return problem(base + extension, unreadable_reason(*name + extension));
}

std::string save_plane_set(const std::string& base) {
    std::optional<std::string> name = dos_name_of(base);
    if (!name) return no_dos_name(base);
    error_subject().clear();
    if (save_picture(*name) == 0) return {};
    std::string extension = failed_extension();
    return problem(base + extension, unwritable_reason(*name + extension));
}

// A read-only file is refused, as the plane files are, although the host could rename over it.
std::string save_png_picture(const std::string& path, int scale) {
    std::optional<std::string> name = dos_name_of(path);
    if (!name) return no_dos_name(path);
    if (can_replace(*name) && write_active_page_png(path, scale)) return {};
    return problem(path, unwritable_reason(*name));
}
