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
#include <string>

#include "toolkit/caption_fit.h"
#include "toolkit/colour_words.h"
#include "toolkit/control_lookup.h"
#include "toolkit/draw_window.h"
#include "toolkit/keys.h"
#include "toolkit/qt/qt_accessible_guard.h"
#include "toolkit/qt/qt_convert.h"
#include "toolkit/qt/qt_form_widget.h"
#include "toolkit/qt/qt_group_radio.h"
#include "toolkit/qt/qt_signals.h"
#include "toolkit/qt/qt_startup.h"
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
  const QStringList preferred{Latin1(design.face), QStringLiteral("Microsoft Sans Serif"),
                              QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                              QStringLiteral("DejaVu Sans")};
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
    : design_(design),
      form_(std::make_unique<FormWidget>(relay_)),
      style_(QStyleFactory::create(QStringLiteral("Fusion"))) {
  InstallAccessibility();  // Qt keeps one of each factory
  GuardAccessibleInterfaces();
  Build(design);
  keep_design_size_.setSingleShot(true);
  keep_design_size_.setInterval(0);
  QObject::connect(&keep_design_size_, &QTimer::timeout, this, &QtWindow::KeepDesignSize);
  notice_ = new Notice(form_.get());
  clipboard_.SetLanded(
      [this](std::string_view text) { notice_->Say(QString::fromStdString(CopiedWords(text))); });
}

// The focus moves as the window goes: it must not be followed into controls already gone.
QtWindow::~QtWindow() { QObject::disconnect(focus_watch_); }

void QtWindow::Build(const WindowDesign& design) {
  BuildForm(design);
  for (std::size_t id = 0; id < design.controls.size(); ++id) {
    const ControlDesign& c = design.controls[id];
    const FontDesign& face = c.font ? *c.font : design.font;
    const QFont font = c.font ? FontFor(*c.font) : form_->font();
    std::unique_ptr<Control> control;
    switch (c.kind) {
      case ControlKind::Surface:
        control = BuildSurface(c, static_cast<int>(id), FittedFont(font, face, c, 0));
        break;
      case ControlKind::RadioButton: {
        const int indicator = style_->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                              style_->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
        control = BuildRadio(c, static_cast<int>(id), FittedFont(font, face, c, indicator));
        break;
      }
      case ControlKind::Label:
        control = BuildLabel(c, FittedFont(font, face, c, 0));
        break;
    }
    controls_.push_back(std::move(control));
  }
  SetTabOrder(design);
}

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

// A drawing surface sets up its own widget from the design; its canvas starts in the design's
// colours, cleared when it has a background colour of its own.
std::unique_ptr<QtWindow::Control> QtWindow::BuildSurface(const ControlDesign& c, int id,
                                                          const QFont& font) {
  auto control = std::make_unique<Control>();
  control->surface = new QtSurfaceControl(form_.get(), c, id, relay_, font);
  const Color fore = c.fore_color.value_or(Rgb(0, 0, 0));  // the standard scheme's text colour
  control->canvas =
      std::make_unique<Canvas>(*control->surface, c.draw_mode, c.back_color.value_or(0), fore);
  if (c.back_color) {
    control->canvas->Cls();
  }
  control->widget = control->surface;
  control->surface->SetDescriber([this, id] { return Describe(id); });
  return control;
}

std::unique_ptr<QtWindow::Control> QtWindow::BuildRadio(const ControlDesign& c, int id,
                                                        const QFont& font) {
  QWidget* form = form_.get();
  auto* button = new GroupRadioButton(Latin1(c.caption), form);
  button->setStyle(style_.get());
  button->setChecked(c.value);
  QObject::connect(button, &QRadioButton::clicked, this, [this, id] { relay_.sink->Click(id); });
  QObject::connect(button, &QRadioButton::toggled, form, [form] { FixGroupTabOrder(form); });
  auto control = std::make_unique<Control>();
  control->radio = std::make_unique<QtRadio>(button);
  control->radio_button = button;
  control->widget = button;
  PlaceCaptioned(button, c, font);
  return control;
}

std::unique_ptr<QtWindow::Control> QtWindow::BuildLabel(const ControlDesign& c, const QFont& font) {
  auto* label = new QLabel(Latin1(c.caption), form_.get());
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setAutoFillBackground(true);
  auto control = std::make_unique<Control>();
  control->widget = label;
  PlaceCaptioned(label, c, font);
  return control;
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

std::string QtWindow::Describe(int control) const {
  const auto& c = controls_.at(static_cast<std::size_t>(control));
  return AccessibleDescription(design_.controls[static_cast<std::size_t>(control)],
                               c->canvas ? c->canvas->BackColor() : 0);
}

Surface& QtWindow::SurfaceAt(int control) {
  const auto& c = controls_.at(static_cast<std::size_t>(control));
  return c->canvas ? *c->canvas
                   : WrongKindOfControl<Surface>(
                         design_.controls[static_cast<std::size_t>(control)], "a drawing surface");
}

RadioButton& QtWindow::RadioAt(int control) {
  const auto& c = controls_.at(static_cast<std::size_t>(control));
  return c->radio ? *c->radio
                  : WrongKindOfControl<RadioButton>(
                        design_.controls[static_cast<std::size_t>(control)], "a radio button");
}

void QtWindow::Start(EventSink& sink) {
  Interpose(
      announcer_, relay_, sink, design_, [this](int control) { return Describe(control); },
      [this](int control, AnnouncingSink::Change change) {
        QtSurfaceControl* surface = controls_.at(static_cast<std::size_t>(control))->surface;
        if (change == AnnouncingSink::Change::Chosen) {
          AnnounceCheckedChange(surface);
        } else {
          AnnounceDescriptionChange(surface);
        }
      });
  form_->winId();  // creates the platform window, so its events can be watched
  form_->windowHandle()->installEventFilter(this);
  OfferNoResize(*form_->windowHandle());
  QObject::connect(form_->windowHandle(), &QWindow::screenChanged, this, [this] {
    if (exposed_) {
      Redraw();
    }
  });
  QObject::connect(form_->windowHandle(), &QWindow::windowStateChanged, this,
                   [this](Qt::WindowState state) { StateChanged(state); });
  focus_watch_ =
      QObject::connect(qApp, &QApplication::focusChanged, this, [this] { ShowFocusCue(); });
  RefuseUndrawableScale(form_->devicePixelRatioF(), form_->width(), form_->height());
  relay_.sink->Load();
  const int first = FirstFocusedControl(design_);
  if (first >= 0) {
    controls_.at(static_cast<std::size_t>(first))->widget->setFocus(Qt::OtherFocusReason);
  }
  form_->show();
  OfferFixedSize(*form_->windowHandle());
}

int QtWindow::Run(EventSink& sink) {
  Start(sink);
  const CloseOnSignals close_on_signals(*form_);
  return QApplication::exec();
}

// The surfaces keep their pixels, but whenever the platform needs the window drawn anew the
// program draws it anew (toolkit/draw_window.h), each surface's store first made to fit.
void QtWindow::Redraw() {
  for (const auto& control : controls_) {
    if (control->surface != nullptr) {
      control->surface->EnsureStore();
    }
  }
  DrawWindowAnew(
      controls_.size(),
      [this](int control) { return controls_.at(static_cast<std::size_t>(control))->canvas.get(); },
      *relay_.sink);
}

// Shown again after being off the screen, the window is drawn anew.
void QtWindow::SeenExposed(bool exposed) {
  if (exposed && !exposed_) {
    exposed_ = true;
    Redraw();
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
  const QSize design = TwipsRect(design_.left, design_.top, design_.width, design_.height).size();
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
      auto* key = static_cast<QKeyEvent*>(event);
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

// The focus cue (toolkit/focus_cue.h) follows the keys and the mouse presses.
void QtWindow::FollowFocusCues(const QEvent& event) {
  bool changed = false;
  if (event.type() == QEvent::KeyPress) {
    changed = cues_.KeyPressed(KeyOf(static_cast<const QKeyEvent&>(event)));
  } else if (event.type() == QEvent::MouseButtonPress ||
             event.type() == QEvent::MouseButtonDblClick) {
    changed = cues_.MousePressed();
  }
  if (changed) {
    ShowFocusCue();
  }
}

// The focus cue where the focus is, while cues show: on the window round the
// control, or on the surface itself.
void QtWindow::ShowFocusCue() {
  const int focused = cues_.Shown() ? FocusedControl() : -1;
  std::optional<QRect> on_window;
  for (std::size_t id = 0; id < controls_.size(); ++id) {
    std::optional<QRect> on_surface;
    const std::optional<FocusRing> ring = FocusRingOf(design_.controls[id]);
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

// Keys that click a control (toolkit/keys.h): Alt with an access key, Space or Enter on a
// focused surface that they click, an arrow among the swatches (the focus moves, and the swatch
// is chosen). Such a key is taken here and goes no further.
bool QtWindow::ClickByKey(const QKeyEvent* event) {
  KeyClick click;
  if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier && event->key() >= Qt::Key_A &&
      event->key() <= Qt::Key_Z) {
    click.control = ControlWithAccessKey(design_, static_cast<char>(event->key()));
  } else {
    click =
        ClickOfKey(design_, FocusedControl(), KeyOf(*event), KeyModifiersOf(event->modifiers()));
  }
  if (click.control < 0) {
    return false;
  }
  if (click.moves_focus) {
    controls_.at(static_cast<std::size_t>(click.control))->widget->setFocus(Qt::TabFocusReason);
  }
  relay_.sink->Click(click.control);
  return true;
}

// Key preview: the window sees the character of every key press before the focused control.
// A handler that sets the code to 0 swallows the key.
bool QtWindow::PreviewKey(QKeyEvent* event) {
  const QString text = event->text();
  if (text.isEmpty() || text.at(0).unicode() > 0xFF) {
    return false;
  }
  auto code = static_cast<std::int16_t>(text.at(0).unicode());
  relay_.sink->KeyPress(code);
  return code == 0;
}

}  // namespace tk::qt
