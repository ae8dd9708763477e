// TForm1: the game's main window. It holds the form's components (bound by name
// once the stored description is loaded), builds a game when it is created, runs one
// frame each time the frame timer fires, and handles Escape and Alt+Enter.
// Also the game module's state: Form1, EnemiesLeft, PlayerShip.
#pragma once

#include <cstdint>

#include "skirmish/platform/core/form.h"

class TDXDraw;
class TDXImageList;
class TDXInput;
class TDXSpriteEngine;
class TDXTimer;
class TPlayerSprite;

class TForm1 : public TDXForm {
public:
    explicit TForm1(TComponent* owner);
    ~TForm1() override;

    // The form's components, in creation order.
    TDXDraw* DXDraw1 = nullptr;
    TDXImageList* DXImageList1 = nullptr;
    TDXTimer* DXTimer1 = nullptr;
    TDXSpriteEngine* DXSpriteEngine1 = nullptr;
    TDXInput* DXInput1 = nullptr;

    // Published handlers, bound by the stored description.
    void FormCreate(TComponent* sender);
    void FormKeyDown(TComponent* sender, uint16_t& key, TShiftState shift);
    void DXTimer1Timer(TComponent* sender, int lagCount);

    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    void SwitchFullScreen();
};

// The game module's state.
extern TForm1* Form1;
extern int32_t EnemiesLeft;
extern TPlayerSprite* PlayerShip;
// How the game ended (asked once it has): "won" when no enemy is left, "lost" when the
// ship is gone, else "escape" (the player quit or closed the window).
const char* GameEnding();
