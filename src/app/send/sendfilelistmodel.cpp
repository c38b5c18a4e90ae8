// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/send/sendfilelistmodel.h"

#include "core/services/droppeditemsindexer.h"
#include "core/utils/formatbytes.h"
#include "core/utils/formatcount.h"

#include <QFileInfo>

namespace {

QString plural(int count, const QString &noun)
{
    return QStringLiteral("%1 %2%3").arg(formatCount(count), noun,
                                         count >= 2 ? QStringLiteral("s") : QString());
}

} // namespace

SendFileListModel::SendFileListModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

QString SendFileListModel::countText() const
{
    return plural(count(), QStringLiteral("file"));
}

QString SendFileListModel::selectionText() const
{
    return m_selected.isEmpty() ? QString()
                                : QStringLiteral("· %1 selected").arg(formatCount(selectedCount()));
}

QString SendFileListModel::sendLabel() const
{
    if (count() == 0)
        return QStringLiteral("Select files first");
    return count() == 1 ? QStringLiteral("Send File")
                        : QStringLiteral("Send %1 Files").arg(formatCount(count()));
}

QString SendFileListModel::removedNotice(int count)
{
    return plural(count, QStringLiteral("file")) + QStringLiteral(" removed");
}

QList<FileSource> SendFileListModel::files() const
{
    QList<FileSource> sources;
    sources.reserve(m_entries.size());
    for (const Entry &entry : m_entries)
        sources.append(entry.source);
    return sources;
}

int SendFileListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QHash<int, QByteArray> SendFileListModel::roleNames() const
{
    return {{NameRole, "name"},
            {SizeTextRole, "sizeText"},
            {PathRole, "path"},
            {SelectedRole, "selected"}};
}

QVariant SendFileListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const Entry &entry = m_entries.at(index.row());
    switch (role) {
    case NameRole:
        return entry.source.relativeName();
    case SizeTextRole:
        return formatBytes(entry.source.size);
    case PathRole:
        return entry.source.path.value_or(QString());
    case SelectedRole:
        return m_selected.contains(entry.key);
    default:
        return {};
    }
}

QList<SendFileListModel::Entry> SendFileListModel::_entriesOf(const QList<FileSource> &sources)
{
    QList<Entry> entries;
    entries.reserve(sources.size());
    for (const FileSource &source : sources)
        entries.append({m_nextKey++, source});
    return entries;
}

void SendFileListModel::mergeFiles(const QList<FileSource> &incoming)
{
    const QList<FileSource> added = unlisted(files(), incoming);
    if (added.isEmpty())
        return;
    beginInsertRows({}, count(), count() + int(added.size()) - 1);
    m_entries.append(_entriesOf(added));
    endInsertRows();
    Q_EMIT countChanged();
}

void SendFileListModel::takeAll(const QList<FileSourceList *> &lists)
{
    QList<FileSource> taken;
    for (FileSourceList *list : lists) {
        if (!list)
            continue;
        taken.append(list->sources());
        list->clear();
    }
    mergeFiles(taken);
}

void SendFileListModel::pickFiles(const QList<QUrl> &urls, bool append)
{
    QList<FileSource> chosen;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        // A file that has gone since the dialog listed it counts 0 bytes.
        const QFileInfo info(url.toLocalFile());
        chosen.append(DroppedItemsIndexer::fileAt(info.filePath())
                          .value_or(FileSource {info.fileName(), 0, info.filePath(), {}}));
    }
    if (chosen.isEmpty())
        return;
    if (append)
        mergeFiles(chosen);
    else
        _replace(chosen);
}

void SendFileListModel::_replace(const QList<FileSource> &sources)
{
    beginResetModel();
    m_entries = _entriesOf(sources);
    m_selected.clear();
    endResetModel();
    Q_EMIT countChanged();
    Q_EMIT selectionChanged();
}

void SendFileListModel::tap(int row, bool toggle)
{
    if (row < 0 || row >= count())
        return;
    const quint64 key = m_entries.at(row).key;
    QSet<quint64> selected = m_selected;
    if (toggle) {
        if (!selected.remove(key))
            selected.insert(key);
    } else if (selected.size() == 1 && selected.contains(key)) {
        selected.clear();
    } else {
        selected = {key};
    }
    _setSelection(selected);
}

void SendFileListModel::deleteSingle(int row)
{
    if (row < 0 || row >= count())
        return;
    const quint64 key = m_entries.at(row).key;
    QSet<quint64> selected = m_selected;
    selected.remove(key);
    _setSelection(selected);
    _removeKeys({key});
}

int SendFileListModel::deleteSelected()
{
    const QSet<quint64> removed = m_selected;
    if (removed.isEmpty())
        return 0;
    _setSelection({});
    _removeKeys(removed);
    return int(removed.size());
}

void SendFileListModel::_setSelection(const QSet<quint64> &selected)
{
    if (selected == m_selected)
        return;
    const QSet<quint64> changed = (selected - m_selected) + (m_selected - selected);
    m_selected = selected;
    for (int row = 0; row < count(); ++row) {
        if (changed.contains(m_entries.at(row).key))
            Q_EMIT dataChanged(index(row), index(row), {SelectedRole});
    }
    Q_EMIT selectionChanged();
}

void SendFileListModel::_removeKeys(const QSet<quint64> &keys)
{
    // From the end, so that the rows still to remove keep their numbers.
    for (int row = count() - 1; row >= 0; --row) {
        if (!keys.contains(m_entries.at(row).key))
            continue;
        beginRemoveRows({}, row, row);
        m_entries.removeAt(row);
        endRemoveRows();
    }
    Q_EMIT countChanged();
}
