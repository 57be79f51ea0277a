// Key presses for widget tests, delivered as the window system delivers
// them: the shortcut check (ShortcutOverride, then the shortcuts) first, and
// the key press to the widget only when no shortcut took the key.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

// Exported by Qt GUI for exactly this use; its test library calls it the same way.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace hostwin::testing {

inline void PressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  if (!qt_sendShortcutOverrideEvent(widget, press.timestamp(), key, modifiers, QString(), false, 1)) {
    QApplication::sendEvent(widget, &press);
  }
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QApplication::sendEvent(widget, &release);
}

}  // namespace hostwin::testing
