/*
 * Makes one stereogram from one input and reports what was written or why not. Control runs from a
 * fresh machine through the conditions and the source picture to the finished page, then to a PNG
 * or a plane set, and the first error ends the job with its reason in the report. The steps talk
 * through the machine and the shared depth settings, not through arguments, so their order
 * matters: the conditions must stand before the source is loaded. Conditions can also be read
 * ahead of time from a named file, which passes through the same shared settings.
 */
#include "stereogram_job.h"

#include "classic/stereogram.h"
#include "conversions/dos_place.h"
#include "conversions/file_problems.h"
#include "conversions/picture_files.h"
#include "conversions/picture_input.h"
#include "files/depth_settings_file.h"
#include "picture/picture_reader.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/machine.h"

namespace {

// Turns a nonzero result of read_settings into the end of a sentence; the callers put the file's
// name in front. Code 2 means the file did not open, which read_conditions_file handles itself
// before it comes here.
std::string settings_problem(int code) {
    switch (code) {
        case 2: return "cannot be opened";
        case 10: return "ends before its 18th line";
        case 11: return "holds a value outside 0..15";
    }
    return "cannot be read";
}

// The source's own ".RDS" file, as the program reads it beside a loaded picture: missing
// means the defaults, and so does a file it cannot use (the user is told).
void use_own_conditions(const BatchInput& input, JobReport& report) {
    // Standard input has no folder, so there is no file beside it to look for.
    if (input.given == standard_stream) return;
    std::string path = input.base + ".RDS";
    DosPlace place = mount_place(path);
    // A name DOS cannot express and a file that is not there both leave the defaults standing,
    // without a note.
    if (place.dos_name.empty() || dos_get_attributes(place.dos_name) < 0) return;
    int result = read_settings(place.dos_name);
    if (result != 0) {
        // Back to the defaults, so that nothing a failed read may have stored reaches the picture.
        reset_depth_settings();
        report.notes.push_back(path + ": " + settings_problem(result) + "; the default conditions are used");
    }
}

void set_conditions(const BatchInput& input, const BatchSettings& settings, JobReport& report) {
    // Starts from the defaults so that nothing from an earlier job stays. Conditions given for the
    // batch then win outright: the source's own file is not even looked for.
    reset_depth_settings();
    if (settings.conditions) depth_settings() = *settings.conditions;
    else use_own_conditions(input, report);
    // These two come last so that they override either origin of the conditions. They can only
    // switch a setting off: false leaves the value as it was read.
    if (settings.mono) depth_settings().colour_dots = 0;
    if (settings.no_marks) depth_settings().assist_marks = 0;
}

std::string load_source(const BatchInput& input, const BatchSettings& settings, JobReport& report) {
    gk_set_active_page(0);
    if (input.kind == SourceKind::png) {
        std::string note;
        std::string problem = load_picture_file(input.given, settings.reading, depth_settings().layer_palette, note);
        if (!note.empty()) report.notes.push_back(note);
        // Any file not named as a plane set's was taken for a picture; it may have been meant as neither.
        if (problem == input.given + ": " + unknown_picture_reason) problem += ", nor a plane set";
        return problem;
    }
    std::string problem = load_plane_set(input.base);
    // "photo.jpg.B1: no such file" would mislead when a picture file was meant.
    std::size_t name_start = input.given.find_last_of('/') + 1;  // 0 without a folder
    // True when the user wrote a name with a dot in its last part that was not reduced to a base.
    // For "a.b/rose" the search starts after the slash, finds no dot, and the plane set's own
    // message stays.
    bool file_name = input.given == input.base && input.given.find('.', name_start) != std::string::npos;
    if (file_name && problem == input.base + ".B1: no such file") problem = input.given + ": no such file or plane set";
    return problem;
}

}  // namespace

std::string output_path(const BatchInput& input, const BatchSettings& settings) {
    // Standard output is passed on as it is, with no input name or extension added.
    if (settings.output_directory == standard_stream) return standard_stream;
    std::string directory = settings.output_directory;
    // Both "out" and "out/" give "out/rose.png" for the input name "rose"; an empty directory
    // gives plain "rose.png", relative to the current folder.
    if (!directory.empty() && directory.back() != '/') directory += '/';
    return directory + input.name + (settings.png_output ? ".png" : "");
}

void start_machine(const std::string& working_directory) {
    // The reset comes first, since the drives set next belong to the new machine.
    reset_machine();
    dos_set_drives("", working_directory);
    reset_depth_settings();
}

// The same steps as the program's load and make, so page 1 is the page it would build.
JobReport make_one_stereogram(const BatchInput& input, const BatchSettings& settings) {
    start_machine(settings.working_directory);
    JobReport report;
    if (input.name.empty()) {
        report.error = input.given + ": names no file";
        return report;
    }
    // Must precede load_source, which hands the layer palette of these settings to the picture
    // reader.
    set_conditions(input, settings, report);
    report.error = load_source(input, settings, report);
    if (!report.error.empty()) return report;
    if (make_stereogram() != 0) {
        report.error = "not enough memory";
        return report;
    }
    std::string output = output_path(input, settings);
    std::string note;
    // Only the plane set's save can fill the note, and it is reported even when the save fails.
    report.error = settings.png_output ? save_png_picture(output, settings.scale) : save_plane_set(output, note);
    if (!note.empty()) report.notes.push_back(note);
    if (!report.error.empty()) return report;
    // Filled only after a successful save: one name for a PNG, the list of plane files for a set.
    report.written = settings.png_output ? std::vector{shown_output(output)} : plane_file_paths(output);
    return report;
}

// Reads through the shared depth settings and returns what they then hold, so the caller's current
// settings are lost, whether or not the read succeeds.
std::optional<DepthSettings> read_conditions_file(const std::string& path, std::string& error) {
    DosPlace place = mount_place(path);
    if (place.dos_name.empty()) {
        error = path + ": the name cannot be used (it has characters outside Shift-JIS)";
        return std::nullopt;
    }
    reset_depth_settings();
    int result = read_settings(place.dos_name);
    // A file that does not open gets its reason from the host's side, which can say more than the
    // DOS code.
    if (result == 2) {
        error = unreadable_problem(path, host_file(place, ""));
        return std::nullopt;
    }
    if (result != 0) {
        error = path + ": " + settings_problem(result);
        return std::nullopt;
    }
    return depth_settings();
}
