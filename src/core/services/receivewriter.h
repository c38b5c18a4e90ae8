// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/fileentrylist.h"
#include "core/services/conflictresolver.h"
#include "core/services/savefile.h"
#include "core/services/splicepipe.h"

#include <QList>
#include <QString>

#include <deque>
#include <memory>
#include <optional>

class TransferItem;

// The files of one accepted batch, in header order: reserves their names in the save folder,
// creates the files shortly before their data comes, writes each file's data, names and closes
// it once whole, and on failure or cancellation removes what it made that is not whole. The
// records are the caller's: the writer only keeps each record's save path up to date.
//
// One file at a time is written, the current one; the files after it that are already open
// wait for their data.
class ReceiveWriter
{
public:
    ReceiveWriter(QString folder, FileEntryList files);
    Q_DISABLE_COPY_MOVE(ReceiveWriter)

    // Creates the save folder and everything needed to make files in it; false with the reason
    // in errorString(). Comes first.
    bool begin();

    // Gives the next announced file, named announcedName, the first name that is free now,
    // without creating the file; no later file of the batch is given it. The text is shared with
    // the name given where it needs no change.
    ConflictResolver::Resolved reserve(const QString &announcedName);

    // Creates the files after the open ones, among the reserved ones whose records are given,
    // until a small number are open, and stores where each was made in its record. False when
    // one could not be created, with the reason in errorString().
    bool openAhead(const QList<TransferItem *> &records);

    // The index of the file being written; every file before it is whole.
    qsizetype current() const { return m_current; }
    bool allDone() const { return m_current >= m_files.size(); }
    // The bytes still to come for the current file.
    qint64 remaining() const { return m_files.fileSize(m_current) - m_written; }

    // Writes all length bytes into the current file; false with the reason in errorString().
    bool write(const char *data, qint64 length);
    // Moves at most maxBytes of what the socket holds now straight into the current file.
    SplicePipe::Moved splice(SplicePipe &pipe, qintptr socket, qint64 maxBytes);

    // Names the whole current file (the name reserved for it, or the next free one when
    // something appeared under it meanwhile), closes it, stores its path in its record, and
    // makes the next file the current one. False with the reason in errorString().
    bool finishCurrent();

    // Closes the files still open, which are the ones not whole, and removes those that have a
    // name already, each from the folder it was made in; logged says whether each removal is
    // logged. A file not made yet is never touched: what is under its name may belong to
    // someone else.
    void removeOpenFiles(bool logged);
    // The folders this batch made that hold nothing of anyone's now.
    void removeMadeFolders();

    QString errorString() const { return m_errorString; }

private:
    struct OpenFile
    {
        std::unique_ptr<SaveFile> file;
        TransferItem *record;
    };

    const QString m_folder;
    const FileEntryList m_files;
    std::optional<ConflictResolver> m_resolver;
    // The current file and the ones after it, in order, still open: the only files of the
    // batch that a failure ever removes, as only these were made by this receive and are not
    // whole.
    std::deque<OpenFile> m_open;
    qsizetype m_current = 0;
    qint64 m_written = 0;
    QString m_errorString;
};
