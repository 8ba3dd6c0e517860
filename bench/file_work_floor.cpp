// The file work of a batch of plane sets and nothing else: for each picture four unnamed
// files of 32000 bytes written in FOLDER and linked there under their names, on THREADS
// threads. What a batch into one folder cannot go below, however its pictures are made.
//
//   file_work_floor THREADS PICTURES FOLDER     prints the microseconds taken
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: file_work_floor THREADS PICTURES FOLDER\n");
        return 2;
    }
    const int threads = std::atoi(argv[1]), pictures = std::atoi(argv[2]);
    const std::string folder = argv[3];
    std::atomic<int> next{0}, failed{0};
    auto work = [&] {
        const std::vector<char> plane(32000, 1);
        for (int i; (i = next++) < pictures;) {
            int files[4];
            for (int& file : files) {
                file = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
                if (file < 0 || ::write(file, plane.data(), plane.size()) != static_cast<ssize_t>(plane.size()))
                    ++failed;
            }
            const char* extensions[] = {"B1", "R1", "G1", "E1"};
            for (int p = 0; p < 4; ++p) {
                char name[32];
                std::snprintf(name, sizeof name, "/P%05d.%s", i, extensions[p]);
                const std::string from = "/proc/self/fd/" + std::to_string(files[p]);
                if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, (folder + name).c_str(), AT_SYMLINK_FOLLOW) != 0)
                    ++failed;
            }
            for (int file : files) ::close(file);
        }
    };
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t) workers.emplace_back(work);
    work();
    for (std::thread& worker : workers) worker.join();
    const auto taken = std::chrono::steady_clock::now() - start;
    if (failed) {
        std::fprintf(stderr, "file_work_floor: %d files could not be made\n", failed.load());
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(taken).count()));
    return 0;
}
