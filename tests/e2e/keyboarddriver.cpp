// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "e2e/keyboarddriver.h"

#include "e2e/windowdriver.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>

namespace KeyboardDriver {

QString focusName()
{
    const QQuickItem *focused = WindowDriver::window()->activeFocusItem();
    return focused ? focused->objectName() : QString();
}

void tabUntil(const QString &what, const std::function<bool()> &reached)
{
    QStringList visited;
    for (int presses = 0; presses < 40; ++presses) {
        if (reached())
            return;
        key(Qt::Key_Tab);
        visited.append(focusName().isEmpty() ? QStringLiteral("?") : focusName());
    }
    WindowDriver::stuck(what + QStringLiteral(" by Tab, through ")
                        + visited.join(QLatin1Char(' ')));
}

bool atHome()
{
    using WindowDriver::find;
    return find(QStringLiteral("tabBar")) && !find(QStringLiteral("backButton"))
        && !find(QStringLiteral("doneButton")) && !find(QStringLiteral("acceptButton"));
}

void key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(WindowDriver::window(), key, modifiers);
    QTest::qWait(50);
}

} // namespace KeyboardDriver
