// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/valueoption.h"

#include <QCommandLineParser>

QString addValueOption(QCommandLineParser &parser, const char *name, const char *fallback)
{
    parser.addOption({QString::fromLatin1(name), QString::fromLatin1(name), QStringLiteral("value"),
                      QString::fromLatin1(fallback)});
    return QString::fromLatin1(name);
}
