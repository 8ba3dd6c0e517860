// Outputs that are one of the command's inputs, however spelled (case, "./", links), found
// before anything is written, so a command never replaces what it reads.
#pragma once

#include <map>
#include <string>

#include "platform/host/file_identity.h"

struct InputFiles {
    std::map<FileIdentity, std::string> shown;  // each input file as the user named it
};

// A file that is not there is no input to lose. "-" is standard input: the file it comes
// from, if it comes from one.
void add_input_file(InputFiles& inputs, const std::string& shown, const std::string& host_path);
// The four files of the set, where the DOS layer finds them (case-blind).
void add_input_plane_set(InputFiles& inputs, const std::string& base);
// A file read through the DOS layer (case-blind), such as the ".RDS" file beside a picture.
void add_input_dos_file(InputFiles& inputs, const std::string& path);

// "OUT: would overwrite the input IN", or "" when the output is none of the inputs; "-" is
// standard output, which a redirection may point at an input.
std::string overwritten_input(const InputFiles& inputs, const std::string& shown, const std::string& host_path);
std::string overwritten_input_set(const InputFiles& inputs, const std::string& base);

// Whether an output is there at all (for "-", redirected to a file): one that is not is no input.
bool output_is_there(const std::string& shown, const std::string& host_path);
bool output_set_is_there(const std::string& base);
