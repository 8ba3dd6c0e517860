#include "picture_files.h"

#include <filesystem>

#include "dos_place.h"
#include "file_problems.h"
#include "files/plane_files.h"
#include "odd_name_sets.h"
#include "picture_input.h"
#include "planes_to_png.h"
#include "platform/host/standard_input.h"
#include "png_to_planes.h"
#include "textui/error_report.h"

namespace {

std::string problem(const std::string& path, const std::string& reason) { return path + ": " + reason; }

// The extension of the plane file a load or save named in error_subject.
std::string failed_extension() {
    const std::string& subject = error_subject();
    return subject.size() >= 3 ? subject.substr(subject.size() - 3) : std::string();
}

}  // namespace

namespace {
std::string shown_name(const std::string& path) { return path == standard_stream ? "standard input" : path; }
}  // namespace

std::string shown_output(const std::string& path) { return path == standard_stream ? "standard output" : path; }

std::string load_picture_file(const std::string& path, PngReading reading, const std::array<int8_t, 16>& layer_palette,
                              std::string& note) {
    std::string error, host_path = path;
    if (path == standard_stream && (host_path = standard_input_as_file(error)).empty()) return error;
    ScreenPicture picture;
    error = read_screen_picture(host_path, reading, picture);
    if (!error.empty()) return problem(shown_name(path), error);
    if (picture.grey_indices) {
        note = problem(shown_name(path),
                       "its greys are all palette colours, so they are read as colours; "
                       "--depth reads them as depth");
    }
    if (picture.stray_dots > 0) {
        std::string count = std::to_string(picture.stray_dots);
        note = problem(shown_name(path), picture.stray_dots == 1 ? "1 dot is not a palette colour"
                                                                 : count + " dots are not palette colours");
        note += ": read as a depth map; --indexed takes the nearest colour";
    }
    draw_on_active_page(picture, layer_palette);
    return {};
}

std::string load_plane_set(const std::string& base) {
    DosPlace place = mount_place(base);
    std::string extension;
    if (place.dos_name.empty()) {
        if (read_odd_name_set(place, extension)) return {};
    } else {
        error_subject().clear();
        if (load_picture(place.dos_name) == 0) return {};
        extension = failed_extension();
    }
    return unreadable_problem(base + extension, host_file(place, extension));
}

std::string save_plane_set(const std::string& base, std::string& note) {
    DosPlace place = mount_place(base);
    std::string extension;
    if (place.dos_name.empty()) {
        if (write_odd_name_set(place, extension)) {
            note = problem(base,
                           "written, but dotweave's file selector will not list it: "
                           "the name has characters outside Shift-JIS");
            return {};
        }
    } else {
        error_subject().clear();
        if (save_picture(place.dos_name) == 0) return {};
        extension = failed_extension();
    }
    return unwritable_problem(base + extension, host_file(place, extension));
}

std::string save_png_picture(const std::string& path, int scale) {
    if (path == standard_stream) {
        if (write_active_page_png(stdout, scale)) return {};
        return "standard output: cannot be written";
    }
    std::string refusal = unreplaceable_problem(path, path);
    if (!refusal.empty()) return refusal;
    if (write_active_page_png(path, scale)) return {};
    return unwritable_problem(path, path);
}
