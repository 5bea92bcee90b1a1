// The Qt radio buttons of a group, and the Tab order they keep.
#pragma once

#include <QRadioButton>
#include <QWidget>

namespace tk::qt {

// A radio button whose arrow keys, all four of them, select the next or previous button of
// its group, wrapping around, and click it as a mouse click would. A press and release
// anywhere over its rectangle click it, not only over its indicator and caption. Its focus cue
// is the desktops' dotted ring round its caption, as the Windows build's radio buttons draw
// theirs: the style's own cue on the black background is a faint frame.
class GroupRadioButton final : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;
  void ShowFocusRing(bool shown);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& position) const override { return rect().contains(position); }

 private:
  bool cue_ = false;
};

// Only the selected button of a group is in the Tab order, so Tab enters a group at it.
void FixGroupTabOrder(QWidget* parent);

}  // namespace tk::qt
