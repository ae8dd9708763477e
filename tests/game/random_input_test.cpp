// The simulator's random play.
#include "sim/random_input.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs three generators over the same 2000 turns, two seeded alike, and checks that equal seeds
// give equal events and another seed does not.
TEST(RandomInput, SameSeedSameEvents)
{
    TRandomInput a(42), b(42), c(43);
    std::vector<TScriptEvent> ea, eb, ec;
    for (int turn = 1; turn <= 2000; ++turn) {
        a.EventsForTurn(turn, ea);
        b.EventsForTurn(turn, eb);
        c.EventsForTurn(turn, ec);
    }
    ASSERT_GT(ea.size(), 100u);
    ASSERT_EQ(ea.size(), eb.size());
    for (size_t i = 0; i < ea.size(); ++i) {
        EXPECT_EQ(ea[i].Turn, eb[i].Turn);
        EXPECT_EQ(ea[i].Key, eb[i].Key);
        EXPECT_EQ(ea[i].Kind, eb[i].Kind);
    }
    bool differs = ea.size() != ec.size();
    // Entered only when the sizes are equal, so ec[i] stays in range; it stops at the first
    // difference.
    for (size_t i = 0; !differs && i < ea.size(); ++i)
        differs = ea[i].Turn != ec[i].Turn || ea[i].Key != ec[i].Key;
    EXPECT_TRUE(differs);
}

}  // namespace
