// libFuzzer target for the stored form description reader: any bytes as the main
// window's description, read into a fresh TForm1 with the game's classes registered.
// The reader must refuse them with its errors or build a form that frees cleanly.
#include "tests/fuzz/form_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadFormInput(data, size);
    return 0;
}
