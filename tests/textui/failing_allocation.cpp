#include "failing_allocation.h"

#include <cstddef>
#include <new>

namespace {
int countdown = 0;
}  // namespace

void fail_nothrow_allocation(int n) { countdown = n; }

// Replaces the library's nothrow array allocation for this test program. The memory
// comes from the ordinary array allocation, so the ordinary delete[] gives it back.
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (countdown > 0 && --countdown == 0) return nullptr;
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}
