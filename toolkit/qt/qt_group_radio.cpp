#include "toolkit/qt/qt_group_radio.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <optional>

#include "toolkit/keys.h"
#include "toolkit/qt/qt_convert.h"
#include "toolkit/qt/qt_focus_ring.h"

namespace tk::qt {

namespace {
// GroupRadioButton has no meta-object of its own, so findChildren<GroupRadioButton*> cannot tell
// it (Qt 6.4 returned every radio button, later releases refuse to build): the type is told by
// dynamic_cast, in the order the buttons were made.
QList<GroupRadioButton*> GroupOf(QWidget* parent) {
  QList<GroupRadioButton*> group;
  for (QObject* child : parent->children()) {
    if (auto* button = dynamic_cast<GroupRadioButton*>(child)) {
      group.append(button);
    }
  }
  return group;
}
}  // namespace

void GroupRadioButton::keyPressEvent(QKeyEvent* event) {
  const std::optional<Arrow> arrow = ArrowOf(KeyOf(*event));
  if (!arrow) {
    QRadioButton::keyPressEvent(event);
    return;
  }
  const int step = *arrow == Arrow::Next ? 1 : -1;
  const QList<GroupRadioButton*> group = GroupOf(parentWidget());
  const auto count = group.size();
  // Adding count keeps the left operand from going negative: with three buttons, stepping back
  // from index 0 gives (0 - 1 + 3) % 3 = 2, the last one.
  const auto next = group.at((group.indexOf(this) + step + count) % count);
  next->setFocus(Qt::TabFocusReason);
  next->click();
}

void GroupRadioButton::ShowFocusRing(bool shown) {
  if (shown != cue_) {
    cue_ = shown;
    update();
  }
}

void GroupRadioButton::paintEvent(QPaintEvent* event) {
  QRadioButton::paintEvent(event);
  if (!cue_) {
    return;
  }
  QStyleOptionButton option;
  initStyleOption(&option);
  QPainter painter(this);
  PaintFocusRing(painter, style()->subElementRect(QStyle::SE_RadioButtonFocusRect, &option, this),
                 devicePixelRatioF());
}

// Reads the checked state only when called, so it must run again after the selection changes.
void FixGroupTabOrder(QWidget* parent) {
  for (GroupRadioButton* button : GroupOf(parent)) {
    button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

}  // namespace tk::qt
