// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGINT and SIGTERM into a signal on the event loop. The handler only writes one byte
// into a pipe or ends the program (all it may safely do); the loop reads the byte back through a
// QSocketNotifier. A second signal that comes before the loop has handled the first ends the
// program at once, with the exit code of a job that the signal stopped: whatever the program
// waits on, a second Ctrl-C ends it.
class SignalWatcher : public QObject
{
    Q_OBJECT

public:
    explicit SignalWatcher(QObject *parent = nullptr);
    ~SignalWatcher() override;

Q_SIGNALS:
    void terminationRequested(int signalNumber);

private:
    void _onReadable();

    QSocketNotifier *m_notifier = nullptr;
};
