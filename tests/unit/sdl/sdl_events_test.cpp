// The SDL window system's event queue: our quit message is found by the next look at
// the queue, even when SDL has just ended a round of polling before it.
#include <gtest/gtest.h>

#include "skirmish/platform/sdl/sdl_backend.h"
#include "skirmish/platform/sdl/sdl_window.h"

namespace {

TEST(SdlEvents, TheQuitMessageIsSeenByTheNextLook)
{
    TSdlLibrary sdl;
    TSdlWindowSystem windows;
    TPlatformEvent event;
    while (windows.WaitEvent(event, 0)) {
    }
    // Taking the first quit message starts a round of polling; the second one is queued
    // behind the marker SDL leaves at the end of that round.
    windows.PostQuit();
    ASSERT_TRUE(windows.WaitEvent(event, 0));
    EXPECT_EQ(event.Kind, TPlatformEvent::TKind::Quit);
    windows.PostQuit();
    ASSERT_TRUE(windows.WaitEvent(event, 0));
    EXPECT_EQ(event.Kind, TPlatformEvent::TKind::Quit);
    EXPECT_FALSE(windows.WaitEvent(event, 0));
}

}  // namespace
