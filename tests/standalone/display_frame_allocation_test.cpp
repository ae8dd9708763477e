// A frame of the display (clear, keyed copies, Flip) allocates nothing, neither through
// operator new nor through SDL's allocator, once the first frame has run: on the
// headless backend and on SDL's renderer (dummy video driver), windowed and full screen
// (through the presenter thread, and through the renderer).
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include <SDL.h>
#include <gtest/gtest.h>

#include "skirmish/platform/core/backend.h"
#include "skirmish/platform/core/form.h"
#include "skirmish/platform/display/dx_draw.h"
#include "skirmish/platform/headless/headless_backend.h"
#include "skirmish/platform/sdl/sdl_backend.h"

namespace {

std::atomic<long> allocations{0};

SDL_malloc_func sdlMalloc;
SDL_calloc_func sdlCalloc;
SDL_realloc_func sdlRealloc;
SDL_free_func sdlFree;

void* SDLCALL CountingMalloc(size_t size)
{
    ++allocations;
    return sdlMalloc(size);
}
void* SDLCALL CountingCalloc(size_t count, size_t size)
{
    ++allocations;
    return sdlCalloc(count, size);
}
void* SDLCALL CountingRealloc(void* memory, size_t size)
{
    ++allocations;
    return sdlRealloc(memory, size);
}
void SDLCALL PlainFree(void* memory) { sdlFree(memory); }

// SDL's allocator is counted from before SDL makes anything.
const bool sdlCounted = [] {
    SDL_GetMemoryFunctions(&sdlMalloc, &sdlCalloc, &sdlRealloc, &sdlFree);
    return SDL_SetMemoryFunctions(CountingMalloc, CountingCalloc, CountingRealloc, PlainFree) == 0;
}();

}  // namespace

void* operator new(size_t size)
{
    ++allocations;
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }

namespace {

struct TFrameCase {
    const char* Name;
    bool Sdl;
    bool FullScreen;
    // Paced to the display, SDL's full screen goes through the renderer, its 8-bit
    // screen converted into the texture at each frame, rather than the presenter thread.
    bool PaceToDisplay = false;
};

class FrameAllocation : public ::testing::TestWithParam<TFrameCase> {};

TEST_P(FrameAllocation, FramesAllocateNothing)
{
    ASSERT_TRUE(sdlCounted);
    const TFrameCase& c = GetParam();
    std::unique_ptr<TBackend> backend;
    if (c.Sdl)
        backend = std::make_unique<TSdlBackend>(TSdlBackendSettings{c.PaceToDisplay});
    else
        backend = std::make_unique<THeadlessBackend>();
    SetCurrentBackend(backend.get());
    {
        TForm form(nullptr);
        form.SetBounds(229, 107, 696, 480);
        auto* dxdraw = new TDXDraw(&form);
        dxdraw->SetAlign(TAlign::alClient);
        if (c.FullScreen)
            dxdraw->SetOptions({TDXDrawOption::doFullScreen, TDXDrawOption::doWaitVBlank, TDXDrawOption::doCenter});
        dxdraw->Initialize();
        TDirectDrawSurface& surface = *dxdraw->Surface();
        auto sprite = dxdraw->CreateSurface(37, 25, false);
        sprite->Fill(sprite->ColorMatch(200, 0, 0));
        sprite->FillRect(Bounds(0, 0, 4, 25), 0);
        sprite->SetColorKey(0);

        const auto frame = [&](int n) {
            if (!dxdraw->ReadyToDraw())
                return;
            surface.Fill(0);
            for (int i = 0; i < 50; ++i)
                surface.Draw((i * 41 + n) % 700 - 20, (i / 10) * 30, sprite->ClientRect(), *sprite, true);
            dxdraw->Flip();
        };
        frame(0);
        frame(1);
        const long before = allocations.load();
        for (int n = 2; n < 102; ++n)
            frame(n);
        EXPECT_EQ(allocations.load() - before, 0);
    }
    SetCurrentBackend(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Presentations, FrameAllocation,
                         ::testing::Values(TFrameCase{"HeadlessWindow", false, false},
                                           TFrameCase{"HeadlessFullScreen", false, true},
                                           TFrameCase{"SdlWindow", true, false},
                                           TFrameCase{"SdlFullScreen", true, true},
                                           TFrameCase{"SdlFullScreenThroughTheRenderer", true, true, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
