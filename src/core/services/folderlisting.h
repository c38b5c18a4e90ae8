#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

#ifdef Q_OS_WIN
class QDirIterator;
#else
#include <dirent.h>
#endif

// The regular files and folders in one folder, read entry by entry without following links:
// links, pipes, sockets and devices are passed over. An entry that cannot be taken is listed
// with the reason instead of being passed over in silence: where names are bytes, one that is
// not valid UTF-8, which no receiver can be told and no text path can reach again, and one
// whose kind cannot be read.
class FolderListing
{
    Q_DISABLE_COPY_MOVE(FolderListing)

public:
    struct Entry
    {
        enum class Kind {
            File,
            Folder,
            Refused,
        };

        Kind kind = Kind::Refused;
        // A name that is not valid UTF-8 shows each byte that is not part of a character as
        // \xHH, so that the person can tell which entry it is.
        QString name {};
        // Files only.
        qint64 size = 0;
        // Why a refused entry cannot be taken.
        QString reason {};
    };

    explicit FolderListing(const QString &folder);
    ~FolderListing();

    // Takes the next entry in the order the folder holds them; false at the end, or when the
    // folder could not be opened or read on (errorString() then says why).
    bool next(Entry &entry);

    // Empty unless opening or reading the folder failed (Windows: where Qt's listing tells).
    const QString &errorString() const { return m_errorString; }

    // What a path given on its own leads to, a link followed: a regular file, a folder, or
    // refused with the reason (also when it is neither); without a name.
    static Entry lookUp(const QString &path);

private:
#ifdef Q_OS_WIN
    std::unique_ptr<QDirIterator> m_entries;
#else
    bool describe(const dirent &found, Entry &entry) const;
    void close();

    DIR *m_folder = nullptr;
#endif
    QString m_errorString;
};
