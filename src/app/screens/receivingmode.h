#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The rule for announcing this device as ready to receive: on exactly while the home screen is
// on screen (started) with its Receive tab current, off otherwise and once the home screen is
// gone. The discovery service (or a PeerSource) is told only when the answer changes.
class ReceivingMode : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *discovery READ discovery WRITE setDiscovery NOTIFY changed)
    Q_PROPERTY(bool started READ started WRITE setStarted NOTIFY changed)
    Q_PROPERTY(
        bool receiveTabCurrent READ receiveTabCurrent WRITE setReceiveTabCurrent NOTIFY changed)

public:
    using QObject::QObject;
    ~ReceivingMode() override;

    QObject *discovery() const { return m_discovery; }
    void setDiscovery(QObject *discovery);
    bool started() const { return m_started; }
    void setStarted(bool started);
    bool receiveTabCurrent() const { return m_receiveTabCurrent; }
    void setReceiveTabCurrent(bool current);

Q_SIGNALS:
    void changed();

private:
    void _apply(bool receiving);

    QPointer<QObject> m_discovery;
    bool m_started = false;
    bool m_receiveTabCurrent = true;
    // What the discovery service was last told; nothing until the home screen has started.
    std::optional<bool> m_told;
};
