// The time stamp in a client message is the sender's word. Qt takes the stamp of a
// WM_TAKE_FOCUS or _XEMBED message as the server's time, and keeps the latest it has seen;
// one stamped hours ahead of the server's clock would then make the server refuse every later
// clipboard claim (it ignores a claim made "in the future"), for hours. Such messages are
// dropped here, judged against the server's own clock.
#pragma once

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <cstdint>

#include "toolkit/qt/guards/qt_event_clock.h"

namespace tk::qt {

class FutureStampGuard final : public QAbstractNativeEventFilter {
 public:
  // How far an event may lag the server's clock, in milliseconds, where the clock is reckoned
  // from events.
  static constexpr std::int32_t kReckoningSlack = 1000;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 private:
  // Whether `stamp` is later than the server's clock now; false when that cannot be known.
  bool AheadOfTheServer(xcb_connection_t* connection, xcb_timestamp_t stamp);

  EventClock events_;
};

}  // namespace tk::qt
