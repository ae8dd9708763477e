/// \file
/// TCustomDXDraw / TDXDraw: the display control. It owns the drawing surface `Surface`,
/// presents it in the form's window or across the whole screen, and tells its listeners
/// when its surfaces appear, change and go away.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "skirmish/platform/core/control.h"
#include "skirmish/platform/description/colors.h"
#include "skirmish/platform/display/display_modes.h"
#include "skirmish/platform/display/surface.h"

class TDisplaySystem;

/// What the display tells its listeners: its surfaces appear, change and go away.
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

// clang-format off
/// The display's options: doFullScreen, doWaitVBlank, doStretch, doCenter and
/// doSystemMemory act here; the others are kept as the stored description sets them.
enum class TDXDrawOption {
    doFullScreen, doNoWindowChange, doAllowReboot, doWaitVBlank, doAllowPalette256,
    doSystemMemory, doStretch, doCenter, doFlip, do3D, doHardware, doRetainedMode,
    doSelectDriver, doZBuffer, doRGB, doMono, doDither,
};
// clang-format on

/// The option's name as the stored form description writes it ("doWaitVBlank"); false
/// from the lookup when no option has that name (compared without regard to case).
///@{
const char* DXDrawOptionName(TDXDrawOption option);
bool FindDXDrawOption(const std::string& name, TDXDrawOption& option);
///@}

/// A set of TDXDrawOption values, one bit each.
class TDXDrawOptions {
public:
    TDXDrawOptions() = default;
    /// The set of the options listed.
    TDXDrawOptions(std::initializer_list<TDXDrawOption> options);
    /// Whether the set holds `option`.
    bool Contains(TDXDrawOption option) const { return (bits_ >> static_cast<int>(option)) & 1u; }
    /// Adds `option` to the set, or takes it out.
    ///@{
    void Include(TDXDrawOption option) { bits_ |= 1u << static_cast<int>(option); }
    void Exclude(TDXDrawOption option) { bits_ &= ~(1u << static_cast<int>(option)); }
    ///@}
    /// Equal when both hold the same options.
    bool operator==(const TDXDrawOptions&) const = default;

private:
    uint32_t bits_ = 0;
};

class TCustomDXDraw;

/// A listener of the display's notifications. The pair (handler, listener) of the old
/// component is the listener object with its DisplayNotify method.
class TDXDrawListener {
public:
    /// Called with each notification of a display the listener is registered with.
    virtual void DisplayNotify(TCustomDXDraw& sender, DisplayNotification kind) = 0;

protected:
    ~TDXDrawListener() = default;
};

/// The full-screen mode requested, the rules of the fallback search and the driver's modes.
class TDirectDrawDisplay {
public:
    /// The full-screen mode requested (negative sizes are kept at 0).
    ///@{
    int Width() const { return width_; }
    int Height() const { return height_; }
    int BitCount() const { return bitCount_; }
    void SetWidth(int width) { width_ = width < 0 ? 0 : width; }
    void SetHeight(int height) { height_ = height < 0 ? 0 : height; }
    ///@}
    /// Sets the requested bit count. Throws EDirectDrawError "It should be either of 8 or
    /// 16 or 24 or 32"; the old value stays.
    void SetBitCount(int bitCount);
    /// The rules of the fallback search, as in TDisplayModeRequest.
    ///@{
    bool FixedBitCount = true;
    bool FixedRatio = true;
    bool FixedSize = false;
    ///@}
    /// The modes of the display driver, sorted by width, height, bits; read when first
    /// needed (by the reader the display control sets; none gives no modes), forgotten
    /// by every Finalize.
    const TDisplayModeList& DisplayModes();

    /// Used by the display control: where the driver's modes come from, the request a
    /// full-screen Initialize makes, the mode it set (asked for next time), and the
    /// forgetting of the modes read.
    ///@{
    void SetModeReader(std::function<TDisplayModeList()> reader) { modeReader_ = std::move(reader); }
    TDisplayModeRequest Request() const;
    void KeepModeSet(const TDirectDrawDisplayMode& mode);
    void ForgetDisplayModes();
    ///@}

private:
    int width_ = 640;
    int height_ = 480;
    int bitCount_ = 8;
    TDisplayModeList modes_;
    bool modesRead_ = false;
    std::function<TDisplayModeList()> modeReader_;
};

/// The display control: its surface, presented in the form's window or across the
/// whole screen.
class TCustomDXDraw : public TControl {
public:
    /// A display not yet initialized, on the current backend's display system.
    explicit TCustomDXDraw(TComponent* owner);
    ~TCustomDXDraw() override;

    /// Makes the display objects and both surfaces in the presentation doFullScreen
    /// selects; on failure everything is released again and the error reaches the caller.
    void Initialize();
    /// Sends the finalization notifications and releases what Initialize made; nothing
    /// when the display is not initialized.
    void Finalize();
    /// True when a frame can be drawn; makes the surface of a size change and restores a
    /// lost screen first.
    bool ReadyToDraw();
    /// Shows Surface in the control; nothing when not ready.
    void Flip();
    /// How many pictures have been handed to the screen (flips and repaints), so that a
    /// caller can tell whether a frame was shown.
    int64_t Presents() const { return presents_; }

    /// True between a successful Initialize and Finalize.
    bool Initialized() const;
    /// The drawing surface. Null unless initialized. The surface of a size change is made here or by
    /// ReadyToDraw, whichever comes first; when it cannot be had, the display is
    /// finalized and EDXDrawError "Surface cannot be made" thrown.
    TDirectDrawSurface* Surface() const;
    TDirectDrawSurface* PrimarySurface() const;  ///< null unless initialized
    /// The size of Surface when it exists, else the stored surface size.
    ///@{
    int SurfaceWidth() const;
    int SurfaceHeight() const;
    void SetSurfaceWidth(int width);
    void SetSurfaceHeight(int height);
    ///@}

    /// The display's options.
    ///@{
    TDXDrawOptions Options() const;
    void SetOptions(TDXDrawOptions options);
    ///@}
    /// The full-screen mode requested and the driver's modes.
    TDirectDrawDisplay& Display();
    bool AutoInitialize = true;  ///< Initialize when the form is first shown
    bool AutoSize = true;        ///< the surface takes the control's size
    TColor Color = 0xF0F0F0;  ///< clBtnFace: shown while nothing is presented

    /// An off-screen surface in Surface's format (sharing its palette), for pictures drawn
    /// onto Surface; null when it cannot be had in that memory, or when not initialized.
    std::unique_ptr<TDirectDrawSurface> CreateSurface(int width, int height, bool systemMemory);

    /// A listener is told newest first, and must be unregistered before it is destroyed.
    /// Registering tells it SurfaceSizeSet and, when initialized, DisplayInitialized and
    /// SurfaceRestored (the latter with everybody else in the middle of an Initialize or
    /// a size change); unregistering from an initialized display tells it
    /// DisplayFinalized. A listener may call the display back while it hears it: the
    /// rule is written with the display's states in dx_draw.cpp.
    ///@{
    void RegisterNotify(TDXDrawListener* listener);
    void UnregisterNotify(TDXDrawListener* listener);
    ///@}

    bool SetProperty(const TFormProperty& property) override;
    void Loaded() override;

    void FormShowing() override;
    void FormClosing() override;
    void Paint() override;

protected:
    void Resize() override;

private:
    // Everything the control holds, its state machine included (dx_draw.cpp).
    struct TState;
    std::unique_ptr<TState> state_;
    int64_t presents_ = 0;

    TDisplayModeList ReadDisplayModes();
    // Tells every listener, newest first, while the display stays in the state it is in
    // now; false when a listener changed that state (see the rule in dx_draw.cpp).
    bool Notify(DisplayNotification kind);
    void ReleaseAll();
    void MakeDevice();
    void SetFullScreenMode();
    void ReturnToClientArea();
    void MakeSurfaces();
    bool RestoreSurfaces();
    void Present(bool waitVBlank);
    void ChangeSurfaceSize(int width, int height);
    // Makes the surface of a size change not made yet (see ChangeSurfaceSize); finalizes
    // the display and throws EDXDrawError when it cannot be had.
    void MakePendingSurface() const;
    bool SetDisplayProperty(const std::string& name, const TFormProperty& property);
};

/// The display control as the stored description names it.
class TDXDraw : public TCustomDXDraw {
public:
    using TCustomDXDraw::TCustomDXDraw;
};
