// Qt's AT-SPI adaptor answers a call on any interface of an object, whether the object has
// that interface or not: an EditableText call on a swatch edits its (empty) value at the
// caller's offsets, which ends the program or takes gigabytes, and its CopyText puts an empty
// text on the clipboard in place of the copied code. The guard stands in front of the adaptor
// on the accessibility bus and refuses every call on an interface the object does not have,
// and every property call the adaptor cannot take.
#pragma once

namespace tk::qt {

// Puts the guard in front of the adaptor each time accessibility comes on. Once per program.
void InstallAccessibleInterfaceGuard();

}  // namespace tk::qt
