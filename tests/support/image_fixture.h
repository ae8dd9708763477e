// Shared pieces of the image list tests: pixel reading, a per-pixel model of what
// drawing pictures onto a surface must give, and a form with the display and the
// game's image list on the headless backend.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL_pixels.h>
#include <SDL_surface.h>
#include <gtest/gtest.h>

#include "skirmish/platform/core/backend.h"
#include "skirmish/platform/core/form.h"
#include "skirmish/platform/display/dx_draw.h"
#include "skirmish/platform/display/surface.h"
#include "skirmish/platform/headless/headless_backend.h"
#include "skirmish/platform/headless/headless_display.h"
#include "skirmish/platform/images/dib.h"
#include "skirmish/platform/images/dx_image_list.h"
#include "tests/support/display_fixture.h"
#include "tests/support/pixels.h"
#include "tests/support/stored_pictures.h"

namespace image_test {

// The pixel value a picture colour must take on `surface`, worked out here without SDL's
// help: exact in direct-colour formats, the first nearest palette entry at 8 bits.
inline uint32_t ExpectedValue(const TDirectDrawSurface& surface, TRGBQuad colour)
{
    const SDL_PixelFormat* format = surface.Sdl()->format;
    if (!format->palette)
        return SDL_MapRGB(format, colour.Red, colour.Green, colour.Blue);
    uint32_t best = 0;
    long bestDistance = -1;
    for (int i = 0; i < format->palette->ncolors; ++i) {
        const SDL_Color& c = format->palette->colors[i];
        const long dr = c.r - colour.Red, dg = c.g - colour.Green, db = c.b - colour.Blue;
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<uint32_t>(i);
        }
    }
    return best;
}

// What a surface must hold: starts as one background value; each picture placed on it
// changes the pixels where the picture is not transparent.
class TSurfaceModel {
public:
    TSurfaceModel(const TDirectDrawSurface& surface, uint32_t background)
        : surface_(surface), pixels_(static_cast<size_t>(surface.Width() * surface.Height()), background)
    {
    }

    // `area` of `picture` with its top-left at (x, y); colours equal (after conversion) to
    // `transparent` are left out when `keyed`.
    void Place(const TDIB& picture, const TRect& area, int x, int y, bool keyed = true, TRGBQuad transparent = {})
    {
        const uint32_t key = ExpectedValue(surface_, transparent);
        for (int py = area.Top; py < area.Bottom; ++py)
            for (int px = area.Left; px < area.Right; ++px) {
                const int sx = x + px - area.Left, sy = y + py - area.Top;
                if (sx < 0 || sy < 0 || sx >= surface_.Width() || sy >= surface_.Height())
                    continue;
                const uint32_t value = ExpectedValue(surface_, picture.PixelColor(px, py));
                if (keyed && value == key)
                    continue;
                pixels_[static_cast<size_t>(sy * surface_.Width() + sx)] = value;
            }
    }
    void Place(const TDIB& picture, int x, int y)
    {
        Place(picture, TRect{0, 0, picture.Width(), picture.Height()}, x, y);
    }

    // Compares with the surface; on a difference both pictures are written out as .bmp
    // files named after the test, so the difference can be looked at.
    void ExpectMatches(const std::string& what) const
    {
        const std::vector<uint32_t> actual = Pixels(surface_);
        int wrong = 0;
        for (size_t i = 0; i < actual.size(); ++i)
            if (actual[i] != pixels_[i] && wrong++ < 5)
                ADD_FAILURE() << what << ": pixel (" << i % surface_.Width() << ", " << i / surface_.Width() << ") is "
                              << actual[i] << ", expected " << pixels_[i];
        if (wrong == 0)
            return;
        ADD_FAILURE() << what << ": " << wrong << " pixels differ";
        WriteOut(what);
    }

private:
    void WriteOut(const std::string& what) const
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string stem = std::string(info->test_suite_name()) + "." + info->name() + "." + what;
        SDL_SaveBMP(surface_.Sdl(), (stem + ".actual.bmp").c_str());
        SDL_Surface* expected = SDL_ConvertSurface(surface_.Sdl(), surface_.Sdl()->format, 0);
        if (!expected)
            return;
        for (int y = 0; y < expected->h; ++y)
            for (int x = 0; x < expected->w; ++x) {
                SDL_Rect one{x, y, 1, 1};
                SDL_FillRect(expected, &one, pixels_[static_cast<size_t>(y * expected->w + x)]);
            }
        SDL_SaveBMP(expected, (stem + ".expected.bmp").c_str());
        SDL_FreeSurface(expected);
    }

    const TDirectDrawSurface& surface_;
    std::vector<uint32_t> pixels_;
};

// Stored values as the form reader hands them over.
inline TFormValue IntegerValue(int64_t number)
{
    TFormValue value;
    value.Kind = TFormValue::TKind::Integer;
    value.Integer = number;
    return value;
}

inline TFormValue TextValue(TFormValue::TKind kind, const std::string& text)
{
    TFormValue value;
    value.Kind = kind;
    value.Text = text;
    return value;
}

inline TFormValue IdentValue(const std::string& text) { return TextValue(TFormValue::TKind::Identifier, text); }

inline TFormProperty Setting(const std::string& name, TFormValue value)
{
    return TFormProperty{name, std::move(value), 0};
}

// The stored settings of one image item, as the form description gives them.
inline std::vector<TFormProperty> StoredItem(const std::string& name)
{
    TFormValue data;
    data.Kind = TFormValue::TKind::Binary;
    data.Bytes = StoredPictureBlock(name);
    return {Setting("Name", TextValue(TFormValue::TKind::String, name)),
            Setting("PatternHeight", IntegerValue(0)),
            Setting("PatternWidth", IntegerValue(0)),
            Setting("Picture.Data", data),
            Setting("SystemMemory", IdentValue("False")),
            Setting("Transparent", IdentValue("True")),
            Setting("TransparentColor", IdentValue("clBlack"))};
}

// An Items setting with one item per list of settings.
inline TFormProperty ItemsSetting(std::vector<std::vector<TFormProperty>> items)
{
    TFormValue value;
    value.Kind = TFormValue::TKind::Collection;
    value.Items = std::move(items);
    return Setting("Items", std::move(value));
}

// The image list's Items setting with the game's three pictures.
inline TFormProperty StoredItems()
{
    return ItemsSetting({StoredItem("vaisseau"), StoredItem("joueur"), StoredItem("laser")});
}

// A form of the game's size with the display DXDraw1 and the image list DXImageList1
// holding the game's three pictures, bound to the display, on the headless backend.
class ImageListFixture : public ::testing::Test {
protected:
    ImageListFixture()
    {
        SetCurrentBackend(&backend);
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(229, 107, 696, 480);
        dxdraw = new TDXDraw(form.get());
        dxdraw->SetBounds(0, 0, 688, 453);
        dxdraw->SetAlign(TAlign::alClient);
        images = new TDXImageList(form.get());
        images->SetProperty(StoredItems());
        images->SetDXDraw(dxdraw);
    }
    ~ImageListFixture() override
    {
        form.reset();
        SetCurrentBackend(nullptr);
    }

    void Initialize(bool fullScreen)
    {
        SetFullScreen(*dxdraw, fullScreen);
        dxdraw->Initialize();
    }

    TPictureCollectionItem& Item(const char* name) { return images->Items().Find(name); }
    TDirectDrawSurface& Surface() { return *dxdraw->Surface(); }

    THeadlessBackend backend;
    THeadlessDisplaySystem& system = static_cast<THeadlessDisplaySystem&>(backend.Display());
    std::unique_ptr<TForm> form;
    TDXDraw* dxdraw = nullptr;       // owned by the form
    TDXImageList* images = nullptr;  // owned by the form
};

}  // namespace image_test
