/*
 * Hands each call to Qt's application clipboard, naming the Clipboard mode so that X11's mouse
 * selection is left alone.
 */
#include "app/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "app/qt/qt_convert.h"

namespace tk::qt {

void QtClipboard::Clear() { QGuiApplication::clipboard()->clear(QClipboard::Clipboard); }

void QtClipboard::SetText(std::string_view text) {
  QGuiApplication::clipboard()->setText(Latin1(text), QClipboard::Clipboard);
}

}  // namespace tk::qt
