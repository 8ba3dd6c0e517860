/*
 * Runs the built program as a child process through the shell, headless and with its keys in a
 * file, and collects its exit code, its stderr and the snapshots it writes. Every run gets a
 * temporary folder, removed when the test process ends. The ProgramResult methods read a snapshot
 * file anew at each call: 25 text rows, one line between, 25 attribute rows, and "key: value"
 * lines found by their key.
 */
#include "program_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::vector<fs::path>& temp_dirs() {
    static std::vector<fs::path> dirs;
    static bool registered = false;
    if (!registered) {
        registered = true;
        // Registered after dirs is constructed, so it runs before dirs is destroyed.
        std::atexit([] {
            std::error_code ec;
            // Any value, even an empty one, keeps the folders for a look afterwards.
            if (std::getenv("DOTWEAVE_KEEP_TEST_DIRS")) return;
            for (auto& d : temp_dirs()) fs::remove_all(d, ec);
        });
    }
    return dirs;
}

std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        // A quote inside closes the string, adds an escaped quote and opens it again: it's becomes
        // 'it'\''s'.
        if (c == '\'') q += "'\\''";
        else q += c;
    }
    return q + "'";
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// nobody and nogroup on Debian.
constexpr const char* drop_to_nobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";

bool running_as_root() { return ::geteuid() == 0; }

}  // namespace

bool can_run_unprivileged() {
    if (!running_as_root()) return true;
    // Asks as nobody, because root's own access says nothing about whether nobody can reach the
    // binary. A failing setpriv also counts as no.
    const std::string check = std::string(drop_to_nobody) + "test -x " + quote(DOTWEAVE_BINARY) + " 2>/dev/null";
    return std::system(check.c_str()) == 0;
}

std::string make_temp_dir() {
    std::string tmpl = (fs::temp_directory_path() / "dotweave-test-XXXXXX").string();
    // mkdtemp writes the final name into its argument, so it needs a writable, null-terminated
    // copy.
    std::vector<char> buffer(tmpl.begin(), tmpl.end());
    buffer.push_back('\0');
    char* made = mkdtemp(buffer.data());
    if (!made) return {};
    // Tests run programs from several threads at once.
    static std::mutex mutex;
    // Also covers the first call of temp_dirs, which registers the clean-up.
    std::lock_guard<std::mutex> guard(mutex);
    temp_dirs().push_back(made);
    return made;
}

void write_file(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

ProgramResult run_program(const ProgramRun& run) {
    ProgramResult result;
    std::string base = make_temp_dir();
    result.snap_directory = base + "/snaps";
    fs::create_directories(result.snap_directory);
    // A caller's own folder lets several runs work on the same files.
    result.working_directory = run.working_directory.empty() ? base + "/work" : run.working_directory;
    fs::create_directories(result.working_directory);
    write_file(base + "/keys.txt", run.keys);
    const bool drop = run.unprivileged && running_as_root();
    // mkdtemp's folder is open to its owner alone; nobody must be able to enter it and write
    // snapshots. The output files need no such change, as the shell opens them before the user is
    // switched.
    if (drop) {
        ::chmod(base.c_str(), 0755);
        ::chmod(result.snap_directory.c_str(), 0777);
    }

    std::string command = "cd " + quote(result.working_directory) + " && ";
    // Sends a terminate signal at the limit and a kill 5 seconds later. It stands first, so the
    // user switch and the program both run under it.
    if (run.hang_guard_seconds > 0) command += "timeout -k 5 " + std::to_string(run.hang_guard_seconds) + " ";
    command += std::string(drop ? drop_to_nobody : "") + "env";
    std::map<std::string, std::string> env{{"DOTWEAVE_DISPLAY", "headless"},
                                           {"DOTWEAVE_KEYS", base + "/keys.txt"},
                                           {"DOTWEAVE_SNAP_DIR", result.snap_directory}};
    // Comes after the defaults, so the caller can replace those too.
    for (auto& [k, v] : run.environment) env[k] = v;
    for (auto& [k, v] : env) command += " " + k + "=" + quote(v);
    command += " " + quote(DOTWEAVE_BINARY);
    for (auto& a : run.arguments) command += " " + quote(a);
    command += " </dev/null >" + quote(base + "/stdout") + " 2>" + quote(base + "/stderr");
    int status = std::system(command.c_str());
    // -1 when the shell itself did not exit normally.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.standard_error = read_file(base + "/stderr");
    return result;
}

std::string ProgramResult::snapshot(const std::string& name) const {
    return read_file(snap_directory + "/" + name + ".txt");
}

std::vector<std::string> ProgramResult::text_rows(const std::string& name) const {
    auto lines = lines_of(snapshot(name));
    // A missing snapshot reads as empty text and ends here too.
    if (lines.size() < 25) return {};
    return {lines.begin(), lines.begin() + 25};
}

std::vector<std::string> ProgramResult::attribute_rows(const std::string& name) const {
    auto lines = lines_of(snapshot(name));
    if (lines.size() < 51) return {};
    // Skips the 25 text rows and the line after them.
    return {lines.begin() + 26, lines.begin() + 51};
}

int ProgramResult::attribute_at(const std::string& name, int row, int column) const {
    auto rows = attribute_rows(name);
    if (rows.size() != 25 || rows[row].size() < 160) return -1;
    // Two hex digits a column: column 3 is characters 6 and 7.
    return std::stoi(rows[row].substr(column * 2, 2), nullptr, 16);
}

std::string ProgramResult::state(const std::string& name, const std::string& key) const {
    for (auto& line : lines_of(snapshot(name))) {
        // The match must start the line and include the colon, so a longer key with the same
        // beginning is passed over. The first match wins.
        if (line.rfind(key + ": ", 0) == 0) return line.substr(key.size() + 2);
    }
    return {};
}
