// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/transferhistory.h"

#include "core/models/transferitem.h"
#include "core/services/keyvaluestore.h"
#include "core/services/settingskeys.h"
#include "core/utils/logcategories.h"
#include "core/utils/printable.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

// The item stored as text, or null with the reason in *error.
std::unique_ptr<TransferItem> decode(const QString &text, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = parseError.errorString();
        return nullptr;
    }
    // Valid JSON can still be an array such as [1], for which object() would give an empty object
    // instead of an error.
    if (!document.isObject()) {
        *error = QStringLiteral("not a JSON object");
        return nullptr;
    }
    return TransferItem::fromJson(document.object(), error);
}

} // namespace

TransferHistory::TransferHistory(KeyValueStore &store)
    : m_store(store)
{ }

QList<TransferItem *> TransferHistory::load(QObject *parent) const
{
    QList<TransferItem *> items;
    const QStringList texts = m_store.textList(SettingsKeys::TransferHistory);
    for (const QString &text : texts) {
        QString error;
        std::unique_ptr<TransferItem> item = decode(text, &error);
        if (!item) {
            qCWarning(lcHistory).noquote() << QStringLiteral("[History] error decoding item ")
                    + printable(text) + QStringLiteral(" \n ") + error;
            continue;
        }
        // The parent owns the item from here on, so the unique_ptr has to let go of it.
        item->setParent(parent);
        items.append(item.release());
    }
    return items;
}

void TransferHistory::persist(const QList<TransferItem *> &transfers) const
{
    QStringList texts;
    for (const TransferItem *item : kept(transfers))
        texts.append(QString::fromUtf8(item->toJsonText()));
    if (!m_store.setTextList(SettingsKeys::TransferHistory, texts))
        qCWarning(lcHistory).noquote()
            << "[History] persist error: the key-value store could not be written";
}

QList<TransferItem *> TransferHistory::kept(const QList<TransferItem *> &transfers)
{
    QList<TransferItem *> items;
    for (TransferItem *item : transfers) {
        if (items.size() == Limit)
            break;
        if (item->isFinal())
            items.append(item);
    }
    return items;
}
