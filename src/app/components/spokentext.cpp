// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/components/spokentext.h"

SpokenText::SpokenText(QObject *parent)
    : QObject(parent)
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(defaultIntervalMs);
    connect(&m_quiet, &QTimer::timeout, this, &SpokenText::speak);
    m_urgentChange.setSingleShot(true);
    m_urgentChange.setInterval(0);
    connect(&m_urgentChange, &QTimer::timeout, this, &SpokenText::speak);
}

void SpokenText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged();
    if (!m_quiet.isActive())
        speak();
}

void SpokenText::setUrgent(const QString &urgent)
{
    if (urgent == m_urgent)
        return;
    m_urgent = urgent;
    Q_EMIT urgentChanged();
    if (m_urgent != m_spokenUrgent)
        m_urgentChange.start();
}

void SpokenText::setInterval(int interval)
{
    if (interval == m_quiet.interval())
        return;
    m_quiet.setInterval(interval);
    Q_EMIT intervalChanged();
}

void SpokenText::speak()
{
    m_urgentChange.stop();
    m_spokenUrgent = m_urgent;
    if (m_spoken == m_text)
        return;
    m_spoken = m_text;
    Q_EMIT spokenChanged();
    m_quiet.start();
}
