// What a backend offers the display control: the screen, its modes and the
// presentation of a finished frame.
#pragma once

class TDisplaySystem {
public:
    virtual ~TDisplaySystem() = default;
};
