// What the window keeps of each control, for the files of the window's code.
#pragma once

#include <QRadioButton>
#include <QWidget>
#include <memory>

#include "toolkit/qt/qt_group_radio.h"
#include "toolkit/qt/qt_surface_control.h"
#include "toolkit/qt/qt_window.h"
#include "toolkit/toolkit.h"

namespace tk::qt {

// A radio button of the window, as the program reads it.
class QtRadio final : public RadioButton {
 public:
  explicit QtRadio(QRadioButton* button) : button_(button) {}
  Flag Value() const override { return button_->isChecked() ? True : False; }

 private:
  QRadioButton* button_;
};

struct QtWindow::Control {
  QWidget* widget = nullptr;
  QtSurfaceControl* surface = nullptr;
  GroupRadioButton* radio_button = nullptr;
  std::unique_ptr<QtRadio> radio;
};

}  // namespace tk::qt
