#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// Makes folders and files below one folder (the save folder) from relative paths with "/"
// between their parts. Every part is opened relative to its parent and never through a link:
// a link that is already there, or that someone puts there meanwhile, at any level, makes the
// step fail instead of leading outside the folder. The parts are taken as given; whether they
// are acceptable names is the caller's concern.
namespace SaveTree {

struct Outcome
{
    // Whether the folder or file was created.
    bool created = false;
    // Whether it failed because something already is there under the last part.
    bool taken = false;
    // Empty unless it failed for another reason.
    QString errorString;
};

// Creates the folder at the relative path; its parents must exist.
Outcome makeFolder(const QString &root, const QString &relativePath);

// Creates the file at the relative path exclusively and leaves it open for writing in file,
// unbuffered, under the full path as its file name. Missing folders on the way are created,
// and their relative paths appended to madeFolders, parents first.
Outcome createFile(const QString &root, const QString &relativePath, QFile &file,
                   QStringList &madeFolders);

// Removes the folder at the relative path when it is empty (never a link); false when it is
// still there.
bool removeEmptyFolder(const QString &root, const QString &relativePath);

} // namespace SaveTree
