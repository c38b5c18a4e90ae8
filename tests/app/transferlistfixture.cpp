/*
 * Turns loosely typed maps into real transfer records and incoming requests for screen tests. New
 * records go to the front of a shared list that readers get through transfers(), and every change
 * to the list's membership is followed by changed(). The setters work on a record in place and
 * emit nothing from the fixture itself. Requests are not kept in the list: they go out by signal
 * and return value. The fixture is the parent of all it creates.
 */
#include "transferlistfixture.h"

namespace {

// A missing key arrives as an invalid QVariant and gives the fallback, and so does a name the
// parser does not know: without "status", add() makes a pending record.
template<typename Enum, typename Parse>
Enum parsed(const QVariant &value, Enum fallback, Parse parse)
{
    return value.isValid() ? parse(value.toString()).value_or(fallback) : fallback;
}

} // namespace

TransferItem *TransferListFixture::add(const QVariantMap &fields)
{
    TransferItem::Fields record {
        .id = TransferItem::newId(),
        .fileName = fields.value(QStringLiteral("fileName")).toString(),
        .fileSize = fields.value(QStringLiteral("fileSize")).toLongLong(),
        .direction = parsed(fields.value(QStringLiteral("direction")), TransferDirection::receiving,
                            TransferEnums::transferDirectionFromStoredName),
        .peerName = fields.value(QStringLiteral("peerName"), QStringLiteral("Peer")).toString(),
        .peerIp = QStringLiteral("10.0.0.2"),
        .status = parsed(fields.value(QStringLiteral("status")), TransferStatus::pending,
                         TransferEnums::transferStatusFromStoredName),
        .bytesTransferred = fields.value(QStringLiteral("bytesTransferred")).toLongLong(),
    };
    // Set only when the key is there, so that a record without it keeps the field's own default.
    if (fields.contains(QStringLiteral("savePath")))
        record.savePath = fields.value(QStringLiteral("savePath")).toString();
    if (fields.contains(QStringLiteral("errorMessage")))
        record.errorMessage = fields.value(QStringLiteral("errorMessage")).toString();
    auto *item = new TransferItem(record, this);
    m_transfers.prepend(item);
    Q_EMIT changed();
    return item;
}

void TransferListFixture::setStatus(TransferItem *item, const QString &status)
{
    // Unlike add(), this has no fallback: value() throws on an unknown name.
    item->setStatus(TransferEnums::transferStatusFromStoredName(status).value());
}

void TransferListFixture::setBytes(TransferItem *item, qint64 bytes)
{
    item->setBytesTransferred(bytes);
}

void TransferListFixture::setError(TransferItem *item, const QString &message)
{
    item->setErrorMessage(message);
}

IncomingRequest *TransferListFixture::request(const QString &sender, const QVariantList &files)
{
    QList<FileEntry> entries;
    for (const QVariant &file : files) {
        const QVariantMap map = file.toMap();
        entries.append({map.value(QStringLiteral("name")).toString(),
                        map.value(QStringLiteral("size")).toLongLong()});
    }
    auto *request = new IncomingRequest(sender, entries, this);
    Q_EMIT incomingRequest(request);
    return request;
}

void TransferListFixture::reportBatch(IncomingRequest *request,
                                      const QList<TransferItem *> &records)
{
    request->reportBatch(records);
}

void TransferListFixture::withdraw(IncomingRequest *request)
{
    request->withdraw();
}

void TransferListFixture::cancelCurrentReceive()
{
    // Raised before cancelled(), which is the notifier of cancelCalls.
    ++m_cancelCalls;
    for (TransferItem *item : std::as_const(m_transfers)) {
        if (!item->isFinal())
            item->setStatus(TransferStatus::cancelled);
    }
    Q_EMIT cancelled();
    Q_EMIT changed();
}

void TransferListFixture::removeTransfer(const QString &id)
{
    // Only the list entry goes. The record stays a child of the fixture, so pointers a test still
    // holds remain valid.
    m_transfers.removeIf([&id](const TransferItem *item) { return item->id() == id; });
    Q_EMIT changed();
}

void TransferListFixture::clearAll()
{
    m_transfers.clear();
    Q_EMIT changed();
}
