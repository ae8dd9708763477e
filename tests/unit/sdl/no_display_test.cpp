// Without a display to reach, SDL falls back to a video driver that draws into memory;
// unless that driver was asked for by name, the backend refuses to start instead of
// playing a game nobody can see.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "skirmish/platform/errors/exceptions.h"
#include "skirmish/platform/sdl/sdl_backend.h"

namespace {

// Sets (or, given no value, removes) an environment variable for the life of the object.
class TScopedEnv {
public:
    TScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~TScopedEnv()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    TScopedEnv(const TScopedEnv&) = delete;
    TScopedEnv& operator=(const TScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(NoDisplay, WithoutADriverAskedForTheBackendRefusesToStart)
{
    const struct {
        const char* Label;
        const char* Display;  // null: not set
    } cases[] = {
        {"no DISPLAY", nullptr},
        {"a DISPLAY naming no server", ":4711"},
    };
    const TScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    const TScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        const TScopedEnv display("DISPLAY", c.Display);
        try {
            TSdlLibrary sdl;
            // A machine whose console SDL can drive has a display after all.
            const std::string name = SDL_GetCurrentVideoDriver();
            EXPECT_NE(name, "offscreen");
            EXPECT_NE(name, "dummy");
        } catch (const EPlatformError& error) {
            EXPECT_EQ(std::string(error.what()).rfind("no display", 0), 0u) << error.what();
        }
    }
}

TEST(NoDisplay, ADriverAskedForByNameIsUsedEvenWithoutADisplay)
{
    const TScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    const TScopedEnv display("DISPLAY", nullptr);
    TSdlLibrary sdl;
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "dummy");
}

}  // namespace
