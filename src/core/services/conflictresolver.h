// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/services/savetree.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// Chooses the file for each announced file of one batch in the save folder, and reserves or
// creates it. A relative name ("photos/2024/a.jpg", "/" between the parts) lands in its folders
// below the save folder when every part is a name that can be created as it is; any other name
// lands directly in the save folder under its last component (both "/" and "\" end a component
// there). The top folder of a relative name is resolved once per batch and created at once: a
// second "photos" tree arrives whole as "photos(1)/...". A file name that is taken in its
// folder gets a counter before its last extension: photo.jpg, photo(1).jpg, photo(2).jpg. A
// name is taken when anything exists under it or an earlier file of the same batch was given
// it. Folders and files are made without following any link (SaveTree).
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
        // The path given to the file, on failure the last path tried, in two parts: the save
        // folder with a separator at its end, the same text for every file of the batch, and
        // the name below it.
        QString folderPrefix;
        QString relative;
        // Whether a file was created or opened for the path (false for a reservation).
        bool created = false;
        // Whether the file is there under the path; one opened without a name takes it from
        // nameReserved.
        bool named = false;
        // Empty on success.
        QString errorString;

        QString path() const { return folderPrefix + relative; }
    };

    explicit ConflictResolver(QString folder, NameRules rules = s_hostRules);

    // Creates an empty file under the first free name for the announced name and leaves it
    // open for writing in file, unbuffered. Each candidate is created exclusively, so finding a
    // name free and taking it are one step: a file that appears under a name meanwhile is never
    // truncated, the next name is taken instead. A name that is empty or names the folder
    // itself or its parent fails like any other file that cannot be created.
    Resolved resolveConflict(const QString &announcedName, SaveFile &file);

    // Gives the announced name the first name that is free now, without creating a file: no
    // later file of this batch is given it. createReserved creates the file when it is due.
    // The top folder of a relative name is created here already, the folders below it with
    // the file.
    Resolved reserve(const QString &announcedName);

    // Opens the file reserved for the announced name under reservedPath for writing in file,
    // unbuffered. Where the system can, the file has no name yet (SaveTree::openFile) and
    // nameReserved gives it one once it is whole; elsewhere it is created as resolveConflict
    // creates it, and when something has appeared under that name since, the next free name is
    // taken instead.
    Resolved createReserved(const QString &announcedName, const QString &reservedPath,
                            SaveFile &file);

    // Gives the file that createReserved opened its name, reservedPath, or when something has
    // appeared under that name since, the next free name; never replaces what is there. A file
    // created under its name keeps it.
    Resolved nameReserved(const QString &announcedName, const QString &reservedPath,
                          SaveFile &file);

    // Whether the system creates a file under exactly this name (one path component): not
    // empty, not "." or "..", and nothing the system would cut or change. Everywhere a NUL byte
    // ends the name early. On Windows trailing dots and spaces are stripped, a reserved device
    // name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, in any case and with any extension)
    // opens the device, and a colon names an alternate stream of another file.
    static bool isFileName(const QString &name, NameRules rules = s_hostRules);

    // The parts of a name with folders in it ("photos", "2024", "a.jpg"), when every part is a
    // name that can be created as it is and none holds a backslash (a separator on Windows);
    // nullopt for a bare name and for one whose parts are not all clean, which then loses its
    // folders and is saved under its last component, as a bare name always was.
    static std::optional<QStringList> folderParts(const QString &announcedName,
                                                  NameRules rules = s_hostRules);

    // Removes the folders this resolver created, deepest first, each only when it is empty.
    void removeCreatedFolders();

private:
    // How a name is taken once it is not given in this batch: found free on disk, by creating
    // the file under it, or by naming an open file with it.
    enum class Claim {
        Reserve,
        Create,
        Name,
    };

    // Gives the announced name its first free name, taken as claim says; file is the file to
    // create or name, null for a reservation.
    Resolved _resolve(const QString &announcedName, Claim claim, SaveFile *file);
    std::optional<Resolved> _topFolder(const QString &name, QString *folder);
    Resolved _resolveIn(const QString &folder, const QString &name, Claim claim, SaveFile *file);
    SaveTree::Outcome _claim(const QString &relativePath, Claim claim, SaveFile *file);
    SaveTree::Outcome _create(const QString &relativePath, SaveFile &file);
    static QString lastComponent(const QString &announcedName);
    static bool isWindowsDeviceName(const QString &name);
    // base(counter)extension, or base and extension alone for counter 0.
    static QString withCounter(const QString &base, quint64 counter, const QString &extension);
    Resolved failure(const QString &relativePath, const QString &reason) const;
    QString relativeOf(const QString &path) const;

    SaveTree m_tree;
    const QString m_folderPrefix;
    NameRules m_rules;
    // Per top folder announced in this batch, the name it was given.
    QHash<QString, QString> m_topFolders;
    // The names given in this batch, relative to the save folder: a name that needs no change
    // shares its text with the announced one, so a batch of many files costs little here.
    QSet<QString> m_given;
    // Per name (relative to the save folder) that needed a counter, the counter last given.
    QHash<QString, quint64> m_lastCounter;
};
