// Outside bytes read as the main window's stored description, the way the program
// starts: a fresh headless application, the game's classes registered, TForm1 created
// from the text (OnCreate included), then everything freed again. Shared by the
// fuzzer and the regression test that replays its corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "game/form1.h"
#include "game/game_classes.h"
#include "skirmish/platform/core/application.h"
#include "skirmish/platform/errors/exceptions.h"
#include "skirmish/platform/headless/headless_backend.h"

// True when the text made the form, false when it was refused with one of our errors
// (the reader's EReadError, or a component's own error raised by FormCreate). Anything
// else - another exception, a crash, a sanitizer report, a leak - is a finding.
inline bool ReadFormInput(const uint8_t* data, size_t size)
{
    auto backend = std::make_unique<THeadlessBackend>();
    backend->HeadlessWindows().EchoErrorReports = false;
    TApplication application(std::move(backend));
    RegisterFormComponentClasses();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        application.CreateForm(Form1, text);
    } catch (const Exception&) {
        return false;
    }
    return Form1 != nullptr;
}
