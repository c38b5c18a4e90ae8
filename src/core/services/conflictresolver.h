#pragma once

#include <QHash>
#include <QSet>
#include <QString>

// Chooses and creates the file for each announced file of one batch in the save folder. Only
// the last component of the announced name counts (both "/" and "\" separate components), so
// every file lands directly in the folder; a name that is taken gets a counter before its last
// extension: photo.jpg, photo(1).jpg, photo(2).jpg. A name is taken when anything exists under
// it or an earlier file of the same batch was given it.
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
        bool created = false;
        QString errorString;
    };

    explicit ConflictResolver(QString folder);

    // Creates an empty file under the first free name for the announced name and closes it.
    // Each candidate is created exclusively, so finding a name free and taking it are one step:
    // a file that appears under a name meanwhile is never truncated, the next name is taken
    // instead. A name that is empty or names the folder itself or its parent fails like any
    // other file that cannot be created.
    Resolved resolveConflict(const QString &announcedName);

    // Whether the system creates a file under exactly this name (one path component): not
    // empty, not "." or "..", and nothing the system would cut or change. Everywhere a NUL byte
    // ends the name early. On Windows trailing dots and spaces are stripped, a reserved device
    // name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, in any case and with any extension)
    // opens the device, and a colon names an alternate stream of another file.
    static bool isFileName(const QString &name, NameRules rules = s_hostRules);

private:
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
