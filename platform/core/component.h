/// \file
/// TComponent: the base of everything placed on a form. An owner frees the components
/// it owns; a component that goes away sends a removal notice to its owner's other
/// components and to every component that asked for one with FreeNotification.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "skirmish/platform/description/form_value.h"

/// What a Notification tells: a component was inserted or is being removed.
enum class TOperation { opInsert, opRemove };

/// The base of everything placed on a form: a name, an owner and the components it owns.
class TComponent {
public:
    /// Makes a component owned by `owner` (none when null), which will free it.
    explicit TComponent(TComponent* owner);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    /// The component that frees this one, or null.
    TComponent* Owner() const { return owner_; }
    /// The name by which the stored description and FindComponent know the component.
    ///@{
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    ///@}

    /// The components this one owns, in creation order.
    ///@{
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(static_cast<size_t>(index)); }
    ///@}
    /// Case-insensitive lookup among the owned components.
    TComponent* FindComponent(std::string_view name) const;

    /// Ask to be told (through Notification with opRemove) when `other` is destroyed.
    void FreeNotification(TComponent* other);
    /// Undoes FreeNotification.
    void RemoveFreeNotification(TComponent* other);

    /// Removal and insertion notices; overriders call the inherited version first.
    virtual void Notification(TComponent* component, TOperation operation);

    /// Runs once all stored settings of the form have been applied and links resolved.
    virtual void Loaded();
    /// True while the stored description is being read into the component.
    ///@{
    bool Loading() const { return loading_; }
    void SetLoading(bool loading) { loading_ = loading; }
    ///@}

    /// Applies one stored setting. Returns false when the component has no such setting;
    /// throws EReadError (or the component's own error) for a value it cannot take.
    virtual bool SetProperty(const TFormProperty& property);

private:
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    TComponent* owner_ = nullptr;
    std::string name_;
    std::vector<TComponent*> components_;    // owned, in creation order
    std::vector<TComponent*> freeNotifies_;  // both directions of FreeNotification links
    bool loading_ = false;
};
