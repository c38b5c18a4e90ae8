// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/utils/formatcount.h"

#include <QLocale>

QString formatCount(qint64 count)
{
    // The program's texts are English whatever the system's language.
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(count);
}
