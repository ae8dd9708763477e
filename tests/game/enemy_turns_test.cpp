// The enemy block over the first few hundred steps of a real game: when and where each
// column turns, for the designed window, the full-screen presentation and other widths.
#include "tests/support/game_play_fixture.h"

#include <map>

namespace game_play {
namespace {

struct TTurn {
    int Step;
    double X;  // where the column stands in the step it turns
    double Y;  // row 1's Y after that turn
};

// Every turn of every column's row-1 enemy during `steps` frames; the other four rows
// of each column must stand at the same X with the same direction all along.
class EnemyTurnsTest : public GamePlayTest {
protected:
    // `first` are the events of the first turn.
    std::map<int, std::vector<TTurn>> Record(int steps, const std::vector<TScriptEvent>& first = {})
    {
        std::map<int, std::vector<TTurn>> turns;
        std::vector<int> direction(11, 1);
        for (int step = 1; step <= steps; ++step) {
            EXPECT_TRUE(game->Turn(step == 1 ? first : std::vector<TScriptEvent>{})) << "step " << step;
            for (int column = 1; column <= 10; ++column) {
                const TMechantSprite& top = Enemy(1, column);
                for (int row = 2; row <= 5; ++row) {
                    const TMechantSprite& enemy = Enemy(row, column);
                    EXPECT_EQ(enemy.X, top.X) << "row " << row << " column " << column << " step " << step;
                    EXPECT_EQ(enemy.Direction, top.Direction);
                    EXPECT_EQ(enemy.Y, top.Y + 25 * (row - 1));
                }
                if (top.Direction != direction[column]) {
                    direction[column] = top.Direction;
                    turns[column].push_back({step, top.X, top.Y});
                }
            }
        }
        return turns;
    }
};

struct TFirstTurns {
    const char* Name;
    TSimGameSettings Settings;
    std::vector<std::string_view> FirstTurn;  // script lines of turn 1
    int Bound;                                // DXDraw1's width - 37
    TTurn Column10;
    TTurn Column1;
    int Period;  // steps between two turns of a column
};

void PrintTo(const TFirstTurns& c, std::ostream* out) { *out << c.Name; }

class FirstTurnsTest : public EnemyTurnsTest, public ::testing::WithParamInterface<TFirstTurns> {};

TEST_P(FirstTurnsTest, ColumnsTurnWhenTheyPassTheControlsWidthThenAtARegularPeriod)
{
    const TFirstTurns& c = GetParam();
    Start(c.Settings);
    const int steps = c.Column1.Step + 2 * c.Period;
    std::vector<TScriptEvent> first;
    for (std::string_view line : c.FirstTurn)
        for (const TScriptEvent& event : Events({line}))
            first.push_back(event);
    auto turns = Record(steps, first);
    EXPECT_EQ(Form1->DXDraw1->Width() - 37, c.Bound);

    ASSERT_FALSE(turns[10].empty());
    EXPECT_EQ(turns[10][0].Step, c.Column10.Step);
    EXPECT_EQ(turns[10][0].X, c.Column10.X);
    EXPECT_EQ(turns[10][0].Y, c.Column10.Y);
    ASSERT_FALSE(turns[1].empty());
    EXPECT_EQ(turns[1][0].Step, c.Column1.Step);
    EXPECT_EQ(turns[1][0].X, c.Column1.X);
    EXPECT_EQ(turns[1][0].Y, c.Column1.Y);

    // The rightmost column turns first, then the others from right to left; each turns
    // at a fixed period (164 steps in the designed window), dropping 5 pixels,
    // alternately just past the right bound and just past 0.
    for (int column = 1; column <= 10; ++column) {
        const auto& list = turns[column];
        ASSERT_GE(list.size(), 3u) << "column " << column;
        if (column < 10) {
            EXPECT_GT(list[0].Step, turns[column + 1][0].Step);
        }
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].Y, 25 + 5 * static_cast<double>(i + 1)) << "column " << column << " turn " << i;
            if (i > 0) {
                EXPECT_EQ(list[i].Step - list[i - 1].Step, c.Period) << "column " << column << " turn " << i;
            }
            if (i % 2 == 0) {
                EXPECT_GT(list[i].X, c.Bound);
                EXPECT_LE(list[i].X, c.Bound + 4);
            } else {
                EXPECT_GE(list[i].X, -4);
                EXPECT_LT(list[i].X, 0);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Presentations, FirstTurnsTest,
    ::testing::Values(
        TFirstTurns{"DesignedWindow", {}, {}, 651, {71, 654, 30}, {154, 653, 30}, 164},
        // Alt+Enter before the first frame: the control covers the 640 x 480 screen.
        TFirstTurns{"AltEnter", {}, {"down Alt", "down Return"}, 603, {59, 606, 30}, {142, 605, 30}, 152},
        TFirstTurns{"FullScreenOption", FullScreenSettings(), {}, 603, {59, 606, 30}, {142, 605, 30}, 152},
        TFirstTurns{"NarrowClient", ClientSettings(500, 453), {}, 463, {24, 466, 30}, {107, 465, 30}, 117}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EnemyTurnsTest, AStepBelowFourMovesNoEnemy)
{
    Start();
    TMechantSprite& enemy = Enemy(1, 1);
    for (int step = 1; step <= 3; ++step) {
        enemy.StepMove(step);
        EXPECT_EQ(enemy.X, 37) << "step " << step;
    }
    enemy.StepMove(4);  // Int(4 * 0.3) = 1
    EXPECT_EQ(enemy.X, 38);
}

TEST_F(EnemyTurnsTest, AnEnemyStandingOnABoundDoesNotTurnYet)
{
    Start();
    struct {
        double X;
        int Direction;
        bool Turns;
    } const cases[] = {
        {647, 1, false},  // lands on 651 exactly
        {648, 1, true},   // lands on 652
        {4, -1, false},   // lands on 0
        {3, -1, true},    // lands on -1
    };
    for (const auto& c : cases) {
        TMechantSprite& enemy = Enemy(1, 1);
        enemy.X = c.X;
        enemy.Y = 25;
        enemy.Direction = c.Direction;
        enemy.StepMove(16);
        EXPECT_EQ(enemy.Direction, c.Turns ? -c.Direction : c.Direction) << "from X " << c.X;
        EXPECT_EQ(enemy.Y, c.Turns ? 30 : 25) << "from X " << c.X;
        EXPECT_EQ(enemy.X, c.X + 4 * c.Direction) << "not brought back inside";
    }
}

}  // namespace
}  // namespace game_play
