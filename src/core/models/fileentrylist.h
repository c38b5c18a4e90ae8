// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/fileentry.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// The files announced in a transfer header, kept compactly: the UTF-8 bytes of every name in
// one buffer and, per file, where its name ends and its declared size. A header of many files
// costs a few bytes per file this way; a name becomes a QString only when it is asked for.
class FileEntryList
{
public:
    FileEntryList() = default;
    explicit FileEntryList(const QList<FileEntry> &files);

    // Appends a file whose name is the valid UTF-8 text nameUtf8.
    void append(QByteArrayView nameUtf8, qint64 size);

    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    QString name(qsizetype index) const;
    // The name's UTF-8 bytes as the header held them, valid while the list is.
    QByteArrayView nameUtf8(qsizetype index) const;
    qint64 fileSize(qsizetype index) const { return m_entries.at(index).size; }
    FileEntry at(qsizetype index) const { return {name(index), fileSize(index)}; }
    QList<FileEntry> toList() const;

private:
    // A name starts where the one before it ends.
    struct Entry
    {
        qsizetype nameEnd = 0;
        qint64 size = 0;
    };

    QByteArray m_names;
    QList<Entry> m_entries;
};
