// Large blocks straight from the host, their pages already in place.
#pragma once

#include <cstddef>

// A zeroed block of `bytes`, aligned for any object, or nullptr. Where the host can, every
// page is in place at once: touching them one by one would fault each in on its own.
void* host_take_pages(std::size_t bytes);
// Gives back a block from host_take_pages of the same size.
void host_give_back_pages(void* block, std::size_t bytes);
