// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/send/filesourcelist.h"
#include "app/send/filesourcesink.h"
#include "core/models/filesource.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The files the send screen is about to send, and which of them the user has selected. Entries
// are told apart by identity, not by path: two entries with the same path are two rows, and
// each can be selected on its own. The selection only ever holds listed entries.
class SendFileListModel : public QAbstractListModel, public FileSourceSink
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY countChanged)
    Q_PROPERTY(QString selectionText READ selectionText NOTIFY selectionChanged)
    Q_PROPERTY(QString sendLabel READ sendLabel NOTIFY countChanged)

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        SizeTextRole,
        PathRole,
        SelectedRole,
    };

    explicit SendFileListModel(QObject *parent = nullptr);

    int count() const { return int(m_entries.size()); }
    int selectedCount() const { return int(m_selected.size()); }
    // "1 file", "4 files".
    QString countText() const;
    // "· 2 selected", empty while nothing is selected.
    QString selectionText() const;
    // "Select files first", "Send File", "Send 3 Files".
    QString sendLabel() const;
    QList<FileSource> files() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

    void mergeFiles(const QList<FileSource> &incoming) override;
    // Takes the files of the lists, in their order, as one merge, and empties the lists.
    Q_INVOKABLE void takeAll(const QList<FileSourceList *> &lists);
    // The files chosen in the file dialog: appended by the merge rule, or replacing the list
    // (and the selection with it). Nothing chosen changes nothing.
    Q_INVOKABLE void pickFiles(const QList<QUrl> &urls, bool append);

    // A tap on a row. toggle (Control or Meta held) adds or removes the row alone; a plain tap
    // selects the row alone, or clears the selection when the row was the only one selected.
    Q_INVOKABLE void tap(int row, bool toggle);
    Q_INVOKABLE void deleteSingle(int row);
    // Removes the selected rows and clears the selection; returns how many went.
    Q_INVOKABLE int deleteSelected();
    // "1 file removed", "3 files removed".
    Q_INVOKABLE static QString removedNotice(int count);

Q_SIGNALS:
    void countChanged();
    void selectionChanged();

private:
    struct Entry
    {
        quint64 key;
        FileSource source;
    };

    void _replace(const QList<FileSource> &sources);
    void _removeKeys(const QSet<quint64> &keys);
    void _setSelection(const QSet<quint64> &selected);
    QList<Entry> _entriesOf(const QList<FileSource> &sources);

    QList<Entry> m_entries;
    QSet<quint64> m_selected;
    quint64 m_nextKey = 0;
};
