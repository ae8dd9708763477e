// libFuzzer target for skirmish-sim's input script parser: any bytes as a script.
#include "tests/fuzz/script_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ParseScriptInput(data, size);
    return 0;
}
