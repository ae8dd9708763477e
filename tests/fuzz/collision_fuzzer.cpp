// libFuzzer target for the collision copy: any bytes as a plan of sprite trees and walks,
// played with the engines' copies (scanned whole and on their grids) and plainly; any
// difference is a crash. The first byte picks the plan's shape: the usual small tree, or
// hundreds of sprites in a small or a large world.
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/collision_plan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string difference = collision_plan::DifferenceOfModesInInput(data, size);
    if (!difference.empty()) {
        std::fprintf(stderr, "the collision copy differs from the plain walk at %s\n", difference.c_str());
        std::abort();
    }
    return 0;
}
