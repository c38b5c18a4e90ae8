// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/hostwindow.h"

#include "host/logcategories.h"

#include <QDateTime>
#include <QDebug>
#include <QIcon>
#include <QScreen>
#include <QtMath>

#include <algorithm>

namespace {
// The smallest window in physical pixels, whatever the screen's scaling.
constexpr QSize s_minimumPixels(380, 680);
} // namespace

HostWindow::HostWindow(QWindow *parent)
    : QQuickWindow(parent)
{
    setTitle(QStringLiteral("Pebblecast"));
    setPosition(10, 10);
    resize(480, 860);
    setColor(QColor(0xFF0D0F1Au));
    applyMinimumSize();
    connect(this, &QWindow::screenChanged, this, &HostWindow::applyMinimumSize);
}

void HostWindow::applyMinimumSize()
{
    // Sizes of a window are logical pixels: divide by the scaling, rounding up so that the
    // window never ends below the physical minimum.
    const qreal ratio = devicePixelRatio();
    setMinimumSize(
        QSize(qCeil(s_minimumPixels.width() / ratio), qCeil(s_minimumPixels.height() / ratio)));
}

void HostWindow::showWhenDrawn()
{
    setOpacity(0);
    // frameSwapped comes from the render thread; the window is made visible on its own thread,
    // by exposeEvent or, for a first frame drawn outside an expose, by the queued call.
    connect(
        this, &QQuickWindow::frameSwapped, this, [this] { m_frameSwapped = true; },
        static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::SingleShotConnection));
    connect(this, &QQuickWindow::frameSwapped, this, &HostWindow::revealFirstFrame,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    show();
}

void HostWindow::exposeEvent(QExposeEvent *event)
{
    // The scene graph has drawn and swapped the frame of an expose when this returns. On X11
    // the mapping of the window brings a second expose straight after the first, and its frame
    // would be drawn before the queued call ran: the window would stay transparent a frame
    // longer.
    QQuickWindow::exposeEvent(event);
    if (m_frameSwapped)
        revealFirstFrame();
}

void HostWindow::bringForward()
{
    setWindowStates(windowStates() & ~Qt::WindowMinimized);
    raise();
    requestActivate();
    alert(0);
}

void HostWindow::revealFirstFrame()
{
    if (m_revealed)
        return;
    m_revealed = true;
    qCDebug(lcTiming).noquote() << QStringLiteral("[Host] First frame at %1 ms since the epoch")
                                       .arg(QDateTime::currentMSecsSinceEpoch());
    setOpacity(1);
    const qreal ratio = devicePixelRatio();
    QList<int> widths;
    for (const QSize &size : icon().availableSizes())
        widths.append(size.width());
    std::sort(widths.begin(), widths.end());
    QStringList iconSizes;
    for (int width : std::as_const(widths))
        iconSizes.append(QString::number(width));
    qCDebug(lcHost).noquote()
        << QStringLiteral("[Host] Window \"%1\" shown at %2 x %3, at least %4 x %5 pixels, "
                          "its icon at %6 pixels")
               .arg(title())
               .arg(width())
               .arg(height())
               .arg(qRound(minimumWidth() * ratio))
               .arg(qRound(minimumHeight() * ratio))
               .arg(iconSizes.isEmpty() ? QStringLiteral("no") : iconSizes.join(u", "));
}
