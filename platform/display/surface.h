/// \file
/// TDirectDrawSurface: an off-screen picture in one pixel format (8 bits with the
/// display's palette, 16, 24 or 32 bits), kept in an SDL surface. Drawing onto it is a
/// colour fill or a clipped rectangle copy that can leave out one source pixel value.
#pragma once

#include <cstdint>
#include <memory>

#include "skirmish/platform/core/rect.h"

struct SDL_Surface;
struct SDL_Palette;
class TKeyedRuns;

/// A pixel format: its bits per pixel, SDL's format code and, at 8 bits, the palette
/// that every 8-bit surface of one display shares.
struct TPixelFormat {
    int BitCount = 32;               ///< 8, 16, 24 or 32
    uint32_t SdlFormat = 0;          ///< SDL_PIXELFORMAT_*; 0 means the usual format of BitCount
    SDL_Palette* Palette = nullptr;  ///< 8 bits only; surfaces take a reference of their own
};

/// Direct access to a locked part of a surface.
struct TLockedArea {
    uint8_t* Bits = nullptr;  ///< first byte of the area's top-left pixel
    int Pitch = 0;            ///< bytes from one row to the next
    int BitCount = 0;         ///< bits per pixel
};

/// An off-screen picture in one pixel format, kept in an SDL surface.
class TDirectDrawSurface {
public:
    /// A surface of width x height (each at least 1) in the given format; throws
    /// EDirectDrawSurfaceError "%s cannot be made" when SDL cannot make it. An 8-bit
    /// surface uses the format's palette (the standard palette when none is given), so
    /// that colour-keyed copies between surfaces of one display are never remapped.
    TDirectDrawSurface(int width, int height, const TPixelFormat& format);
    ~TDirectDrawSurface();
    TDirectDrawSurface(const TDirectDrawSurface&) = delete;
    TDirectDrawSurface& operator=(const TDirectDrawSurface&) = delete;

    /// The size, bits per pixel, whole area and pixel format. The size is kept beside the
    /// SDL surface: every copy onto a surface asks for it.
    ///@{
    int Width() const { return width_; }
    int Height() const { return height_; }
    int BitCount() const;
    TRect ClientRect() const { return TRect{0, 0, Width(), Height()}; }
    const TPixelFormat& Format() const;
    ///@}

    /// Makes the surface anew at another size with undefined contents; the object stays the same.
    void SetSize(int width, int height);
    /// Exchanges pictures with `other`, so that a new picture can take this object's place
    /// while references to the object stay valid.
    void Swap(TDirectDrawSurface& other);

    /// Fills the whole surface (or a rectangle of it) with one pixel value. Nothing
    /// happens on a lost surface.
    ///@{
    void Fill(uint32_t pixel);
    void FillRect(const TRect& rect, uint32_t pixel);
    ///@}

    /// Copies `sourceRect` of `source` so that its top-left lands at (x, y), clipped to both
    /// surfaces. With `transparent`, source pixels equal to the source's ColorKey are left out.
    /// Nothing happens when either surface is lost or the rectangle is empty.
    void Draw(int x, int y, const TRect& sourceRect, TDirectDrawSurface& source, bool transparent);
    /// Copies `sourceRect` of `source` scaled onto `destRect` (nearest pixel), clipped.
    void StretchDraw(const TRect& destRect, const TRect& sourceRect, TDirectDrawSurface& source);

    /// Keyed copies from this surface go by runs of the pixels that are not the key, made
    /// at the first keyed copy: a picture's black background is then skipped by whole runs
    /// instead of being tested pixel by pixel. Onto a surface of the same format at 8, 16
    /// or 32 bits the runs are the surface's own, copied in fixed-size pieces; otherwise
    /// they are SDL's run-length encoding. Either gives the pixels of a plain keyed copy.
    /// Drawing onto the surface, locking it, filling it or changing its key or size drops
    /// the runs first.
    ///@{
    void SetRunLengthCopies(bool on);
    bool RunLengthCopies() const { return runLength_; }
    ///@}

    /// The pixel value left out by transparent copies from this surface (0 until set).
    ///@{
    uint32_t ColorKey() const;
    void SetColorKey(uint32_t pixel);
    ///@}

    /// The pixel value of an RGB colour in this surface's format (nearest palette entry at 8 bits).
    uint32_t ColorMatch(uint8_t red, uint8_t green, uint8_t blue) const;

    /// Direct pixel access to `area` (clipped to the surface); false when the area is empty,
    /// the surface is lost or the lock fails. Every successful Lock needs one Unlock.
    bool Lock(const TRect& area, TLockedArea& locked);
    /// Ends the access a successful Lock gave.
    void Unlock();

    /// The lost/restore report: a lost surface keeps its size but not its contents, and
    /// fills and copies onto it do nothing until it is restored.
    ///@{
    bool IsLost() const;
    void SetLost(bool lost);
    bool Restore();
    ///@}

    /// The SDL surface that holds the pixels.
    SDL_Surface* Sdl() const { return surface_; }

private:
    void UseColorKey(bool enabled);
    // Gives a run-length encoded surface its plain pixels back.
    void Unpack();

    SDL_Surface* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    TPixelFormat format_;
    bool lost_ = false;
    int lockCount_ = 0;
    uint32_t colorKey_ = 0;
    bool colorKeyOn_ = false;
    bool runLength_ = false;
    // The runs that keyed copies from this surface take, made at the first one and
    // dropped wherever SDL's encoding is.
    std::unique_ptr<TKeyedRuns> keyedRuns_;
};
