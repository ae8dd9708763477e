// What a backend offers the input component: keyboard snapshots, the foreground
// test and joysticks.
#pragma once

class TInputSystem {
public:
    virtual ~TInputSystem() = default;
};
