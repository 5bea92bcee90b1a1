// SIGTERM, SIGINT and SIGHUP close the window as its close button does, so the program ends
// through the event loop and hands its clipboard over on the way out.
#pragma once

#include <QObject>

class QSocketNotifier;
class QWidget;

namespace tk::qt {

class CloseOnSignals final : public QObject {
 public:
  explicit CloseOnSignals(QWidget& window);
  ~CloseOnSignals() override;  // the default actions come back: a second signal ends at once
  CloseOnSignals(const CloseOnSignals&) = delete;
  CloseOnSignals& operator=(const CloseOnSignals&) = delete;

 private:
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace tk::qt
