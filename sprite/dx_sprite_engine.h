/// @file
/// TCustomDXSpriteEngine / TDXSpriteEngine: the form component that owns a root sprite
/// engine and binds it to a display, so that the engine always draws on the display's
/// current Surface. The frame calls Move, FreeKilled and Draw on it. TCustomDXSpriteEngine
/// is defined in dx_sprite_engine.cpp, TDXSpriteEngine in dx_sprite_engine_properties.cpp.
#pragma once

#include <cstdint>
#include <memory>

#include "skirmish/platform/core/component.h"
#include "skirmish/platform/display/dx_draw.h"
#include "skirmish/sprite/sprite_engine.h"

/// The sprite engine component: a root engine bound to a display.
class TCustomDXSpriteEngine : public TComponent, public TDXDrawListener {
public:
    /// Creates the root engine; bound to no display.
    explicit TCustomDXSpriteEngine(TComponent* owner);
    /// Unbinds from the display before anything else: a display that outlives the
    /// component never calls it afterwards. Then frees the engine with its tree.
    ~TCustomDXSpriteEngine() override;

    /// The bound display, not owned; null when unbound.
    TCustomDXDraw* DXDraw() const { return dxDraw_; }
    /// Rebinds: unregisters from the old display (which detaches the surface when it is
    /// initialized), then registers with the new one (which attaches its surface at once
    /// when it is initialized). Binding the same display again detaches and re-attaches.
    void SetDXDraw(TCustomDXDraw* display);

    /// The root engine, owned by the component.
    TSpriteEngine& Engine() { return *engine_; }
    /// @copydoc Engine()
    const TSpriteEngine& Engine() const { return *engine_; }

    /// Move on the root engine.
    void Move(int32_t step);
    /// FreeKilled on the root engine.
    void FreeKilled();
    /// Draws only when bound to an initialized display.
    void Draw();

    /// Follows the display: its surface on DisplayInitialized, none on DisplayFinalized,
    /// unbinding on DisplayDestroying; other kinds are ignored.
    void DisplayNotify(TCustomDXDraw& sender, DisplayNotification kind) override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    void Unbind();

    TCustomDXDraw* dxDraw_ = nullptr;
    /// The bound display seen as a component, kept to recognise its removal notice,
    /// which arrives when only its TComponent part is left.
    TComponent* dxDrawComponent_ = nullptr;
    std::unique_ptr<TSpriteEngine> engine_;
};

/// The component as placed on a form: its DXDraw link is a stored setting
/// ("DXDraw = DXDraw1").
class TDXSpriteEngine : public TCustomDXSpriteEngine {
public:
    using TCustomDXSpriteEngine::TCustomDXSpriteEngine;  ///< as TCustomDXSpriteEngine

    bool SetProperty(const TFormProperty& property) override;
};
