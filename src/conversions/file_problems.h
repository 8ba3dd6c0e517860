// Why a host file could not be read or written, as the companion's messages say it:
// "FILE: reason", naming files as the user wrote them.
#pragma once

#include <string>

// `shown` is the file as the user named it, `host_path` where it lies.
std::string unreadable_problem(const std::string& shown, const std::string& host_path);
std::string unwritable_problem(const std::string& shown, const std::string& host_path);

// "" when the file may be replaced; else why not (a folder, or read-only: a read-only file
// is refused, as the program refuses it, although the host could rename over it).
std::string unreplaceable_problem(const std::string& shown, const std::string& host_path);

// "" when `shown` is a folder or can be made one; else why not.
std::string folder_problem(const std::string& shown);
