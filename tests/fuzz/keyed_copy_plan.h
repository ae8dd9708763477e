// Keyed copies against SDL's blit, for the fuzz target and the unit tests: bytes make a
// few surfaces of one pixel format and a list of steps on them (copies keyed and plain
// with any rectangle and position, fills, locked writes, key changes, run-length copies
// turned on and off, new sizes, exchanges, lost surfaces). Beside each surface stands a
// plain SDL surface of the same pixels, its model: every step is done on the models by
// SDL itself (a copy from a fresh SDL surface of the source's pixels, with the key and
// the run-length encoding set as on the source), and every surface must then hold its
// model's bytes.
#pragma once

#include <SDL_surface.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "skirmish/platform/display/surface.h"

namespace keyed_copy {

// Reads the bytes as numbers; past the end every number is 0.
class TByteReader {
public:
    TByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool AtEnd() const { return at_ >= size_; }
    uint32_t Byte() { return at_ < size_ ? data_[at_++] : 0u; }
    uint32_t Word()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | Byte();
        return value;
    }
    // A number from 0 to count - 1.
    uint32_t Below(uint32_t count) { return count <= 256 ? Byte() % count : Word() % count; }
    // A number from low to high.
    int Between(int low, int high)
    {
        return low + static_cast<int>(Below(static_cast<uint32_t>(high - low + 1)));
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// The formats the display makes and the ones of windows with and without alpha bits;
// 24 bits stays SDL's own copy.
inline constexpr std::array<uint32_t, 10> kFormats{
    SDL_PIXELFORMAT_INDEX8,   SDL_PIXELFORMAT_RGB565,   SDL_PIXELFORMAT_ARGB1555, SDL_PIXELFORMAT_ARGB4444,
    SDL_PIXELFORMAT_RGB888,   SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGBA8888,
    SDL_PIXELFORMAT_BGR888,   SDL_PIXELFORMAT_RGB24};

struct TSdlSurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using TModel = std::unique_ptr<SDL_Surface, TSdlSurfaceDeleter>;

// The rows' bytes without their padding; empty when SDL keeps the pixels encoded.
inline std::vector<uint8_t> RowBytes(const SDL_Surface& surface)
{
    if (!surface.pixels || (surface.flags & SDL_RLEACCEL) != 0)
        return {};
    const size_t row = static_cast<size_t>(surface.w) * surface.format->BytesPerPixel;
    std::vector<uint8_t> bytes(row * static_cast<size_t>(surface.h));
    for (int y = 0; y < surface.h; ++y)
        std::memcpy(bytes.data() + row * static_cast<size_t>(y),
                    static_cast<const uint8_t*>(surface.pixels) + static_cast<ptrdiff_t>(y) * surface.pitch, row);
    return bytes;
}

class TPlan {
public:
    explicit TPlan(TByteReader& in) : in_(in)
    {
        format_ = kFormats[in_.Below(kFormats.size())];
        bytes_ = SDL_BYTESPERPIXEL(format_);
        for (TSlot& slot : slots_)
            slot.Key = 0;
        // The target first: the others take its palette at 8 bits, as a display's surfaces
        // do, but now and then a palette of their own (the same colours).
        for (size_t i = 0; i < slots_.size(); ++i) {
            const bool ownPalette = in_.Below(8) == 0;
            TPixelFormat format{static_cast<int>(SDL_BITSPERPIXEL(format_)), format_, nullptr};
            if (i > 0 && !ownPalette)
                format = slots_[0].Surface->Format();
            auto [width, height] = NewSize();
            slots_[i].Surface = std::make_unique<TDirectDrawSurface>(width, height, format);
            slots_[i].Model = MakeModel(*slots_[i].Surface->Sdl());
            Paint(i);
        }
        for (size_t i = 1; i < slots_.size(); ++i) {
            SetKey(i, KeyFor(i));
            if (in_.Below(4) != 0)
                slots_[i].Surface->SetRunLengthCopies(true);
        }
    }

    // Runs the steps; the first difference from SDL, or empty.
    std::string Run(int maxSteps)
    {
        for (int step = 0; step < maxSteps && !in_.AtEnd(); ++step) {
            std::string what = Step();
            for (size_t i = 0; i < slots_.size(); ++i) {
                const std::vector<uint8_t> actual = RowBytes(*slots_[i].Surface->Sdl());
                if (!actual.empty() && actual != RowBytes(*slots_[i].Model))
                    return "format " + std::string(SDL_GetPixelFormatName(format_)) + ", step " +
                           std::to_string(step) + " (" + what + "): surface " + std::to_string(i) +
                           " differs from SDL's";
            }
        }
        return {};
    }

private:
    // Slot 0 is the usual target, 1 the usual source, 2 and 3 other sources and targets.
    struct TSlot {
        std::unique_ptr<TDirectDrawSurface> Surface;
        TModel Model;
        uint32_t Key = 0;
    };

    std::pair<int, int> NewSize()
    {
        // Mostly sprite sizes, now and then rows longer than SDL's runs of 255 pixels.
        const int width = in_.Below(8) == 0 ? in_.Between(250, 300) : in_.Between(1, 48);
        return {width, in_.Between(1, 40)};
    }

    TModel MakeModel(const SDL_Surface& like) const
    {
        TModel model(SDL_CreateRGBSurfaceWithFormat(0, like.w, like.h, SDL_BITSPERPIXEL(format_), format_));
        if (like.format->palette)
            SDL_SetSurfacePalette(model.get(), like.format->palette);
        SDL_SetSurfaceBlendMode(model.get(), SDL_BLENDMODE_NONE);
        return model;
    }

    uint32_t ValueMask() const { return bytes_ >= 4 ? 0xFFFFFFFFu : (1u << (8 * bytes_)) - 1; }

    // A pixel value from `choice` and `any`: one of a few (the key often among them), or any.
    uint32_t Value(size_t slot, uint32_t choice, uint32_t any) const
    {
        const uint32_t key = slots_[slot].Key;
        const uint32_t alpha = SDL_ISPIXELFORMAT_ALPHA(format_) ? slots_[slot].Surface->Sdl()->format->Amask : 0;
        switch (choice % 6) {
        case 0:
        case 1: return key & ValueMask();
        case 2: return (key ^ alpha) & ValueMask();  // the key with other alpha bits
        case 3: return (key ^ 1u) & ValueMask();
        default: return any & ValueMask();
        }
    }
    uint32_t Value(size_t slot)
    {
        const uint32_t choice = in_.Byte();
        return Value(slot, choice, in_.Word());
    }

    uint32_t KeyFor(size_t slot)
    {
        if (in_.Below(3) == 0) {
            // A value of the picture.
            const std::vector<uint8_t> bytes = RowBytes(*slots_[slot].Model);
            const size_t at = in_.Below(static_cast<uint32_t>(bytes.size() / bytes_)) * bytes_;
            uint32_t value = 0;
            std::memcpy(&value, bytes.data() + at, bytes_);
            return value;
        }
        // At 8 bits a key must be a palette entry; elsewhere any number, bits above the
        // pixel's own included.
        return bytes_ == 1 ? in_.Byte() : in_.Below(4) == 0 ? in_.Word() : in_.Word() & ValueMask();
    }

    void SetKey(size_t slot, uint32_t key)
    {
        slots_[slot].Key = key;
        slots_[slot].Surface->SetColorKey(key);
    }

    void WritePixel(SDL_Surface& surface, int x, int y, uint32_t value) const
    {
        auto* at = static_cast<uint8_t*>(surface.pixels) + static_cast<ptrdiff_t>(y) * surface.pitch +
                   static_cast<ptrdiff_t>(x) * bytes_;
        std::memcpy(at, &value, bytes_);  // the model gets the very bytes the surface gets
    }

    // New contents in a locked area of the surface and its model: runs of one value of
    // random lengths, whole pictures of the key or of no key.
    void Write(size_t slot, const TRect& area)
    {
        TDirectDrawSurface& surface = *slots_[slot].Surface;
        TLockedArea locked;
        if (!surface.Lock(area, locked))
            return;
        const TRect clipped{std::max(area.Left, 0), std::max(area.Top, 0), std::min(area.Right, surface.Width()),
                            std::min(area.Bottom, surface.Height())};
        // The pixels come from a generator that the bytes seed, so that a few bytes make
        // a whole picture and the rest go to the steps.
        const uint32_t mode = in_.Below(8);
        std::minstd_rand noise(in_.Word() | 1u);
        uint32_t value = 0;
        int left = 0;
        for (int y = clipped.Top; y < clipped.Bottom; ++y)
            for (int x = clipped.Left; x < clipped.Right; ++x) {
                if (left == 0) {
                    const uint32_t length = static_cast<uint32_t>(noise());
                    left = mode == 0 ? 1 << 30 : length % 4 == 0 ? 1 + static_cast<int>(length / 4 % 70)
                                                                 : 1 + static_cast<int>(length / 4 % 4);
                    const uint32_t choice = static_cast<uint32_t>(noise());
                    value = mode == 1 ? (slots_[slot].Key ^ 1u) & ValueMask()
                                      : Value(slot, choice, static_cast<uint32_t>(noise()) * 2654435761u);
                }
                --left;
                WritePixel(*slots_[slot].Model, x, y, value);
                std::memcpy(locked.Bits + static_cast<ptrdiff_t>(y - clipped.Top) * locked.Pitch +
                                static_cast<ptrdiff_t>(x - clipped.Left) * bytes_,
                            &value, bytes_);
            }
        surface.Unlock();
    }

    void Paint(size_t slot) { Write(slot, slots_[slot].Surface->ClientRect()); }

    TRect AnyRect(const TDirectDrawSurface& within)
    {
        const int left = in_.Between(-within.Width() - 4, within.Width() + 4);
        const int top = in_.Between(-within.Height() - 4, within.Height() + 4);
        if (in_.Below(3) == 0)
            return within.ClientRect();
        return TRect{left, top, left + in_.Between(-2, within.Width() + 8), top + in_.Between(-2, within.Height() + 8)};
    }

    // A copy from `from` onto `to`, done on both and on the models.
    std::string Copy(size_t to, size_t from, bool transparent)
    {
        TDirectDrawSurface& target = *slots_[to].Surface;
        TDirectDrawSurface& source = *slots_[from].Surface;
        const TRect rect = AnyRect(source);
        const int x = in_.Between(-source.Width() - target.Width() - 4, target.Width() + 4);
        const int y = in_.Between(-source.Height() - target.Height() - 4, target.Height() + 4);
        if (!target.IsLost() && !source.IsLost()) {
            TModel copy = MakeModel(*slots_[from].Model);
            SDL_BlitSurface(slots_[from].Model.get(), nullptr, copy.get(), nullptr);
            SDL_SetColorKey(copy.get(), transparent ? SDL_TRUE : SDL_FALSE, slots_[from].Key);
            SDL_SetSurfaceRLE(copy.get(), source.RunLengthCopies() ? 1 : 0);
            SDL_Rect fromRect{rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top};
            SDL_Rect toRect{x, y, 0, 0};
            SDL_BlitSurface(copy.get(), &fromRect, slots_[to].Model.get(), &toRect);
        }
        target.Draw(x, y, rect, source, transparent);
        return std::string(transparent ? "keyed" : "plain") + " copy of " + std::to_string(from) + " (" +
               std::to_string(rect.Left) + "," + std::to_string(rect.Top) + ")-(" + std::to_string(rect.Right) +
               "," + std::to_string(rect.Bottom) + ") onto " + std::to_string(to) + " at " + std::to_string(x) +
               "," + std::to_string(y);
    }

    std::string Step()
    {
        const size_t one = in_.Below(slots_.size());
        const size_t other = (one + 1 + in_.Below(slots_.size() - 1)) % slots_.size();
        TDirectDrawSurface& surface = *slots_[one].Surface;
        switch (in_.Below(16)) {
        default: return Copy(0, 1, true);
        case 6: return Copy(one, other, in_.Below(4) != 0);
        case 7: {
            const uint32_t value = Value(one);
            if (!surface.IsLost())
                SDL_FillRect(slots_[one].Model.get(), nullptr, value);
            surface.Fill(value);
            return "fill";
        }
        case 8: {
            const TRect rect = AnyRect(surface);
            const uint32_t value = Value(one);
            const TRect clipped{std::max(rect.Left, 0), std::max(rect.Top, 0), std::min(rect.Right, surface.Width()),
                                std::min(rect.Bottom, surface.Height())};
            if (!surface.IsLost() && clipped.Right > clipped.Left && clipped.Bottom > clipped.Top) {
                SDL_Rect area{clipped.Left, clipped.Top, clipped.Right - clipped.Left, clipped.Bottom - clipped.Top};
                SDL_FillRect(slots_[one].Model.get(), &area, value);
            }
            surface.FillRect(rect, value);
            return "fill of a rectangle";
        }
        case 9: Write(one, AnyRect(surface)); return "locked write";
        case 10: SetKey(one, KeyFor(one)); return "new key";
        case 11: surface.SetRunLengthCopies(!surface.RunLengthCopies()); return "run-length copies switched";
        case 12: {
            auto [width, height] = NewSize();
            surface.SetSize(width, height);
            slots_[one].Model = MakeModel(*surface.Sdl());
            // A new surface is all zero, as its model; now and then it is painted.
            if (in_.Below(2) == 0)
                Paint(one);
            return "new size";
        }
        case 13:
            surface.Swap(*slots_[other].Surface);
            std::swap(slots_[one].Model, slots_[other].Model);
            std::swap(slots_[one].Key, slots_[other].Key);
            return "exchange";
        case 14: surface.SetLost(!surface.IsLost()); return "lost switched";
        case 15: surface.Restore(); return "restored";
        }
    }

    TByteReader& in_;
    uint32_t format_ = 0;
    int bytes_ = 4;
    std::array<TSlot, 4> slots_;
};

// Builds the surfaces and runs the steps the bytes give; the first difference, or empty.
inline std::string CheckAgreesWithSdl(const uint8_t* data, size_t size, int maxSteps = 64)
{
    TByteReader in(data, size);
    TPlan plan(in);
    return plan.Run(maxSteps);
}

}  // namespace keyed_copy
