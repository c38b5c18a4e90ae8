// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/sendcommand.h"

#include "cli/beaconlistener.h"
#include "cli/restcommand.h"

#include "core/models/transferitem.h"
#include "core/services/batchretry.h"
#include "core/services/droppeditemsindexer.h"
#include "core/services/filesourcereader.h"
#include "core/services/sendsession.h"
#include "core/services/truststore.h"
#include "core/startup.h"
#include "core/utils/formatbytes.h"
#include "core/utils/formatcount.h"
#include "core/utils/preferredaddress.h"
#include "core/utils/printable.h"

#include <QDateTime>
#include <QHostAddress>
#include <QHostInfo>

#include <unistd.h>
#include <utility>

namespace {

void complain(const QString &path, const QString &reason)
{
    std::fprintf(stderr, "pebblecast: %s: %s\n", qPrintable(printable(path)), qPrintable(reason));
}

// The records of the newest batch sent, in batch order: the list is newest first, and a sent
// batch's records were put in front of it in batch order.
QList<TransferItem *> lastBatchSent(const QList<TransferItem *> &transfers)
{
    const auto newest =
        std::find_if(transfers.cbegin(), transfers.cend(), [](const TransferItem *item) {
            return item->direction() == TransferDirection::sending;
        });
    if (newest == transfers.cend())
        return {};
    const QString batchId = (*newest)->batchId();
    QList<TransferItem *> batch;
    for (TransferItem *item : transfers) {
        if (item->direction() == TransferDirection::sending && item->batchId() == batchId)
            batch.append(item);
    }
    return batch;
}

// Whether a file of the batch went with its folders in its name ("photos/2024/a.jpg").
bool announcedFolders(const QList<TransferItem *> &batch)
{
    return std::any_of(batch.cbegin(), batch.cend(),
                       [](const TransferItem *item) { return item->fileName().contains(u'/'); });
}

} // namespace

SendCommand::SendCommand(const CliOptions &options, Startup *startup, QObject *parent)
    : Command(options, startup, parent)
    , m_printer(stderr, ::isatty(STDERR_FILENO) == 1, options.quiet)
{ }

void SendCommand::run(const DeviceInfo &)
{
    if (m_options.retry) {
        if (const std::optional<int> exitCode = _takeUnsentFiles()) {
            finishLater(*exitCode);
            return;
        }
    } else if (!_takeFiles()) {
        finishLater(1);
        return;
    }
    // An address is used as it is: looking it up would ask the name server for its name first,
    // which on a network without one costs seconds. A name is looked up as the system resolves
    // names.
    if (const QHostAddress address(m_options.host); !address.isNull()) {
        _send(address.toString());
        return;
    }
    QHostInfo::lookupHost(m_options.host, this, &SendCommand::_onHostLookedUp);
}

// Everything that cannot go is named before anything is sent, and then nothing is: a send that
// left files out would read as a success for the rest.
bool SendCommand::_takeFiles()
{
    QList<DroppedItemsIndexer::LeftOut> leftOut;
    m_files = DroppedItemsIndexer::indexDroppedItems(m_options.paths, &leftOut);
    const bool sendable = _checked(leftOut);
    if (sendable && m_files.isEmpty()) {
        std::fputs("pebblecast: no files found in the given paths\n", stderr);
        return false;
    }
    return sendable;
}

// The files of the last batch sent by this user, as its history keeps it, that did not arrive,
// checked as any files to send; nothing when they can go, else the exit code. The batch's
// address names the receiver unless --to did, and folders go as the batch announced them.
std::optional<int> SendCommand::_takeUnsentFiles()
{
    const QList<TransferItem *> batch = lastBatchSent(m_startup->transfers()->transfers());
    if (batch.isEmpty()) {
        std::fputs("pebblecast: no batch sent yet, so nothing to send again\n", stderr);
        return 1;
    }
    const BatchRetry again = BatchRetry::of(batch);
    QList<DroppedItemsIndexer::LeftOut> leftOut;
    for (const QString &path : again.leftOut)
        leftOut.append({path, QStringLiteral("No longer there")});
    m_files = again.files;
    if (!_checked(leftOut))
        return 1;
    if (m_files.isEmpty()) {
        say(QStringLiteral("Every file of the last batch arrived; nothing to send again."));
        return 0;
    }
    if (m_options.host.isEmpty())
        m_options.host = batch.first()->peerIp();
    m_options.keepFolders = m_options.keepFolders || announcedFolders(batch);
    return std::nullopt;
}

// Names every file left out and every file that cannot be read; true when there is none.
bool SendCommand::_checked(const QList<DroppedItemsIndexer::LeftOut> &leftOut)
{
    for (const DroppedItemsIndexer::LeftOut &entry : leftOut)
        complain(entry.path, entry.reason);
    bool sendable = leftOut.isEmpty();
    for (FileSource &file : m_files) {
        // A batch that meets an unreadable file half-way fails as a whole, so every file is
        // tried first, opened as the send opens it.
        if (const std::optional<QString> reason = FileSourceReader::checkReadable(file)) {
            complain(*file.path, *reason);
            sendable = false;
        }
    }
    return sendable;
}

void SendCommand::_onHostLookedUp(const QHostInfo &info)
{
    const QHostAddress address = preferredAddress(info.addresses());
    if (address.isNull()) {
        std::fprintf(stderr, "pebblecast: cannot find %s: %s\n", qPrintable(m_options.host),
                     qPrintable(info.errorString()));
        finishLater(1);
        return;
    }
    _send(address.toString());
}

void SendCommand::_send(const QString &address)
{
    m_address = address;
    if (m_options.plain) {
        _sendTo(_target(m_options.host, QString()));
        return;
    }
    if (!m_options.fingerprint.isEmpty()) {
        // A certificate remembered under a name keeps that name: the typed address is not it.
        const QList<RememberedDevice> known = m_startup->transfers()->trustStore()->devices();
        const auto remembered =
            std::find_if(known.cbegin(), known.cend(), [this](const RememberedDevice &device) {
                return device.fingerprint == m_options.fingerprint;
            });
        _sendTo(_target(remembered == known.cend() ? m_options.host : remembered->name,
                        m_options.fingerprint));
        return;
    }
    auto *listener = new BeaconListener(this);
    connect(listener, &BeaconListener::heard, this, &SendCommand::_onBeacon);
    connect(listener, &BeaconListener::nothingHeard, this,
            [this] { _sendTo(_target(m_options.host, QString())); });
    listener->listenFor(address, m_options.port, m_options.beaconWait);
}

void SendCommand::_onBeacon(const DeviceInfo &device)
{
    if (m_startup->transfers()->trustStore()->stateOf(device.name(), device.tlsFingerprint())
        == TrustStore::TrustState::impostor) {
        _refuseImpostor(device);
        return;
    }
    _sendTo(_target(device.name(), device.tlsFingerprint()));
}

// Nothing goes to a device that claims a remembered name without its certificate: not even the
// header, which names this device and the files.
void SendCommand::_refuseImpostor(const DeviceInfo &device)
{
    const QString name = printable(device.name());
    const QString why = device.tlsFingerprint().isEmpty()
        ? QStringLiteral("it does not encrypt, while the device you know by that name does")
        : QStringLiteral("it presents another certificate (%1) than the one you know")
              .arg(device.tlsFingerprint());
    std::fprintf(stderr,
                 "pebblecast: %s at %s: %s. Nothing was sent. If it is yours all the same, send "
                 "with --fingerprint and its certificate's fingerprint, or forget the device "
                 "with 'pebblecast devices forget'.\n",
                 qPrintable(TrustStore::describe(TrustStore::TrustState::impostor, name, {})),
                 qPrintable(m_address), qPrintable(why));
    finishLater(1);
}

// The receiver is known by what was typed, or by its beacon's name; whether it takes folders is
// not known, so only --keep-folders sends them.
DeviceInfo SendCommand::_target(const QString &name, const QString &fingerprint) const
{
    return DeviceInfo(QString(), name, m_address, m_options.port, QDateTime::currentDateTime(),
                      true, QString(), m_options.keepFolders, fingerprint);
}

void SendCommand::_sendTo(const DeviceInfo &target)
{
    FileTransferService *transfers = m_startup->transfers();
    const TrustStore::TrustState state =
        transfers->trustStore()->stateOf(target.name(), target.tlsFingerprint());
    say(TrustStore::describe(
        state, printable(target.name()),
        TrustStore::pairingCode(transfers->ownFingerprint(), target.tlsFingerprint())));
    qint64 total = 0;
    for (const FileSource &file : std::as_const(m_files)) {
        total += file.size;
    }
    say(QStringLiteral("Sending %1 file(s), %2, to %3:%4")
            .arg(formatCount(m_files.size()), formatBytes(total), m_options.host,
                 QString::number(m_options.port)));

    m_running = true;
    // The list is handed over: a batch of many files is held once.
    SendSession *job = transfers->sendFiles(target, std::exchange(m_files, {}));
    m_job = job;
    m_printer.track(job->items());
    connect(job, &SendSession::finished, this,
            [this, job](SendOutcome outcome) { _onSendFinished(job->items(), outcome); });
    connect(job, &SendSession::awaitingDecision, this,
            [this] { say(QStringLiteral("Waiting for %1 to accept\u2026").arg(m_options.host)); });
}

void SendCommand::interrupt(int signalNumber)
{
    m_signal = signalNumber;
    if (!m_running) {
        finishLater(signalExitCode(signalNumber));
        return;
    }
    m_printer.message(QStringLiteral("Cancelling the send..."));
    if (m_job)
        m_job->cancel();
}

void SendCommand::_onSendFinished(const QList<TransferItem *> &items, SendOutcome outcome)
{
    m_printer.finish();
    const qsizetype completed =
        std::count_if(items.cbegin(), items.cend(), [](const TransferItem *item) {
            return item->status() == TransferStatus::completed;
        });
    if (completed == items.size()) {
        say(QStringLiteral("Sent %1.").arg(m_printer.summary()));
        finishLater(0);
        return;
    }
    // The files' lines carry the engine's messages; this line says what happened.
    QString why;
    if (outcome == SendOutcome::declined)
        why = QStringLiteral("%1 declined the request; ").arg(m_options.host);
    else if (outcome == SendOutcome::unanswered)
        why = QStringLiteral("%1 did not answer in time; ").arg(m_options.host);
    std::fprintf(stderr, "pebblecast: %s%s of %s file(s) were not sent.\n", qPrintable(why),
                 qPrintable(formatCount(items.size() - completed)),
                 qPrintable(formatCount(items.size())));
    // A decline or a wait that ran out was the receiver's person's part; a failure or a cancel
    // leaves files that one command sends.
    const bool retryable = outcome == SendOutcome::failed || outcome == SendOutcome::cancelled;
    if (const QString rest = RestCommand::of(m_options, items); retryable && !rest.isEmpty())
        std::fprintf(stderr, "pebblecast: to send the rest, run:\n%s\n", qPrintable(rest));
    finishLater(m_signal != 0 ? signalExitCode(m_signal) : 1);
}
