// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/temporaryhome.h"

#include <QDir>
#include <QStandardPaths>

TemporaryHome::TemporaryHome()
{
    const QByteArray home = QFile::encodeName(m_dir.path());
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    qputenv("XDG_DATA_HOME", home + "/.local/share");
    qputenv("XDG_CACHE_HOME", home + "/.cache");
    QStandardPaths::setTestModeEnabled(true);
}

bool TemporaryHome::isValid() const
{
    // The added slash keeps a sibling such as /tmp/ab from passing for /tmp/a.
    return m_dir.isValid() && documentsPath().startsWith(m_dir.path() + QLatin1Char('/'));
}

QString TemporaryHome::documentsPath() const
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}
