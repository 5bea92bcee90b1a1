#include "toolkit/qt/qt_accessible.h"

#include <QAbstractButton>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeySequence>
#include <cctype>

#include "toolkit/qt/qt_form_widget.h"
#include "toolkit/qt/qt_surface_control.h"

namespace tk::qt {

namespace {

QAccessible::Role RoleOf(AccessibleRole role) {
  return role == AccessibleRole::Choice ? QAccessible::RadioButton : QAccessible::Button;
}

class SurfaceAccessible final : public QAccessibleWidget {
 public:
  explicit SurfaceAccessible(QtSurfaceControl* surface)
      : QAccessibleWidget(surface, RoleOf(surface->Role())), surface_(surface) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    if (surface_->Role() == AccessibleRole::Choice) {
      state.checkable = true;
      state.checked = surface_->IsChosen();
    }
    return state;
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Description) {
      return QString::fromStdString(surface_->Description());
    }
    return QAccessibleWidget::text(kind);
  }

  // Pressing is the first action, the one a screen reader takes for activating the control.
  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    names.prepend(pressAction());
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
    if (name == pressAction()) {
      surface_->ClickForAssistiveTechnology();
    } else {
      QAccessibleWidget::doAction(name);
    }
  }

 private:
  QtSurfaceControl* surface_;
};

// A radio button of the window as Qt describes one, but whose action clicks it: the program
// switches palettes on a click, and the bare toggle of Qt's own would check the button and
// leave the swatches as they were.
class RadioAccessible final : public QAccessibleWidget {
 public:
  explicit RadioAccessible(QAbstractButton* button)
      : QAccessibleWidget(button, QAccessible::RadioButton), button_(button) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = button_->isChecked();
    return state;
  }
  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    names.prepend(toggleAction());
    return names;
  }
  void doAction(const QString& name) override {
    if (name == toggleAction() || name == pressAction()) {
      button_->click();
    } else {
      QAccessibleWidget::doAction(name);
    }
  }

 private:
  QAbstractButton* button_;
};

// The notice as a screen reader sees it: a notification named by its words.
class NoticeAccessible final : public QAccessibleObject {
 public:
  explicit NoticeAccessible(Notice* notice) : QAccessibleObject(notice), notice_(notice) {}

  // The application's, as a desktop notification is: in the window, a screen reader would
  // say the window's name before each.
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(qApp);
  }
  QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name ? notice_->Words() : QString();
  }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override { return {}; }

 private:
  Notice* notice_;
};

// The surfaces by their design's role, the notice, the radio buttons, and the window as a dialog
// named by its title: a screen reader speaks a dialog's title and takes its radio buttons in their
// own groups, where a plain widget window is a filler.
QAccessibleInterface* SurfaceInterface(const QString& class_name, QObject* object) {
  if (auto* surface = dynamic_cast<QtSurfaceControl*>(object)) {
    return new SurfaceAccessible(surface);
  }
  // Asked for while the button is still being made (its caption is set in QRadioButton's own
  // constructor), and kept from then on: it is known by its class's name, not by its type.
  if (class_name == QLatin1String("QRadioButton")) {
    if (auto* radio = qobject_cast<QAbstractButton*>(object)) {
      return new RadioAccessible(radio);
    }
  }
  if (auto* notice = dynamic_cast<Notice*>(object)) {
    return new NoticeAccessible(notice);
  }
  if (auto* form = dynamic_cast<FormWidget*>(object)) {
    return new QAccessibleWidget(form, QAccessible::Dialog);
  }
  return nullptr;
}

}  // namespace

void InstallAccessibility() { QAccessible::installFactory(SurfaceInterface); }

Notice::Notice(QObject* window) : QObject(window) {}

// Shown anew for each thing it says: a screen reader speaks a notification as it shows.
void Notice::Say(const QString& words) {
  words_ = words;
  QAccessibleEvent hide(this, QAccessible::ObjectHide);
  QAccessible::updateAccessibility(&hide);
  QAccessibleEvent show(this, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&show);
}

void AnnounceDescriptionChange(QtSurfaceControl* surface) {
  QAccessibleEvent event(surface, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&event);
}

void AnnounceCheckedChange(QtSurfaceControl* surface) {
  QAccessible::State changed;
  changed.checked = true;
  QAccessibleStateChangeEvent event(surface, changed);
  QAccessible::updateAccessibility(&event);
}

}  // namespace tk::qt
