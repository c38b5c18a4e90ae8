// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "e2e/windowdriver.h"

#include "core/services/settingskeys.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>

extern "C" bool pebblecastAppMain(QQmlEngine *engine, QQuickWindow *window,
                                  const QStringList &arguments);

namespace WindowDriver {

bool openApplication(QQmlEngine *engine, QQuickWindow *window, const QStringList &files)
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    // The temporary QSettings writes its file when it is destroyed at the end of this statement,
    // so the value is stored before the module loads.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Pebblecast"),
              QStringLiteral("Pebblecast"))
        .setValue(SettingsKeys::OnboardingSeen, true);
    if (window->width() <= 1 && window->height() <= 1)
        window->resize(480, 860);
    if (!pebblecastAppMain(engine, window, files))
        return false;
    window->show();
    return true;
}

// Searches depth first. A hidden item is skipped with its whole branch, since its children are not
// on screen either.
QQuickItem *findVisible(QQuickItem *parent, const QString &name)
{
    for (QQuickItem *child : parent->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = findVisible(child, name))
            return found;
    }
    return nullptr;
}

namespace {

QQuickWindow *s_window = nullptr;
int s_limitMs = 30000;

} // namespace

void drive(QQuickWindow *window, int limitMs)
{
    s_window = window;
    s_limitMs = limitMs;
}

QQuickWindow *window()
{
    return s_window;
}

QQuickItem *find(const QString &name)
{
    return findVisible(s_window->contentItem(), name);
}

void stuck(const QString &what)
{
    const QQuickItem *focused = s_window->activeFocusItem();
    say(QStringLiteral("Stuck: %1 (the keyboard on %2)")
            .arg(what,
                 focused ? QString::fromLatin1(focused->metaObject()->className()) + u' '
                         + focused->objectName()
                         : QStringLiteral("nothing")));
    std::exit(1);
}

void waitFor(const QString &what, const std::function<bool()> &ready)
{
    if (!QTest::qWaitFor(ready, s_limitMs))
        stuck(what);
}

QQuickItem *waitForItem(const QString &name)
{
    waitFor(name, [&] { return find(name) != nullptr; });
    QTest::qWait(600);
    return find(name);
}

QString batchLine(QQuickItem *parent)
{
    QStringList parts;
    for (const QString &name : {QStringLiteral("fileCount"), QStringLiteral("batchBytes"),
                                QStringLiteral("batchSpeed"), QStringLiteral("batchRemaining")}) {
        if (const QQuickItem *text = findVisible(parent, name))
            parts.append(text->property("text").toString());
    }
    return parts.join(QStringLiteral("; "));
}

void click(QQuickWindow *window, QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

int runSteps(int limitMs, const std::function<void()> &step)
{
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        if (elapsed.elapsed() > limitMs) {
            say(QStringLiteral("Timed out"));
            QCoreApplication::exit(1);
            return;
        }
        step();
    });
    poll.start(50);
    return QCoreApplication::exec();
}

void say(const QString &line)
{
    std::fprintf(stdout, "%s\n", qUtf8Printable(line));
    // Output to a pipe is buffered in blocks, so without the flush a waiting test would not see
    // the line yet.
    std::fflush(stdout);
}

double threadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace WindowDriver
