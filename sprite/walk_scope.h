// Debug checks that a running walk (Move, Draw, a collision walk) is not disturbed by a
// forbidden change of the tree: no sprite may be freed during any walk, and Draw must
// not add sprites or change Z. Release builds keep the counters but never update them.
#pragma once

#include <cassert>

namespace sprite_walk {

struct TWalkCounters {
    int Walks = 0;  // walks of any kind running (nested calls count each)
    int Draws = 0;  // of which Draw walks
};

// Everything runs on the user-interface thread, so one set serves the process.
inline TWalkCounters Counters;

class TWalkScope {
public:
#ifndef NDEBUG
    explicit TWalkScope(bool drawing) : drawing_(drawing)
    {
        ++Counters.Walks;
        if (drawing_)
            ++Counters.Draws;
    }
    ~TWalkScope()
    {
        --Counters.Walks;
        if (drawing_)
            --Counters.Draws;
    }

private:
    bool drawing_;
#else
    explicit TWalkScope(bool) {}
#endif
public:
    TWalkScope(const TWalkScope&) = delete;
    TWalkScope& operator=(const TWalkScope&) = delete;
};

}  // namespace sprite_walk
