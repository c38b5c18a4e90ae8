// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/home/receivingmode.h"

ReceivingMode::~ReceivingMode()
{
    m_started = false;
    if (m_told)
        _apply();
}

void ReceivingMode::setDiscovery(PeerSource *discovery)
{
    if (m_discovery == discovery)
        return;
    m_discovery = discovery;
    m_told.reset();
    Q_EMIT changed();
    if (m_started)
        _apply();
}

void ReceivingMode::setStarted(bool started)
{
    if (m_started == started)
        return;
    m_started = started;
    Q_EMIT changed();
    _apply();
}

void ReceivingMode::setReceiveTabCurrent(bool current)
{
    if (m_receiveTabCurrent == current)
        return;
    m_receiveTabCurrent = current;
    Q_EMIT changed();
    if (m_started)
        _apply();
}

void ReceivingMode::setVisibleWhileOpen(bool visible)
{
    if (m_visibleWhileOpen == visible)
        return;
    m_visibleWhileOpen = visible;
    Q_EMIT changed();
    if (m_started)
        _apply();
}

bool ReceivingMode::_receiving() const
{
    return m_started && (m_receiveTabCurrent || m_visibleWhileOpen);
}

void ReceivingMode::_apply()
{
    const bool receiving = _receiving();
    if (!m_discovery || m_told == receiving)
        return;
    m_told = receiving;
    m_discovery->setReceivingMode(receiving);
}
