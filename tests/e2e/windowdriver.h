#pragma once

#include <QString>

class QQuickItem;
class QQuickWindow;

// What the programs that drive the whole window as a person would (gui_receiver, gui_sender,
// gui_settings) share: finding what is on screen, pressing it, and telling the test.
namespace WindowDriver {

// The visible item named name inside parent, or null.
QQuickItem *findVisible(QQuickItem *parent, const QString &name);
// A left click in the middle of item.
void click(QQuickWindow *window, QQuickItem *item);
// One line on standard output, at once.
void say(const QString &line);
// Processor time this thread has used, in seconds.
double threadSeconds();

} // namespace WindowDriver
