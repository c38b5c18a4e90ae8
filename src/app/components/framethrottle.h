// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QTimer>

// Turns any number of pokes into one timeout at the next frame: a service may notify on every
// progress record, while a screen needs to redraw at most once per frame.
class FrameThrottle : public QTimer
{
    Q_OBJECT

public:
    static constexpr int frameIntervalMs = 16;

    explicit FrameThrottle(QObject *parent = nullptr);

    // Schedules the timeout unless one is already due.
    void poke();
};
