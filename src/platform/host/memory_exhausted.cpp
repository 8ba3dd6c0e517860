#include "memory_exhausted.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <system_error>

#include "interrupts.h"

namespace {

const char* ending_line = "not enough memory\n";

// Takes no memory: it runs when there is none.
[[noreturn]] void end() {
    remove_files_noted_for_interrupts();
    ssize_t ignored = ::write(STDERR_FILENO, ending_line, std::strlen(ending_line));
    (void)ignored;
    std::_Exit(1);
}

// Thrown where no handler runs first (a block taken from the host, not the heap, or a thread
// that could not be started) and not caught on the way.
[[noreturn]] void on_terminate() {
    if (std::exception_ptr thrown = std::current_exception()) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::bad_alloc&) {
            end();
        } catch (const std::system_error& error) {
            // No room for another thread's stack.
            if (error.code() == std::errc::resource_unavailable_try_again ||
                error.code() == std::errc::not_enough_memory)
                end();
        } catch (...) {}
    }
    std::abort();
}

}  // namespace

void end_when_memory_runs_out(const char* line) {
    ending_line = line;
    std::set_new_handler(end);
    std::set_terminate(on_terminate);
}

void end_for_memory() { end(); }
