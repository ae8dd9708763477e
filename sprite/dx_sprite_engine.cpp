// TCustomDXSpriteEngine, the sprite engine component: owning the root engine and
// following the bound display.
#include "skirmish/sprite/dx_sprite_engine.h"

TCustomDXSpriteEngine::TCustomDXSpriteEngine(TComponent* owner)
    : TComponent(owner), engine_(std::make_unique<TSpriteEngine>(nullptr))
{
}

TCustomDXSpriteEngine::~TCustomDXSpriteEngine()
{
    // A display that outlives us must not call us afterwards: unregister while the
    // engine still exists to take the DisplayFinalized this may send.
    SetDXDraw(nullptr);
    engine_.reset();
}

void TCustomDXSpriteEngine::SetDXDraw(TCustomDXDraw* display)
{
    Unbind();
    if (!display)
        return;
    dxDraw_ = display;
    dxDrawComponent_ = display;
    FreeNotification(display);
    try {
        display->RegisterNotify(this);  // an initialized display answers DisplayInitialized
    } catch (...) {
        RemoveFreeNotification(display);
        dxDraw_ = nullptr;
        dxDrawComponent_ = nullptr;
        throw;
    }
}

void TCustomDXSpriteEngine::Unbind()
{
    TCustomDXDraw* old = dxDraw_;
    if (!old)
        return;
    old->UnregisterNotify(this);  // an initialized display answers DisplayFinalized
    RemoveFreeNotification(old);
    dxDraw_ = nullptr;
    dxDrawComponent_ = nullptr;
}

void TCustomDXSpriteEngine::Move(int32_t step) { engine_->Move(step); }

void TCustomDXSpriteEngine::FreeKilled() { engine_->FreeKilled(); }

void TCustomDXSpriteEngine::Draw()
{
    if (dxDraw_ && dxDraw_->Initialized())
        engine_->Draw();
}

void TCustomDXSpriteEngine::DisplayNotify(TCustomDXDraw& sender, DisplayNotification kind)
{
    switch (kind) {
    case DisplayNotification::DisplayDestroying: SetDXDraw(nullptr); break;
    case DisplayNotification::DisplayInitialized: engine_->AttachSurface(sender.Surface()); break;
    case DisplayNotification::DisplayFinalized: engine_->AttachSurface(nullptr); break;
    default:
        // A size change of the surface is reported only through the other kinds and
        // deliberately does not reach the engine.
        break;
    }
}

void TCustomDXSpriteEngine::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation != TOperation::opRemove || !component || component != dxDrawComponent_)
        return;
    // The removal notice comes from the display's TComponent part, after the display
    // itself is gone (normally its DisplayDestroying has unbound us already). Calling
    // UnregisterNotify now would reach a destroyed object, so only the links go, and
    // the surface the display owned with them.
    dxDraw_ = nullptr;
    dxDrawComponent_ = nullptr;
    engine_->AttachSurface(nullptr);
}
