// Composition of the headless backend.
#include "skirmish/platform/headless/headless_backend.h"

THeadlessBackend::THeadlessBackend()
    : windows_(std::make_unique<THeadlessWindowSystem>()), display_(CreateHeadlessDisplaySystem(*windows_)),
      input_(CreateHeadlessInputSystem(*windows_))
{
}

// The display and input systems go before the window system they were made with.
THeadlessBackend::~THeadlessBackend()
{
    input_.reset();
    display_.reset();
}
