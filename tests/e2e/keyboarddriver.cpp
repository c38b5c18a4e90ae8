// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "e2e/keyboarddriver.h"

#include "e2e/windowdriver.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>

#include <cstdlib>

namespace KeyboardDriver {

namespace {

QQuickWindow *s_window = nullptr;
int s_limitMs = 30000;

} // namespace

void drive(QQuickWindow *window, int limitMs)
{
    s_window = window;
    s_limitMs = limitMs;
}

QQuickWindow *window()
{
    return s_window;
}

QQuickItem *find(const QString &name)
{
    return WindowDriver::findVisible(s_window->contentItem(), name);
}

QString focusName()
{
    const QQuickItem *focused = s_window->activeFocusItem();
    return focused ? focused->objectName() : QString();
}

void stuck(const QString &what)
{
    const QQuickItem *focused = s_window->activeFocusItem();
    WindowDriver::say(QStringLiteral("Stuck: %1 (the keyboard on %2)")
                          .arg(what,
                               focused ? QString::fromLatin1(focused->metaObject()->className())
                                       + u' ' + focused->objectName()
                                       : QStringLiteral("nothing")));
    std::exit(1);
}

void waitFor(const QString &what, const std::function<bool()> &ready)
{
    if (!QTest::qWaitFor(ready, s_limitMs))
        stuck(what);
}

void waitForItem(const QString &name)
{
    waitFor(name, [&] { return find(name) != nullptr; });
    QTest::qWait(600);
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
    stuck(what + QStringLiteral(" by Tab, through ") + visited.join(QLatin1Char(' ')));
}

bool atHome()
{
    return find(QStringLiteral("tabBar")) && !find(QStringLiteral("backButton"))
        && !find(QStringLiteral("doneButton")) && !find(QStringLiteral("acceptButton"));
}

void key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(s_window, key, modifiers);
    QTest::qWait(50);
}

} // namespace KeyboardDriver
