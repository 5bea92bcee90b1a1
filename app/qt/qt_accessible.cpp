#include "app/qt/qt_accessible.h"

#include <QAccessibleWidget>

#include "app/qt/qt_pixel_port.h"

namespace tk::qt {

namespace {

QAccessible::Role RoleOf(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::Choice:
      return QAccessible::RadioButton;
    case AccessibleRole::PushButton:
      return QAccessible::Button;
    case AccessibleRole::Picture:
      break;
  }
  return QAccessible::Graphic;
}

class SurfaceAccessible final : public QAccessibleWidget {
 public:
  explicit SurfaceAccessible(QtPixelPort* surface)
      : QAccessibleWidget(surface, RoleOf(surface->Role())), surface_(surface) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    if (surface_->Role() == AccessibleRole::Choice) {
      state.checkable = true;
      state.checked = surface_->IsChosen();
    }
    return state;
  }

  // Pressing is the first action, the one a screen reader takes for activating the control.
  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (surface_->Role() != AccessibleRole::Picture) {
      names.prepend(pressAction());
    }
    return names;
  }

  void doAction(const QString& name) override {
    if (name == pressAction() && surface_->Role() != AccessibleRole::Picture) {
      surface_->ClickForAssistiveTechnology();
    } else {
      QAccessibleWidget::doAction(name);
    }
  }

 private:
  QtPixelPort* surface_;
};

QAccessibleInterface* SurfaceInterface(const QString& /*class_name*/, QObject* object) {
  auto* surface = dynamic_cast<QtPixelPort*>(object);
  return surface != nullptr ? new SurfaceAccessible(surface) : nullptr;
}

}  // namespace

void InstallSurfaceAccessibility() { QAccessible::installFactory(SurfaceInterface); }

void AnnounceCheckedChange(QtPixelPort* surface) {
  QAccessible::State changed;
  changed.checked = true;
  QAccessibleStateChangeEvent event(surface, changed);
  QAccessible::updateAccessibility(&event);
}

}  // namespace tk::qt
