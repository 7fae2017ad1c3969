#pragma once

class QAccessibleEvent;

namespace longcalc {

// Gives an accessibility update to the platform's accessibility (on Linux, Qt's AT-SPI bridge), as
// Qt does when no update handler is installed. Does nothing where the platform has none.
void NotifyPlatformAccessibility(QAccessibleEvent* event);

}  // namespace longcalc
