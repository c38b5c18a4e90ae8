// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/fileidentity.h"

#include <QIODevice>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

// A file that the user chose to send: the name and size to announce, and where its bytes come
// from. The program itself always sets a path; a stream factory is an alternative source
// (any readable device, for example a QBuffer) and wins when both are set.
struct FileSource
{
    using StreamFactory = std::function<std::unique_ptr<QIODevice>()>;

    QString name;
    qint64 size = 0;
    std::optional<QString> path;
    StreamFactory streamFactory;
    // The folders from the one the user chose down to the file, "/" between them: "photos/2024"
    // for photos/2024/a.jpg out of the chosen folder photos; empty for a file chosen on its own.
    QString folder {};
    // The regular file that the path led to when it was listed; opening the path yields nothing
    // else. Unknown where the system has no such identity (Windows) or nothing listed the path.
    std::optional<FileIdentity> identity {};
    // Whether the path was given as a link to the file, which opening it then follows; any other
    // path is opened only where its last part is no link.
    bool followsLink = false;

    // The name with its folders in front ("photos/2024/a.jpg"); the name when it has none.
    QString relativeName() const { return below(folder, name); }
    // name inside folder, "/" between them; name alone when folder is empty.
    static QString below(const QString &folder, const QString &name);

    // The source's byte stream, not opened yet: whoever reads it opens it at its first read,
    // so it yields what the file holds at that moment, and a missing or unreadable file shows
    // up as that device's open or read error; so does a path that leads to anything but the
    // regular file that was listed (ListedFile). Returns null and sets *errorText when the
    // source has neither a stream factory nor a path.
    std::unique_ptr<QIODevice> openRead(QString *errorText) const;
};
