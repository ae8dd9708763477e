// TForm1: building a game, the frame, the keyboard commands.
#include "game/form1.h"

#include "game/mechant_sprite.h"
#include "game/player_sprite.h"
#include "skirmish/platform/core/timer.h"
#include "skirmish/platform/core/virtual_keys.h"
#include "skirmish/platform/display/dx_draw.h"
#include "skirmish/platform/errors/exceptions.h"
#include "skirmish/platform/images/dx_image_list.h"
#include "skirmish/platform/input/dx_input.h"
#include "skirmish/sprite/dx_sprite_engine.h"
#include "skirmish/sprite/sprite_engine.h"

// Ties the stored form description to a running game. The constructor registers the handlers under
// the names the description uses, Loaded turns the named components into typed pointers, and
// FormCreate fills the sprite engine. After that each timer event reads the input, moves the
// sprites and shows the result. The enemy count and the ship pointer are globals, from which
// GameEnding works out the outcome.
TForm1* Form1 = nullptr;
int32_t EnemiesLeft = 0;
TPlayerSprite* PlayerShip = nullptr;

const char* GameEnding()
{
    // Asked first, so the game counts as won even if the ship fell along with the last enemy.
    if (EnemiesLeft <= 0)
        return "won";
    if (!PlayerShip || PlayerShip->Killed())
        return "lost";
    return "escape";
}

namespace {

// The component the description made under `name`, of the field's class.
template <class TField>
void BindField(TForm& form, TField*& field, const char* name)
{
    // The cast gives null for a component of another class as well as for a null one, so a single
    // test covers both.
    field = dynamic_cast<TField*>(form.FindComponent(name));
    if (!field)
        throw EReadError(Format("Component %s is missing or of another class", name));
}

}  // namespace

TForm1::TForm1(TComponent* owner) : TDXForm(owner)
{
    AddMethod("FormCreate", TNotifyEvent([this](TComponent* sender) { FormCreate(sender); }));
    AddMethod("FormKeyDown", TKeyEvent([this](TComponent* sender, uint16_t& key, TShiftState shift) {
                  FormKeyDown(sender, key, shift);
              }));
    AddMethod("DXTimer1Timer",
              TDXTimerEvent([this](TComponent* sender, int lagCount) { DXTimer1Timer(sender, lagCount); }));
}

TForm1::~TForm1()
{
    // Only the form that the global points to clears it; destroying another one leaves it alone.
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::Loaded()
{
    TDXForm::Loaded();
    BindField(*this, DXDraw1, "DXDraw1");
    BindField(*this, DXImageList1, "DXImageList1");
    BindField(*this, DXTimer1, "DXTimer1");
    BindField(*this, DXSpriteEngine1, "DXSpriteEngine1");
    BindField(*this, DXInput1, "DXInput1");
}

// Clears the matching field when a component is removed, so that no pointer to a destroyed
// component stays behind.
void TForm1::Notification(TComponent* component, TOperation operation)
{
    TDXForm::Notification(component, operation);
    if (operation != TOperation::opRemove)
        return;
    if (component == DXDraw1)
        DXDraw1 = nullptr;
    if (component == DXImageList1)
        DXImageList1 = nullptr;
    if (component == DXTimer1)
        DXTimer1 = nullptr;
    if (component == DXSpriteEngine1)
        DXSpriteEngine1 = nullptr;
    if (component == DXInput1)
        DXInput1 = nullptr;
}

void TForm1::FormCreate(TComponent*)
{
    // This creation order fixes, for the whole game, the order in which sprites move,
    // collide and (among equal Z) are drawn: the enemies row by row, then the ship.
    TSpriteEngine& engine = DXSpriteEngine1->Engine();
    // Counting from 1 leaves a margin one enemy wide on the left and one enemy high at the top.
    for (int j = 1; j <= 5; ++j) {
        for (int k = 1; k <= 10; ++k) {
            auto* enemy = NewSprite<TMechantSprite>(&engine);  // owned by the engine
            enemy->X = k * enemy->Width;
            enemy->Y = j * enemy->Height;
        }
    }
    // Must match the 5 * 10 enemies made above, because the game is won when this reaches zero.
    EnemiesLeft = 50;
    PlayerShip = NewSprite<TPlayerSprite>(&engine);
}

void TForm1::DXTimer1Timer(TComponent*, int)
{
    // Nothing advances while the display is not ready: input, movement and drawing all wait.
    if (!DXDraw1->ReadyToDraw())
        return;
    DXInput1->Update();
    // Always the fixed step: the game's speed follows the frame rate.
    DXSpriteEngine1->Move(16);
    // Done once the move is over, so no sprite is freed under the walk, and before Draw, so killed
    // ones are not shown.
    DXSpriteEngine1->FreeKilled();
    DXDraw1->Surface()->Fill(0);
    DXSpriteEngine1->Draw();
    DXDraw1->Flip();
    // Tested after the flip, so the frame without the last enemy is still presented.
    if (EnemiesLeft <= 0)
        Close();
}

void TForm1::FormKeyDown(TComponent*, uint16_t& key, TShiftState shift)
{
    // Escape quits whatever the modifiers; the Alt+Enter test still follows.
    if (key == VK::Escape)
        Close();
    if (shift.Alt && key == VK::Return)
        SwitchFullScreen();
}

void TForm1::SwitchFullScreen()
{
    // The display is shut down before its options and the window's border change, and started
    // again at the end with the new settings.
    DXDraw1->Finalize();
    TDXDrawOptions options = DXDraw1->Options();
    if (options.Contains(TDXDrawOption::doFullScreen)) {
        RestoreWindowPlacement();
        DXDraw1->SetCursor(crDefault);
        SetBorderStyle(TFormBorderStyle::bsSizeable);
        options.Exclude(TDXDrawOption::doFullScreen);
        DXDraw1->SetOptions(options);
    } else {
        // Saved while the window still has its border and size, for the way back to restore.
        SaveWindowPlacement();
        DXDraw1->SetCursor(crNone);
        SetBorderStyle(TFormBorderStyle::bsNone);
        options.Include(TDXDrawOption::doFullScreen);
        DXDraw1->SetOptions(options);
    }
    DXDraw1->Initialize();
}
