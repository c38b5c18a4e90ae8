#include "host/hostwindow.h"

#include <QDebug>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcHost, "pebblecast.host")
}

HostWindow::HostWindow(QWindow *parent)
    : QQuickWindow(parent)
{
    setTitle(QStringLiteral("Pebblecast"));
    setPosition(10, 10);
    resize(480, 860);
    setMinimumSize(QSize(380, 680));
    setColor(QColor(0xFF0D0F1Au));
}

void HostWindow::showWhenDrawn()
{
    setOpacity(0);
    // frameSwapped comes from the render thread; the queued call makes the window visible on
    // the window's own thread.
    connect(this, &QQuickWindow::frameSwapped, this, &HostWindow::revealFirstFrame,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    show();
}

void HostWindow::revealFirstFrame()
{
    setOpacity(1);
    qCDebug(lcHost).noquote() << QStringLiteral("[Host] Window \"%1\" shown at %2 x %3")
                                     .arg(title())
                                     .arg(width())
                                     .arg(height());
}
