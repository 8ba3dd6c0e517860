// How many processors this process may run on at once: what every default job count uses.
#pragma once

// The processors of its affinity mask (taskset), fewer when its cgroup's CPU quota
// (cpu.max) allows less time than that; at least 1.
int usable_processors();
