// Owner-based destruction and removal notices.
#include "skirmish/platform/core/component.h"

#include <algorithm>
#include <strings.h>

TComponent::TComponent(TComponent* owner)
{
    if (owner)
        owner->InsertComponent(this);
}

TComponent::~TComponent()
{
    // Tell everyone linked to us first, while we are still whole.
    std::vector<TComponent*> linked = freeNotifies_;
    for (TComponent* other : linked) {
        other->Notification(this, TOperation::opRemove);
        other->RemoveFreeNotification(this);
    }
    // Owned components go last-created first.
    while (!components_.empty()) {
        TComponent* child = components_.back();
        delete child;  // its destructor takes it out of components_
    }
    if (owner_)
        owner_->RemoveComponent(this);
}

TComponent* TComponent::FindComponent(std::string_view name) const
{
    if (name.empty())
        return nullptr;
    for (TComponent* c : components_)
        if (c->name_.size() == name.size() && strncasecmp(c->name_.data(), name.data(), name.size()) == 0)
            return c;
    return nullptr;
}

void TComponent::FreeNotification(TComponent* other)
{
    if (!other || other == this)
        return;
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), other) == freeNotifies_.end())
        freeNotifies_.push_back(other);
    if (std::find(other->freeNotifies_.begin(), other->freeNotifies_.end(), this) == other->freeNotifies_.end())
        other->freeNotifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* other)
{
    std::erase(freeNotifies_, other);
    if (other)
        std::erase(other->freeNotifies_, this);
}

void TComponent::Notification(TComponent*, TOperation) {}

void TComponent::Loaded() { loading_ = false; }

bool TComponent::SetProperty(const TFormProperty&) { return false; }

void TComponent::InsertComponent(TComponent* component)
{
    component->owner_ = this;
    components_.push_back(component);
}

void TComponent::RemoveComponent(TComponent* component)
{
    // The owner passes the removal on to its other components, as a form tells its
    // components that one of them is going away.
    std::erase(components_, component);
    component->owner_ = nullptr;
    Notification(component, TOperation::opRemove);
    for (TComponent* sibling : components_)
        sibling->Notification(component, TOperation::opRemove);
}
