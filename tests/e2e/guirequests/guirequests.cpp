// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole program as a person meets requests that come together, with the keyboard alone, for
// the end-to-end test of the request queue. It starts the application module in a window as
// wren_relay does (past the onboarding pages) and, in each round, opens the settings screen,
// where three requests find it: the first is asked about, the other two wait; one of those
// gives up while it waits. Tab must keep the keyboard inside the one dialog shown; Enter
// accepts it, the next request's dialog follows over the receive screen and has the keyboard;
// Escape declines that one and leaves the receive screen open; Done and Escape lead home. It
// prints a line as each step is reached:
//   "Home"            the home screen is up (again after each round)
//   "Settings"        the settings screen, opened from the home screen's settings button
//   "Request NAME"    a request from NAME reached the window
//   "Asked NAME"      the dialog for NAME's request is shown, the only one, with the keyboard
//   "Gave up NAME"    NAME's sender gave up on the request
//   "Tab stays"       Tab went round the dialog's controls and never left it
//   "Accepted NAME"   Enter accepted NAME's request
//   "Declined NAME"   Escape declined NAME's request; the receive screen stayed
//   "Received NAME"   the batch from NAME ended, and Done was pressed
// Exits 0 at home after the last round; 1 with "Stuck: WHAT" when a step is not reached in time
// or two dialogs show at once. Arguments: the time limit for each step in milliseconds, the
// number of rounds.

#include "e2e/keyboarddriver.h"
#include "e2e/windowdriver.h"

#include "core/models/incomingrequest.h"
#include "core/services/filetransferservice.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>

using namespace KeyboardDriver;
using namespace WindowDriver;

namespace {

int s_requests = 0;
int s_gaveUp = 0;

// The visible request dialogs: the item of each in the window's overlay.
QList<QQuickItem *> requestDialogs()
{
    QList<QQuickItem *> dialogs;
    const QQuickItem *root = window()->contentItem();
    for (QQuickItem *child : root->childItems()) {
        for (QQuickItem *popup : child->childItems()) {
            if (popup->isVisible() && findVisible(popup, QStringLiteral("acceptButton")))
                dialogs.append(popup);
        }
    }
    return dialogs;
}

// Waits until ready; meanwhile more than one request dialog on screen is a fault.
void waitFor(const QString &what, const std::function<bool()> &ready)
{
    WindowDriver::waitFor(what, [&] {
        if (requestDialogs().size() > 1)
            stuck(QStringLiteral("two request dialogs at once, waiting for ") + what);
        return ready();
    });
}

bool holdsKeyboard(const QQuickItem *dialog)
{
    for (const QQuickItem *at = window()->activeFocusItem(); at; at = at->parentItem()) {
        if (at == dialog)
            return true;
    }
    return false;
}

bool ringShows()
{
    const QQuickItem *ring = findVisible(window()->activeFocusItem(), QStringLiteral("focusRing"));
    return ring && ring->opacity() > 0;
}

void tabTo(const QString &name)
{
    for (int presses = 0; presses < 40 && focusName() != name; ++presses)
        key(Qt::Key_Tab);
    if (focusName() != name || !ringShows())
        stuck(name + QStringLiteral(" with its focus ring, by Tab"));
}

// The one request dialog, once it shows the request of sender and has the keyboard.
QQuickItem *askedBy(const QString &sender)
{
    QQuickItem *dialog = nullptr;
    waitFor(QStringLiteral("the dialog for ") + sender + QStringLiteral(" with the keyboard"), [&] {
        const QList<QQuickItem *> dialogs = requestDialogs();
        const QQuickItem *from =
            dialogs.isEmpty() ? nullptr : findVisible(dialogs.first(), QStringLiteral("fromRow"));
        dialog = dialogs.value(0);
        return from && from->property("value").toString() == sender && holdsKeyboard(dialog);
    });
    say(QStringLiteral("Asked ") + sender);
    return dialog;
}

bool home()
{
    return find(QStringLiteral("tabBar")) && !find(QStringLiteral("backButton"))
        && requestDialogs().isEmpty();
}

void waitForHome()
{
    waitFor(QStringLiteral("home"), home);
    QTest::qWait(600);
    say(QStringLiteral("Home"));
}

void round(int number)
{
    tabTo(QStringLiteral("settings"));
    key(Qt::Key_Return);
    waitFor(QStringLiteral("the settings"), [] { return find(QStringLiteral("historyButton")); });
    QTest::qWait(600);
    say(QStringLiteral("Settings"));

    QQuickItem *dialog = askedBy(QStringLiteral("Alder"));
    waitFor(QStringLiteral("three requests, one given up"),
            [&] { return s_requests == 3 * number && s_gaveUp == number; });
    for (int presses = 0; presses < 5; ++presses) {
        key(Qt::Key_Tab);
        if (!holdsKeyboard(dialog) || !ringShows())
            stuck(QStringLiteral("the keyboard in the dialog after Tab"));
    }
    say(QStringLiteral("Tab stays"));
    tabTo(QStringLiteral("acceptButton"));
    key(Qt::Key_Return);
    say(QStringLiteral("Accepted Alder"));

    askedBy(QStringLiteral("Birch"));
    key(Qt::Key_Escape);
    waitFor(QStringLiteral("the dialog to close"), [] { return requestDialogs().isEmpty(); });
    if (!find(QStringLiteral("phaseTitle")))
        stuck(QStringLiteral("the receive screen after Escape"));
    say(QStringLiteral("Declined Birch"));

    waitFor(QStringLiteral("the end of the receive"),
            [] { return find(QStringLiteral("doneButton")) != nullptr; });
    QTest::qWait(400);
    tabTo(QStringLiteral("doneButton"));
    key(Qt::Key_Space);
    say(QStringLiteral("Received Alder"));
    waitFor(QStringLiteral("the settings again"), [] {
        return find(QStringLiteral("historyButton")) && !find(QStringLiteral("doneButton"));
    });
    QTest::qWait(400);
    key(Qt::Key_Escape);
    waitForHome();
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const int limitMs = app.arguments().value(1, QStringLiteral("30000")).toInt();
    const int rounds = app.arguments().value(2, QStringLiteral("1")).toInt();

    QQmlEngine engine;
    QQuickWindow window;
    drive(&window, limitMs);
    if (!openApplication(&engine, &window, {}))
        return 1;
    auto *service = engine.singletonInstance<FileTransferService *>(
        qmlTypeId("Pebblecast", 1, 0, "FileTransferService"));
    if (!service)
        stuck(QStringLiteral("the transfer service"));
    QObject::connect(
        service, &FileTransferService::incomingRequest, &app, [](IncomingRequest *request) {
            ++s_requests;
            say(QStringLiteral("Request ") + request->senderName());
            QObject::connect(request, &IncomingRequest::decided, request,
                             [request](IncomingRequest::Decision decision) {
                                 if (decision != IncomingRequest::Decision::withdrawn)
                                     return;
                                 ++s_gaveUp;
                                 say(QStringLiteral("Gave up ") + request->senderName());
                             });
        });
    window.requestActivate();
    if (!QTest::qWaitForWindowActive(&window))
        stuck(QStringLiteral("an active window"));

    waitForHome();
    for (int number = 1; number <= rounds; ++number)
        round(number);
    return 0;
}
