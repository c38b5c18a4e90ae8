// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole program as a person drives it with the keyboard alone to send to devices and take
// batches from them, for the end-to-end tests of who is on the other end. It starts the
// application module in a window as wren_relay does (past the onboarding pages) and runs its
// steps in order, each an argument:
//   "send=IP"   drops the files on the window, switches to the Send tab, Tabs to the tile of the
//               device at IP and opens it with Return, prints "Tile MARK" and "Screen MARK" (the
//               tile's and the send screen's trust marks), then presses Return on send. A batch
//               that goes prints "Sent TITLE" with the send screen's final title and leaves with
//               Done. When the window asks first, it prints "Asked WARNING; keys on NAME" with
//               the control that has the keyboard, answers with Return, and once the send screen
//               is back with nothing sent prints "Not sent"; then it presses send again and
//               answers with Escape, the same way; then Escape leaves the screen.
//   "receive"   switches to the Receive tab and prints "Receiving", waits for a request and
//               prints "Asked ROW" with the dialog's Device row, accepts with Return, prints
//               "Received TITLE" with the receive screen's final title and leaves with Done.
// It prints "Home" whenever the home screen is back, and exits 0 after the last step; 1 with
// "Stuck: WHAT" when a step is not reached in time. Arguments: the time limit for each step in
// milliseconds, the steps, "--", the files.

#include "e2e/keyboarddriver.h"
#include "e2e/windowdriver.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <functional>

using namespace KeyboardDriver;
using namespace WindowDriver;

namespace {

QObject *homeScreen()
{
    return find(QStringLiteral("tabBar"))->parentItem()->parentItem();
}

QString textOf(const QString &name, const char *property = "text")
{
    const QQuickItem *item = find(name);
    return item ? item->property(property).toString() : QString();
}

// Whether an item in sight inside parent, or parent itself, matches.
bool anyInSight(const QQuickItem *parent, const std::function<bool(const QQuickItem *)> &matches)
{
    if (matches(parent))
        return true;
    const QList<QQuickItem *> children = parent->childItems();
    return std::any_of(children.cbegin(), children.cend(), [&](const QQuickItem *child) {
        return child->isVisible() && anyInSight(child, matches);
    });
}

// No screen is sliding in or out.
bool settled()
{
    return !anyInSight(window()->contentItem(), [](const QQuickItem *item) {
        return item->inherits("QQuickStackView") && item->property("busy").toBool();
    });
}

void waitForFocus(const QString &name)
{
    waitFor(QStringLiteral("the keyboard on ") + name,
            [&] { return focusName() == name && settled(); });
}

void waitForHome()
{
    waitFor(QStringLiteral("home"), [] { return atHome() && settled(); });
    say(QStringLiteral("Home"));
}

void switchTab(Qt::Key switchKey, int expected)
{
    if (homeScreen()->property("currentTab").toInt() != expected)
        key(switchKey);
    const QQuickItem *pager = find(QStringLiteral("pager"));
    waitFor(QStringLiteral("tab %1").arg(expected), [&] {
        return homeScreen()->property("currentTab").toInt() == expected
            && !pager->property("moving").toBool()
            && pager->property("position").toReal() == expected;
    });
}

void dropFiles(const QStringList &files)
{
    QVariantList urls;
    for (const QString &path : files)
        urls.append(QUrl::fromLocalFile(path));
    QMetaObject::invokeMethod(homeScreen(), "_onGlobalDrop", Q_ARG(QVariant, urls));
    const auto *dropped = homeScreen()->property("droppedFiles").value<QObject *>();
    waitFor(QStringLiteral("the dropped files"),
            [&] { return dropped->property("count").toInt() == files.size(); });
}

// Presses send and answers the question it brings with answerKey.
void declineWarning(Qt::Key answerKey)
{
    key(Qt::Key_Return);
    waitFor(QStringLiteral("a question or a send"), [] {
        return find(QStringLiteral("dontSendButton")) || find(QStringLiteral("cancelButton"))
            || find(QStringLiteral("doneButton"));
    });
    if (!find(QStringLiteral("dontSendButton")))
        stuck(QStringLiteral("a question before sending"));
    waitFor(QStringLiteral("the keyboard in the question"), [] {
        return focusName() == QStringLiteral("dontSendButton")
            || focusName() == QStringLiteral("sendAnywayButton");
    });
    say(QStringLiteral("Asked %1; keys on %2")
            .arg(textOf(QStringLiteral("warningTitle")), focusName()));
    key(answerKey);
    waitFor(QStringLiteral("the question to close"),
            [] { return !find(QStringLiteral("dontSendButton")); });
    waitForFocus(QStringLiteral("sendButton"));
    if (find(QStringLiteral("progressView")) || find(QStringLiteral("cancelButton")))
        stuck(QStringLiteral("a send screen that sent nothing"));
    say(QStringLiteral("Not sent"));
}

void sendTo(const QString &ip, const QStringList &files)
{
    dropFiles(files);
    switchTab(Qt::Key_Right, 1);
    waitFor(QStringLiteral("the tile of ") + ip, [&] {
        return anyInSight(window()->contentItem(), [&](const QQuickItem *item) {
            return item->objectName() == QStringLiteral("peerTile")
                && item->property("ip").toString() == ip;
        });
    });
    tabUntil(QStringLiteral("the tile of ") + ip, [&] {
        const QQuickItem *focused = window()->activeFocusItem();
        return focusName() == QStringLiteral("peerTile")
            && focused->property("ip").toString() == ip;
    });
    say(QStringLiteral("Tile ") + window()->activeFocusItem()->property("trustMark").toString());
    key(Qt::Key_Return);
    waitForFocus(QStringLiteral("sendButton"));
    say(QStringLiteral("Screen ") + textOf(QStringLiteral("targetTrust")));
    if (find(QStringLiteral("targetTrust"))->property("warns").toBool()) {
        declineWarning(Qt::Key_Return);
        declineWarning(Qt::Key_Escape);
        key(Qt::Key_Escape);
        waitForHome();
        return;
    }
    key(Qt::Key_Return);
    waitFor(QStringLiteral("the end of the send"), [] {
        return find(QStringLiteral("doneButton"))
            && textOf(QStringLiteral("progressTitle")) != QStringLiteral("Sending Files");
    });
    waitForFocus(QStringLiteral("doneButton"));
    say(QStringLiteral("Sent ") + textOf(QStringLiteral("progressTitle")));
    key(Qt::Key_Return);
    waitForHome();
}

void receive()
{
    switchTab(Qt::Key_Left, 0);
    say(QStringLiteral("Receiving"));
    waitForFocus(QStringLiteral("acceptButton"));
    say(QStringLiteral("Asked ") + textOf(QStringLiteral("trustRow"), "value"));
    key(Qt::Key_Return);
    waitFor(QStringLiteral("the end of the receive"), [] {
        return find(QStringLiteral("doneButton")) && find(QStringLiteral("phaseTitle"));
    });
    say(QStringLiteral("Received ") + textOf(QStringLiteral("phaseTitle")));
    tabUntil(QStringLiteral("doneButton"),
             [] { return focusName() == QStringLiteral("doneButton") && settled(); });
    key(Qt::Key_Return);
    waitForHome();
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int limitMs = arguments.value(1, QStringLiteral("20000")).toInt();
    const qsizetype split = arguments.indexOf(QStringLiteral("--"));
    const QStringList steps = arguments.mid(2, split < 0 ? -1 : split - 2);
    const QStringList files = split < 0 ? QStringList() : arguments.mid(split + 1);

    QQmlEngine engine;
    QQuickWindow window;
    drive(&window, limitMs);
    if (!openApplication(&engine, &window))
        return 1;
    window.requestActivate();
    if (!QTest::qWaitForWindowActive(&window))
        stuck(QStringLiteral("an active window"));

    waitForHome();
    for (const QString &step : steps) {
        if (step.startsWith(QStringLiteral("send=")))
            sendTo(step.section(u'=', 1), files);
        else if (step == QStringLiteral("receive"))
            receive();
        else
            stuck(QStringLiteral("a step named ") + step);
    }
    return 0;
}
