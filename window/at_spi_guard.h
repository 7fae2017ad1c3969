#pragma once

namespace longcalc {

// Qt's AT-SPI bridge (QtGui's AtSpiAdaptor) answers some calls wrongly or never, whatever the
// accessible interfaces beneath it say, in Qt 6.4.2 and, but where marked, in Qt 6.8.2:
// - Text.GetRangeExtents walks every offset of the range, and for an end of 2^31 - 1 never ends;
// - EditableText.InsertText pads the text with uninitialised characters up to the length given;
// - Text.GetBoundedRanges never replies, its reply type not being registered with QtDBus;
// - Component.GetExtents, GetPosition and Contains in window or parent coordinates move only the
//   left and top edges, so a width and height reach to the screen's right and bottom (right in
//   Qt 6.8.2);
// - Text.GetCharacterAtOffset gives the first byte of the character in the local 8-bit encoding
//   (right in Qt 6.8.2);
// - Accessible.GetChildAtIndex passes any index that is not negative to the interface;
// - Value.SetCurrentValue, declared with one argument, reads a third: the program died;
// - every Properties call but Get and Set, GetAll among them, is read as one of them, past the
//   end of its arguments: the program died.
// Once the bridge has put its object on the accessibility bus, a guard takes its place there,
// answers these calls itself from the window's accessible interfaces, refuses Properties calls
// but Get and Set, rejects any call whose arguments are not of the types it declares, and passes
// every other call to the bridge. Without Qt's D-Bus module, or before the bridge is there, this
// does nothing more than wait for it.
void GuardAtSpiBridge();

}  // namespace longcalc
