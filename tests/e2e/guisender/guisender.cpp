// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole program as a user on the sending side drives it, for end-to-end tests: it starts
// the application module in a window as wren_relay does (past the onboarding pages), with the
// files to send on its command line, and for each batch taps the Send tab, the first ready
// device and the send button, then waits on the send screen until the batch is over and taps
// Done; the batches after the first drop the same files on the home screen. Prints "Home" each time
// the home screen is up, "Sending" when it tapped send, and the send screen's final title, e.g.
// "Transfer Complete". Arguments: the time limit in milliseconds, the number of batches, "cancel"
// to cancel the first batch once its first bytes have gone (or "send"), then the files or
// folders; "watch" sends as "send" does and prints "Batch" and the batch line (WindowDriver's
// batchLine) each time it changes while the batch is on its way. Exits 0 once back home after
// the last batch, 1 when the time ran out. For the send
// benchmark it prints on standard error "Tapped" and the time (seconds since the epoch, to the
// millisecond) when it tapped send, and with each final title "Ended" and the time, and
// "MainThreadBusy" with the share of the time since the tap that the main thread spent on a
// processor.

#include "e2e/windowdriver.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cstdio>

using namespace WindowDriver;

namespace {

// Whether a card inside parent shows a transfer that has begun and not ended.
bool midway(QQuickItem *parent)
{
    if (!parent)
        return false;
    for (QQuickItem *child : parent->childItems()) {
        const double progress = child->property("progress").toDouble();
        if (child->property("inProgress").toBool() && progress > 0 && progress < 0.5)
            return true;
        if (midway(child))
            return true;
    }
    return false;
}

// A line on standard error with the time now, for the benchmark; stdout stays what the user saw.
void stamp(const char *what)
{
    std::fprintf(stderr, "%s %.3f\n", what, double(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
    std::fflush(stderr);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int limitMs = arguments.value(1).toInt();
    const int batches = arguments.value(2).toInt();
    const bool cancel = arguments.value(3) == QStringLiteral("cancel");
    const bool watch = arguments.value(3) == QStringLiteral("watch");

    QQmlEngine engine;
    QQuickWindow window;
    if (!openApplication(&engine, &window, arguments.mid(4)))
        return 1;

    enum class Step { Home, Device, Send, Sending, Ended };
    Step step = Step::Home;
    int ended = 0;
    bool cancelTapped = false;
    QString lastLine;
    QElapsedTimer since;
    QElapsedTimer sinceTap;
    double busyAtTap = 0;
    return runSteps(limitMs, [&] {
        QQuickItem *root = window.contentItem();
        switch (step) {
        case Step::Home:
            if (!findVisible(root, QStringLiteral("tabBar"))
                || findVisible(root, QStringLiteral("doneButton")))
                return;
            say(QStringLiteral("Home"));
            if (ended == batches) {
                app.exit(0);
                return;
            }
            // The files on the command line went with the first batch; later batches drop them
            // on the window again, as a person would.
            if (ended > 0) {
                QQuickItem *home =
                    findVisible(root, QStringLiteral("tabBar"))->parentItem()->parentItem();
                QVariantList urls;
                for (const QString &path : arguments.mid(4))
                    urls.append(QUrl::fromLocalFile(path));
                QMetaObject::invokeMethod(home, "_onGlobalDrop", Q_ARG(QVariant, urls));
            }
            if (QQuickItem *bar = findVisible(root, QStringLiteral("tabBar"))) {
                const QPointF right =
                    bar->mapToScene(QPointF(bar->width() * 0.75, bar->height() / 2));
                QTest::mouseClick(&window, Qt::LeftButton, {}, right.toPoint());
            }
            step = Step::Device;
            since.start();
            return;
        case Step::Device:
            if (findVisible(root, QStringLiteral("filesBanner"))
                && findVisible(root, QStringLiteral("bannerClose")) == nullptr)
                return;
            // The pager slides the Send tab in first.
            if (since.elapsed() < 1000)
                return;
            if (QQuickItem *tile = findVisible(root, QStringLiteral("peerName"))) {
                click(&window, tile);
                step = Step::Send;
                since.start();
            }
            return;
        case Step::Send:
            // A person waits for the screen to slide in before tapping.
            if (since.elapsed() < 1000)
                return;
            if (QQuickItem *send = findVisible(root, QStringLiteral("sendButton"))) {
                say(findVisible(send, QStringLiteral("pillLabel"))->property("text").toString());
                click(&window, send);
                stamp("Tapped");
                sinceTap.start();
                busyAtTap = threadSeconds();
                step = Step::Sending;
            }
            return;
        case Step::Sending: {
            if (const QString line = batchLine(root); watch && line != lastLine) {
                say(QStringLiteral("Batch ") + line);
                lastLine = line;
            }
            QQuickItem *title = findVisible(root, QStringLiteral("progressTitle"));
            if (cancel && ended == 0 && !cancelTapped) {
                if (QQuickItem *confirm =
                        findVisible(root, QStringLiteral("confirmCancelButton"))) {
                    click(&window, confirm);
                    cancelTapped = true;
                    say(QStringLiteral("Cancelled"));
                } else if (midway(findVisible(root, QStringLiteral("cards")))
                           && !findVisible(root, QStringLiteral("cancelTitle"))) {
                    click(&window, findVisible(root, QStringLiteral("cancelButton")));
                }
                return;
            }
            QQuickItem *done = findVisible(root, QStringLiteral("doneButton"));
            // The title follows the records at the next frame.
            if (!done || !title
                || title->property("text").toString() == QStringLiteral("Sending Files"))
                return;
            stamp("Ended");
            std::fprintf(stderr, "MainThreadBusy %.3f\n",
                         (threadSeconds() - busyAtTap) * 1000.0
                             / double(qMax<qint64>(1, sinceTap.elapsed())));
            say(title->property("text").toString());
            ++ended;
            step = Step::Ended;
            since.start();
            return;
        }
        case Step::Ended:
            if (since.elapsed() < 500)
                return;
            click(&window, findVisible(root, QStringLiteral("doneButton")));
            step = Step::Home;
            return;
        }
    });
}
