// TCustomDXDraw / TDXDraw: the display control. It owns the drawing surface `Surface`,
// presents it in the form's window or across the whole screen, and tells its listeners
// when its surfaces appear, change and go away.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/control.h"
#include "platform/display/surface.h"

class TDisplaySystem;

enum class DisplayNotification {
    DisplayDestroying = 0,
    DisplayInitializing = 1,
    DisplayInitialized = 2,
    SurfaceInitialized = 3,
    DisplayFinalized = 4,
    SurfaceFinalized = 5,
    SurfaceRestored = 6,
    SurfaceSizeSet = 7,
};

enum class TDXDrawOption {
    doFullScreen, doNoWindowChange, doAllowReboot, doWaitVBlank, doAllowPalette256,
    doSystemMemory, doStretch, doCenter, doFlip, do3D, doHardware, doRetainedMode,
    doSelectDriver, doZBuffer, doRGB, doMono, doDither,
};

// A set of TDXDrawOption values, one bit each.
class TDXDrawOptions {
public:
    TDXDrawOptions() = default;
    TDXDrawOptions(std::initializer_list<TDXDrawOption> options);
    bool Contains(TDXDrawOption option) const { return (bits_ >> static_cast<int>(option)) & 1u; }
    void Include(TDXDrawOption option) { bits_ |= 1u << static_cast<int>(option); }
    void Exclude(TDXDrawOption option) { bits_ &= ~(1u << static_cast<int>(option)); }
    bool operator==(const TDXDrawOptions&) const = default;

private:
    uint32_t bits_ = 0;
};

class TCustomDXDraw;

// A listener of the display's notifications. The pair (handler, listener) of the old
// component is the listener object with its DisplayNotify method.
class TDXDrawListener {
public:
    virtual void DisplayNotify(TCustomDXDraw& sender, DisplayNotification kind) = 0;

protected:
    ~TDXDrawListener() = default;
};

struct TDirectDrawDisplayMode {
    int Width = 0;
    int Height = 0;
    int BitCount = 0;
    bool operator==(const TDirectDrawDisplayMode&) const = default;
};

class TDirectDrawDisplay {
public:
    int Width() const { return width_; }
    int Height() const { return height_; }
    int BitCount() const { return bitCount_; }
    void SetWidth(int width) { width_ = width < 0 ? 0 : width; }
    void SetHeight(int height) { height_ = height < 0 ? 0 : height; }
    // Throws EDirectDrawError "It should be either of 8 or 16 or 24 or 32"; the old value stays.
    void SetBitCount(int bitCount);
    bool FixedBitCount = true;
    bool FixedRatio = true;
    bool FixedSize = false;
    // The modes of the display driver, sorted by width, height, bits; read when first needed.
    const std::vector<TDirectDrawDisplayMode>& DisplayModes();

private:
    friend class TCustomDXDraw;
    int width_ = 640;
    int height_ = 480;
    int bitCount_ = 8;
    std::vector<TDirectDrawDisplayMode> modes_;
    bool modesRead_ = false;
    TCustomDXDraw* owner_ = nullptr;
};

class TCustomDXDraw : public TControl {
public:
    explicit TCustomDXDraw(TComponent* owner);
    ~TCustomDXDraw() override;

    void Initialize();
    void Finalize();
    bool ReadyToDraw();
    void Flip();

    bool Initialized() const;
    TDirectDrawSurface* Surface() const;         // null unless initialized
    TDirectDrawSurface* PrimarySurface() const;  // null unless initialized
    int SurfaceWidth() const;
    int SurfaceHeight() const;

    TDXDrawOptions Options() const;
    void SetOptions(TDXDrawOptions options);
    TDirectDrawDisplay& Display();
    bool AutoInitialize = true;
    bool AutoSize = true;

    void RegisterNotify(TDXDrawListener* listener);
    void UnregisterNotify(TDXDrawListener* listener);

    bool SetProperty(const TFormProperty& property) override;

protected:
    struct TState;
    std::unique_ptr<TState> state_;
};

class TDXDraw : public TCustomDXDraw {
public:
    using TCustomDXDraw::TCustomDXDraw;
};
