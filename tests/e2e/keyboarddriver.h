// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <Qt>

#include <functional>

class QQuickItem;
class QQuickWindow;

// What the programs that work the whole window with the keyboard alone (gui_keyboard,
// gui_requests, gui_visible) share: the window they drive, the keys they press and how they
// wait for each step.
namespace KeyboardDriver {

// Drives window from now on; a step that takes longer than limitMs is stuck.
void drive(QQuickWindow *window, int limitMs);
// The window driven.
QQuickWindow *window();
// The visible item named name in the window, or null.
QQuickItem *find(const QString &name);
// The object name of the item that has the keyboard, or an empty text.
QString focusName();
// Says "Stuck: WHAT (the keyboard on CLASS NAME)" and ends the program with 1.
[[noreturn]] void stuck(const QString &what);
// Waits until ready() holds; stuck on what when it does not in time.
void waitFor(const QString &what, const std::function<bool()> &ready);
// Waits for the item named name, then for the screen holding it to settle.
void waitForItem(const QString &name);
// Presses Tab until reached() holds; stuck on what, with the names Tab went through, when a
// whole round does not get there.
void tabUntil(const QString &what, const std::function<bool()> &reached);
// Whether the home screen is up with nothing over it: no other screen and no request dialog.
bool atHome();
// Presses key with modifiers, and gives the window a moment to take it in.
void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

} // namespace KeyboardDriver
