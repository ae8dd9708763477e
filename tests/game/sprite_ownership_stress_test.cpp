// Ownership under stress: sprites killed and freed in every order the tree allows -
// parents before children and after them, sprites killed by destructors while
// FreeKilled runs, subtrees freed directly, kills from inside a Move walk - checked for
// each sprite being freed exactly once (and, in the sanitizer build, for no access to
// freed memory and no leak). Then the game's own case: the ship freed while its shots fly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "skirmish/platform/headless/headless_backend.h"
#include "skirmish/sprite/sprite_engine.h"
#include "tests/support/sim_game_support.h"

namespace {

using namespace faults;

// Every sprite of one stress run, by number.
struct TLedger {
    std::map<int, class TTracked*> Live;
    std::map<int, int> Frees;
    int NextId = 0;
};

// A sprite that, when freed, may kill another (its Victim, by number), and in a Move
// walk may kill itself, its parent or one of its children.
class TTracked : public TSprite {
public:
    TTracked(TSprite* parent, TLedger& ledger) : TSprite(parent), Id(ledger.NextId++), ledger_(ledger)
    {
        ledger_.Live[Id] = this;
    }
    ~TTracked() override
    {
        ledger_.Live.erase(Id);
        ++ledger_.Frees[Id];
        if (auto it = ledger_.Live.find(Victim); it != ledger_.Live.end())
            it->second->Kill();
    }

    void StepMove(int32_t step) override
    {
        TSprite::StepMove(step);
        switch (OnMove) {
        case 1: Kill(); break;
        case 2:
            if (Parent())
                Parent()->Kill();
            break;
        case 3:
            if (ChildCount() > 0)
                GetChild(ChildCount() - 1)->Kill();
            break;
        default: break;
        }
    }

    const int Id;
    int Victim = -1;  // killed when this sprite is freed
    int OnMove = 0;   // 1: kill itself, 2: its parent, 3: its last child, in Move

private:
    TLedger& ledger_;
};

// A small generator of our own, so that every machine runs the same orders.
class TRandom {
public:
    explicit TRandom(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t Below(uint32_t n)
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<uint32_t>(state_ % n);
    }

private:
    uint64_t state_;
};

TTracked* AnyLive(TLedger& ledger, TRandom& random)
{
    if (ledger.Live.empty())
        return nullptr;
    auto it = ledger.Live.begin();
    std::advance(it, random.Below(static_cast<uint32_t>(ledger.Live.size())));
    return it->second;
}

void ExpectConsistent(const TSpriteEngine& engine, const TLedger& ledger)
{
    ASSERT_EQ(engine.SpriteCount(), static_cast<int32_t>(ledger.Live.size()));
    std::set<const TSprite*> live;
    for (const auto& [id, sprite] : ledger.Live)
        live.insert(sprite);
    for (const TSprite* killed : engine.KillList()) {
        ASSERT_TRUE(live.count(killed)) << "a freed sprite stayed on the KillList";
        ASSERT_TRUE(killed->Killed());
    }
    const std::set<const TSprite*> queued(engine.KillList().begin(), engine.KillList().end());
    ASSERT_EQ(queued.size(), engine.KillList().size()) << "a sprite was queued twice";
    for (const auto& [id, count] : ledger.Frees)
        ASSERT_EQ(count, 1) << "sprite " << id << " freed " << count << " times";
}

TEST(SpriteOwnershipStress, RandomKillsAndFreesInEveryOrder)
{
    for (uint64_t seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        TLedger ledger;
        auto engine = std::make_unique<TSpriteEngine>(nullptr);
        TRandom random(seed);
        for (int op = 0; op < 400; ++op) {
            switch (random.Below(10)) {
            case 0:
            case 1:
            case 2: {  // a new sprite under the root or any live sprite
                TSprite* parent = random.Below(3) == 0 ? static_cast<TSprite*>(engine.get()) : AnyLive(ledger, random);
                auto* sprite = new TTracked(parent ? parent : engine.get(), ledger);
                sprite->ChangeZ(static_cast<int32_t>(random.Below(4)));
                break;
            }
            case 3:
                if (TTracked* sprite = AnyLive(ledger, random))
                    sprite->Kill();
                break;
            case 4:  // a destructor that kills another sprite (possibly its parent or a child)
                if (TTracked* sprite = AnyLive(ledger, random))
                    if (TTracked* victim = AnyLive(ledger, random))
                        sprite->Victim = victim->Id;
                break;
            case 5:
                if (TTracked* sprite = AnyLive(ledger, random))
                    sprite->OnMove = static_cast<int>(random.Below(4));
                break;
            case 6: engine->Move(16); break;
            case 7:
                engine->FreeKilled();
                ASSERT_TRUE(engine->KillList().empty()) << "FreeKilled left killed sprites behind";
                break;
            case 8:  // a subtree freed directly, outside any walk, killed or not
                if (TTracked* sprite = AnyLive(ledger, random))
                    delete sprite;
                break;
            case 9: engine->Draw(); break;
            }
            ExpectConsistent(*engine, ledger);
        }
        const int made = ledger.NextId;
        engine.reset();  // the rest goes with the root, killed or not
        EXPECT_TRUE(ledger.Live.empty());
        EXPECT_EQ(static_cast<int>(ledger.Frees.size()), made);
        for (const auto& [id, count] : ledger.Frees)
            ASSERT_EQ(count, 1) << "sprite " << id;
    }
}

// The orders one by one: a parent and its child killed either way round, a child's
// destructor killing its dying parent, a destructor killing a bystander during
// FreeKilled, and the root freed with kills still queued.
struct TOrder {
    const char* Label;
    bool ParentFirst;
    bool ChildKillsParent;
    bool ParentKillsBystander;
    bool FreeKilled;
};

class SpriteOwnershipOrder : public ::testing::TestWithParam<TOrder> {};

TEST_P(SpriteOwnershipOrder, EachSpriteIsFreedOnce)
{
    TLedger ledger;
    auto engine = std::make_unique<TSpriteEngine>(nullptr);
    auto* parent = new TTracked(engine.get(), ledger);
    auto* child = new TTracked(parent, ledger);
    auto* grandchild = new TTracked(child, ledger);
    auto* bystander = new TTracked(engine.get(), ledger);
    if (GetParam().ChildKillsParent)
        child->Victim = parent->Id;
    const int bystanderId = bystander->Id;
    if (GetParam().ParentKillsBystander)
        parent->Victim = bystanderId;
    grandchild->Victim = parent->Id;  // already dying by then: must not be queued again
    if (GetParam().ParentFirst) {
        parent->Kill();
        child->Kill();
    } else {
        child->Kill();
        parent->Kill();
    }
    ExpectConsistent(*engine, ledger);
    if (GetParam().FreeKilled) {
        engine->FreeKilled();
        EXPECT_TRUE(engine->KillList().empty());
        // A sprite killed by a destructor during the call is freed by the same call.
        EXPECT_EQ(ledger.Live.count(bystanderId), GetParam().ParentKillsBystander ? 0u : 1u);
        ExpectConsistent(*engine, ledger);
    }
    engine.reset();
    EXPECT_EQ(ledger.Frees.size(), 4u);
    for (const auto& [id, count] : ledger.Frees)
        EXPECT_EQ(count, 1) << "sprite " << id;
}

INSTANTIATE_TEST_SUITE_P(Orders, SpriteOwnershipOrder,
                         ::testing::Values(TOrder{"ParentThenChild", true, false, false, true},
                                           TOrder{"ChildThenParent", false, false, false, true},
                                           TOrder{"ChildsDestructorKillsTheParent", false, true, false, true},
                                           TOrder{"BothDestructorsKill", true, true, true, true},
                                           TOrder{"RootFreedWithKillsQueued", true, true, true, false},
                                           TOrder{"RootFreedChildFirst", false, false, true, false}),
                         [](const ::testing::TestParamInfo<TOrder>& info) { return info.param.Label; });

// ---- The game's case ----

int Shots(TSimGame& game)
{
    int shots = 0;
    for (const TSprite* sprite : *game.Form().DXSpriteEngine1->Engine().Children())
        shots += dynamic_cast<const TShootSprite*>(sprite) != nullptr;
    return shots;
}

// Fires until three shots are in flight.
void FireThree(TSimGame& game)
{
    game.Turn(Events({"down Space"}));
    while (Shots(game) < 3 && game.Turns() < 100)
        game.Turn({});
    ASSERT_EQ(Shots(game), 3);
}

TEST(ShipFreedWhileItsShotsFly, ShotsFlyOnAndEndWithoutTheirShip)
{
    TSimGame game;
    game.Backend().HeadlessWindows().EchoErrorReports = false;
    FireThree(game);
    PlayerShip->Kill();
    game.Turn({});
    EXPECT_EQ(PlayerShip, nullptr);
    EXPECT_EQ(Shots(game), 3);
    for (const TSprite* sprite : *game.Form().DXSpriteEngine1->Engine().Children())
        if (const auto* shot = dynamic_cast<const TShootSprite*>(sprite)) {
            EXPECT_EQ(shot->Shooter, nullptr);
        }
    // The shots rise to the top edge or into enemies and are freed there.
    Play(game, 60);
    EXPECT_EQ(Shots(game), 0);
    EXPECT_FALSE(game.Ended());
    EXPECT_TRUE(game.Backend().HeadlessWindows().ErrorReports().empty());
}

struct TShipOrder {
    const char* Label;
    bool ShipFirst;
};

class ShipAndShotsKilledTogether : public ::testing::TestWithParam<TShipOrder> {};

TEST_P(ShipAndShotsKilledTogether, InEitherOrder)
{
    TSimGame game;
    FireThree(game);
    std::vector<TSprite*> shots;
    for (TSprite* sprite : *game.Form().DXSpriteEngine1->Engine().Children())
        if (dynamic_cast<TShootSprite*>(sprite))
            shots.push_back(sprite);
    if (GetParam().ShipFirst)
        PlayerShip->Kill();
    for (TSprite* shot : shots)
        shot->Kill();
    if (!GetParam().ShipFirst)
        PlayerShip->Kill();
    game.Form().DXSpriteEngine1->FreeKilled();
    EXPECT_EQ(PlayerShip, nullptr);
    EXPECT_EQ(Shots(game), 0);
    Play(game, 10);
    EXPECT_FALSE(game.Ended());
}

INSTANTIATE_TEST_SUITE_P(Orders, ShipAndShotsKilledTogether,
                         ::testing::Values(TShipOrder{"ShipFirst", true}, TShipOrder{"ShotsFirst", false}),
                         [](const ::testing::TestParamInfo<TShipOrder>& info) { return info.param.Label; });

TEST(ShipFreedWhileItsShotsFly, GameEndsWithShotsInFlight)
{
    auto game = std::make_unique<TSimGame>();
    FireThree(*game);
    game->Turn(Events({"down Escape"}));
    EXPECT_TRUE(game->Ended());
    game.reset();  // the tree goes with the window, shots and ship in the tree's order
    EXPECT_EQ(PlayerShip, nullptr);
    EXPECT_EQ(Form1, nullptr);
}

}  // namespace
