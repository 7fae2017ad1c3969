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
// - every handler reads the arguments it expects without looking: too few, and the program died;
// - a Properties call is read as a call of the method named by its member and the property's
//   name ("Get" + "BoundedRanges"), with the Properties call's own arguments: Get of a method's
//   name replies with the method's bare value, or kills the program; Set of EditableText's
//   "TextContents" puts the interface's name in the field; Set of Application's "Id" never
//   replies; GetAll reads past the end of its arguments;
// - a call it has no answer for, an action past an object's actions, a text granularity that is
//   not there (Text.GetStringAtOffset, declared from Qt 6.8) or an interface the object has not,
//   is refused as an unknown object, and EditableText.CopyText replies (b) where it is declared
//   with no reply;
// - Accessible.GetAccessibleId, declared from Qt 6.8 with a string reply, replies with the
//   string in a variant, (v).
// Once the bridge has put its object on the accessibility bus, a guard takes its place there and
// answers from an allow-list, reading what each object declares from the bridge's introspection
// at run time (which differs between Qt releases):
// - a path that names no object is refused as UnknownObject; an interface the object does not
//   declare as UnknownInterface, a method it does not declare as UnknownMethod, arguments of
//   other types than declared, a kind of coordinates, text boundary, text granularity, clip type,
//   scroll type or action index that is not there as InvalidArgs;
// - Properties.Get, GetAll and Set are answered by the guard alone, from the window's accessible
//   interfaces, for the declared properties only, each of its declared type; any other name is
//   refused as UnknownProperty, Set of a read-only property as PropertyReadOnly;
// - the calls the bridge gets wrong (above) the guard answers itself, each reply of the declared
//   type;
// - a call reaches the bridge only if it is on the list of calls vetted against the bridge
//   (at_spi_vetted_calls.h, each with the test that vetted it); a declared call that is on no
//   list, as a new Qt release may declare, is refused as NotSupported, which the tests report.
// Without Qt's D-Bus module, or before the bridge is there, this does nothing more than wait for
// it.
void GuardAtSpiBridge();

}  // namespace longcalc
