// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QSettings;

// The persistent key-value store: texts, booleans and lists of texts under text keys.
// Every write and removal reaches the disk before it returns, so nothing that a caller was
// told is stored can be lost by a crash right after. A write that does not reach the disk
// returns false; QSettings may still hand the value it holds in memory to later reads of this
// process and write it out with the next write that succeeds.
class KeyValueStore
{
public:
    // The current user's store of the platform: the registry on Windows, an INI file in the
    // user's configuration folder elsewhere.
    KeyValueStore();
    // An INI file at filePath; missing folders on the way to it are made at the first write.
    explicit KeyValueStore(const QString &filePath);
    ~KeyValueStore();
    Q_DISABLE_COPY_MOVE(KeyValueStore)

    // The folder of the store's file, where the installation's other files are kept beside it.
    QString folder() const;

    bool contains(const QString &key) const;
    // A missing key reads as the empty text, false and the empty list.
    QString text(const QString &key) const;
    bool boolean(const QString &key) const;
    QStringList textList(const QString &key) const;

    [[nodiscard]] bool setText(const QString &key, const QString &value);
    [[nodiscard]] bool setBoolean(const QString &key, bool value);
    [[nodiscard]] bool setTextList(const QString &key, const QStringList &value);
    [[nodiscard]] bool remove(const QString &key);

private:
    std::unique_ptr<QSettings> open() const;
    bool write(const QString &key, const std::function<void(QSettings &)> &change);

    QString m_filePath;
};
