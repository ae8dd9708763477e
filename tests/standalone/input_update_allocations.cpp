// The input component's Update allocates nothing: every global allocation is
// counted while a stick and keys are read frame after frame.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "skirmish/platform/core/backend.h"
#include "skirmish/platform/core/form.h"
#include "skirmish/platform/core/virtual_keys.h"
#include "skirmish/platform/headless/headless_backend.h"
#include "skirmish/platform/headless/headless_input.h"
#include "skirmish/platform/headless/headless_window.h"
#include "skirmish/platform/input/dx_input.h"

namespace {
// Counts from program start with no on/off switch, so only the difference between two readings
// means anything.
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size)
{
    ++allocations;
    // A request for 0 bytes asks malloc for 1, since malloc(0) may return null and would then be
    // taken for a failure and throw.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(InputUpdateAllocations, UpdateAllocatesNothing)
{
    THeadlessBackend backend;
    SetCurrentBackend(&backend);
    {
        // Declared before the form so that it is destroyed after it; the inner block ends both
        // while the backend is still current.
        THeadlessInputSystem system;
        system.AttachJoystick();
        TForm form(nullptr);
        dynamic_cast<THeadlessWindow&>(form.Window()).SetInputFocus(true);
        auto* input = new TDXInput(&form);
        input->SetInputSystem(&system);
        input->OpenDevices();
        ASSERT_TRUE(input->Joystick().Opened());

        // Read after the set-up, whose allocations are thus left out; the setters in the loop are
        // counted along with Update.
        const long before = allocations.load();
        for (int frame = 0; frame < 100; ++frame) {
            system.SetKeyDown(VK::Up, frame % 2 == 0);
            system.SetJoystickAxis(0, frame % 3 == 0 ? -32768 : 32767);
            // Buttons run from 1 to 32 and come round again: button 1 is pressed in frame 0 and
            // released in frame 32.
            system.SetJoystickButton(1 + frame % 32, frame % 5 == 0);
            input->Update();
        }
        EXPECT_EQ(allocations.load() - before, 0);
        // Keeps an Update that reads nothing from passing: frame 99 leaves Up released, but axis 0
        // at -32768 and button 32 down since frame 95.
        EXPECT_FALSE(input->CurrentStates().Empty());
    }
    SetCurrentBackend(nullptr);
}

}  // namespace
