// A shot that cannot be made (the description has no picture "laser"): every attempt is
// reported, no half-made sprite is freed inside the Move walk, and the ship's shot count
// stays true, so that it could fire again as soon as shots can be made.
#include <gtest/gtest.h>

#include <string>

#include "game/form1_description.h"
#include "skirmish/platform/headless/headless_backend.h"
#include "tests/support/sim_game_support.h"

namespace {

using namespace faults;

TEST(MissingShotPicture, EveryFailedShotIsReportedAndLeavesTheShotCountAlone)
{
    std::string text(Form1Description());
    const size_t at = text.find("Name = 'laser'");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 14, "Name = 'lazer'");
    TSimGameSettings settings;
    settings.Description = text;
    TSimGame game(settings);
    THeadlessWindowSystem& windows = game.Backend().HeadlessWindows();
    windows.EchoErrorReports = false;

    // Fire held for 30 frames: far more than the three shots a ship may have in flight.
    Play(game, 30, Events({"down Space"}));
    EXPECT_FALSE(game.Ended());
    EXPECT_EQ(game.Frames(), 30);
    ASSERT_NE(PlayerShip, nullptr);
    EXPECT_EQ(PlayerShip->ShotCount, 0);
    ASSERT_GE(windows.ErrorReports().size(), 3u);
    for (const std::string& report : windows.ErrorReports())
        EXPECT_EQ(report, "Image 'laser' not found");
    for (const TSprite* sprite : *game.Form().DXSpriteEngine1->Engine().Children())
        EXPECT_EQ(dynamic_cast<const TShootSprite*>(sprite), nullptr);
}

}  // namespace
