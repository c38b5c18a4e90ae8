// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;

// What the programs that drive the whole window as a person would (gui_receiver, gui_sender,
// gui_settings and the others) share: finding what is on screen, waiting for it, pressing it,
// and telling the test.
namespace WindowDriver {

// Opens the application module in window as wren_relay does, in the Basic style, for a user who
// has seen the onboarding pages (the home screen follows the splash), with files on its command
// line, and shows it; a window without a size of its own gets 480 x 860. False when the module
// does not load.
bool openApplication(QQmlEngine *engine, QQuickWindow *window, const QStringList &files = {});

// The visible item named name inside parent, or null.
QQuickItem *findVisible(QQuickItem *parent, const QString &name);

// Drives window from now on, for the calls below; a step that takes longer than limitMs is
// stuck.
void drive(QQuickWindow *window, int limitMs);
// The window driven.
QQuickWindow *window();
// The visible item named name in the window driven, or null.
QQuickItem *find(const QString &name);
// Says "Stuck: WHAT (the keyboard on CLASS NAME)" and ends the program with 1.
[[noreturn]] void stuck(const QString &what);
// Waits until ready() holds; stuck on what when it does not in time.
void waitFor(const QString &what, const std::function<bool()> &ready);
// The item named name once it shows and the screen holding it has settled: a person waits for
// a screen to slide in before pressing on it.
QQuickItem *waitForItem(const QString &name);

// The batch line in sight, as "2 / 24 files; 2.00 MB / 24.00 MB; 1.2 MB/s; ETA: 20s" (its speed
// and time left only while they show), or an empty text when there is none.
QString batchLine(QQuickItem *parent);
// A left click in the middle of item.
void click(QQuickWindow *window, QQuickItem *item);
// Calls step every 50 ms until the application exits, and returns its exit code; once limitMs
// have gone by it says "Timed out" and exits with 1 instead.
int runSteps(int limitMs, const std::function<void()> &step);
// One line on standard output, at once.
void say(const QString &line);
// Processor time this thread has used, in seconds.
double threadSeconds();

} // namespace WindowDriver
