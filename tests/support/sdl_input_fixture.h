// Test support for the input component: SDL started with the dummy video driver, SDL
// virtual joysticks, a keyboard snapshot set by the test, and a form to own the
// component.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "skirmish/platform/core/backend.h"
#include "skirmish/platform/core/form.h"
#include "skirmish/platform/headless/headless_backend.h"
#include "skirmish/platform/input/dx_input.h"
#include "skirmish/platform/input/input_system.h"
#include "skirmish/platform/sdl/sdl_input.h"

// SDL's video (for the key tables) and joystick subsystems for one test, with stick
// changes accepted although no window has the focus.
class TSdlForTest {
public:
    TSdlForTest()
    {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        started_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        EXPECT_TRUE(started_) << SDL_GetError();
    }
    ~TSdlForTest()
    {
        if (started_)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    TSdlForTest(const TSdlForTest&) = delete;
    TSdlForTest& operator=(const TSdlForTest&) = delete;

private:
    bool started_ = false;
};

// An SDL virtual joystick with 3 axes, 34 buttons and one hat; detached when done
// unless the test unplugged it already. Needs the joystick subsystem started. Its index
// is looked up by its instance, as it moves down when a stick before it goes.
class TVirtualStick {
public:
    TVirtualStick()
    {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 3, 34, 1);
        EXPECT_GE(index, 0) << SDL_GetError();
        if (index >= 0)
            instance_ = SDL_JoystickGetDeviceInstanceID(index);
    }
    ~TVirtualStick() { Unplug(); }
    TVirtualStick(const TVirtualStick&) = delete;
    TVirtualStick& operator=(const TVirtualStick&) = delete;

    int Index() const
    {
        for (int i = 0; instance_ >= 0 && i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == instance_)
                return i;
        return -1;
    }
    // The virtual device is only fed while somebody has it open.
    void Axis(int axis, int value) { Check(SDL_JoystickSetVirtualAxis(Opened(), axis, static_cast<Sint16>(value))); }
    void Button(int button, bool down) { Check(SDL_JoystickSetVirtualButton(Opened(), button - 1, down ? 1 : 0)); }
    void Hat(Uint8 value) { Check(SDL_JoystickSetVirtualHat(Opened(), 0, value)); }
    void Unplug()
    {
        if (handle_)
            SDL_JoystickClose(handle_);
        handle_ = nullptr;
        if (Index() >= 0 && plugged_)
            Check(SDL_JoystickDetachVirtual(Index()));
        plugged_ = false;
    }

private:
    SDL_Joystick* Opened()
    {
        if (!handle_)
            handle_ = SDL_JoystickOpen(Index());
        EXPECT_NE(handle_, nullptr) << SDL_GetError();
        return handle_;
    }
    static void Check(int result) { EXPECT_EQ(result, 0) << SDL_GetError(); }

    SDL_JoystickID instance_ = -1;
    bool plugged_ = true;
    SDL_Joystick* handle_ = nullptr;
};

// Keyboard from the test, joysticks from SDL: SDL_PushEvent does not change
// SDL_GetKeyboardState, so held keys are set here.
class TTestInputSystem : public TInputSystem {
public:
    TSdlInputSystem Sdl;
    TKeyboardSnapshot Keys{};

    void Hold(std::initializer_list<int> codes)
    {
        Keys.fill(false);
        for (int code : codes)
            Keys[static_cast<size_t>(code)] = true;
    }
    void ReadKeyboard(TKeyboardSnapshot& keys) override { keys = Keys; }
    int JoystickCount() override { return Sdl.JoystickCount(); }
    std::unique_ptr<TJoystickDevice> OpenJoystick(int index) override { return Sdl.OpenJoystick(index); }
    uint32_t JoystickChanges() override { return Sdl.JoystickChanges(); }
};

// A form on the headless backend to own an input component that reads the test's
// keyboard and SDL's joysticks, with the foreground test answered by `Focus`.
class TInputComponentTest : public testing::Test {
protected:
    TInputComponentTest()
    {
        SetCurrentBackend(&Backend);
        Form = std::make_unique<TForm>(nullptr);
    }
    ~TInputComponentTest() override
    {
        Form.reset();
        SetCurrentBackend(nullptr);
    }

    TDXInput& CreateInput()
    {
        auto* input = new TDXInput(Form.get());
        input->SetInputSystem(&System);
        input->SetForegroundTest([this] { return Focus; });
        return *input;
    }

    TSdlForTest Sdl;
    THeadlessBackend Backend;
    TTestInputSystem System;
    std::unique_ptr<TForm> Form;
    bool Focus = true;
};
