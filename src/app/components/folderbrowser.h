// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// One folder of the file system as the window's own file picker lists it: its sub-folders
// first, then its files, each by name (case ignored), what is being chosen narrowed by a filter
// on the names. In
// the files mode the user selects files, several with Control (one more or one less) and Shift
// (a run from the last one tapped); folders are entered, never selected. In the folders mode
// only folders are listed and one is selected; what is chosen is the selected folder, or the
// folder shown when none is.
class FolderBrowser : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString folder READ folder WRITE setFolder NOTIFY folderChanged)
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY folderChanged)
    Q_PROPERTY(bool folders READ folders WRITE setFolders NOTIFY folderChanged)
    Q_PROPERTY(bool multiple MEMBER m_multiple NOTIFY folderChanged)
    Q_PROPERTY(bool canGoUp READ canGoUp NOTIFY folderChanged)
    Q_PROPERTY(int count READ count NOTIFY folderChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    Q_PROPERTY(QList<QUrl> chosen READ chosen NOTIFY selectionChanged)

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        IsFolderRole,
        SizeTextRole,
        ModifiedTextRole,
        SelectedRole,
    };

    explicit FolderBrowser(QObject *parent = nullptr);

    QString folder() const { return m_folder; }
    // Lists path, when it is a folder that can be read; the selection starts empty.
    void setFolder(const QString &path);
    QString filter() const { return m_filter; }
    void setFilter(const QString &filter);
    bool folders() const { return m_folders; }
    void setFolders(bool folders);
    bool canGoUp() const;
    int count() const { return int(m_entries.size()); }
    int selectedCount() const;
    // The files selected, in list order; in the folders mode the selected folder, else the
    // folder shown.
    QList<QUrl> chosen() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // A tap on a row; toggle with Control or Meta held, extend with Shift.
    Q_INVOKABLE void tap(int row, bool toggle, bool extend);
    // Enters the folder at row; false for a file.
    Q_INVOKABLE bool enter(int row);
    Q_INVOKABLE void goUp();

Q_SIGNALS:
    void folderChanged();
    void selectionChanged();

private:
    struct Entry
    {
        QString name;
        QString path;
        bool isFolder = false;
        qint64 size = 0;
        QDateTime modified;
        bool selected = false;
    };

    void _list();
    void _select(const QList<bool> &selected);

    QString m_folder;
    QString m_filter;
    bool m_folders = false;
    bool m_multiple = true;
    QList<Entry> m_entries;
    int m_anchor = -1;
};
