#pragma once

namespace longcalc {

// Stands between Qt's accessibility updates and assistive technologies, so that a screen reader
// hears what changed on the screen, once and in the order a sighted user sees it. Orca takes a
// caret or selection update of a focused control as the focus itself, and reads the control's
// state when it gets to an update, not as it was sent. Dropped are:
// - a control's caret and selection updates while it does not have the focus, or gains it: a
//   line edit left by Tab loses its selection and one entered by Tab selects its whole text
//   before Qt reports the focus, and "очистить" empties the operands before the first of them
//   takes the focus; the focus update presents the control with its text and selection;
// - a window's update of its active state while a popup is open, or one that reports no change:
//   Qt reports the window as activated when a popup menu of its own opens or closes, and a
//   screen reader presents the window anew.
// Every other update reaches assistive technologies as Qt sends it. Call once a QApplication
// exists; later calls do nothing. An update handler installed before is kept and given the
// updates that pass.
void FilterAccessibilityUpdates();

}  // namespace longcalc
