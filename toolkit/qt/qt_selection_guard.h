// Another X client's request for the clipboard reaches Qt only when it is well formed. Any
// client may send one, and Qt's X11 clipboard trusts what it reads: a MULTIPLE request with an
// odd number of atoms makes it write past a buffer, a huge one keeps it busy for minutes, and
// each request naming an atom or window that does not exist costs a warning on stderr. Such a
// request is refused here (SelectionNotify with property None), quietly.
#pragma once

#include <QAbstractNativeEventFilter>

namespace tk::qt {

class SelectionRequestGuard final : public QAbstractNativeEventFilter {
 public:
  // Pairs of a MULTIPLE request; real clients ask for a handful of formats.
  static constexpr unsigned kMaxPairs = 256;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;
};

}  // namespace tk::qt
