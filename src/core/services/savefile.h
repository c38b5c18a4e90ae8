// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#ifdef Q_OS_WIN
#include <QFile>
#else
#include "core/utils/filedescriptor.h"

#include <memory>
#endif

// A file that one receive makes below the save folder (SaveTree), open for writing. Where the
// system has descriptors it is written with plain system calls, and it also holds the folder it
// was made in and, once it has one, its name there: it is removed from that folder, so a folder
// on its path that someone replaces by a link meanwhile never leads the removal anywhere else.
// Elsewhere it is a QFile, which has its name from the start and is removed by its path.
class SaveFile
{
public:
    bool isOpen() const;
    // Writes all length bytes at the file's offset; false with the reason in errorString().
    bool write(const char *data, qint64 length);
    // Closes the file; false when the system reports that written data was lost, with the reason
    // in errorString(). Closing a closed file does nothing.
    bool close();
    QString errorString() const { return m_errorString; }
    // The open file's descriptor, -1 while none is open.
    int handle() const;

    struct Removal
    {
        // Whether the file was there under its name and is gone now.
        bool removed = false;
        // Empty unless something was there that could not be removed.
        QString errorString;
    };

    // Closes the file and removes its name from the folder it was made in. A file without a
    // name is gone once closed.
    Removal remove();

#ifdef Q_OS_WIN
    // The file that SaveTree opens by its path.
    QFile &file()
    {
        return m_file;
    }
#else
    // Takes over a descriptor open for writing.
    void adopt(int fd)
    {
        m_fd.reset(fd);
    }
    // Where SaveTree made the file: the folder's descriptor, and the name there, empty while the
    // file has none.
    void setPlace(std::shared_ptr<const FileDescriptor> folder, QByteArray name);
#endif

private:
    QString m_errorString;
#ifdef Q_OS_WIN
    QFile m_file;
#else
    FileDescriptor m_fd;
    std::shared_ptr<const FileDescriptor> m_folder;
    QByteArray m_name;
#endif
};
