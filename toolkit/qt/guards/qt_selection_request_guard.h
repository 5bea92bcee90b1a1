// Another X client's request for the clipboard reaches Qt only when it is well formed. Any
// client may send one, and Qt's X11 clipboard trusts what it reads: a MULTIPLE request with an
// odd number of atoms makes it write past a buffer, a huge one keeps it busy for minutes, and
// each request naming an atom that does not exist, or from a window gone before the answer
// reaches it, costs a warning on stderr. Such a request is refused here (SelectionNotify with
// property None), quietly, and the errors of answers into windows gone are dropped. A flood of
// requests costs no wait on the server each, and the memory it took is given back after it.
#pragma once

#include <QAbstractNativeEventFilter>

#include "toolkit/qt/guards/qt_flood_trim.h"

namespace tk::qt {

class SelectionRequestGuard final : public QAbstractNativeEventFilter {
 public:
  // Pairs of a MULTIPLE request; real clients ask for a handful of formats.
  static constexpr unsigned kMaxPairs = 256;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 private:
  FloodTrim trim_;
};

}  // namespace tk::qt
