// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole program as it takes files dragged onto it from another program, for the end-to-end
// test of drops on the window. It starts the application module in a window as wren_relay does
// (past the onboarding pages), at a known place on the screen, and prints a line as each step is
// reached; the drag itself comes from outside:
//   "Home"           the home screen is up, ready for the drag
//   "Overlay"        a drag is over the window: the drop overlay shows
//   "Banner TEXT"    the dropped items were indexed: the Send tab's banner shows TEXT
// It exits 0 after the banner; 1 when a step is not reached within the time given.
//   gui_drop MILLISECONDS X Y

#include "e2e/windowdriver.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

using namespace WindowDriver;
using namespace Qt::StringLiterals;

namespace {

// The home screen has slid in when its drop area covers the whole window.
bool homeSettled()
{
    const QQuickItem *area = find(u"windowDropArea"_s);
    return find(u"tabBar"_s) && area
        && area->mapRectToScene(area->boundingRect()) == QRectF(QPointF(), window()->size());
}

bool overlayShows()
{
    const QQuickItem *overlay = find(u"dragOverlay"_s);
    return overlay && overlay->opacity() > 0;
}

// The banner's text once the dropped items are indexed: while they are, it reads "Scanning".
QString bannerText()
{
    QQuickItem *banner = find(u"filesBanner"_s);
    const QQuickItem *text = banner ? findVisible(banner, u"bannerText"_s) : nullptr;
    const QString shown = text ? text->property("text").toString() : QString();
    return shown.contains(u"dropped files ready"_s) ? shown : QString();
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();

    QQmlEngine engine;
    QQuickWindow window;
    drive(&window, arguments.value(1, u"60000"_s).toInt());
    window.setFlag(Qt::FramelessWindowHint);
    window.setGeometry(arguments.value(2).toInt(), arguments.value(3).toInt(), 480, 860);
    if (!openApplication(&engine, &window, {}))
        return 1;

    waitFor(u"the home screen"_s, homeSettled);
    say(u"Home"_s);
    waitFor(u"the drop overlay"_s, overlayShows);
    say(u"Overlay"_s);
    QString banner;
    waitFor(u"the dropped files"_s, [&banner] { return !(banner = bannerText()).isEmpty(); });
    say(u"Banner "_s + banner);
    return 0;
}
