// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <Qt>

#include <functional>

// What the programs that work the whole window with the keyboard alone (gui_keyboard,
// gui_requests, gui_visible) share besides WindowDriver: where the keyboard is and the keys
// they press in the window driven (WindowDriver::drive).
namespace KeyboardDriver {

// The object name of the item that has the keyboard, or an empty text.
QString focusName();
// Presses Tab until reached() holds; stuck on what, with the names Tab went through, when a
// whole round does not get there.
void tabUntil(const QString &what, const std::function<bool()> &reached);
// Whether the home screen is up with nothing over it: no other screen and no request dialog.
bool atHome();
// Presses key with modifiers, and gives the window a moment to take it in.
void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

} // namespace KeyboardDriver
