#include "app/qt/qt_accessible.h"

#include <QAccessibleWidget>
#include <QKeySequence>
#include <cctype>

#include "app/qt/qt_form_widget.h"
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

  // The access key, so that a screen reader can say how to press it from anywhere: "Alt+C".
  QStringList keyBindingsForAction(const QString& name) const override {
    if (name == pressAction() && surface_->AccessKey() != 0) {
      const QKeySequence keys(Qt::ALT | static_cast<Qt::Key>(std::toupper(
                                            static_cast<unsigned char>(surface_->AccessKey()))));
      return {keys.toString(QKeySequence::NativeText)};
    }
    return QAccessibleWidget::keyBindingsForAction(name);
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

// The surfaces by their design's role, and the window as a dialog named by its title: a
// screen reader speaks a dialog's title and takes its radio buttons in their own groups, where
// a plain widget window is a filler.
QAccessibleInterface* SurfaceInterface(const QString& /*class_name*/, QObject* object) {
  if (auto* surface = dynamic_cast<QtPixelPort*>(object)) {
    return new SurfaceAccessible(surface);
  }
  if (auto* form = dynamic_cast<FormWidget*>(object)) {
    return new QAccessibleWidget(form, QAccessible::Dialog);
  }
  return nullptr;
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
