// Another X client may send the window drag-and-drop messages that name one of the program's
// own windows as the drag's source. Qt takes such a drag for one of its own coming back and,
// with no drag of its own going on (the program never starts one), ignores all input from then
// on. Those messages are dropped here.
#pragma once

#include <QAbstractNativeEventFilter>

namespace tk::qt {

class SelfDragGuard final : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;
};

}  // namespace tk::qt
