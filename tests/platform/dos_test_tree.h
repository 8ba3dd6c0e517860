// A directory tree in a temporary directory for the DOS service tests, and a fresh machine.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "fresh_machine.h"
#include "platform/dos/dos.h"
#include "program_run.h"

class DosTree : public FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        root = make_temp_dir();
        ASSERT_FALSE(root.empty());
        critical_errors = 0;
    }

    // Host path below the tree's root.
    std::string host(const std::string& relative) const { return root + "/" + relative; }
    void file(const std::string& relative, const std::string& bytes = "x") const { write_file(host(relative), bytes); }
    void directory(const std::string& relative) const { std::filesystem::create_directories(host(relative)); }
    void read_only(const std::string& relative) const { ::chmod(host(relative).c_str(), 0444); }
    bool host_exists(const std::string& relative) const {
        struct stat status;
        return ::lstat(host(relative).c_str(), &status) == 0;
    }
    // Drive A is the tree's root, with the DOS current directory at `relative`.
    void map_a(const std::string& relative = "") const {
        dos_set_drives("A=" + root, relative.empty() ? root : host(relative));
    }

    static void count_critical_error() { ++critical_errors; }

    std::string root;
    static inline int critical_errors = 0;
};

// UTF-8 text from a u8 literal, for host names (plain literals are compiled to Shift-JIS).
inline std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }
