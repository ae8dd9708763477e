// Windows: large pixel buffers straight from the system's virtual memory (surface.cpp).
#pragma once

#include <cstddef>

// `size` bytes of zeroed, committed pages; null on failure. Windows gives them on a
// 64 KB boundary; huge (large) pages would need a privilege players do not have.
void* MapPixels(size_t size);

// Gives back what MapPixels(size) returned.
void UnmapPixels(void* pixels, size_t size);
