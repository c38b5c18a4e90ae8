// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole program as a person drives it with the keyboard to be visible to others from every
// screen, for the end-to-end test of "Visible to others while Pebblecast is open". It starts the
// application module in a window as wren_relay does (past the onboarding pages) and prints a
// line as each step is reached; after the lines marked (waits) it waits for a line on standard
// input, while the test looks at what the other host hears:
//   "Home"                   the home screen is up
//   "Tab Send"               the Send tab, made current with Right (waits)
//   "Empty TEXT"             what the empty Send tab tells to do, with no device listed
//   "Settings"               the settings screen, opened from the home screen's settings button
//   "Visible on"/"Visible off" the setting turned with Space (after "Visible on": waits)
//   "Request over SCREEN"    a request's dialog, over the settings screen or the Send tab
//   "Received over SCREEN"   the request accepted with Return, the batch ended with Done, and
//                            the screen it came over shown again (after the Send tab: waits)
// Then it turns the setting off again, goes back to the Send tab ("Tab Send", waits) and exits 0;
// 1 with "Stuck: WHAT" when a step is not reached within the time given (milliseconds, first
// argument).

#include "e2e/keyboarddriver.h"
#include "e2e/windowdriver.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QTest>

#include <unistd.h>

using namespace KeyboardDriver;
using namespace WindowDriver;

namespace {

int s_goes = 0;

// Presses Tab until the control named name has the keyboard, then presses pressKey.
void press(const QString &name, Qt::Key pressKey)
{
    for (int presses = 0; presses < 40 && focusName() != name; ++presses)
        key(Qt::Key_Tab);
    waitFor(name + QStringLiteral(" by Tab"), [&] { return focusName() == name; });
    key(pressKey);
}

// Waits for the test to say go on, with the window running meanwhile.
void waitForGo()
{
    const int wanted = s_goes + 1;
    waitFor(QStringLiteral("the test"), [&] { return s_goes >= wanted; });
}

QObject *homeScreen()
{
    return find(QStringLiteral("tabBar"))->parentItem()->parentItem();
}

bool home()
{
    return find(QStringLiteral("tabBar")) && !find(QStringLiteral("backButton"))
        && !find(QStringLiteral("doneButton"));
}

void toSendTab()
{
    waitFor(QStringLiteral("home"), home);
    QTest::qWait(400);
    if (homeScreen()->property("currentTab").toInt() != 1)
        key(Qt::Key_Right);
    const QQuickItem *pager = find(QStringLiteral("pager"));
    waitFor(QStringLiteral("the Send tab"), [&] {
        return homeScreen()->property("currentTab").toInt() == 1
            && !pager->property("moving").toBool() && pager->property("position").toReal() == 1;
    });
    say(QStringLiteral("Tab Send"));
}

void openSettings()
{
    press(QStringLiteral("settings"), Qt::Key_Return);
    waitForItem(QStringLiteral("visibleWhileOpen"));
    say(QStringLiteral("Settings"));
}

void turnVisible(bool on)
{
    press(QStringLiteral("visibleWhileOpen"), Qt::Key_Space);
    waitFor(QStringLiteral("the setting"), [on] {
        return find(QStringLiteral("visibleWhileOpen"))->property("on").toBool() == on;
    });
    say(on ? QStringLiteral("Visible on") : QStringLiteral("Visible off"));
}

// Answers the next request with Return over the screen that shows item under, and ends the
// batch with Done, back on that screen.
void receiveOver(const QString &screen, const QString &under)
{
    waitFor(QStringLiteral("a request over ") + screen,
            [&] { return find(QStringLiteral("acceptButton")) && find(under); });
    QTest::qWait(400);
    say(QStringLiteral("Request over ") + screen);
    key(Qt::Key_Return);
    waitForItem(QStringLiteral("doneButton"));
    press(QStringLiteral("doneButton"), Qt::Key_Space);
    waitFor(QStringLiteral("back over ") + screen, [&] {
        return !find(QStringLiteral("doneButton")) && !find(QStringLiteral("acceptButton"))
            && find(under);
    });
    say(QStringLiteral("Received over ") + screen);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const int limitMs = app.arguments().value(1, QStringLiteral("30000")).toInt();
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&input] {
        char buffer[64];
        const ssize_t bytes = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (bytes <= 0)
            input.setEnabled(false);
        for (ssize_t i = 0; i < bytes; ++i)
            s_goes += buffer[i] == '\n';
    });

    QQmlEngine engine;
    QQuickWindow window;
    drive(&window, limitMs);
    if (!openApplication(&engine, &window, {}))
        return 1;
    window.requestActivate();
    waitFor(QStringLiteral("an active window"), [&] { return window.isActive(); });

    waitFor(QStringLiteral("home"), home);
    say(QStringLiteral("Home"));
    toSendTab();
    waitForGo();
    say(QStringLiteral("Empty ") + find(QStringLiteral("emptyHint"))->property("text").toString());

    openSettings();
    turnVisible(true);
    waitForGo();
    receiveOver(QStringLiteral("Settings"), QStringLiteral("visibleWhileOpen"));

    key(Qt::Key_Escape);
    toSendTab();
    waitForGo();
    receiveOver(QStringLiteral("Send"), QStringLiteral("tabBar"));

    toSendTab();
    openSettings();
    turnVisible(false);
    key(Qt::Key_Escape);
    toSendTab();
    waitForGo();
    return 0;
}
