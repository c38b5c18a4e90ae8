// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/components/folderbrowser.h"

#include "core/utils/formatbytes.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

FolderBrowser::FolderBrowser(QObject *parent)
    : QAbstractListModel(parent)
{ }

void FolderBrowser::setFolder(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isDir() || !info.isReadable())
        return;
    m_folder = QDir::toNativeSeparators(info.absoluteFilePath());
    _list();
}

void FolderBrowser::setFilter(const QString &filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    _list();
}

void FolderBrowser::setFolders(bool folders)
{
    if (folders == m_folders)
        return;
    m_folders = folders;
    _list();
}

bool FolderBrowser::canGoUp() const
{
    return !m_folder.isEmpty() && !QDir(m_folder).isRoot();
}

int FolderBrowser::selectedCount() const
{
    return int(std::count_if(m_entries.cbegin(), m_entries.cend(),
                             [](const Entry &entry) { return entry.selected; }));
}

QList<QUrl> FolderBrowser::chosen() const
{
    QList<QUrl> urls;
    for (const Entry &entry : m_entries) {
        if (entry.selected)
            urls.append(QUrl::fromLocalFile(entry.path));
    }
    if (m_folders && urls.isEmpty() && !m_folder.isEmpty())
        urls.append(QUrl::fromLocalFile(m_folder));
    return urls;
}

int FolderBrowser::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QHash<int, QByteArray> FolderBrowser::roleNames() const
{
    return {
        {NameRole, "name"},         {IsFolderRole, "isFolder"},
        {SizeTextRole, "sizeText"}, {ModifiedTextRole, "modifiedText"},
        {SelectedRole, "selected"},
    };
}

QVariant FolderBrowser::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Entry &entry = m_entries.at(index.row());
    switch (role) {
    case NameRole:
        return entry.name;
    case IsFolderRole:
        return entry.isFolder;
    case SizeTextRole:
        return entry.isFolder ? QString() : formatBytes(entry.size);
    case ModifiedTextRole:
        return QLocale().toString(entry.modified.date(), QLocale::ShortFormat);
    case SelectedRole:
        return entry.selected;
    default:
        return {};
    }
}

void FolderBrowser::tap(int row, bool toggle, bool extend)
{
    if (row < 0 || row >= count() || m_entries.at(row).isFolder != m_folders)
        return;
    QList<bool> selected(count(), false);
    if (m_multiple && !m_folders && extend && m_anchor >= 0) {
        // A run from the anchor to row, added to the selection with Control held.
        for (int i = 0; i < count(); ++i)
            selected[i] = toggle && m_entries.at(i).selected;
        for (int i = qMin(m_anchor, row); i <= qMax(m_anchor, row); ++i)
            selected[i] = !m_entries.at(i).isFolder;
    } else if (m_multiple && !m_folders && toggle) {
        for (int i = 0; i < count(); ++i)
            selected[i] = m_entries.at(i).selected != (i == row);
        m_anchor = row;
    } else {
        selected[row] = true;
        m_anchor = row;
    }
    _select(selected);
}

bool FolderBrowser::enter(int row)
{
    if (row < 0 || row >= count() || !m_entries.at(row).isFolder)
        return false;
    setFolder(m_entries.at(row).path);
    return true;
}

void FolderBrowser::goUp()
{
    if (canGoUp())
        setFolder(QFileInfo(m_folder).absolutePath());
}

void FolderBrowser::_list()
{
    beginResetModel();
    m_entries.clear();
    m_anchor = -1;
    const QDir::Filters kinds = m_folders ? QDir::Dirs : QDir::Dirs | QDir::Files;
    const QFileInfoList infos = m_folder.isEmpty()
        ? QFileInfoList()
        : QDir(m_folder).entryInfoList(kinds | QDir::NoDotAndDotDot,
                                       QDir::DirsFirst | QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &info : infos) {
        // The filter narrows what is being chosen; in the files mode folders stay, to go through.
        const bool narrowed = info.isDir() == m_folders && !m_filter.isEmpty();
        if (narrowed && !info.fileName().contains(m_filter, Qt::CaseInsensitive))
            continue;
        m_entries.append({info.fileName(), QDir::toNativeSeparators(info.absoluteFilePath()),
                          info.isDir(), info.size(), info.lastModified()});
    }
    endResetModel();
    Q_EMIT folderChanged();
    Q_EMIT selectionChanged();
}

void FolderBrowser::_select(const QList<bool> &selected)
{
    for (int i = 0; i < count(); ++i) {
        if (m_entries.at(i).selected == selected.at(i))
            continue;
        m_entries[i].selected = selected.at(i);
        Q_EMIT dataChanged(index(i), index(i), {SelectedRole});
    }
    Q_EMIT selectionChanged();
}
