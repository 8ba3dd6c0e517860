#include "platform/host/processors.h"

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <thread>

namespace {

int affinity_processors() {
#ifndef __EMSCRIPTEN__  // the browser has no affinity mask: its threads are what it offers
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// cgroup v2: "0::/path" in /proc/self/cgroup, and "QUOTA PERIOD" (or "max PERIOD") in the
// group's cpu.max. 0 when no quota is set or none can be read.
int quota_processors() {
    std::ifstream groups("/proc/self/cgroup");
    std::string line, path;
    while (std::getline(groups, line)) {
        if (line.rfind("0::", 0) == 0) path = line.substr(3);
    }
    if (path.empty()) return 0;
    std::ifstream limit("/sys/fs/cgroup" + path + "/cpu.max");
    std::string quota;
    double period = 0;
    if (!(limit >> quota >> period) || quota == "max" || period <= 0) return 0;
    double share = std::stod(quota) / period;
    return share > 0 ? std::max(1, static_cast<int>(std::ceil(share))) : 0;
}

}  // namespace

int usable_processors() {
    static const int count = [] {
        int processors = affinity_processors();
        int quota = quota_processors();
        return quota > 0 ? std::min(processors, quota) : processors;
    }();
    return count;
}
