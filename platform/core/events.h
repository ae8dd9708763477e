/// \file
/// The event handler types of forms and components. A form publishes its handler
/// methods by name (FormCreate, DXTimer1Timer) so that the stored description can bind them.
#pragma once

#include <cstdint>
#include <functional>
#include <variant>

#include "skirmish/platform/core/window_system.h"

class TComponent;

/// Something happened to `sender` (a form's OnCreate).
using TNotifyEvent = std::function<void(TComponent* sender)>;
/// Key is the virtual-key code, passed by reference as the handler may change it.
using TKeyEvent = std::function<void(TComponent* sender, uint16_t& key, TShiftState shift)>;
/// A timer fired; lagCount is the milliseconds since its last firing divided by its interval.
using TDXTimerEvent = std::function<void(TComponent* sender, int lagCount)>;

/// One published handler method of a form, of one of the handler types.
using TFormMethod = std::variant<TNotifyEvent, TKeyEvent, TDXTimerEvent>;
