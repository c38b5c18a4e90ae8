// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// This process's peak resident memory as the kernel reports it ("12332 kB"), or "?".
QString peakResident();
