// Error texts of the display system.
#include "skirmish/platform/display/display_errors.h"

#include "skirmish/platform/errors/exceptions.h"

// Formats and throws the display errors: a missing library gives a plain Exception, while the
// other two faults give EDirectDrawError, which handlers can catch by class.
void RaiseDisplayLibraryNotLoaded(const char* library) { throw Exception(Format("%s not loaded", library)); }

void RaiseDisplayCannotBeInitialized() { throw EDirectDrawError(Format("%s cannot be initialized", "DirectDraw")); }

void RaiseDisplayInterfaceTooOld() { throw EDirectDrawError("Necessary since DirectX 6"); }
