// TForm1: building a game, the frame, the keyboard commands.
#include "game/form1.h"

#include "platform/core/exceptions.h"
#include "platform/core/timer.h"
#include "platform/core/virtual_keys.h"
#include "platform/display/dxdraw.h"

TForm1* Form1 = nullptr;
int32_t EnemiesLeft = 0;
TPlayerSprite* PlayerShip = nullptr;

namespace {

// The component the description made under `name`, of the field's class.
template <class TField>
void BindField(TForm& form, TField*& field, const char* name)
{
    field = dynamic_cast<TField*>(form.FindComponent(name));
    if (!field)
        throw EReadError(Format("Component %s is missing or of another class", name));
}

}  // namespace

TForm1::TForm1(TComponent* owner) : TDXForm(owner)
{
    AddMethod("FormCreate", TNotifyEvent([this](TComponent* sender) { FormCreate(sender); }));
    AddMethod("FormKeyDown",
              TKeyEvent([this](TComponent* sender, uint16_t& key, TShiftState shift) { FormKeyDown(sender, key, shift); }));
    AddMethod("DXTimer1Timer", TDXTimerEvent([this](TComponent* sender, int lagCount) { DXTimer1Timer(sender, lagCount); }));
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::Loaded()
{
    TDXForm::Loaded();
    BindField(*this, DXDraw1, "DXDraw1");
    BindField(*this, DXTimer1, "DXTimer1");
}

void TForm1::Notification(TComponent* component, TOperation operation)
{
    TDXForm::Notification(component, operation);
    if (operation != TOperation::opRemove)
        return;
    if (component == DXDraw1)
        DXDraw1 = nullptr;
    if (component == DXTimer1)
        DXTimer1 = nullptr;
}

void TForm1::FormCreate(TComponent*)
{
    // The enemy block and the player ship join here once their sprites exist.
    EnemiesLeft = 50;
}

void TForm1::DXTimer1Timer(TComponent*, int)
{
    if (!DXDraw1->ReadyToDraw())
        return;
    // Input update, sprite moves and freeing of killed sprites come here, in that order.
    DXDraw1->Surface()->Fill(0);
    // The sprite engine draws here.
    DXDraw1->Flip();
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
    DXDraw1->Finalize();
    TDXDrawOptions options = DXDraw1->Options();
    if (options.Contains(TDXDrawOption::doFullScreen)) {
        RestoreWindowPlacement();
        DXDraw1->SetCursor(crDefault);
        SetBorderStyle(TFormBorderStyle::bsSizeable);
        options.Exclude(TDXDrawOption::doFullScreen);
        DXDraw1->SetOptions(options);
    } else {
        SaveWindowPlacement();
        DXDraw1->SetCursor(crNone);
        SetBorderStyle(TFormBorderStyle::bsNone);
        options.Include(TDXDrawOption::doFullScreen);
        DXDraw1->SetOptions(options);
    }
    DXDraw1->Initialize();
}
