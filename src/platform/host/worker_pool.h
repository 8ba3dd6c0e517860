// The process's worker threads, made when first wanted and kept until the process ends: a
// batch, a render's bands and a reveal's phases all run on them, so no step of any starts
// threads of its own (a thread's start maps its stack, and a batch's thread also fills a
// machine of its own).
#pragma once

#include <functional>

// step(i) for every i below `steps`, on up to `threads` threads, the calling one among them,
// every thread taking steps until none is left; `start` first on each thread that takes a
// step. Back when all are done. One call's steps at a time run on the pool: another call waits
// for it, and a call made from inside a step of the pool's runs its steps on its own thread.
void run_on_workers(int threads, int steps, const std::function<void()>& start, const std::function<void(int)>& step);
