// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/components/framethrottle.h"

FrameThrottle::FrameThrottle(QObject *parent)
    : QTimer(parent)
{
    setSingleShot(true);
    setInterval(frameIntervalMs);
}

void FrameThrottle::poke()
{
    if (!isActive())
        start();
}
