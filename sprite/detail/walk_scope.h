// TWalkScope: the debug checks that a running walk (Move, Draw, a collision walk) is not
// disturbed by a forbidden change of the tree: no sprite may be freed during any walk, and
// Draw must not add sprites or change Z. Each walk holds a scope while it runs; the scopes
// alone count, and the code that changes the tree asks them. Release builds keep the
// counts at zero.
#pragma once

namespace sprite_walk {

class TWalkScope {
public:
#ifndef NDEBUG
    explicit TWalkScope(bool drawing) : drawing_(drawing)
    {
        ++walks_;
        if (drawing_)
            ++draws_;
    }
    ~TWalkScope()
    {
        --walks_;
        if (drawing_)
            --draws_;
    }
#else
    explicit TWalkScope(bool) {}
#endif
    TWalkScope(const TWalkScope&) = delete;
    TWalkScope& operator=(const TWalkScope&) = delete;

    // Whether any walk, or a Draw walk, is running (in debug builds).
    static bool AnyWalkRunning() { return walks_ > 0; }
    static bool DrawRunning() { return draws_ > 0; }

private:
#ifndef NDEBUG
    bool drawing_;
#endif
    // Everything runs on the user-interface thread, so one count serves the process (the
    // walks of every tree, nested calls each).
    static inline int walks_ = 0;
    static inline int draws_ = 0;
};

}  // namespace sprite_walk
