// The backend's defences against what other programs may send it, as one set: each threat, the
// answer to it, and the test that proves the answer (e2e unless named otherwise). Every header
// says more of its own.
//
// Installed by InstallGuards, on the running application:
// - FutureStampGuard (qt_future_stamp_guard.h). Threat: a focus or embedding message stamped
//   ahead of the X server's clock, after which the server refuses every clipboard claim for
//   hours. Answer: dropped, judged by the server's clock, or by its events' (EventClock) on a
//   server without SYNC. Test: HostileClientTest.AStampFromTheFutureCostsNoCopy,
//   WithoutSyncTest.StampsOnTimeAndFromTheFutureCostNoCopy.
// - SelfDragGuard (qt_self_drag_guard.h). Threat: drag messages naming one of the program's
//   windows as their source, after which Qt ignores all input. Answer: dropped. Test:
//   HostileClientTest.ADragClaimingToBeTheProgramsOwnChangesNothing.
// - SelectionRequestGuard (qt_selection_request_guard.h). Threat: malformed clipboard requests
//   (odd or huge MULTIPLE lists, atoms that do not exist, requestors gone), which make Qt write
//   past a buffer, stall for minutes or warn for each, and floods of them. Answer: refused
//   before Qt sees them, quietly; the memory a flood took is given back after it (FloodTrim).
//   Test: MalformedMultipleTest.IsRefusedAndHarmsNothing, HostileClientTest.AFloodOf*,
//   HostileClientTest.AWellFormedMultipleIsAnswered (what is well formed still is answered).
// - UnlistedProtocolGuard (qt_unlisted_protocol_guard.h). Threat: a WM_PROTOCOLS message for a
//   protocol the window does not list (context help turns the next click into a question).
//   Answer: dropped. Test: HostileClientTest.AProtocolTheWindowDoesNotListChangesNothing.
// - The accessible interface guard (qt_accessible_interface_guard.h). Threat: accessibility
//   calls on interfaces an object lacks, or malformed property calls, which edit a swatch's
//   value, empty the clipboard or end the program. Answer: refused in front of Qt's adaptor.
//   Test: a11y.screen_reader.
//
// Installed as the toolkit starts (toolkit/qt/startup/):
// - The message filters (qt_message_filters.h). Threat: client messages of unknown types or
//   protocols, a line on the error output each; another client holding the clipboard, a line
//   per try; a compositor that hangs up, after which Qt ends the program without a word of ours.
//   Answer: the first of each unknown kind is said, the rest dropped; refused tries are not
//   said; the hang-up is said in one line naming the compositor. Test:
//   HostileClientTest.UnknownClientMessagesCostOneLine,
//   HostileClientTest.UnknownProtocolsCostOneLine,
//   HostileClientTest.AContestedClipboardCostsALineACopyAtMost,
//   CompositorTest.AHangUpWhileTheToolkitStartsIsSaid.
// - BusProbe (qt_bus_probe.h). Threat: a session or accessibility bus that accepts and never
//   answers, on which the toolkit would wait for ever before the window shows. Answer: asked
//   first in a child ended at a deadline; a bus that keeps it waiting is left out, and said.
//   Test: SilentBusTest.TheWindowShowsAtOnceSaysSoAndCopies,
//   SignalWhileBusesAreAskedTest.EndsTheProgramAndWhatItStarted.
// - BoundToolkitBuses (qt_bus_watch.h). Threat: a bus that answers the probe and then keeps
//   the toolkit's own connection waiting (silent, seconds a reply, never letting it in).
//   Answer: until the window first shows, each of the toolkit's calls waits a second at most,
//   and a connection not let in within a second is hung up. Test: ProbeOnlyBusTest.*.
// - PreferDecoratedPlatform (qt_platform_choice.h). Threat: a Wayland compositor that says
//   nothing, breaks the protocol or floods the program with globals. Answer: asked first,
//   within a deadline; the window goes to the desktop's X server, or one line says why it
//   cannot start. Test: HostileCompositorTest.*.
#pragma once

#include <QApplication>

namespace tk::qt {

// Puts the guards above in front of the toolkit; once, right after the application is made.
// The native event filters go on X alone, where the threats they meet come from.
void InstallGuards(QApplication& application);

}  // namespace tk::qt
