#include "child_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "unprivileged.h"

namespace fs = std::filesystem;

namespace {

// How the program is held: a snapshot whose picture cannot be written makes the headless
// display report it on standard error, and that write waits while the pipe is full. The
// test fills the pipe before the start and empties it once it has done its part.
std::size_t fill_pipe(int fd) {
    int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    std::vector<char> block(4096, '#');
    std::size_t filled = 0;
    for (std::size_t size : {block.size(), std::size_t(1)}) {
        for (;;) {
            ssize_t n = write(fd, block.data(), size);
            if (n <= 0) break;
            filled += static_cast<std::size_t>(n);
        }
    }
    fcntl(fd, F_SETFL, flags);
    return filled;
}

// Made before the fork: the child only sets up its descriptors and limits and starts.
struct Launch {
    std::vector<std::string> words;
    std::vector<std::string> environment;
    std::vector<char*> argv;
    std::vector<char*> envp;
};

Launch prepare(const ChildProgram& program, const ProgramResult& result, const std::string& keys) {
    Launch launch;
    launch.words.push_back(DOTWEAVE_BINARY);
    launch.words.insert(launch.words.end(), program.run.arguments.begin(), program.run.arguments.end());
    std::map<std::string, std::string> variables;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        std::size_t equals = entry.find('=');
        if (equals != std::string::npos) variables[entry.substr(0, equals)] = entry.substr(equals + 1);
    }
    variables["DOTWEAVE_DISPLAY"] = "headless";
    variables["DOTWEAVE_KEYS"] = keys;
    variables["DOTWEAVE_SNAP_DIR"] = result.snap_directory;
    for (const auto& [name, value] : program.run.environment) variables[name] = value;
    for (const auto& [name, value] : variables) launch.environment.push_back(name + "=" + value);
    for (auto& w : launch.words) launch.argv.push_back(w.data());
    launch.argv.push_back(nullptr);
    for (auto& e : launch.environment) launch.envp.push_back(e.data());
    launch.envp.push_back(nullptr);
    return launch;
}

[[noreturn]] void start_program(const ChildProgram& program, const ProgramResult& result, Launch& launch,
                                int error_fd) {
    if (chdir(result.working_directory.c_str()) != 0) _exit(126);
    if (program.file_size_limit > 0) {
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = static_cast<rlim_t>(program.file_size_limit);
        setrlimit(RLIMIT_FSIZE, &limit);
        signal(SIGXFSZ, SIG_IGN);  // kept across exec: the write fails with EFBIG
    }
    if (program.address_space_limit > 0) {
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = static_cast<rlim_t>(program.address_space_limit);
        setrlimit(RLIMIT_AS, &limit);
    }
    if (program.unprivileged) drop_privileges();
    int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, 0);
    dup2(null_fd, 1);
    dup2(error_fd, 2);
    execve(launch.argv[0], launch.argv.data(), launch.envp.data());
    _exit(127);
}

constexpr const char* snapshot_failure = "dotweave: cannot write snapshot ";
constexpr int snapshot_failure_exit_code = 2;

// Removes the lines reporting snapshots whose names begin with `name_start`; true if any.
bool forgive_snapshot_failure(std::string& error, const std::string& name_start) {
    bool removed = false;
    const std::string line_start = snapshot_failure + name_start;
    for (std::size_t at; (at = error.find(line_start)) != std::string::npos;) {
        std::size_t end = error.find('\n', at);
        error.erase(at, end == std::string::npos ? std::string::npos : end + 1 - at);
        removed = true;
    }
    return removed;
}

// Everything left in the pipe until the program closes it.
std::string drain(int fd) {
    std::string bytes;
    char buffer[4096];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) bytes.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR) break;
    }
    return bytes;
}

// Gives up after about 100 s (<chrono> does not compile to Shift-JIS: it holds "µs").
bool wait_for_file(const std::string& path, pid_t child) {
    for (int tries = 0; tries < 20000; ++tries) {
        if (fs::exists(path)) return true;
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child)
            return fs::exists(path);
        usleep(5000);
    }
    return false;
}

}  // namespace

ChildOutcome run_child(const ChildProgram& program) {
    ChildOutcome outcome;
    ProgramResult& result = outcome.result;
    std::string base = make_temp_dir();
    result.snap_directory = base + "/snaps";
    fs::create_directories(result.snap_directory);
    result.working_directory = program.run.working_directory.empty() ? base + "/work" : program.run.working_directory;
    fs::create_directories(result.working_directory);
    write_file(base + "/keys.txt", program.run.keys);
    if (program.unprivileged) open_to_nobody(result.snap_directory);
    const bool holding = !program.hold_at.empty();
    // A directory where the snapshot's picture goes: the picture cannot be written.
    if (holding) fs::create_directories(result.snap_directory + "/" + program.hold_at + ".png/held");

    Launch launch = prepare(program, result, base + "/keys.txt");
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) return outcome;
    std::size_t filled = holding ? fill_pipe(pipe_fds[1]) : 0;
    pid_t child = fork();
    if (child == 0) start_program(program, result, launch, pipe_fds[1]);
    close(pipe_fds[1]);
    if (holding && wait_for_file(result.snap_directory + "/" + program.hold_at + ".txt", child)) {
        siginfo_t info{};
        waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT);
        if (info.si_pid == 0) {  // still running: held
            program.while_held(child);
            outcome.held = true;
        }
    }
    std::string error = drain(pipe_fds[0]);
    close(pipe_fds[0]);
    error.erase(0, std::min(filled, error.size()));
    // The report of the snapshot that held the program is the test's doing, not the program's;
    // so are those of snapshot pictures larger than a file size limit.
    const bool forgiven = holding && forgive_snapshot_failure(error, program.hold_at + " ");
    const bool limited = program.file_size_limit > 0 && forgive_snapshot_failure(error, "");
    result.standard_error = error;

    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {}
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    // A snapshot that could not be written makes a run end with 2 instead of 0.
    const bool other_failures = error.find(snapshot_failure) != std::string::npos;
    if ((forgiven || limited) && !other_failures && result.exit_code == snapshot_failure_exit_code)
        result.exit_code = 0;
    outcome.peak_rss_kb = usage.ru_maxrss;
    return outcome;
}

long peak_rss_so_far_kb(int process_id) {
    std::ifstream status("/proc/" + std::to_string(process_id) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}
