#pragma once

namespace longcalc {

// Stands in front of the faults of Qt's accessibility that a client outside the program can
// reach, whatever the window's own accessible interfaces say:
// - Qt's interface for a scroll area takes any index for a child's, past its children too: the
//   window's scroll area is a plain container instead, which checks every index;
// - where Qt talks AT-SPI over D-Bus, its bridge is guarded as at_spi_guard.h says.
// Everything here goes once Qt mends its faults; nothing else in the program depends on it. Call
// once a QApplication exists, before the window is built; later calls do nothing more.
void GuardAgainstQtFaults();

}  // namespace longcalc
