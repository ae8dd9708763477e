// A program's window and its components made in code, wired as a stored description
// would wire them, and its frame.
#include "skirmish/kit/sprite_program.h"

#include <cstring>

#include "skirmish/platform/core/application.h"
#include "skirmish/platform/core/backend.h"
#include "skirmish/platform/core/form.h"
#include "skirmish/platform/core/timer.h"
#include "skirmish/platform/core/virtual_keys.h"
#include "skirmish/platform/display/dx_draw.h"
#include "skirmish/platform/display/surface.h"
#include "skirmish/platform/images/dx_image_list.h"
#include "skirmish/platform/input/dx_input.h"
#include "skirmish/sprite/dx_sprite_engine.h"
#include "skirmish/sprite/sprite_engine.h"

TSpriteProgram::TSpriteProgram(std::unique_ptr<TBackend> backend, const TSpriteProgramSettings& settings)
    : settings_(settings), application_(std::make_unique<TApplication>(std::move(backend)))
{
    application_->Title = settings.Caption;
    application_->Initialize();
    application_->CreateForm(form_);
    form_->SetCaption(settings.Caption);
    // The backend decides how much of the outer size its border takes: the size is set,
    // measured and set again so that the client area is the one asked for.
    form_->SetBounds(0, 0, settings.ClientWidth, settings.ClientHeight);
    form_->SetBounds(0, 0, 2 * settings.ClientWidth - form_->ClientWidth(),
                     2 * settings.ClientHeight - form_->ClientHeight());

    // The components in the game's order of creation, loaded together as a description
    // loads them: the display first, so that the others find it when they register.
    form_->SetLoading(true);
    display_ = new TDXDraw(form_);
    display_->SetAlign(TAlign::alClient);
    display_->SetSurfaceWidth(settings.ClientWidth);
    display_->SetSurfaceHeight(settings.ClientHeight);
    images_ = new TDXImageList(form_);
    images_->SetDXDraw(display_);
    timer_ = new TDXTimer(form_);
    timer_->SetInterval(settings.Interval);
    timer_->SetActiveOnly(settings.ActiveOnly);
    timer_->OnTimer = [this](TComponent*, int) { Frame(); };
    sprites_ = new TDXSpriteEngine(form_);
    sprites_->SetDXDraw(display_);
    input_ = new TDXInput(form_);
    input_->SetActiveOnly(settings.ActiveOnly);
    form_->Loaded();
    for (TComponent* component : {static_cast<TComponent*>(display_), static_cast<TComponent*>(images_),
                                  static_cast<TComponent*>(timer_), static_cast<TComponent*>(sprites_),
                                  static_cast<TComponent*>(input_)})
        component->Loaded();
    form_->SetLoading(false);

    if (settings.EscapeCloses) {
        form_->OnKeyDown = [this](TComponent*, uint16_t& key, TShiftState) {
            if (key == VK::Escape)
                Close();
        };
    }
}

TSpriteProgram::~TSpriteProgram() { application_.reset(); }

TSpriteEngine& TSpriteProgram::Engine() const { return sprites_->Engine(); }

TPictureCollectionItem& TSpriteProgram::AddImage(const std::string& name, std::span<const uint8_t> bmpFile,
                                                 TColor transparentColor)
{
    // A BMP file is its 14-byte file header and then the bitmap the picture reads.
    constexpr size_t fileHeaderSize = 14;
    if (bmpFile.size() >= fileHeaderSize && std::memcmp(bmpFile.data(), "BM", 2) == 0)
        bmpFile = bmpFile.subspan(fileHeaderSize);
    TDIB picture;
    picture.LoadFromData(bmpFile);  // before the item exists: a bad file adds nothing
    TPictureCollectionItem& item = images_->Items().Add();
    item.Picture() = std::move(picture);
    item.SetName(name);
    item.Transparent = true;
    item.TransparentColor = transparentColor;
    return item;
}

void TSpriteProgram::Run() { application_->Run(); }

void TSpriteProgram::Close() { form_->Close(); }

void TSpriteProgram::Frame()
{
    if (!display_->ReadyToDraw())
        return;
    ++frames_;
    input_->Update();
    sprites_->Move(settings_.MoveStep);
    sprites_->FreeKilled();
    if (OnFrame)
        OnFrame(*this, frames_);
    display_->Surface()->Fill(0);
    sprites_->Draw();
    display_->Flip();
}
