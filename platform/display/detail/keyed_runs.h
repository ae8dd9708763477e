// TKeyedRuns: the pixels of a surface that are not its colour key, as runs of each row,
// and the keyed copy that copies only those runs. It takes the place of SDL's run-length
// copy where source and target share one pixel format of 1, 2 or 4 bytes: SDL copies each
// run with a library call, which costs more than the run itself for small sprites. Private
// to the display library.
#pragma once

#include <cstdint>
#include <vector>

struct SDL_Surface;

class TKeyedRuns {
public:
    /// Whether a keyed copy from `source` onto `target` is one these runs make exactly as
    /// SDL does: one pixel format of 1, 2 or 4 bytes (at 8 bits one palette, so that SDL
    /// copies the values unmapped), both in plain memory, the target unclipped by SDL.
    static bool Handles(const SDL_Surface& source, const SDL_Surface& target);

    /// Forgets the runs: the source's pixels, size or key changed.
    void Drop() { valid_ = false; }

    /// Copies the pixels of source's rectangle (fromX, fromY, width, height), already
    /// clipped to both surfaces, that are not `key` onto the target at (toX, toY). The
    /// runs are made at the first copy after a Drop.
    void Copy(const SDL_Surface& source, uint32_t key, int fromX, int fromY, int width, int height,
              SDL_Surface& target, int toX, int toY);

private:
    // A run of pixels that are not the key, in bytes of its row.
    struct TRun {
        uint32_t Start;
        uint32_t Length;
    };

    void Make(const SDL_Surface& source, uint32_t key);

    bool valid_ = false;
    uint32_t key_ = 0;
    uint32_t format_ = 0;
    int width_ = 0;
    int height_ = 0;
    // Row y's runs are runs_[rowStarts_[y]] up to runs_[rowStarts_[y + 1]], left to right.
    std::vector<uint32_t> rowStarts_;
    std::vector<TRun> runs_;
};
