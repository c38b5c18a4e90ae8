#pragma once

#include <QFile>
#include <QHash>
#include <QSet>
#include <QString>

// Chooses the file for each announced file of one batch in the save folder, and reserves or
// creates it. Only the last component of the announced name counts (both "/" and "\" separate
// components), so every file lands directly in the folder; a name that is taken gets a counter
// before its last extension: photo.jpg, photo(1).jpg, photo(2).jpg. A name is taken when
// anything exists under it or an earlier file of the same batch was given it.
class ConflictResolver
{
public:
    // Which system's rules decide whether a name can be created as it is.
    enum class NameRules {
        Posix,
        Windows,
    };
#ifdef Q_OS_WIN
    static constexpr NameRules s_hostRules = NameRules::Windows;
#else
    static constexpr NameRules s_hostRules = NameRules::Posix;
#endif

    struct Resolved
    {
        // The path given to the file; on failure the last path tried.
        QString path;
        // Whether a file was created under the path (false for a reservation).
        bool created = false;
        // Empty on success.
        QString errorString;
    };

    explicit ConflictResolver(QString folder);

    // Creates an empty file under the first free name for the announced name and leaves it
    // open for writing in file, unbuffered. Each candidate is created exclusively, so finding a
    // name free and taking it are one step: a file that appears under a name meanwhile is never
    // truncated, the next name is taken instead. A name that is empty or names the folder
    // itself or its parent fails like any other file that cannot be created.
    Resolved resolveConflict(const QString &announcedName, QFile &file);

    // Gives the announced name the first name that is free now, without creating a file: no
    // later file of this batch is given it. createReserved creates the file when it is due.
    Resolved reserve(const QString &announcedName);

    // Creates the file reserved for the announced name under reservedPath and leaves it open in
    // file, as resolveConflict does; when something has appeared under that name since, the
    // next free name is taken instead.
    Resolved createReserved(const QString &announcedName, const QString &reservedPath, QFile &file);

    // Whether the system creates a file under exactly this name (one path component): not
    // empty, not "." or "..", and nothing the system would cut or change. Everywhere a NUL byte
    // ends the name early. On Windows trailing dots and spaces are stripped, a reserved device
    // name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, in any case and with any extension)
    // opens the device, and a colon names an alternate stream of another file.
    static bool isFileName(const QString &name, NameRules rules = s_hostRules);

private:
    // Gives the announced name its first free name: with a file, by creating it there; without,
    // by finding nothing on disk under it.
    Resolved _resolve(const QString &announcedName, QFile *file);
    static bool createExclusively(const QString &path, QFile &file);
    static QString lastComponent(const QString &announcedName);
    static bool isWindowsDeviceName(const QString &name);
    static bool existsOnDisk(const QString &path);
    QString pathOf(const QString &name) const;

    QString m_folder;
    // The names given in this batch, without the folder: a name that needs no change shares
    // its text with the announced one, so a batch of many files costs little here.
    QSet<QString> m_given;
    // Per name that needed a counter, the counter last given to it.
    QHash<QString, quint64> m_lastCounter;
};
