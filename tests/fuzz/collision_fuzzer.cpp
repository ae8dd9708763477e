// libFuzzer target for the collision copy: any bytes as a plan of sprite trees and walks,
// played with the engines' copies and plainly; any difference is a crash.
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/collision_plan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const collision_plan::TPlayed withCopy = collision_plan::PlayPlan(data, size, true);
    const collision_plan::TPlayed plain = collision_plan::PlayPlan(data, size, false);
    const std::string difference = collision_plan::Difference(withCopy.Log, plain.Log);
    if (!difference.empty()) {
        std::fprintf(stderr, "the collision copy differs from the plain walk at %s\n", difference.c_str());
        std::abort();
    }
    return 0;
}
