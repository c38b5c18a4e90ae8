// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/services/madefolders.h"
#include "core/services/savefile.h"

#include <QString>
#include <QStringList>

#ifndef Q_OS_WIN
#include "core/utils/filedescriptor.h"

#include <QSet>

#include <memory>
#include <optional>
#endif

// Makes folders and files below one folder (the save folder) from relative paths with "/"
// between their parts. Every part is opened relative to its parent and never through a link:
// a link that is already there, or that someone puts there meanwhile, at any level, makes the
// step fail instead of leading outside the folder. The parts are taken as given; whether they
// are acceptable names is the caller's concern.
//
// The save folder itself is the user's choice and may be reached through links. Where the
// system has descriptors it is opened once, when the tree is made, and everything below is
// made from that descriptor: one batch lands in one folder even when the folder is renamed or
// replaced meanwhile, and a file costs no walk from the root.
class SaveTree
{
public:
    struct Outcome
    {
        // Whether the folder or file was created.
        bool created = false;
        // Whether it failed because something already is there under the last part.
        bool taken = false;
        // Empty unless it failed for another reason.
        QString errorString;
    };

    explicit SaveTree(QString root);

    QString root() const { return m_root; }

    // Creates the folder at the relative path; its parents must exist.
    Outcome makeFolder(const QString &relativePath);

    // Creates the file at the relative path exclusively and leaves it open for writing in file,
    // written straight to the system. Missing folders on the way are created.
    Outcome createFile(const QString &relativePath, SaveFile &file);

    // Opens a file for the relative path that takes its name only when nameFile gives it, so
    // that a file cut short by anything, a killed program included, is never seen under its
    // name. Where the system holds files without a name in the folder's file system, it opens
    // one there (made as createFile makes it), and the name is not looked at yet; where the
    // first file finds it cannot, it and every later file of the tree are created under their
    // names at once (createFile). Outcome.created says that file is open.
    Outcome openFile(const QString &relativePath, SaveFile &file);

    // Whether openFile opened its files without a name, which only nameFile gives them.
    bool opensUnnamed() const { return m_naming == Naming::Unnamed; }

    // Gives a file that openFile opened without a name the relative path as its name,
    // exclusively, without following a link: taken when anything is there by now. A file that
    // openFile created under its name has it already (created).
    Outcome nameFile(const QString &relativePath, SaveFile &file) const;

    // Whether anything is at the relative path, a link (even a dangling one) included. Its
    // folders are entered as the other steps enter them, never through a link. Where the system
    // has descriptors, the save folder's names are read once, at the first question about a
    // name in it, and a name below a folder that this tree made is free unless the tree put
    // something there: a batch of many files costs no look-up per file. What appears after that
    // is found when the file is made or named, which never takes a name that is taken.
    bool isTaken(const QString &relativePath) const;

    // Removes the folders that this tree made (makeFolder, and on the way to a file) and that
    // are empty by now, each after the folders below it, and forgets them. The walk steps from
    // folder to folder, never through a link, and visits each once, so its cost grows with the
    // number of folders, not with the square of their depth.
    void removeMadeFolders();

private:
#ifdef Q_OS_WIN
    QString fullPath(const QString &relativePath) const;
    QString walkFolders(const QStringList &parts, MadeFolders *made) const;
#else
    int openFolders(const QStringList &parts, MadeFolders *made, FileDescriptor &opened) const;
    std::shared_ptr<const FileDescriptor> openParent(const QString &relativePath, MadeFolders *made,
                                                     QByteArray &name) const;
    // Names the open unnamed file in the folder, exclusively; false with errno telling why.
    bool linkUnnamed(int fd, int folder, const char *name) const;

    // Shared with the files made directly in it.
    std::shared_ptr<const FileDescriptor> m_rootFolder;
    // Why the save folder could not be opened; empty when it is open.
    QString m_rootError;
    // The names in the save folder when isTaken first asked; none when it could not be read.
    mutable std::optional<QSet<QByteArray>> m_rootNames;
    mutable bool m_rootNamesRead = false;
#endif
    QString m_root;
    MadeFolders m_made;
    // How openFile makes its files: one way for all files of the tree, so that nameFile knows
    // whether a file has its name already.
    enum class Naming {
        Untried,
        Unnamed,
        Named,
    };
    Naming m_naming;
#ifndef Q_OS_WIN
    // The longest name in bytes that the save folder's file system holds; -1 when unknown.
    long m_longestName;
    // Whether the system names an unnamed file from its own descriptor, which costs less than
    // the way through /proc; learned at the first file named.
    mutable bool m_namesByDescriptor = true;
#endif
};
