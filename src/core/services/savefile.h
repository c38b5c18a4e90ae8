#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#ifndef Q_OS_WIN
#include "core/utils/filedescriptor.h"

#include <memory>
#endif

// A file that one receive makes below the save folder (SaveTree), open for writing. Where the
// system has descriptors it also holds the folder it was made in and, once it has one, its name
// there: it is removed from that folder, so a folder on its path that someone replaces by a link
// meanwhile never leads the removal anywhere else. Elsewhere every file has its name from the
// start and is removed by its path.
class SaveFile
{
public:
    // Written to with file().
    QFile &file() { return m_file; }
    const QFile &file() const { return m_file; }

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

#ifndef Q_OS_WIN
    // Where SaveTree made the file: the folder's descriptor, and the name there, empty while the
    // file has none.
    void setPlace(std::shared_ptr<const FileDescriptor> folder, QByteArray name);
#endif

private:
    QFile m_file;
#ifndef Q_OS_WIN
    std::shared_ptr<const FileDescriptor> m_folder;
    QByteArray m_name;
#endif
};
