// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A stand-in for a file manager in the drag-and-drop test: a small window at a known place that
// starts a real drag of the files and folders given on its command line when the mouse is
// pressed on it, so that the drop reaches the other window through the display server.
//   drag_source X Y WIDTH HEIGHT PATH...
// It prints one line as each step is reached:
//   "Ready"        the window is on screen
//   "Dragging"     the mouse was pressed and the drag began
//   "Dropped"      the drag ended on a target that accepted the copy
//   "Not dropped"  the drag ended any other way
// It stays until it is ended, as a file manager does: the target reads the dragged paths from
// it after the drop.

#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QUrl>

#include <cstdio>

class DragSource : public QRasterWindow
{
public:
    explicit DragSource(const QList<QUrl> &urls)
        : m_urls(urls)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(QRect(QPoint(), size()), QColor(0x30, 0x70, 0xc0));
    }

    void exposeEvent(QExposeEvent *event) override
    {
        QRasterWindow::exposeEvent(event);
        if (isExposed() && !m_ready) {
            m_ready = true;
            say("Ready");
        }
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton || m_dragging)
            return;
        m_dragging = true;
        auto *data = new QMimeData;
        data->setUrls(m_urls);
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        say("Dragging");
        // Runs its own event loop until the button is released.
        const Qt::DropAction action = drag->exec(Qt::CopyAction);
        say(action == Qt::CopyAction ? "Dropped" : "Not dropped");
    }

private:
    static void say(const char *line)
    {
        std::fprintf(stdout, "%s\n", line);
        std::fflush(stdout);
    }

    QList<QUrl> m_urls;
    bool m_ready = false;
    bool m_dragging = false;
};

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 6) {
        std::fprintf(stderr, "usage: drag_source X Y WIDTH HEIGHT PATH...\n");
        return 2;
    }
    QList<QUrl> urls;
    for (const QString &path : arguments.mid(5))
        urls.append(QUrl::fromLocalFile(path));

    DragSource window(urls);
    window.setFlag(Qt::FramelessWindowHint);
    window.setGeometry(arguments.at(1).toInt(), arguments.at(2).toInt(), arguments.at(3).toInt(),
                       arguments.at(4).toInt());
    window.show();
    return app.exec();
}
