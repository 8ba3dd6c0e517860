/*
 * Turns rows of RGBA dots into a plane set on drive A and answers with a sentence for the user.
 * The size is checked first, then an intake is started, fed bands of rows from top to bottom, and
 * finished once; a picture held whole goes through the same steps as a single band. The intake
 * carries the fitter between calls, so only the finish touches a machine. That last step draws and
 * saves on a temporary machine, which shares the program's drive setup but not its screens.
 */
#include "page_commands/depth_picture.h"

#include <cctype>
#include <memory>

#include "classic/depth_settings.h"
#include "conversions/picture_files.h"
#include "conversions/png_to_planes.h"
#include "files/plane_files.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/machine.h"
#include "textui/error_report.h"

namespace {

constexpr std::size_t dos_name_length = 8;

// The conversion draws on a page and saves through DOS, so it runs on a machine of its own
// with the program's drives; the program's machine and its error subject come back after.
class MachineOfItsOwn {
public:
    // Remembers the program's machine and error subject before anything changes.
    MachineOfItsOwn() : program_(&machine()), own_(std::make_unique<Machine>()), subject_(error_subject()) {
        own_->dos.drives = program_->dos.drives;
        own_->dos.drives_ready = program_->dos.drives_ready;
        own_->dos.critical_error_handler = program_->dos.critical_error_handler;
        // Switched only once the new machine has its drives and error handler; from here on DOS
        // and graphics calls act on it.
        machine_detail::current = own_.get();
    }
    ~MachineOfItsOwn() {
        // Runs before own_ is destroyed, so the current machine never points at freed memory.
        machine_detail::current = program_;
        error_subject() = subject_;
    }
    MachineOfItsOwn(const MachineOfItsOwn&) = delete;
    MachineOfItsOwn& operator=(const MachineOfItsOwn&) = delete;

private:
    Machine* program_;
    std::unique_ptr<Machine> own_;
    std::string subject_;
};

// Any file of that name, whatever its extension, belongs to a set the user may want.
bool name_taken(const std::string& name) {
    DosFindData found;
    return dos_find_first("A:\\" + name + ".*", 0, found);
}

// The number replaces the end of a long name to stay within 8 characters: LANDSCAP becomes
// LANDSCA1, and at ten LANDSC10. A short name just grows, as ROSE to ROSE1.
std::string free_name(const std::string& wanted) {
    if (!name_taken(wanted)) return wanted;
    for (int n = 1;; ++n) {
        const std::string number = std::to_string(n);
        const std::string name = wanted.substr(0, dos_name_length - number.size()) + number;
        if (!name_taken(name)) return name;
    }
}

}  // namespace

std::string plane_set_name(std::string_view file_name) {
    const std::size_t folder = file_name.find_last_of("/\\");
    if (folder != std::string_view::npos) file_name.remove_prefix(folder + 1);
    const std::size_t extension = file_name.rfind('.');
    // A dot in first place is no extension, so ".png" becomes PNG rather than nothing.
    if (extension != std::string_view::npos && extension > 0) file_name = file_name.substr(0, extension);
    std::string name;
    for (char c : file_name) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up are dropped before isalnum sees them, so a UTF-8 letter outside ASCII
        // vanishes whole. Skipped characters do not use up the 8: "my.depth map.png" gives
        // MYDEPTHM.
        if (name.size() < dos_name_length && byte < 0x80 && (std::isalnum(byte) || c == '_' || c == '-')) {
            name += static_cast<char>(std::toupper(byte));
        }
    }
    return name.empty() ? "PICTURE" : name;
}

std::optional<std::string> refusal_for_size(int width, int height, std::string_view file_name) {
    const std::string shown_name(file_name);
    if (width <= 0 || height <= 0) return shown_name + ": the picture has no dots.";
    if (width > max_png_side || height > max_png_side) {
        return shown_name + ": " + std::to_string(width) + " x " + std::to_string(height) + " dots, larger than " +
               std::to_string(max_png_side) + " a side; not read.";
    }
    return std::nullopt;
}

// Expects a size that refusal_for_size has let through. The row buffer holds one line of packed
// colours and is reused for each row.
DepthPictureIntake start_depth_picture(int width, int height, std::string_view file_name) {
    DepthPictureIntake intake;
    intake.file_name = file_name;
    intake.fitter = start_fitting(width, height, PngReading::depth);
    intake.row.resize(width);
    return intake;
}

void add_picture_rows(DepthPictureIntake& intake, const uint8_t* rgba, int rows) {
    const int width = intake.fitter.width;
    // Bands may be of any height; rows beyond the announced picture height are ignored.
    for (int y = 0; y < rows && intake.fitter.rows_done < intake.fitter.height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* dot = rgba + (static_cast<std::size_t>(y) * width + x) * 4;
            // Rounds to the nearest value: 200 at alpha 128 is (25600 + 127) / 255, which is 100.
            // At alpha 255 the formula would return the colour unchanged, so opaque dots skip it.
            const auto over_black = [&](int c) { return static_cast<uint32_t>((dot[c] * dot[3] + 127) / 255); };
            intake.row[x] = dot[3] == 255 ? uint32_t(dot[0]) << 16 | uint32_t(dot[1]) << 8 | dot[2]
                                          : over_black(0) << 16 | over_black(1) << 8 | over_black(2);
        }
        fit_row(intake.fitter, intake.row.data());
    }
}

std::string finish_depth_picture(DepthPictureIntake& intake) {
    const std::string& shown_name = intake.file_name;
    // Fewer rows than announced means no set is made at all, rather than one with a part missing.
    if (intake.fitter.rows_done < intake.fitter.height) return shown_name + ": the picture ended early; not read.";
    const ScreenPicture picture = finish_fitting(intake.fitter);
    // Must stand before the name search and the drawing, and lasts until the return, so every exit
    // below restores the program's machine.
    MachineOfItsOwn own;
    const std::string wanted = plane_set_name(shown_name);
    const std::string name = free_name(wanted);
    gk_set_active_page(0);
    // Uses the palette of default settings, not the one the user may have changed in the program.
    draw_on_active_page(picture, DepthSettings{}.layer_palette);
    if (save_picture("A:\\" + name) != 0) return shown_name + ": " + name + " could not be saved on drive A.";
    const std::string kept = name == wanted ? "" : " (drive A has a " + wanted + " already; it is kept)";
    return shown_name + " is the plane set " + name + " on drive A" + kept + ": \"L/\" loads it.";
}

std::string make_plane_set_from_picture(const uint8_t* rgba, int width, int height, std::string_view file_name) {
    if (std::optional<std::string> refusal = refusal_for_size(width, height, file_name)) return *refusal;
    DepthPictureIntake intake = start_depth_picture(width, height, file_name);
    add_picture_rows(intake, rgba, height);
    return finish_depth_picture(intake);
}
