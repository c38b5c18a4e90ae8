// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole program as a user on the receiving side drives it, for end-to-end tests and the
// receive benchmark: it starts the application module in a window as wren_relay does (past the
// onboarding pages), presses Accept on the first incoming request and waits on the receive
// screen until the transfer is over. Prints "Home" once the home screen, which answers
// requests, is up, "Accepted" and the time (seconds since the epoch, to the millisecond) when it
// pressed the button, and then the receive screen's final title, e.g. "Transfer Complete", and
// when a file's card shows an error, "Shown error: " and the first such text; exits 0 once that
// title is shown, 1 when nothing happened within the time given (milliseconds, first argument).
// With a batch count above one as second argument it answers that many requests in one run of
// the window, as a person would: it presses Done on each receive screen, prints "Home" each time
// the home screen is back, and exits 0 once it is back after the last. With "watch" as third
// argument it prints "Batch" and the batch line (WindowDriver's batchLine) each time it changes
// on the receive screen, before the final title. With each final title it prints on standard
// error "MainThreadBusy" and the share of the time since the Accept press that the window's main
// thread spent on a processor.

#include "e2e/windowdriver.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cstdio>

using namespace WindowDriver;

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const int limitMs = app.arguments().value(1, QStringLiteral("60000")).toInt();
    const int batches = app.arguments().value(2, QStringLiteral("1")).toInt();
    const bool watch = app.arguments().value(3) == QStringLiteral("watch");

    QQmlEngine engine;
    QQuickWindow window;
    if (!openApplication(&engine, &window, {}))
        return 1;

    bool home = false;
    bool accepted = false;
    int ended = 0;
    QElapsedTimer doneSince;
    QElapsedTimer sinceAccept;
    double busyAtAccept = 0;
    QString lastLine;
    return runSteps(limitMs, [&] {
        if (!home) {
            // The receive screen of the batch before has gone once its Done button has.
            home = findVisible(window.contentItem(), QStringLiteral("tabBar"))
                && !findVisible(window.contentItem(), QStringLiteral("doneButton"));
            if (home)
                say(QStringLiteral("Home"));
            if (home && ended == batches)
                app.exit(0);
            return;
        }
        if (!accepted) {
            if (QQuickItem *button =
                    findVisible(window.contentItem(), QStringLiteral("acceptButton"))) {
                click(&window, button);
                accepted = true;
                sinceAccept.start();
                busyAtAccept = threadSeconds();
                say(QStringLiteral("Accepted %1")
                        .arg(QDateTime::currentMSecsSinceEpoch() / 1000.0, 0, 'f', 3));
            }
            return;
        }
        if (const QString line = batchLine(window.contentItem()); watch && line != lastLine) {
            say(QStringLiteral("Batch ") + line);
            lastLine = line;
        }
        QQuickItem *done = findVisible(window.contentItem(), QStringLiteral("doneButton"));
        QQuickItem *title = findVisible(window.contentItem(), QStringLiteral("phaseTitle"));
        if (!done || !title) {
            doneSince.invalidate();
            return;
        }
        if (!doneSince.isValid()) {
            doneSince.start();
            say(title->property("text").toString());
            if (QQuickItem *error = findVisible(window.contentItem(), QStringLiteral("errorText")))
                say(QStringLiteral("Shown error: ") + error->property("text").toString());
            std::fprintf(stderr, "MainThreadBusy %.3f\n",
                         (threadSeconds() - busyAtAccept) * 1000.0
                             / double(qMax<qint64>(1, sinceAccept.elapsed())));
            ++ended;
            if (batches == 1)
                app.exit(0);
            return;
        }
        // The screen ignores presses while it slides in: a person waits for it too.
        if (doneSince.elapsed() < 1000)
            return;
        click(&window, done);
        doneSince.invalidate();
        home = false;
        accepted = false;
    });
}
