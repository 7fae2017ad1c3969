#pragma once

#include <functional>

class QWidget;

namespace longcalc {

// Runs an event handler. An exception it throws is caught here, the one place for all handlers,
// and shown in a message box over the window; then the event loop goes on. No exception is let
// through Qt's signal and event code, which is not written to carry one.
void RunGuarded(QWidget* window, const std::function<void()>& handler) noexcept;

}  // namespace longcalc
