// A fixture that plays the real game through the simulator's library entry: one
// TSimGame per test, turns with script lines, and access to the sprites of the tree.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/form1.h"
#include "game/mechant_sprite.h"
#include "game/player_sprite.h"
#include "game/shoot_sprite.h"
#include "skirmish/platform/display/dx_draw.h"
#include "skirmish/platform/headless/headless_backend.h"
#include "skirmish/sprite/dx_sprite_engine.h"
#include "skirmish/sprite/sprite_engine.h"
#include "tests/support/script_events.h"
#include "sim/sim_game.h"

namespace game_play {

// Settings of a game with another client area, or in full screen from the start.
inline TSimGameSettings ClientSettings(int width, int height)
{
    TSimGameSettings settings;
    settings.ClientWidth = width;
    settings.ClientHeight = height;
    return settings;
}
inline TSimGameSettings FullScreenSettings()
{
    TSimGameSettings settings;
    settings.FullScreen = true;
    return settings;
}

class GamePlayTest : public ::testing::Test {
public:  // open to the tables of parameterised tests
    // Builds the game: FormCreate has run, the window is shown, no frame has run yet.
    void Start(const TSimGameSettings& settings = {})
    {
        game = std::make_unique<TSimGame>(settings);
        game->Backend().HeadlessWindows().EchoErrorReports = false;
        game->OnFrame = [this](int64_t, bool drawn) {
            lastFrameDrawn = drawn;
            if (OnFrame)
                OnFrame();
        };
    }

    void TearDown() override
    {
        // The game reports an exception that escapes a frame and goes on; none may.
        if (game) {
            EXPECT_TRUE(game->Backend().HeadlessWindows().ErrorReports().empty())
                << game->Backend().HeadlessWindows().ErrorReports().front();
        }
    }

    // One turn; true when a frame ran in it.
    bool Turn(std::initializer_list<std::string_view> lines = {}) { return game->Turn(Events(lines)); }

    // `count` turns without events, each of which must run a frame.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(Turn()) << "no frame in turn " << game->Turns() + 1;
    }

    TSpriteEngine& Engine() { return Form1->DXSpriteEngine1->Engine(); }

    template <class T>
    std::vector<T*> SpritesOf()
    {
        std::vector<T*> found;
        if (const auto* children = Engine().Children())
            for (TSprite* sprite : *children)
                if (auto* typed = dynamic_cast<T*>(sprite))
                    found.push_back(typed);
        return found;
    }
    std::vector<TMechantSprite*> Enemies() { return SpritesOf<TMechantSprite>(); }
    std::vector<TShootSprite*> Shots() { return SpritesOf<TShootSprite>(); }

    // The enemy of row 1..5 and column 1..10, while the block is whole.
    TMechantSprite& Enemy(int row, int column)
    {
        auto* enemy = dynamic_cast<TMechantSprite*>(Engine().GetChild((row - 1) * 10 + column - 1));
        EXPECT_NE(enemy, nullptr);
        return *enemy;
    }

    // Frees every enemy but `keep` (outside any walk, as a test may) so that a situation
    // can be set up with a few placed enemies. EnemiesLeft is left as it is.
    void KeepOnly(const std::vector<TMechantSprite*>& keep)
    {
        for (TMechantSprite* enemy : Enemies())
            if (std::find(keep.begin(), keep.end(), enemy) == keep.end())
                delete enemy;
    }
    void RemoveAllEnemies() { KeepOnly({}); }

    int Presents() { return game->Backend().HeadlessDisplay().Presents; }

    std::unique_ptr<TSimGame> game;
    bool lastFrameDrawn = false;
    std::function<void()> OnFrame;  // called after every frame handler
};

// Plays `script` for at most `turns` turns in a fresh game and returns the trace, as the
// simulator writes it.
std::string PlayScript(const std::string& script, int turns, const TSimGameSettings& settings = {});

// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text);

// The trace line without its "turn" member, for comparing games that ran the same frames
// at different turns.
std::string WithoutTurn(const std::string& line);

}  // namespace game_play
