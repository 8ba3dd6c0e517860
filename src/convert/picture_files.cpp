/*
 * Moves pictures between host files and the drawing page, answering with an empty string on
 * success or the text of the problem. Plane sets take one of two ways, chosen by whether
 * mount_place gave a DOS name: the program's own load and save, or the odd-name functions. PNG
 * pictures are fitted to the screen on the way in and enlarged by `scale` on the way out. A `note`
 * goes with a job that succeeded.
 */
#include "picture_files.h"

#include <filesystem>

#include "dos_place.h"
#include "file_problems.h"
#include "files/plane_files.h"
#include "odd_name_sets.h"
#include "planes_to_png.h"
#include "platform/picture/png_file.h"
#include "png_to_planes.h"
#include "shell/error_report.h"

namespace {

std::string problem(const std::string& path, const std::string& reason) { return path + ": " + reason; }

// The extension of the plane file a load or save named in error_subject.
std::string failed_extension() {
    const std::string& subject = error_subject();
    // A subject ending in "CAT.G1" gives ".G1". One that is still empty gives nothing, and the
    // message then names the bare base.
    return subject.size() >= 3 ? subject.substr(subject.size() - 3) : std::string();
}

}  // namespace

std::string load_png_picture(const std::string& path, PngReading reading, const std::array<int8_t, 16>& layer_palette,
                             std::string& note) {
    RgbImage image;
    std::string error;
    // Returns before anything is drawn, so an unreadable file leaves the page as it was.
    if (!read_png(path, image, error, max_png_side)) return problem(path, error);
    ScreenPicture picture = screen_picture(image, reading);
    // Set under the automatic reading alone, so a user who chose a reading does not get this note.
    if (picture.grey_indices) {
        note = problem(path, "its greys are all palette colours, so they are read as colours; "
                             "--depth reads them as depth");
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
        // Must come before the load: failed_extension reads the subject afterwards, and one left
        // by an earlier picture would name the wrong file.
        error_subject().clear();
        if (load_picture(place.dos_name) == 0) return {};
        extension = failed_extension();
    }
    // Both ways end here on failure, with `extension` telling which plane file to name.
    return unreadable_problem(base + extension, host_file(place, extension));
}

std::string save_plane_set(const std::string& base, std::string& note) {
    DosPlace place = mount_place(base);
    std::string extension;
    if (place.dos_name.empty()) {
        if (write_odd_name_set(place, extension)) {
            // The set is on disk, so this counts as success: the warning goes into `note` and the
            // returned error stays empty.
            note = problem(base, "written, but dotweave's file selector will not list it: "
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
    // Asked before the writer is called, so a refused path is reported without the write being
    // tried.
    std::string refusal = unreplaceable_problem(path, path);
    if (!refusal.empty()) return refusal;
    if (write_active_page_png(path, scale)) return {};
    return unwritable_problem(path, path);
}
