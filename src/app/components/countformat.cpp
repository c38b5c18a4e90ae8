// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/components/countformat.h"

#include "core/utils/formatcount.h"

QString CountFormat::format(qint64 count)
{
    return formatCount(count);
}
