#include "toolkit/qt/qt_window.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>
#include <QWindow>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "toolkit/caption_fit.h"
#include "toolkit/focus_cue.h"
#include "toolkit/keys.h"
#include "toolkit/qt/qt_convert.h"
#include "toolkit/qt/qt_form_widget.h"
#include "toolkit/qt/qt_group_radio.h"
#include "toolkit/qt/qt_signals.h"
#include "toolkit/qt/qt_wayland_hints.h"
#include "toolkit/qt/qt_window_control.h"
#include "toolkit/qt/qt_x11_hints.h"

namespace tk::qt {

namespace {

// The preferred face, else the first installed of the sans faces with its metrics, else any
// sans. The font gets that one family: given a list, Qt works out the fallbacks of every face
// it tries (a sort of all installed fonts each time), which on a desktop with thousands of
// faces costs more than the rest of the start-up's text.
QString FamilyFor(const FontDesign& design) {
  static const QStringList installed = [] {
    QStringList names = QFontDatabase::families();
    for (QString& name : names) {
      name = name.section(QStringLiteral(" ["), 0, 0);  // "Family [Foundry]" when several make it
    }
    return names;
  }();
  QStringList preferred{Latin1(design.face)};
  for (std::string_view face : design.same_widths) {
    preferred.append(Latin1(face));
  }
  preferred.append(QStringLiteral("DejaVu Sans"));
  for (const QString& family : preferred) {
    if (installed.contains(family, Qt::CaseInsensitive)) {
      return family;
    }
  }
  return preferred.front();  // fontconfig then picks its nearest
}

QFont FontFor(const FontDesign& design) {
  QFont font;
  font.setFamily(FamilyFor(design));
  // In logical pixels; high-DPI scaling applies on top.
  font.setPixelSize(FontPixelHeight(design.points, kLogicalDotsPerInch));
  font.setWeight(design.weight >= 700 ? QFont::Bold : QFont::Normal);
  return font;
}

// The control's font, made smaller where a wider face would not fit its caption in its room.
QFont FittedFont(const QFont& font, const FontDesign& design, const ControlDesign& c,
                 int before_caption) {
  if (c.caption.empty() || HasDesignedWidths(QFontInfo(font).family().toStdString(), design)) {
    return font;
  }
  const QString text = Latin1(c.caption);
  QFont fitted = font;
  fitted.setPixelSize(FittingSize(font.pixelSize(), CaptionRoom(c, before_caption), [&](int size) {
    QFont sized = font;
    sized.setPixelSize(size);
    return QFontMetrics(sized).horizontalAdvance(text);
  }));
  return fitted;
}

QPalette CaptionPalette(const ControlDesign& design) {
  QPalette palette;
  palette.setColor(QPalette::Window, ToQColor(design.back_color.value_or(0)));
  palette.setColor(QPalette::WindowText, ToQColor(design.fore_color.value_or(0)));
  // The radio indicator: a light disc with a dark dot, visible on a black window.
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, Qt::black);
  return palette;
}

QRect ToQRect(PixelRect rect) {
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// Radio buttons and labels keep pointer events to themselves: the window's MouseMove is for
// the pointer over the window's own background only.
void KeepMouseEvents(QWidget* widget) { widget->setAttribute(Qt::WA_NoMousePropagation); }

}  // namespace

QtWindow::QtWindow(const WindowDesign& design)
    : FormHost(design, *this),
      form_(std::make_unique<FormWidget>(Relay())),
      style_(QStyleFactory::create(QStringLiteral("Fusion"))) {
  InstallAccessibility();  // Qt keeps one of each factory
  BuildForm(design);
  Build();
  SetTabOrder(design);
  keep_design_size_.setSingleShot(true);
  keep_design_size_.setInterval(0);
  QObject::connect(&keep_design_size_, &QTimer::timeout, this, &QtWindow::KeepDesignSize);
  notice_ = new Notice(form_.get());
  WatchPlatformWindow();
}

// The focus moves as the window goes: it must not be followed into controls already gone.
QtWindow::~QtWindow() { QObject::disconnect(focus_watch_); }

void QtWindow::BuildForm(const WindowDesign& design) {
  QWidget* form = form_.get();
  form->setObjectName(QStringLiteral("Form1"));
  form->setWindowTitle(Latin1(design.caption));
  form->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                       Qt::WindowCloseButtonHint);
  const QRect client = TwipsRect(design.left, design.top, design.width, design.height);
  form->setGeometry(client);
  if (!OnWayland()) {  // there it says its size itself (OfferFixedSize), on the window's show
    form->setFixedSize(client.size());
  }
  QPalette palette = form->palette();
  palette.setColor(QPalette::Window, ToQColor(design.back_color));
  form->setPalette(palette);
  form->setAutoFillBackground(true);
  form->setFont(FontFor(design.font));
  QIcon icon;
  icon.addPixmap(QPixmap(design.icon_small));
  icon.addPixmap(QPixmap(design.icon_large));
  form->setWindowIcon(icon);
  // Wayland's app id, and on X the desktop entry's name the window carries.
  QGuiApplication::setDesktopFileName(Latin1(design.desktop_entry));
}

// The control's font, fitted to its caption, which starts `before_caption` pixels in.
QFont QtWindow::ControlFont(const ControlDesign& c, int before_caption) const {
  const FontDesign& face = c.font ? *c.font : Design().font;
  const QFont font = c.font ? FontFor(*c.font) : form_->font();
  return FittedFont(font, face, c, before_caption);
}

// A drawing surface sets up its own widget from the design.
PixelPort& QtWindow::MakeSurface(const ControlDesign& c, int id) {
  auto control = std::make_unique<Control>();
  control->surface = new QtSurfaceControl(form_.get(), c, id, Relay(), ControlFont(c, 0));
  control->widget = control->surface;
  control->surface->SetDescriber([this, id] { return Describe(id); });
  QtSurfaceControl& surface = *control->surface;
  controls_.push_back(std::move(control));
  return surface;
}

RadioButton& QtWindow::MakeRadio(const ControlDesign& c, int id) {
  QWidget* form = form_.get();
  auto* button = new GroupRadioButton(Latin1(c.caption), form);
  button->setStyle(style_.get());
  button->setChecked(c.value);
  QObject::connect(button, &QRadioButton::clicked, this, [this, id] { Relay().sink->Click(id); });
  QObject::connect(button, &QRadioButton::toggled, form, [form] { FixGroupTabOrder(form); });
  auto control = std::make_unique<Control>();
  control->radio = std::make_unique<QtRadio>(button);
  control->radio_button = button;
  control->widget = button;
  const int indicator = style_->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                        style_->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
  PlaceCaptioned(button, c, ControlFont(c, indicator));
  RadioButton& radio = *control->radio;
  controls_.push_back(std::move(control));
  return radio;
}

void QtWindow::MakeLabel(const ControlDesign& c, int /*id*/) {
  auto* label = new QLabel(Latin1(c.caption), form_.get());
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setAutoFillBackground(true);
  auto control = std::make_unique<Control>();
  control->widget = label;
  PlaceCaptioned(label, c, ControlFont(c, 0));
  controls_.push_back(std::move(control));
}

// Radio buttons and labels: named, placed, in their font and caption colours, keeping the
// pointer's events to themselves.
void QtWindow::PlaceCaptioned(QWidget* widget, const ControlDesign& c, const QFont& font) {
  widget->setObjectName(Latin1(c.name));
  widget->setAccessibleName(Latin1(c.accessible_name));
  widget->setGeometry(TwipsRect(c.left, c.top, c.width, c.height));
  widget->setFont(font);
  widget->setPalette(CaptionPalette(c));
  if (!c.takes_focus) {
    widget->setFocusPolicy(Qt::NoFocus);
  }
  KeepMouseEvents(widget);
}

// Tab visits the controls that take the focus in the order of the design table; of a group of
// radio buttons, only the selected one.
void QtWindow::SetTabOrder(const WindowDesign& design) {
  QWidget* previous = nullptr;
  for (std::size_t id = 0; id < design.controls.size(); ++id) {
    if (!design.controls[id].takes_focus) {
      continue;
    }
    QWidget* widget = controls_[id]->widget;
    if (previous != nullptr) {
      QWidget::setTabOrder(previous, widget);
    }
    previous = widget;
  }
  FixGroupTabOrder(form_.get());
}

// The platform window is made now, so that its events can be watched from the start.
void QtWindow::WatchPlatformWindow() {
  form_->winId();
  form_->windowHandle()->installEventFilter(this);
  OfferNoResize(*form_->windowHandle());
  QObject::connect(form_->windowHandle(), &QWindow::screenChanged, this, [this] {
    if (exposed_) {
      FitStoresAndRedraw();
    }
  });
  QObject::connect(form_->windowHandle(), &QWindow::windowStateChanged, this,
                   [this](Qt::WindowState state) { StateChanged(state); });
  focus_watch_ =
      QObject::connect(qApp, &QApplication::focusChanged, this, [this] { ShowFocusCue(); });
  RefuseUndrawableScale(form_->devicePixelRatioF(), form_->width(), form_->height());
}

void QtWindow::Show() {
  form_->show();
  OfferFixedSize(*form_->windowHandle());
}

int QtWindow::ServeEvents() {
  const CloseOnSignals close_on_signals(*form_);
  return QApplication::exec();
}

void QtWindow::Announce(int control, AnnouncingSink::Change change) {
  QtSurfaceControl* surface = controls_.at(static_cast<std::size_t>(control))->surface;
  if (change == AnnouncingSink::Change::Chosen) {
    AnnounceCheckedChange(surface);
  } else {
    AnnounceDescriptionChange(surface);
  }
}

void QtWindow::SayNotice(std::string_view words) {
  notice_->Say(QString::fromUtf8(words.data(), static_cast<qsizetype>(words.size())));
}

// The surfaces keep their pixels, but whenever the platform needs the window drawn anew the
// program draws it anew, each surface's store first made to fit.
void QtWindow::FitStoresAndRedraw() {
  for (const auto& control : controls_) {
    if (control->surface != nullptr) {
      control->surface->EnsureStore();
    }
  }
  Redraw();
}

// Shown again after being off the screen, the window is drawn anew.
void QtWindow::SeenExposed(bool exposed) {
  if (exposed && !exposed_) {
    exposed_ = true;
    FitStoresAndRedraw();
  }
  exposed_ = exposed;
}

// Every state the window is given (maximised, full screen, tiled, minimised, restored) shows it
// anew, whole: a compositing window manager keeps a minimised window mapped and shows it again
// without an expose, and Qt on Wayland may show a state's first frame with only the controls
// that changed drawn.
void QtWindow::StateChanged(Qt::WindowState state) {
  const bool shown = state != Qt::WindowMinimized && form_->windowHandle()->isExposed();
  if (shown) {
    exposed_ = false;
    form_->update();
    for (const auto& control : controls_) {  // the window's update alone leaves the labels out
      control->widget->update();
    }
  }
  SeenExposed(shown);
}

// Where the window has no size limits of its own (Wayland: OfferFixedSize), the compositor's
// size for a maximised or full-screen window is taken, the design at its place on the window's
// background; any other state keeps the design's size. Called once Qt has taken a size from the
// compositor, never on a state asked for: the compositor may not have granted it yet.
void QtWindow::KeepDesignSize() {
  const WindowDesign& d = Design();
  const QSize design = TwipsRect(d.left, d.top, d.width, d.height).size();
  const Qt::WindowStates states = form_->windowHandle()->windowStates();
  if (OnWayland() && !(states & (Qt::WindowMaximized | Qt::WindowFullScreen)) &&
      form_->size() != design) {
    form_->resize(design);
  }
}

bool QtWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == form_->windowHandle()) {
    if (event->type() == QEvent::Expose) {
      SeenExposed(form_->windowHandle()->isExposed());
    }
    if (event->type() == QEvent::Resize) {  // after Qt has taken the compositor's size
      keep_design_size_.start();
    }
    FollowFocusCues(*event);
    if (event->type() == QEvent::KeyPress) {
      const auto& key = static_cast<const QKeyEvent&>(*event);
      return ClickByKey(key) || PreviewKey(key);
    }
  }
  return QObject::eventFilter(watched, event);
}

int QtWindow::FocusedControl() const {
  const QWidget* focused = QApplication::focusWidget();
  for (std::size_t id = 0; id < controls_.size(); ++id) {
    if (controls_[id]->widget == focused) {
      return static_cast<int>(id);
    }
  }
  return -1;
}

// A key moves the focus as Tab would (Qt shows a keyboard user's focus so).
void QtWindow::SetFocus(int control, FocusReason reason) {
  controls_.at(static_cast<std::size_t>(control))
      ->widget->setFocus(reason == FocusReason::Key ? Qt::TabFocusReason : Qt::OtherFocusReason);
}

// The focus cue (toolkit/focus_cue.h) follows the keys and the mouse presses.
void QtWindow::FollowFocusCues(const QEvent& event) {
  if (event.type() == QEvent::KeyPress) {
    KeyPressed(KeyOf(static_cast<const QKeyEvent&>(event)));
  } else if (event.type() == QEvent::MouseButtonPress ||
             event.type() == QEvent::MouseButtonDblClick) {
    MousePressed();
  }
}

// The focus cue where the focus is, while cues show: on the window round the
// control, or on the surface itself.
void QtWindow::ShowFocusCue() {
  const int focused = Cues().Shown() ? FocusedControl() : -1;
  std::optional<QRect> on_window;
  for (std::size_t id = 0; id < controls_.size(); ++id) {
    std::optional<QRect> on_surface;
    const std::optional<FocusRing> ring = FocusRingOf(Design().controls[id]);
    if (static_cast<int>(id) == focused && ring) {
      const QRect rect = ToQRect(ring->rect);
      if (ring->on_window) {
        on_window = rect.translated(controls_[id]->widget->pos());
      } else {
        on_surface = rect;
      }
    }
    if (controls_[id]->surface != nullptr) {
      controls_[id]->surface->ShowFocusRing(on_surface);
    }
    if (controls_[id]->radio_button != nullptr) {  // draws its own
      controls_[id]->radio_button->ShowFocusRing(static_cast<int>(id) == focused);
    }
  }
  form_->ShowFocusRing(on_window);
}

// Keys that click a control (toolkit/keys.h): Alt with an access key, or a key on the focused
// control. Such a key is taken here and goes no further.
bool QtWindow::ClickByKey(const QKeyEvent& event) {
  if ((event.modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier && event.key() >= Qt::Key_A &&
      event.key() <= Qt::Key_Z) {
    return ClickByAccessKey(static_cast<char>(event.key()));
  }
  return ClickByKey(FocusedControl(), KeyOf(event), KeyModifiersOf(event.modifiers()));
}

// Key preview, for a key that types a Latin-1 character.
bool QtWindow::PreviewKey(const QKeyEvent& event) {
  const QString text = event.text();
  if (text.isEmpty() || text.at(0).unicode() > 0xFF) {
    return false;
  }
  auto code = static_cast<std::int16_t>(text.at(0).unicode());
  return PreviewKey(code);
}

}  // namespace tk::qt
