#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGINT and SIGTERM into a signal on the event loop. The handler only writes one byte
// into a pipe (all it may safely do); the loop reads it back through a QSocketNotifier.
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
