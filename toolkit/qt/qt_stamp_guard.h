// The time stamp in a client message is the sender's word. Qt takes the stamp of a
// WM_TAKE_FOCUS or _XEMBED message as the server's time, and keeps the latest it has seen;
// one stamped hours ahead of the server's clock would then make the server refuse every later
// clipboard claim (it ignores a claim made "in the future"), for hours. Such messages are
// dropped here, judged against the server's own clock.
#pragma once

#include <QAbstractNativeEventFilter>

namespace tk::qt {

class FutureStampGuard final : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;
};

}  // namespace tk::qt
