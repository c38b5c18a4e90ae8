// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/models/fileentrylist.h"

#include <QStringDecoder>

FileEntryList::FileEntryList(const QList<FileEntry> &files)
{
    m_entries.reserve(files.size());
    for (const FileEntry &file : files)
        append(file.name.toUtf8(), file.size);
}

void FileEntryList::append(QByteArrayView nameUtf8, qint64 size)
{
    // The bytes go in first, because the buffer's new size is recorded as this name's end: "a.txt"
    // and then "bc" give the ends 5 and 7.
    m_names.append(nameUtf8.data(), nameUtf8.size());
    m_entries.append({m_names.size(), size});
}

QString FileEntryList::name(qsizetype index) const
{
    // As the header was read: a leading byte-order mark is a character of the name.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless
                               | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(nameUtf8(index));
}

QByteArrayView FileEntryList::nameUtf8(qsizetype index) const
{
    const qsizetype start = index > 0 ? m_entries.at(index - 1).nameEnd : 0;
    return QByteArrayView(m_names).sliced(start, m_entries.at(index).nameEnd - start);
}

QList<FileEntry> FileEntryList::toList() const
{
    QList<FileEntry> files;
    files.reserve(size());
    for (qsizetype index = 0; index < size(); ++index)
        files.append(at(index));
    return files;
}
