// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The decimal text of x with exactly `digits` digits after the point (no point for 0 digits),
// rounded to the nearest such text on the exact binary value of x; a value exactly half-way
// goes to the larger magnitude. fixedPoint(1.25, 1) is "1.3", fixedPoint(1.005, 2) is "1.00"
// because the double nearest 1.005 lies just below it.
QString fixedPoint(double x, int digits);
