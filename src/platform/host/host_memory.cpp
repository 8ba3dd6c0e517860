/*
 * Takes zeroed blocks as private anonymous mappings where the host can fill them in advance, and
 * from calloc elsewhere; each way of taking is paired with its own way of giving back.
 */
#include "host_memory.h"

#include <sys/mman.h>

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer by this macro, Clang through __has_feature.
#define DOTWEAVE_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DOTWEAVE_LEAK_CHECKED 1
#endif
#endif
#ifdef DOTWEAVE_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

#if defined(MAP_ANONYMOUS) && defined(MAP_POPULATE)
void* host_take_pages(std::size_t bytes) {
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    // mmap reports failure as MAP_FAILED, which isn't null.
    if (block == MAP_FAILED) return nullptr;
#ifdef DOTWEAVE_LEAK_CHECKED
    // What lives here points into the heap; a worker's machine stays until the process ends.
    __lsan_register_root_region(block, bytes);
#endif
    return block;
}

void host_give_back_pages(void* block, std::size_t bytes) {
    if (!block) return;
#ifdef DOTWEAVE_LEAK_CHECKED
    // Must come before munmap, with the same bounds as were registered.
    __lsan_unregister_root_region(block, bytes);
#endif
    ::munmap(block, bytes);
}
#else
void* host_take_pages(std::size_t bytes) { return std::calloc(1, bytes); }

void host_give_back_pages(void* block, std::size_t) { std::free(block); }
#endif
