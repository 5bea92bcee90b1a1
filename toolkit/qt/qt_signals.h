// SIGTERM, SIGINT and SIGHUP close the window as its close button does, so the program ends
// through the event loop and hands its clipboard over on the way out. A burst of them is one
// request; one more a while later, when the program is still not gone, ends it at once. A
// signal that was ignored when the program started (nohup) stays ignored.
#pragma once

#include <QObject>

class QSocketNotifier;
class QWidget;

namespace tk::qt {

class CloseOnSignals final : public QObject {
 public:
  explicit CloseOnSignals(QWidget& window);
  ~CloseOnSignals() override;
  CloseOnSignals(const CloseOnSignals&) = delete;
  CloseOnSignals& operator=(const CloseOnSignals&) = delete;

 private:
  QSocketNotifier* notifier_ = nullptr;
  int read_fd_ = -1;  // the event loop's end of the socket pair
};

}  // namespace tk::qt
