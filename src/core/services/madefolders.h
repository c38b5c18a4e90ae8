// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

// The folders that one tree (SaveTree) made below its root, as a tree of their names, so that a
// walk steps from each folder to the next and visits each once, however deep they go. The
// folders passed on the way to them that were there already are held as well, as not made.
class MadeFolders
{
public:
    // The root itself.
    static constexpr qsizetype s_root = 0;

    MadeFolders();

    // The folder named name in the folder parent, added as not made when it is new here.
    qsizetype below(qsizetype parent, const QString &name);
    // The folder that the parts name below the root, added as below() adds.
    qsizetype at(const QStringList &parts);
    void markMade(qsizetype folder) { m_folders[folder].made = true; }
    // Whether the folder named name in the folder parent was made.
    bool isMade(qsizetype parent, const QString &name) const;

    // Visits the folders depth first: enter(name) steps into a folder from its parent and says
    // whether it could (when not, the folders below it are passed by); leave(name, made) steps
    // back out of it to its parent once every folder below it has been left, and says whether
    // the walk goes on.
    void walk(const std::function<bool(const QString &)> &enter,
              const std::function<bool(const QString &, bool)> &leave) const;

private:
    struct Folder
    {
        QString name;
        qsizetype firstChild = -1;
        qsizetype nextSibling = -1;
        bool made = false;
    };

    std::vector<Folder> m_folders;
    // Per parent and name, the folder.
    QHash<std::pair<qsizetype, QString>, qsizetype> m_index;
};
