/*
 * Passes pointer moves over the window's background to the event sink, and gives radio buttons
 * their group behaviour: arrow keys move the focus and click, and the Tab order follows the
 * checked button.
 */
#include "app/qt/qt_controls.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "app/qt/qt_convert.h"

namespace tk::qt {

void FormWidget::mouseMoveEvent(QMouseEvent* event) {
  if (relay_.sink != nullptr) {
    relay_.sink->MouseMove(kWindowId, ButtonsOf(event->buttons()), ShiftOf(event->modifiers()),
                           ToTwips(event->position().x()), ToTwips(event->position().y()));
  }
}

namespace {
QList<GroupRadioButton*> GroupOf(QWidget* parent) {
  // Direct children only, in child order, which is the order the arrow keys step through.
  return parent->findChildren<GroupRadioButton*>(Qt::FindDirectChildrenOnly);
}
}  // namespace

void GroupRadioButton::keyPressEvent(QKeyEvent* event) {
  int step = 0;
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
      step = -1;
      break;
    case Qt::Key_Down:
    case Qt::Key_Right:
      step = 1;
      break;
    default:
      QRadioButton::keyPressEvent(event);
      return;
  }
  const QList<GroupRadioButton*> group = GroupOf(parentWidget());
  const auto count = group.size();
  // Adding count keeps the dividend from going negative: of three buttons, Up on index 0 gives (0
  // - 1 + 3) % 3 = 2, the last.
  const auto next = group.at((group.indexOf(this) + step + count) % count);
  next->setFocus(Qt::TabFocusReason);
  next->click();
}

void KeepMouseEvents(QWidget* widget) { widget->setAttribute(Qt::WA_NoMousePropagation); }

void FixGroupTabOrder(QWidget* parent) {
  for (GroupRadioButton* button : GroupOf(parent)) {
    button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

}  // namespace tk::qt
