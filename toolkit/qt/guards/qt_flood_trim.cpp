#include "toolkit/qt/guards/qt_flood_trim.h"

#include <malloc.h>

#include <QCoreApplication>
#include <QObject>
#include <QTimer>

namespace tk::qt {

void FloodTrim::Saw() {
  ++seen_;
  if (!armed_) {
    Arm();
  }
}

// The timer goes with the application; the trim outlives it.
void FloodTrim::Arm() {
  if (timer_.isNull()) {
    timer_ = new QTimer(QCoreApplication::instance());
    timer_->setSingleShot(true);
    timer_->setInterval(1000);
    QObject::connect(timer_, &QTimer::timeout, [this] { Quiet(); });
  }
  armed_ = true;
  timer_->start();
}

// A second has passed: another while events still come, else the end of any flood.
void FloodTrim::Quiet() {
  armed_ = false;
  if (seen_ > 0) {
    flooded_ = flooded_ || seen_ >= kFlood;
    seen_ = 0;
    Arm();
    return;
  }
  if (flooded_) {
    flooded_ = false;
    malloc_trim(0);
  }
}

}  // namespace tk::qt
