// Windows: large pixel buffers from VirtualAlloc (see pixel_pages.h).
#ifdef _WIN32

#include "skirmish/platform/display/win32/pixel_pages.h"

#include <windows.h>

void* MapPixels(size_t size)
{
    // Committed pages read as zero and are only backed by memory once touched.
    return VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void UnmapPixels(void* pixels, size_t)
{
    // A whole reservation is released with a size of 0.
    VirtualFree(pixels, 0, MEM_RELEASE);
}

#endif
