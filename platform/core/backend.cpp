// The process-wide backend pointer.
#include "skirmish/platform/core/backend.h"

#include "skirmish/platform/errors/exceptions.h"

namespace {
// Holds a plain pointer to the backend in use, without owning it; CurrentBackend throws while it
// is null.
TBackend* current = nullptr;
}

TBackend& CurrentBackend()
{
    if (!current)
        throw EPlatformError("No platform backend is running");
    return *current;
}

void SetCurrentBackend(TBackend* backend) { current = backend; }

bool HasCurrentBackend() { return current != nullptr; }
