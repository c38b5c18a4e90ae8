// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/components/framethrottle.h"

#include <QList>
#include <QObject>
#include <QPointer>

// The source a model reads from, and the model's connections to it: each signal named when the
// source is set pokes the model's frame throttle, so that however often the source announces a
// change the model reads it again at most once per frame. Setting another source (or none)
// ends every connection made to the one before.
template<typename Source> class FollowedSource
{
public:
    explicit FollowedSource(FrameThrottle &throttle)
        : m_throttle(throttle)
    { }

    Source *get() const { return m_source; }

    // Follows source, each of signals poking the throttle; false when it is followed already.
    template<typename... Signals> bool set(Source *source, Signals... signals)
    {
        if (m_source == source)
            return false;
        for (const QMetaObject::Connection &connection : std::as_const(m_connections))
            QObject::disconnect(connection);
        m_connections.clear();
        m_source = source;
        if (source)
            (m_connections.append(
                 QObject::connect(source, signals, &m_throttle, &FrameThrottle::poke)),
             ...);
        return true;
    }

    // Connects one more of the source's signals to slot, until the source is replaced.
    template<typename Signal, typename Context, typename Slot>
    void connect(Signal signal, const Context *context, Slot slot)
    {
        if (m_source)
            m_connections.append(QObject::connect(m_source.data(), signal, context, slot));
    }

private:
    FrameThrottle &m_throttle;
    QPointer<Source> m_source;
    QList<QMetaObject::Connection> m_connections;
};
