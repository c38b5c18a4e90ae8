// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/receivewriter.h"

#include "core/models/transferitem.h"
#include "core/utils/logcategories.h"
#include "core/utils/printable.h"

#include <QDir>

namespace {

// The files from the one being written on that are created and held open: a batch of any
// length holds at most this many descriptors, and each file is opened once.
constexpr size_t openAheadFiles = 64;

QString writeError(const TransferItem &record, const QString &reason)
{
    return QStringLiteral("Could not write %1: %2").arg(*record.savePath(), reason);
}

} // namespace

ReceiveWriter::ReceiveWriter(QString folder, FileEntryList files)
    : m_folder(std::move(folder))
    , m_files(std::move(files))
{ }

bool ReceiveWriter::begin()
{
    if (!QDir().mkpath(m_folder)) {
        m_errorString = QStringLiteral("Could not create the save folder %1").arg(m_folder);
        return false;
    }
    m_resolver.emplace(m_folder);
    return true;
}

ConflictResolver::Resolved ReceiveWriter::reserve(const QString &announcedName)
{
    return m_resolver->reserve(announcedName);
}

bool ReceiveWriter::openAhead(const QList<TransferItem *> &records)
{
    while (m_open.size() < openAheadFiles
           && m_current + qsizetype(m_open.size()) < records.size()) {
        const qsizetype index = m_current + qsizetype(m_open.size());
        TransferItem *record = records[index];
        auto file = std::make_unique<SaveFile>();
        const ConflictResolver::Resolved created =
            m_resolver->createReserved(record->fileName(), *record->savePath(), *file);
        if (!created.created) {
            m_errorString = created.errorString;
            return false;
        }
        record->setSavePath(created.folderPrefix, created.relative);
        m_open.push_back({std::move(file), record});
    }
    return true;
}

bool ReceiveWriter::write(const char *data, qint64 length)
{
    const OpenFile &open = m_open.front();
    if (!open.file->write(data, length)) {
        m_errorString = writeError(*open.record, open.file->errorString());
        return false;
    }
    m_written += length;
    return true;
}

SplicePipe::Moved ReceiveWriter::splice(SplicePipe &pipe, qintptr socket, qint64 maxBytes)
{
    const OpenFile &open = m_open.front();
    const SplicePipe::Moved moved = pipe.move(socket, open.file->handle(), maxBytes);
    m_written += moved.bytes;
    if (moved.fileFailed)
        m_errorString = writeError(*open.record, qt_error_string(moved.error));
    return moved;
}

// A whole file that has no name yet takes the one reserved for it, or the next free one when
// something appeared under it meanwhile.
bool ReceiveWriter::finishCurrent()
{
    const OpenFile &open = m_open.front();
    const ConflictResolver::Resolved named =
        m_resolver->nameReserved(open.record->fileName(), *open.record->savePath(), *open.file);
    if (!named.named) {
        m_errorString = named.errorString;
        return false;
    }
    open.record->setSavePath(named.folderPrefix, named.relative);
    if (!open.file->close()) {
        m_errorString = writeError(*open.record, open.file->errorString());
        return false;
    }
    m_open.pop_front();
    ++m_current;
    m_written = 0;
    return true;
}

// Each file is removed from the folder it was made in, never through its path, in which a
// folder may have been replaced by a link meanwhile.
void ReceiveWriter::removeOpenFiles(bool logged)
{
    for (const OpenFile &open : m_open) {
        const QString path = *open.record->savePath();
        const SaveFile::Removal removal = open.file->remove();
        // The paths carry names that came from the sender: control characters in them must
        // neither reach a terminal nor start a forged log line.
        if (logged && removal.removed)
            qCInfo(lcTransfer).noquote()
                << printable(QStringLiteral("[FileTransfer] Deleted partial file: ") + path);
        else if (logged && !removal.errorString.isEmpty())
            qCWarning(lcTransfer).noquote()
                << printable(QStringLiteral("[FileTransfer] Could not delete partial file: %1: %2")
                                 .arg(path, removal.errorString));
    }
    m_open.clear();
}

void ReceiveWriter::removeMadeFolders()
{
    if (m_resolver)
        m_resolver->removeCreatedFolders();
}
