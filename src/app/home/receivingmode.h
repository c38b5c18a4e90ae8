// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/services/peersource.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The rule for announcing this device as ready to receive: on exactly while the home screen is
// on screen (started) with its Receive tab current, or, when the user wants to be visible while
// the window is open, on from the home screen's start on, whatever screen is on top of it (the
// home screen answers requests under every other screen); off otherwise and once the home screen
// is gone. The discovery service is told only when the answer changes.
class ReceivingMode : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PeerSource *discovery READ discovery WRITE setDiscovery NOTIFY changed)
    Q_PROPERTY(bool started READ started WRITE setStarted NOTIFY changed)
    Q_PROPERTY(
        bool receiveTabCurrent READ receiveTabCurrent WRITE setReceiveTabCurrent NOTIFY changed)
    Q_PROPERTY(bool visibleWhileOpen READ visibleWhileOpen WRITE setVisibleWhileOpen NOTIFY changed)

public:
    using QObject::QObject;
    ~ReceivingMode() override;

    PeerSource *discovery() const { return m_discovery; }
    void setDiscovery(PeerSource *discovery);
    bool started() const { return m_started; }
    void setStarted(bool started);
    bool receiveTabCurrent() const { return m_receiveTabCurrent; }
    void setReceiveTabCurrent(bool current);
    bool visibleWhileOpen() const { return m_visibleWhileOpen; }
    void setVisibleWhileOpen(bool visible);

Q_SIGNALS:
    void changed();

private:
    bool _receiving() const;
    void _apply();

    QPointer<PeerSource> m_discovery;
    bool m_started = false;
    bool m_receiveTabCurrent = true;
    bool m_visibleWhileOpen = false;
    // What the discovery service was last told; nothing until the home screen has started.
    std::optional<bool> m_told;
};
