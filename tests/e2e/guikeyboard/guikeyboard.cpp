// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole program as a person drives it with the keyboard alone, for the end-to-end test of
// the keyboard paths. It starts the application module in a window as wren_relay does (past the
// onboarding pages), with the files to send on its command line, and never touches the mouse:
// Tab moves to a control, which must then show its focus ring; Enter, Return and Space press it;
// Escape and Alt+Left go back; Left, Right and Ctrl+Tab switch the home tabs. It prints a line as
// each step is reached:
//   "Home"                  the home screen is up (again after every visit below)
//   "Tab Send"/"Tab Receive" the home tab that the keys made current
//   "Settings"              the settings screen, opened from the home screen's settings button
//   "Theme dark"/"Theme light" the theme option chosen with Space (first visit: dark)
//   "History"               the history screen, opened from the settings
//   "Received N"            a batch offered by a peer, accepted with Enter, ended with Done;
//                           N counts the batches
//   "Declined"              the next offer, declined with Escape
//   "Sent TITLE"            a batch sent, with the send screen's final title: the first to the
//                           first ready device, the next ones to the address given, typed into
//                           "Send to an address…", after dropping the same files on the window
// It walks the settings twice, receives `receives` batches and declines one, then sends `sends`
// batches, and exits 0 at home after the last; 1 with "Stuck: WHAT" when a step is not reached
// in time. Arguments: the time limit for each step in milliseconds, receives, sends, the
// receiver's address, the files.

#include "e2e/keyboarddriver.h"
#include "e2e/windowdriver.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace KeyboardDriver;
using namespace WindowDriver;

namespace {

// Presses Tab until the control named name has the keyboard, and checks that its focus ring
// shows.
void tabTo(const QString &name)
{
    tabUntil(name, [&] { return focusName() == name; });
    const QQuickItem *ring = findVisible(window()->activeFocusItem(), QStringLiteral("focusRing"));
    if (!ring || ring->opacity() == 0)
        stuck(QStringLiteral("a focus ring on ") + name);
}

void press(const QString &name, Qt::Key pressKey)
{
    tabTo(name);
    key(pressKey);
}

void waitForHome()
{
    waitFor(QStringLiteral("home"), atHome);
    QTest::qWait(400);
    say(QStringLiteral("Home"));
}

QObject *homeScreen()
{
    return find(QStringLiteral("tabBar"))->parentItem()->parentItem();
}

void switchTab(Qt::Key switchKey, Qt::KeyboardModifiers modifiers, int expected)
{
    key(switchKey, modifiers);
    waitFor(QStringLiteral("tab %1").arg(expected),
            [&] { return homeScreen()->property("currentTab").toInt() == expected; });
    const QQuickItem *pager = find(QStringLiteral("pager"));
    waitFor(QStringLiteral("the pager on tab %1").arg(expected), [&] {
        return !pager->property("moving").toBool()
            && pager->property("position").toReal() == expected;
    });
    say(expected == 1 ? QStringLiteral("Tab Send") : QStringLiteral("Tab Receive"));
}

void walkTabs()
{
    switchTab(Qt::Key_Right, Qt::NoModifier, 1);
    switchTab(Qt::Key_Left, Qt::NoModifier, 0);
    switchTab(Qt::Key_Tab, Qt::ControlModifier, 1);
    switchTab(Qt::Key_Tab, Qt::ControlModifier, 0);
}

void walkSettings(const QString &theme, bool viaAltLeft)
{
    press(QStringLiteral("settings"), Qt::Key_Return);
    waitForItem(QStringLiteral("historyButton"));
    say(QStringLiteral("Settings"));
    press(theme + QStringLiteral("Option"), Qt::Key_Space);
    waitFor(QStringLiteral("the theme ") + theme,
            [&] { return find(theme + QStringLiteral("Option"))->property("selected").toBool(); });
    say(QStringLiteral("Theme ") + theme);
    press(QStringLiteral("historyButton"), Qt::Key_Enter);
    waitForItem(QStringLiteral("emptyHistory"));
    say(QStringLiteral("History"));
    key(Qt::Key_Escape);
    waitForItem(QStringLiteral("lightOption"));
    key(viaAltLeft ? Qt::Key_Left : Qt::Key_Escape, viaAltLeft ? Qt::AltModifier : Qt::NoModifier);
    waitForHome();
}

void receiveBatch(int count)
{
    waitForItem(QStringLiteral("acceptButton"));
    key(Qt::Key_Return);
    waitFor(QStringLiteral("the end of the receive"),
            [] { return find(QStringLiteral("doneButton")) != nullptr; });
    QTest::qWait(400);
    press(QStringLiteral("doneButton"), Qt::Key_Space);
    say(QStringLiteral("Received %1").arg(count));
    waitForHome();
}

void declineBatch()
{
    waitForItem(QStringLiteral("acceptButton"));
    key(Qt::Key_Escape);
    waitFor(QStringLiteral("the dialog to close"),
            [] { return find(QStringLiteral("acceptButton")) == nullptr; });
    say(QStringLiteral("Declined"));
    waitForHome();
}

void typeText(const QString &text)
{
    for (const QChar character : text)
        QTest::keyClick(window(), character.toLatin1());
}

// Opens the send screen for the first ready device, or for address when one is given.
void chooseReceiver(const QString &address)
{
    if (address.isEmpty()) {
        waitForItem(QStringLiteral("peerTile"));
        press(QStringLiteral("peerTile"), Qt::Key_Return);
        return;
    }
    press(QStringLiteral("sendToAddress"), Qt::Key_Return);
    waitForItem(QStringLiteral("hostField"));
    typeText(address);
    key(Qt::Key_Return);
}

void sendBatch(const QStringList &files, const QString &address)
{
    if (!address.isEmpty()) {
        QVariantList urls;
        for (const QString &path : files)
            urls.append(QUrl::fromLocalFile(path));
        QMetaObject::invokeMethod(homeScreen(), "_onGlobalDrop", Q_ARG(QVariant, urls));
    }
    if (homeScreen()->property("currentTab").toInt() != 1)
        switchTab(Qt::Key_Right, Qt::NoModifier, 1);
    chooseReceiver(address);
    waitForItem(QStringLiteral("sendButton"));
    press(QStringLiteral("sendButton"), Qt::Key_Return);
    waitFor(QStringLiteral("the end of the send"), [] {
        const QQuickItem *title = find(QStringLiteral("progressTitle"));
        return find(QStringLiteral("doneButton")) && title
            && title->property("text").toString() != QStringLiteral("Sending Files");
    });
    QTest::qWait(400);
    const QString title = find(QStringLiteral("progressTitle"))->property("text").toString();
    press(QStringLiteral("doneButton"), Qt::Key_Return);
    say(QStringLiteral("Sent ") + title);
    waitForHome();
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int limitMs = arguments.value(1, QStringLiteral("30000")).toInt();
    const int receives = arguments.value(2).toInt();
    const int sends = arguments.value(3).toInt();
    const QString address = arguments.value(4);
    const QStringList files = arguments.mid(5);

    QQmlEngine engine;
    QQuickWindow window;
    drive(&window, limitMs);
    if (!openApplication(&engine, &window, files))
        return 1;
    window.requestActivate();
    if (!QTest::qWaitForWindowActive(&window))
        stuck(QStringLiteral("an active window"));

    waitForHome();
    walkTabs();
    walkSettings(QStringLiteral("dark"), false);
    walkSettings(QStringLiteral("light"), true);
    for (int count = 1; count <= receives; ++count)
        receiveBatch(count);
    declineBatch();
    for (int batch = 0; batch < sends; ++batch)
        sendBatch(files, batch > 0 ? address : QString());
    return 0;
}
