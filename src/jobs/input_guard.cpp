#include "input_guard.h"

#include "batch_input.h"
#include "conversions/dos_place.h"
#include "conversions/picture_files.h"
#include "files/plane_files.h"
#include "platform/host/folder_index.h"

// "-" is standard input or output, never a file of that name; redirected to a file, it is
// that file.
void add_input_file(InputFiles& inputs, const std::string& shown, const std::string& host_path) {
    std::optional<FileIdentity> identity =
        shown == standard_stream ? standard_input_identity() : file_identity(host_path);
    if (identity) inputs.shown.emplace(*identity, shown == standard_stream ? "standard input" : shown);
}

void add_input_plane_set(InputFiles& inputs, const std::string& base) {
    DosPlace place = mount_place(base);
    for (const char* extension : plane_extensions) {
        add_input_file(inputs, base + extension, host_file(place, extension));
    }
}

void add_input_dos_file(InputFiles& inputs, const std::string& path) {
    add_input_file(inputs, path, host_file(mount_place(path), ""));
}

std::string overwritten_input(const InputFiles& inputs, const std::string& shown, const std::string& host_path) {
    bool to_standard_output = shown == standard_stream;
    std::optional<FileIdentity> identity = to_standard_output ? standard_output_identity() : file_identity(host_path);
    if (!identity) return {};
    auto input = inputs.shown.find(*identity);
    if (input == inputs.shown.end()) return {};
    return (to_standard_output ? "standard output" : shown) + ": would overwrite the input " + input->second;
}

std::string overwritten_input_set(const InputFiles& inputs, const std::string& base) {
    DosPlace place = mount_place(base);
    for (const char* extension : plane_extensions) {
        std::string problem = overwritten_input(inputs, base + extension, host_file(place, extension));
        if (!problem.empty()) return problem;
    }
    return {};
}

bool output_is_there(const std::string& shown, const std::string& host_path) {
    return (shown == standard_stream ? standard_output_identity() : file_identity(host_path)).has_value();
}

// Any entry the DOS layer could take for one of the files, its name as it is or in another
// case: a call a file and one for the folder, where the DOS layer's own lookup makes ten a file. The look for the name
// as it is also leaves the host's note that it is not there, which the file's making later
// finds instead of searching the folder while the folder is locked.
bool output_set_is_there(const std::string& base) {
    const std::string folder = folder_of(base);
    const std::string name = base.substr(base.find_last_of('/') + 1);  // all of it without a "/"
    std::vector<std::string> names;
    for (const char* extension : plane_extensions) {
        if (file_identity(base + extension)) return true;
        names.push_back(name + extension);
    }
    return lists_any_case_blind(folder, names);
}
