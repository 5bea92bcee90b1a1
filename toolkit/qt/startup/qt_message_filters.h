// Qt says what it has to say through one message handler; every filter the program puts in
// front of it is here. While the toolkit starts its messages are held, and a start that fails is
// said in one line (qt_start_failure.h); once it has started, what other programs can make Qt
// say without end is said once, and a compositor that hangs up is named; while the clipboard is
// offered, Qt's word on each refused try is not said.
#pragma once

#include <QString>
#include <functional>
#include <string>

namespace tk::qt {

// Holds Qt's messages until PassOnMessagesAfterStart: a start that fails says why in one line
// in their place, however the toolkit ends it. Nothing is held where Qt is asked to make
// warnings fatal (QT_FATAL_WARNINGS): it ends the program right after the handler has seen the
// first.
void HoldMessagesWhileStarting();

// Qt's reason for a start that failed, in one line, as its held messages give it; else the
// first line of `otherwise`.
std::string ReasonOf(const QString& otherwise);

// The toolkit has started: the messages held are passed on as they came, and the filters of a
// running program take over.
void PassOnMessagesAfterStart();

// Runs `offer` (an offer of the clipboard) with Qt's warning that another client holds on to
// the clipboard dropped: Qt says so on every try, twenty times a copy, and the program knows
// from the answer and sounds its alert once.
void WithOwnerRefusalsDropped(const std::function<void()>& offer);

}  // namespace tk::qt
