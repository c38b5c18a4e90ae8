// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole program as a user drives it through the settings and the history, for the
// end-to-end test of those screens. It starts the application module in a window as wren_relay
// does (past the onboarding pages) and then, one step after the other, prints a line as each
// is reached:
//   "Home"                 the home screen is up (again after every visit below)
//   "Settings"             the settings screen opened from the home screen's button
//   "Renamed NAME"         the device name was typed into the name field and saved with Enter
//                          (first visit only; NAME is the second argument)
//   "Received"             a batch offered by a peer was accepted and closed with Done
//   "Row FROM | FILE"      the history screen, opened from the settings, shows one row: its
//                          peer line's word and name, and its summary line
//   "Opened FILE"          a press on that row opened it to its file (a second press closes it)
//   "Removed"              that row's remove button emptied the history
// It visits the settings twice before the transfer, as a person would, and exits 0 once it is
// home again after the history; 1 when a step is not reached within the time given
// (milliseconds, first argument).

#include "e2e/windowdriver.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace WindowDriver;

namespace {

void click(const QString &name)
{
    WindowDriver::click(window(), waitForItem(name));
}

void backHome()
{
    click(QStringLiteral("backButton"));
    waitFor(QStringLiteral("home"), [] {
        return find(QStringLiteral("tabBar")) && !find(QStringLiteral("historyButton"));
    });
    say(QStringLiteral("Home"));
}

void openSettings()
{
    click(QStringLiteral("settings"));
    waitForItem(QStringLiteral("historyButton"));
    say(QStringLiteral("Settings"));
}

void rename(const QString &name)
{
    click(QStringLiteral("editButton"));
    QQuickItem *field = waitForItem(QStringLiteral("nameField"));
    QMetaObject::invokeMethod(field, "selectAll");
    for (const QChar character : name)
        QTest::keyClick(window(), character.toLatin1());
    QTest::keyClick(window(), Qt::Key_Return);
    waitFor(QStringLiteral("the saved name"), [&name] {
        QQuickItem *shown = find(QStringLiteral("deviceName"));
        return shown && shown->property("text").toString() == name;
    });
    say(QStringLiteral("Renamed ") + name);
}

void receiveOneBatch()
{
    click(QStringLiteral("acceptButton"));
    waitFor(QStringLiteral("the end of the transfer"),
            [] { return find(QStringLiteral("doneButton")) != nullptr; });
    click(QStringLiteral("doneButton"));
    waitFor(QStringLiteral("home"),
            [] { return find(QStringLiteral("tabBar")) && !find(QStringLiteral("doneButton")); });
    say(QStringLiteral("Received"));
}

void reviewHistory()
{
    click(QStringLiteral("historyButton"));
    QQuickItem *row = waitForItem(QStringLiteral("summaryLine"))->parentItem();
    while (row && !row->property("prefix").isValid())
        row = row->parentItem();
    say(QStringLiteral("Row %1%2 | %3")
            .arg(row->property("prefix").toString(), row->property("peerName").toString(),
                 find(QStringLiteral("summaryLine"))->property("text").toString()));
    click(QStringLiteral("batchHeader"));
    say(QStringLiteral("Opened ")
        + waitForItem(QStringLiteral("batchFileName"))->property("text").toString());
    click(QStringLiteral("batchHeader"));
    waitFor(QStringLiteral("the batch to close"),
            [] { return find(QStringLiteral("batchFileName")) == nullptr; });
    click(QStringLiteral("removeButton"));
    waitForItem(QStringLiteral("emptyHistory"));
    say(QStringLiteral("Removed"));
    click(QStringLiteral("backButton"));
    waitForItem(QStringLiteral("lightOption"));
    backHome();
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const int limitMs = app.arguments().value(1, QStringLiteral("60000")).toInt();
    const QString newName = app.arguments().value(2, QStringLiteral("Renamed Device"));

    QQmlEngine engine;
    QQuickWindow window;
    drive(&window, limitMs);
    if (!openApplication(&engine, &window, {}))
        return 1;

    waitForItem(QStringLiteral("tabBar"));
    say(QStringLiteral("Home"));
    openSettings();
    rename(newName);
    backHome();
    openSettings();
    backHome();

    receiveOneBatch();
    openSettings();
    reviewHistory();
    return 0;
}
