// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/madefolders.h"

MadeFolders::MadeFolders()
    : m_folders(1)
{ }

bool MadeFolders::isMade(qsizetype parent, const QString &name) const
{
    const auto known = m_index.constFind({parent, name});
    return known != m_index.cend() && m_folders[*known].made;
}

qsizetype MadeFolders::below(qsizetype parent, const QString &name)
{
    const std::pair<qsizetype, QString> key {parent, name};
    const auto known = m_index.constFind(key);
    if (known != m_index.cend())
        return *known;
    const qsizetype added = qsizetype(m_folders.size());
    m_index.insert(key, added);
    m_folders.push_back({name, -1, m_folders[parent].firstChild, false});
    m_folders[parent].firstChild = added;
    return added;
}

qsizetype MadeFolders::at(const QStringList &parts)
{
    qsizetype folder = s_root;
    for (const QString &part : parts)
        folder = below(folder, part);
    return folder;
}

// Without recursion, so that a tree of any depth costs no stack: the path of folders entered,
// each with the next folder below it still to visit.
void MadeFolders::walk(const std::function<bool(const QString &)> &enter,
                       const std::function<bool(const QString &, bool)> &leave) const
{
    std::vector<qsizetype> path {s_root};
    std::vector<qsizetype> next {m_folders[s_root].firstChild};
    while (!path.empty()) {
        const qsizetype child = next.back();
        if (child >= 0) {
            next.back() = m_folders[child].nextSibling;
            if (enter(m_folders[child].name)) {
                path.push_back(child);
                next.push_back(m_folders[child].firstChild);
            }
            continue;
        }
        const Folder &folder = m_folders[path.back()];
        const bool atRoot = path.size() == 1;
        path.pop_back();
        next.pop_back();
        if (!atRoot && !leave(folder.name, folder.made))
            return;
    }
}
