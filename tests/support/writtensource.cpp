// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/writtensource.h"

#include "support/writefile.h"

#include <QDir>

FileSource writtenSource(const QString &folder, const QString &name, const QByteArray &content)
{
    FileSource source;
    source.name = name;
    source.size = content.size();
    source.path = QDir(folder).filePath(name);
    if (!writeFile(*source.path, content))
        qFatal("cannot write the test file %s", qPrintable(*source.path));
    return source;
}
