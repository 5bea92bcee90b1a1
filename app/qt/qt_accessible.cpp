#include "app/qt/qt_accessible.h"

#include <QAccessibleWidget>

#include "app/qt/qt_surface.h"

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
  explicit SurfaceAccessible(QtSurface* surface)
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
  QtSurface* surface_;
};

QAccessibleInterface* SurfaceInterface(const QString& /*class_name*/, QObject* object) {
  auto* surface = dynamic_cast<QtSurface*>(object);
  return surface != nullptr ? new SurfaceAccessible(surface) : nullptr;
}

}  // namespace

void InstallSurfaceAccessibility() { QAccessible::installFactory(SurfaceInterface); }

void AnnouncingSink::Attach(EventSink& inner, std::vector<QtSurface*> surfaces) {
  inner_ = &inner;
  surfaces_ = std::move(surfaces);
  chosen_.assign(surfaces_.size(), false);
}

void AnnouncingSink::Announce() {
  for (std::size_t i = 0; i < surfaces_.size(); ++i) {
    QtSurface* surface = surfaces_[i];
    const bool chosen = surface->Role() == AccessibleRole::Choice && surface->IsChosen();
    if (chosen == chosen_[i]) {
      continue;
    }
    chosen_[i] = chosen;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(surface, changed);
    QAccessible::updateAccessibility(&event);
  }
}

void AnnouncingSink::Load() {
  inner_->Load();
  Announce();
}
void AnnouncingSink::Paint(int control) {
  inner_->Paint(control);
  Announce();
}
void AnnouncingSink::Click(int control) {
  inner_->Click(control);
  Announce();
}
void AnnouncingSink::MouseDown(int control, std::int16_t button, std::int16_t shift, float x,
                               float y) {
  inner_->MouseDown(control, button, shift, x, y);
}
void AnnouncingSink::MouseMove(int control, std::int16_t button, std::int16_t shift, float x,
                               float y) {
  inner_->MouseMove(control, button, shift, x, y);
}
void AnnouncingSink::MouseUp(int control, std::int16_t button, std::int16_t shift, float x,
                             float y) {
  inner_->MouseUp(control, button, shift, x, y);
}
void AnnouncingSink::KeyPress(std::int16_t& key_ascii) {
  inner_->KeyPress(key_ascii);
  Announce();
}
bool AnnouncingSink::IsChosen(int control) const { return inner_->IsChosen(control); }

}  // namespace tk::qt
