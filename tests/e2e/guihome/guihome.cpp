// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole program left alone on its home screen, for the idle benchmark: it starts the
// application module in a window as wren_relay does (past the onboarding pages), waits for the
// home screen, taps the tab named by the first argument ("receive", "send", or "peers": the Send
// tab once it lists a ready peer), and prints "Ready" once that tab's page is in place. From then
// on it does nothing of its own, so that the processor time the process uses is the window's alone,
// except, when a second argument gives a number of seconds, printing "Listed N" that long after
// "Ready", N being the count of devices that the Send tab lists then.
// It runs until it is ended; it exits 1 when the home screen is not up within 60 s.

#include "e2e/windowdriver.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

using namespace WindowDriver;

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QString tab = app.arguments().value(1);
    const bool sendTab = tab != QLatin1String("receive");
    const bool peers = tab == QLatin1String("peers");
    const int listedAfterSeconds = app.arguments().value(2).toInt();

    QQmlEngine engine;
    QQuickWindow window;
    if (!openApplication(&engine, &window, {}))
        return 1;

    QElapsedTimer elapsed;
    elapsed.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (elapsed.elapsed() > 60000) {
            say(QStringLiteral("Timed out"));
            app.exit(1);
            return;
        }
        QQuickItem *bar = findVisible(window.contentItem(), QStringLiteral("tabBar"));
        QQuickItem *pager = findVisible(window.contentItem(), QStringLiteral("pager"));
        if (!bar || !pager)
            return;
        if (pager->property("moving").toBool())
            return;
        // A tap while the home screen still fades in may go unanswered: tap until it moves.
        if (pager->property("position").toReal() != (sendTab ? 1 : 0)) {
            if (sendTab)
                click(&window, findVisible(bar, QStringLiteral("tabSend")));
            return;
        }
        if (peers && !findVisible(pager, QStringLiteral("peerList")))
            return;
        poll.stop();
        say(QStringLiteral("Ready"));
        if (listedAfterSeconds > 0) {
            QTimer::singleShot(listedAfterSeconds * 1000, &app, [&window] {
                QQuickItem *list = findVisible(window.contentItem(), QStringLiteral("peerList"));
                say(QStringLiteral("Listed %1").arg(list ? list->property("count").toInt() : 0));
            });
        }
    });
    poll.start(50);
    return app.exec();
}
