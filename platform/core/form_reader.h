/// \file
/// Creating a form's components from its stored description (see
/// platform/description/form_parser.h for the text itself): the registry of component
/// classes and the reading of a description into a form.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "skirmish/platform/description/form_parser.h"

class TComponent;
class TForm;

/// Class name -> factory making a component with the given owner.
using TComponentFactory = std::function<TComponent*(TComponent* owner)>;

/// The component classes a stored description may name, each with its factory.
class TClassRegistry {
public:
    /// Adds a class, or replaces the factory of one registered before.
    void Register(const std::string& className, TComponentFactory factory);
    /// The factory of a class; null when the class is not registered.
    const TComponentFactory* Find(const std::string& className) const;

private:
    std::map<std::string, TComponentFactory> factories_;
};

/// The registry of the process; the game registers its classes at start.
TClassRegistry& ClassRegistry();

/// Registers TComponentClass under `className` in the registry of the process.
template <class TComponentClass>
void RegisterComponentClass(const std::string& className)
{
    ClassRegistry().Register(className, [](TComponent* owner) -> TComponent* { return new TComponentClass(owner); });
}

/// Reads `text` into `form`: parses everything, creates the components in order (owned
/// by the form), resolves identifiers that name a component of the form into links,
/// applies every setting with SetProperty, calls Loaded on the form and then on each
/// component in order, and finally runs the form's OnCreate. A fault throws EReadError
/// naming the line and leaves the form without any of the components it made.
void ReadForm(TForm& form, std::string_view text, const TClassRegistry& registry = ClassRegistry());
