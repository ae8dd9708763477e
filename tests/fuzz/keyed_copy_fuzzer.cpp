// libFuzzer target for keyed copies by runs: any bytes as surfaces of one format and
// steps on them, each surface compared with SDL's blit of the same pixels after each step.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/fuzz/keyed_copy_plan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A few dozen steps on small surfaces; longer inputs only repeat them.
    if (size > 4096)
        return 0;
    const std::string difference = keyed_copy::CheckAgreesWithSdl(data, size);
    if (!difference.empty()) {
        std::fprintf(stderr, "%s\n", difference.c_str());
        std::abort();
    }
    return 0;
}
