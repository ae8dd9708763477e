// Windows: the programs' standard streams carry bytes as they are. The C runtime's text
// mode would write every "\n" as "\r\n" (and read "\r\n" as "\n"), so that a trace on
// standard output, the usage text and every message would differ from the other
// platforms' byte for byte. Linked into each Windows program; set before main runs.
#include <fcntl.h>
#include <io.h>
#include <stdio.h>

namespace {

struct TBinaryStandardStreams {
    TBinaryStandardStreams()
    {
        _setmode(_fileno(stdin), _O_BINARY);
        _setmode(_fileno(stdout), _O_BINARY);
        _setmode(_fileno(stderr), _O_BINARY);
    }
};

const TBinaryStandardStreams binaryStandardStreams;

}  // namespace
