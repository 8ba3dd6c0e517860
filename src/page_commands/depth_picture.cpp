#include "page_commands/depth_picture.h"

#include <cctype>
#include <memory>

#include "conversions/picture_files.h"
#include "conversions/png_to_planes.h"
#include "files/plane_files.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/machine.h"
#include "textui/error_report.h"
#include "classic/depth_settings.h"

namespace {

constexpr std::size_t dos_name_length = 8;

// The conversion draws on a page and saves through DOS, so it runs on a machine of its own
// with the program's drives; the program's machine and its error subject come back after.
class MachineOfItsOwn {
public:
    MachineOfItsOwn() : program_(&machine()), own_(std::make_unique<Machine>()), subject_(error_subject()) {
        own_->dos.drives = program_->dos.drives;
        own_->dos.drives_ready = program_->dos.drives_ready;
        own_->dos.critical_error_handler = program_->dos.critical_error_handler;
        machine_detail::current = own_.get();
    }
    ~MachineOfItsOwn() {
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

// As the companion's PNG reader gives dots: alpha over black.
RgbImage image_of(const uint8_t* rgba, int width, int height) {
    RgbImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const uint8_t* dot = rgba + 4 * i;
        const auto over_black = [&](int c) { return static_cast<uint32_t>((dot[c] * dot[3] + 127) / 255); };
        image.pixels[i] = dot[3] == 255 ? uint32_t(dot[0]) << 16 | uint32_t(dot[1]) << 8 | dot[2]
                                        : over_black(0) << 16 | over_black(1) << 8 | over_black(2);
    }
    return image;
}

}  // namespace

std::string plane_set_name(std::string_view file_name) {
    const std::size_t folder = file_name.find_last_of("/\\");
    if (folder != std::string_view::npos) file_name.remove_prefix(folder + 1);
    const std::size_t extension = file_name.rfind('.');
    if (extension != std::string_view::npos && extension > 0) file_name = file_name.substr(0, extension);
    std::string name;
    for (char c : file_name) {
        const auto byte = static_cast<unsigned char>(c);
        if (name.size() < dos_name_length && byte < 0x80 && (std::isalnum(byte) || c == '_' || c == '-')) {
            name += static_cast<char>(std::toupper(byte));
        }
    }
    return name.empty() ? "PICTURE" : name;
}

std::string make_plane_set_from_picture(const uint8_t* rgba, int width, int height, std::string_view file_name) {
    const std::string shown_name(file_name);
    if (width <= 0 || height <= 0) return shown_name + ": the picture has no dots.";
    if (width > max_png_side || height > max_png_side) {
        return shown_name + ": larger than " + std::to_string(max_png_side) + " dots a side; not read.";
    }
    const std::string name = plane_set_name(file_name);
    const ScreenPicture picture = screen_picture(image_of(rgba, width, height), PngReading::depth);
    MachineOfItsOwn own;
    gk_set_active_page(0);
    draw_on_active_page(picture, DepthSettings{}.layer_palette);
    if (save_picture("A:\\" + name) != 0) return shown_name + ": " + name + " could not be saved on drive A.";
    return shown_name + " is the plane set " + name + " on drive A: \"L/\" loads it.";
}
