// libFuzzer target for the check that no two outputs share a file: any bytes as a list
// of named files, the pair found against every pair tried in order.
#include <cstdlib>

#include "tests/fuzz/shared_files_plan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Eight files in all: a longer list only repeats them, and the plain check is slow.
    if (size > 64)
        return 0;
    if (!shared_files::CheckAgreesWithEveryPair(shared_files::FilesFromBytes(data, size)))
        std::abort();
    return 0;
}
