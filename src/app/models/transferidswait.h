#pragma once

#include "models/incomingrequest.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Waits, for a limited time, for the ids of the transfers that the receiving engine creates
// after a request was accepted. The engine may report them before anyone starts waiting (while
// the accept call is still running), so the stored ids are read first. Ends exactly once:
// arrived() with the ids, or gaveUp() after the time-out or when the request goes away.
class TransferIdsWait : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int timeout READ timeout WRITE setTimeout NOTIFY timeoutChanged)

public:
    explicit TransferIdsWait(QObject *parent = nullptr);

    int timeout() const { return m_timeout; }
    void setTimeout(int milliseconds);

    // Starts waiting for request's ids; the end is always signalled from the event loop.
    Q_INVOKABLE void start(IncomingRequest *request);

Q_SIGNALS:
    void timeoutChanged();
    void arrived(const QStringList &ids);
    void gaveUp();

private:
    void _end(const std::optional<QStringList> &ids);

    int m_timeout = 5000;
    QPointer<IncomingRequest> m_request;
    QTimer m_timer;
    bool m_started = false;
    bool m_ended = false;
};
