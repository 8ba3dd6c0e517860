#include "files/replace_file.h"

#include "platform/dos.h"

std::string temporary_name(const std::string& path) {
    std::size_t name_start = path.find_last_of("\\/:");
    name_start = name_start == std::string::npos ? 0 : name_start + 1;
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < name_start) return path + ".$$$";
    // DOS extensions are three characters at most.
    return path.substr(0, dot) + ".$" + path.substr(dot + 1, 2);
}

bool can_replace(const std::string& path) {
    int attributes = dos_get_attributes(path);
    if (attributes < 0) return true;
    return (attributes & (dos_attribute_directory | dos_attribute_read_only)) == 0;
}
