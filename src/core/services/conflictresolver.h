#pragma once

#include <QHash>
#include <QSet>
#include <QString>

// Chooses where each announced file of one batch is written in the save folder: only the last
// component of the announced name counts (both "/" and "\" separate components), and a name
// that is taken gets a counter before its last extension: photo.jpg, photo(1).jpg, photo(2).jpg.
// A name is taken when a file or folder of that path exists or an earlier file of the same
// batch was given that path.
class ConflictResolver
{
public:
    explicit ConflictResolver(QString folder);

    // The full path for the announced name, remembered as given. A name that is empty or names
    // the folder itself or its parent is returned unchanged, so opening it fails like any other
    // unwritable path.
    QString _resolveConflict(const QString &announcedName);

    struct Created
    {
        QString path;
        bool created = false;
        QString errorString;
    };
    // Creates an empty file for the announced name under the path _resolveConflict gives, and
    // closes it. The file is created exclusively: when a file appears under the chosen name
    // before it is created, the next free name is taken instead, so no existing file is ever
    // truncated. On failure `path` is the last path tried and `created` is false.
    Created createFile(const QString &announcedName);

private:
    static QString lastComponent(const QString &announcedName);
    static bool isFileName(const QString &name);
    static bool existsOnDisk(const QString &path);
    bool isTaken(const QString &path) const;
    QString pathOf(const QString &name) const;

    QString m_folder;
    QSet<QString> m_given;
    QHash<QString, quint64> m_lastCounter;
};
