// Owner-based destruction and removal notices of TComponent.
#include "skirmish/platform/core/component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Probes write their destruction and the removal notices they receive into one shared list, and
// the tests compare that list with the expected order. The list outlives a test, so each test
// clears it first.
std::vector<std::string> events;

class Probe : public TComponent {
public:
    Probe(TComponent* owner, const std::string& name) : TComponent(owner) { SetName(name); }
    // Runs before the base destructor frees the owned components, so an owner's line comes before
    // theirs. By then the owner is no longer a Probe, so it logs no notices about them.
    ~Probe() override { events.push_back("free " + Name()); }
    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        if (operation == TOperation::opRemove)
            events.push_back(Name() + " told " + component->Name() + " goes");
    }
};

TEST(Component, OwnerFreesOwnedLastFirstAndTellsTheRest)
{
    events.clear();
    auto* owner = new Probe(nullptr, "form");
    new Probe(owner, "a");
    new Probe(owner, "b");
    ASSERT_EQ(owner->ComponentCount(), 2);
    // The lookup ignores case: "A" finds "a".
    EXPECT_EQ(owner->FindComponent("A"), owner->Components(0));
    delete owner;
    const std::vector<std::string> expected = {
        "free form",
        "free b",
        "a told b goes",
        "free a",
    };
    EXPECT_EQ(events, expected);
}

TEST(Component, FreeNotificationReachesComponentsOfOtherOwners)
{
    events.clear();
    Probe listener(nullptr, "listener");
    auto* watched = new Probe(nullptr, "watched");
    listener.FreeNotification(watched);
    delete watched;
    const std::vector<std::string> expected = {"free watched", "listener told watched goes"};
    EXPECT_EQ(events, expected);
}

}  // namespace
