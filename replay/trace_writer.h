// The simulator's trace: JSON Lines, one object per frame that ran, then an end line.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

class TForm1;

class TTraceWriter {
public:
    explicit TTraceWriter(std::ostream& out) : out_(out) {}
    // One frame of the game on `form`, written after its frame handler returned.
    void WriteFrame(const TForm1& form, int64_t turn, int64_t frame, bool drawn);
    // {"end":"won"|"lost"|"escape"|"limit","frame":n}
    void WriteEnd(const char* ending, int64_t frames);

private:
    std::ostream& out_;
    std::string line_;  // reused, so a long run does not allocate per frame
};
