// What the stereogram batch makes of each input named on its command line.
#pragma once

#include <string>
#include <vector>

enum class SourceKind { plane_set, png };

struct BatchInput {
    std::string given;                        // as on the command line
    SourceKind kind = SourceKind::plane_set;  // png: any picture file
    std::string base;                         // the path without ".B1" or the extension: where its ".RDS" file lies
    std::string name;                         // the base's last part: the output's name
};

// A name ending in ".png" is a picture file, one ending in ".B1" the first file of a plane
// set (case-blind, as DOS names are). Any other name is the base of a plane set when the
// set's .B1 file is there, else a picture file when a file of that name is there (read by
// its content, whatever its extension), else the base of a set that is missing.
BatchInput batch_input(const std::string& path);

// The folder a path names a file in, as given: "." for a bare name.
std::string folder_of(const std::string& path);

// The four files of the plane set `base`, as the user would name them.
std::vector<std::string> plane_file_paths(const std::string& base);

// The first input whose output name (case-blind) an earlier input already takes, or -1.
int clashing_input(const std::vector<BatchInput>& inputs);
