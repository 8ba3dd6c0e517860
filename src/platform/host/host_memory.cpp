#include "host_memory.h"

#include <sys/mman.h>

#include <cstdlib>

#if defined(MAP_ANONYMOUS) && defined(MAP_POPULATE)
void* host_take_pages(std::size_t bytes) {
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

void host_give_back_pages(void* block, std::size_t bytes) {
    if (block) ::munmap(block, bytes);
}
#else
void* host_take_pages(std::size_t bytes) { return std::calloc(1, bytes); }

void host_give_back_pages(void* block, std::size_t) { std::free(block); }
#endif
