// PrefetchLine: asks the processor for a cache line ahead of its use, a hint that changes
// nothing else: misses on lines asked for together overlap, where misses met one by one
// add up. Private to the library.
#pragma once

#include <cstdint>

namespace sprite_detail {

// The line `offset` bytes into the object at `base`. The address is worked out as an
// integer: it may lie past the end of a small object, where no pointer may point.
inline void PrefetchLine(const void* base, uintptr_t offset = 0)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(base) + offset));
#else
    (void)base;
    (void)offset;
#endif
}

}  // namespace sprite_detail
