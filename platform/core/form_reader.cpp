// Creating a form's components from its parsed description: creation, links,
// settings, Loaded and OnCreate, with nothing left behind on a fault.
#include "skirmish/platform/core/form_reader.h"

#include <memory>
#include <strings.h>

#include "skirmish/platform/core/form.h"
#include "skirmish/platform/errors/exceptions.h"

// Builds live components on a form from its text in successive passes, using a map from class name
// to factory. ReadForm parses the text into a tree, then CreateComponents records each new
// component beside its tree node in one list. The later passes walk that list in creation order,
// the form itself going first: links, then settings, then Loaded. Each pass relies on the one
// before being complete, and the tree has to stay unchanged while the list points into it.
void TClassRegistry::Register(const std::string& className, TComponentFactory factory)
{
    factories_[className] = std::move(factory);
}

const TComponentFactory* TClassRegistry::Find(const std::string& className) const
{
    auto it = factories_.find(className);
    return it == factories_.end() ? nullptr : &it->second;
}

TClassRegistry& ClassRegistry()
{
    static TClassRegistry registry;
    return registry;
}

namespace {

struct TCreated {
    TComponent* Component;
    TFormObject* Object;
};

void CreateComponents(TForm& form, TFormObject& parent, const TClassRegistry& registry, std::vector<TCreated>& created)
{
    for (TFormObject& object : parent.Children) {
        const TComponentFactory* factory = registry.Find(object.ClassName);
        if (!factory)
            throw EReadError(Format("Line %d: Class %s not found", object.Line, object.ClassName.c_str()));
        // The form's own name counts as taken too, because ResolveLinks also accepts it as a link
        // target but would find a component of that name first.
        const bool duplicate =
            form.FindComponent(object.Name) != nullptr || strcasecmp(form.Name().c_str(), object.Name.c_str()) == 0;
        if (duplicate)
            throw EReadError(Format("Line %d: A component named %s already exists", object.Line, object.Name.c_str()));
        TComponent* component = (*factory)(&form);
        // Recorded before SetName and the nested creation, so that if either throws, ReadForm's
        // cleanup already knows this component.
        created.push_back({component, &object});
        component->SetName(object.Name);
        // Settings arrive while this flag is up; TDXTimer, for one, does not start from SetEnabled
        // until loading is over.
        component->SetLoading(true);
        // Nested blocks are components of the same form, created in text order.
        CreateComponents(form, object, registry, created);
    }
}

// Identifiers that name a component of the form become links to it.
void ResolveLinks(TForm& form, std::vector<TFormProperty>& properties)
{
    for (TFormProperty& property : properties) {
        TFormValue& value = property.Value;
        if (value.Kind == TFormValue::TKind::Identifier) {
            TComponent* target = form.FindComponent(value.Text);
            if (!target && strcasecmp(form.Name().c_str(), value.Text.c_str()) == 0)
                target = &form;
            // An identifier without a match keeps its kind, so a value such as clBlack or a method
            // name reaches SetProperty as written.
            if (target) {
                value.Kind = TFormValue::TKind::Component;
                value.Reference = target;
            }
        } else if (value.Kind == TFormValue::TKind::Collection) {
            for (std::vector<TFormProperty>& item : value.Items)
                ResolveLinks(form, item);
        }
    }
}

void ApplySettings(TComponent& component, const TFormObject& object)
{
    for (const TFormProperty& property : object.Properties) {
        bool known = false;
        try {
            known = component.SetProperty(property);
        } catch (const ENestedSettingError&) {
            throw;  // already names the nested setting's line
        } catch (const std::exception& error) {
            throw EReadError(Format("Line %d: %s", property.Line, error.what()));
        }
        if (!known)
            throw EReadError(Format("Line %d: Property %s of %s does not exist", property.Line, property.Name.c_str(),
                                    object.Name.c_str()));
    }
}

void CallLoaded(TComponent& component, const TFormObject& object)
{
    try {
        component.Loaded();
    } catch (const std::exception& error) {
        throw EReadError(Format("Line %d: %s", object.Line, error.what()));
    }
}

}  // namespace

void ReadForm(TForm& form, std::string_view text, const TClassRegistry& registry)
{
    // Parsed before the form is touched, so a syntax error needs no undoing.
    TFormObject root = ParseFormDescription(text);
    std::vector<TCreated> created;
    try {
        form.SetName(root.Name);
        form.SetLoading(true);
        CreateComponents(form, root, registry, created);
        // Links wait until every component exists, which lets a setting name a component that
        // appears further down the text.
        ResolveLinks(form, root.Properties);
        for (TCreated& entry : created)
            ResolveLinks(form, entry.Object->Properties);
        ApplySettings(form, root);
        for (TCreated& entry : created)
            ApplySettings(*entry.Component, *entry.Object);
        CallLoaded(form, root);
        for (TCreated& entry : created)
            CallLoaded(*entry.Component, *entry.Object);
    } catch (...) {
        // Newest first, so nested components go before the ones whose blocks contain them.
        for (auto it = created.rbegin(); it != created.rend(); ++it)
            delete it->Component;
        form.SetLoading(false);
        throw;
    }
    form.DoCreate();
}
