// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole program as a user on the receiving side sees fast receives, frame by frame: it
// starts the application module in a window as wren_relay does (past the onboarding pages),
// presses Accept on each incoming request and then, for every frame the window draws until the
// receive screen shows Done, prints one line of what that frame holds:
//   "Frame MS dialog=A home=B receive=C count=TEXT saved=N"
// MS: milliseconds since the press; A, B, C: how opaque the request dialog, the home screen and
// the receive screen are drawn in it (0 when not drawn at all); TEXT: the receive screen's file
// count, spaces as underscores; N: the files in the save folder (second argument) then. It
// prints "Home" each time the home screen is up and settled, and "Done" at the end of each
// batch, when it presses Done as a person would. Arguments: the time limit in milliseconds, the
// save folder, the number of batches (1 unless given); exits 0 at home after the last batch, 1
// with "Timed out" when the time ran out first.

#include "e2e/windowdriver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

using namespace WindowDriver;

namespace {

// How opaque item is drawn: its own opacity times every parent's, 0 when it or a parent is
// hidden or it lies outside the window.
double drawnOpacity(const QQuickItem *item, const QQuickWindow &window)
{
    if (!item)
        return 0;
    const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    if (!area.intersects(QRectF(0, 0, window.width(), window.height())))
        return 0;
    double opacity = 1;
    for (const QQuickItem *at = item; at; at = at->parentItem()) {
        if (!at->isVisible())
            return 0;
        opacity *= at->opacity();
    }
    return opacity;
}

QQuickItem *findNamed(QQuickItem *parent, const QString &name)
{
    for (QQuickItem *child : parent->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = findNamed(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const int limitMs = app.arguments().value(1, QStringLiteral("60000")).toInt();
    const QDir saveFolder(app.arguments().value(2));
    const int batches = app.arguments().value(3, QStringLiteral("1")).toInt();

    QQmlEngine engine;
    QQuickWindow window;
    if (!openApplication(&engine, &window, {}))
        return 1;

    QQuickItem *homeTabs = nullptr;
    QElapsedTimer homeSince;
    QElapsedTimer sinceAccept;
    QElapsedTimer doneSince;
    int ended = 0;
    QObject::connect(&window, &QQuickWindow::afterAnimating, &app, [&] {
        if (!sinceAccept.isValid() || doneSince.isValid())
            return;
        QQuickItem *root = window.contentItem();
        const QQuickItem *screen = findNamed(root, QStringLiteral("phaseTitle"));
        while (screen && screen->parentItem() && !screen->parentItem()->inherits("QQuickStackView"))
            screen = screen->parentItem();
        const QQuickItem *count = screen
            ? findNamed(const_cast<QQuickItem *>(screen), QStringLiteral("fileCount"))
            : nullptr;
        say(QStringLiteral("Frame %1 dialog=%2 home=%3 receive=%4 count=%5 saved=%6")
                .arg(sinceAccept.elapsed())
                .arg(drawnOpacity(findNamed(root, QStringLiteral("acceptButton")), window), 0, 'f',
                     2)
                .arg(drawnOpacity(homeTabs, window), 0, 'f', 2)
                .arg(drawnOpacity(screen, window), 0, 'f', 2)
                .arg(count ? count->property("text").toString().replace(QLatin1Char(' '),
                                                                        QLatin1Char('_'))
                           : QStringLiteral("-"))
                .arg(saveFolder.entryList(QDir::Files).size()));
        if (findVisible(root, QStringLiteral("doneButton"))) {
            say(QStringLiteral("Done"));
            doneSince.start();
        }
    });

    return runSteps(limitMs, [&] {
        QQuickItem *root = window.contentItem();
        if (!homeTabs) {
            // The home screen fades in over the splash, and back over the receive screen.
            if (!findVisible(root, QStringLiteral("tabBar"))
                || findVisible(root, QStringLiteral("doneButton")))
                return;
            if (!homeSince.isValid())
                homeSince.start();
            if (homeSince.elapsed() < 800)
                return;
            homeTabs = findVisible(root, QStringLiteral("tabBar"));
            say(QStringLiteral("Home"));
            if (ended == batches)
                app.exit(0);
            return;
        }
        if (!sinceAccept.isValid()) {
            if (QQuickItem *button = findVisible(root, QStringLiteral("acceptButton"))) {
                sinceAccept.start();
                click(&window, button);
            }
            return;
        }
        // The screen ignores presses while it comes in: a person waits a moment too.
        if (!doneSince.isValid() || doneSince.elapsed() < 500)
            return;
        click(&window, findVisible(root, QStringLiteral("doneButton")));
        ++ended;
        homeTabs = nullptr;
        homeSince.invalidate();
        sinceAccept.invalidate();
        doneSince.invalidate();
    });
}
