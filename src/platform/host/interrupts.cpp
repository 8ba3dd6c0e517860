#include "interrupts.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace {

constexpr std::array<int, 3> ending_signals{SIGINT, SIGTERM, SIGHUP};

std::atomic<int> holders{0};
std::atomic<int> pending{0};

// A slot's path is read by the handler, so it is written before the slot is marked in use and
// never while the handler may read it.
enum SlotState : int { slot_free, slot_filling, slot_in_use, slot_taken };
struct Slot {
    std::atomic<int> state{slot_free};
    char path[PATH_MAX];
};
std::array<Slot, 32> slots;

void remove_noted_files() {
    for (Slot& slot : slots) {
        int in_use = slot_in_use;
        if (slot.state.compare_exchange_strong(in_use, slot_taken)) ::unlink(slot.path);
    }
}

[[noreturn]] void end_by(int signal) {
    remove_noted_files();
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    ::sigaction(signal, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

// Whoever sees the signal pending with no holder left delivers it: the handler, or the last
// holder as it goes.
void deliver_if_free() {
    if (holders.load() != 0) return;
    if (int signal = pending.exchange(0)) end_by(signal);
}

void on_signal(int signal) {
    int saved = errno;
    pending.store(signal);
    deliver_if_free();
    errno = saved;
}

void install_handlers() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        for (int signal : ending_signals) {
            struct sigaction old {};
            if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler != SIG_DFL || (old.sa_flags & SA_SIGINFO))
                continue;
            struct sigaction action {};
            action.sa_handler = on_signal;
            action.sa_flags = SA_RESTART;
            sigfillset(&action.sa_mask);
            ::sigaction(signal, &action, nullptr);
        }
    });
}

}  // namespace

HeldInterrupts::HeldInterrupts() {
    install_handlers();
    holders.fetch_add(1);
}

HeldInterrupts::~HeldInterrupts() {
    holders.fetch_sub(1);
    deliver_if_free();
}

int remove_if_interrupted(const std::string& path) {
    install_handlers();
    if (path.size() >= PATH_MAX) return -1;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        int free = slot_free;
        if (!slots[i].state.compare_exchange_strong(free, slot_filling)) continue;
        std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
        slots[i].state.store(slot_in_use);
        return static_cast<int>(i);
    }
    return -1;
}

void keep_if_interrupted(int note) {
    if (note < 0) return;
    // Taken by a handler that is ending the process: it stays taken.
    int in_use = slot_in_use;
    slots[note].state.compare_exchange_strong(in_use, slot_free);
}

void remove_files_noted_for_interrupts() { remove_noted_files(); }
