// A fresh machine whose drive A and current directory are a new temporary directory.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "fresh_machine.h"
#include "platform/dos/dos.h"
#include "program_run.h"

class FilesTest : public FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        directory = make_temp_dir();
        ASSERT_FALSE(directory.empty());
        dos_set_drives("A=" + directory, directory);
    }

    std::string host(const std::string& name) const { return directory + "/" + name; }
    void read_only(const std::string& name) const { ::chmod(host(name).c_str(), 0444); }

    // The names in the directory, to show that nothing was left beside the files.
    std::set<std::string> listing() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    std::string directory;
};
