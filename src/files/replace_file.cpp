/*
 * Forms the temporary name for a file's new contents and tells from its DOS attributes whether it
 * may be replaced.
 */
#include "files/replace_file.h"

#include "platform/dos/dos.h"

std::string temporary_name(const std::string& path) {
    std::size_t name_start = path.find_last_of("\\/:");
    name_start = name_start == std::string::npos ? 0 : name_start + 1;
    std::size_t dot = path.rfind('.');
    // A dot in a folder's name is no extension: A.B\NAME gives A.B\NAME.$$$.
    if (dot == std::string::npos || dot < name_start) return path + ".$$$";
    std::string extension = path.substr(dot + 1);
    // DOS extensions are three characters at most; one that already starts with "$" gets "~" instead.
    char mark = !extension.empty() && extension[0] == '$' ? '~' : '$';
    return path.substr(0, dot + 1) + mark + extension.substr(0, 2);
}

bool can_replace(const std::string& path) {
    int attributes = dos_get_attributes(path);
    // No attributes to be had does not count against replacing.
    if (attributes < 0) return true;
    return (attributes & (dos_attribute_directory | dos_attribute_read_only)) == 0;
}
