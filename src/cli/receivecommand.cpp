// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/receivecommand.h"

#include "cli/progressprinter.h"
#include "core/models/incomingrequest.h"
#include "core/models/transferitem.h"
#include "core/services/discoveryservice.h"
#include "core/services/filetransferservice.h"
#include "core/services/truststore.h"
#include "core/startup.h"
#include "core/utils/formatcount.h"
#include "core/utils/printable.h"

#include <QDir>
#include <QHash>

#include <unistd.h>

ReceiveCommand::ReceiveCommand(const CliOptions &options, Startup *startup, QObject *parent)
    : Command(options, startup, parent)
    , m_prompt(options.acceptAll, options.quiet,
               [startup] { return startup->transfers()->prepareSaveFolder(); })
{
    m_stopDeadline.setSingleShot(true);
    m_stopDeadline.setInterval(5000);
    connect(&m_stopDeadline, &QTimer::timeout, this,
            [this] { finishLater(_exitCodeAfterSignal()); });
}

void ReceiveCommand::run(const DeviceInfo &self)
{
    FileTransferService *transfers = m_startup->transfers();
    if (!m_options.directory.isEmpty()) {
        transfers->setSaveFolderOverride(QDir(m_options.directory).absolutePath());
    }
    connect(transfers, &FileTransferService::incomingRequest, this, &ReceiveCommand::_onRequest);
    m_startup->discovery()->setReceivingMode(true);
    say(QStringLiteral("Waiting for files as \"%1\" on %2:%3. Press Ctrl+C to stop.")
            .arg(printable(self.name()), self.ip(), QString::number(transfers->listeningPort())));
}

void ReceiveCommand::interrupt(int signalNumber)
{
    if (m_signal != 0) {
        return;
    }
    m_signal = signalNumber;
    m_prompt.declineAll();
    if (m_accepted.isEmpty()) {
        finishLater(_exitCodeAfterSignal());
        return;
    }
    // Through the running batch's printer, so that the note does not land inside its bar.
    const auto shown =
        std::find_if(m_accepted.cbegin(), m_accepted.cend(),
                     [](const std::shared_ptr<Batch> &batch) { return batch->printer; });
    if (shown != m_accepted.cend()) {
        (*shown)->printer->message(QStringLiteral("Cancelling the receive..."));
    } else {
        say(QStringLiteral("Cancelling the receive..."));
    }
    // A copy: a batch that ends as it is cancelled leaves the list.
    const QList<std::shared_ptr<Batch>> accepted = m_accepted;
    for (const std::shared_ptr<Batch> &batch : accepted) {
        if (batch->request)
            batch->request->cancel();
    }
    m_stopDeadline.start();
}

void ReceiveCommand::_onRequest(IncomingRequest *request)
{
    // With --once only the first batch is wanted; the others are turned away at once.
    if (m_options.once && m_sawRequest) {
        request->reject();
        return;
    }
    m_sawRequest = true;
    _sayWhoAsks(*request);
    auto batch = std::make_shared<Batch>();
    batch->request = request;
    batch->senderName = request->senderName();
    batch->fileCount = request->fileCount();
    connect(request, &IncomingRequest::decided, this,
            [this, batch](IncomingRequest::Decision decision) {
                if (decision == IncomingRequest::Decision::accepted) {
                    batch->accepted = true;
                    m_accepted.append(batch);
                }
            });
    connect(request, &IncomingRequest::failed, this,
            [batch](const QString &reason) { batch->failure = reason; });
    connect(
        request, &IncomingRequest::batchReported, this,
        [this, batch](const QList<TransferItem *> &records) { _onItemsKnown(*batch, records); });
    // The receiving engine owns the request and lets it go when the batch is over, after the
    // decision has reached the sender and partial files are gone.
    connect(request, &QObject::destroyed, this, [this, batch] { _onBatchEnded(batch); });
    m_prompt.add(request);
}

// Before the question: whether the batch comes encrypted, and from a device known by its
// certificate.
void ReceiveCommand::_sayWhoAsks(const IncomingRequest &request) const
{
    const FileTransferService *transfers = m_startup->transfers();
    const QString name = printable(request.senderName());
    const TrustStore::TrustState state =
        transfers->trustStore()->stateOf(request.senderName(), request.peerFingerprint());
    say(QStringLiteral("\"%1\": %2")
            .arg(name,
                 TrustStore::describe(state, name,
                                      TrustStore::pairingCode(transfers->ownFingerprint(),
                                                              request.peerFingerprint()))));
}

void ReceiveCommand::_onItemsKnown(Batch &batch, const QList<TransferItem *> &records)
{
    // The items are read again in _onBatchEnded(), so they must outlive the request.
    batch.items = records;
    batch.printer =
        new ProgressPrinter(stderr, ::isatty(STDERR_FILENO) == 1, m_options.quiet, this);
    batch.printer->track(records);
}

void ReceiveCommand::_onBatchEnded(const std::shared_ptr<Batch> &batch)
{
    const bool completed = batch->accepted && _allCompleted(*batch);
    QString summary;
    if (batch->printer) {
        batch->printer->finish();
        summary = batch->printer->summary();
        batch->printer->deleteLater();
        batch->printer = nullptr;
    }
    if (batch->accepted) {
        m_accepted.removeOne(batch);
        m_savedFiles +=
            std::count_if(batch->items.cbegin(), batch->items.cend(), [](const TransferItem *item) {
                return item->status() == TransferStatus::completed;
            });
        m_batchFailed = m_batchFailed || (!completed && m_signal == 0);
        if (completed) {
            say(QStringLiteral("Received %1 from \"%2\".")
                    .arg(summary, printable(batch->senderName)));
        } else {
            std::fprintf(stderr, "The batch of %s file(s) from \"%s\" did not complete.\n",
                         qPrintable(formatCount(batch->fileCount)),
                         qPrintable(printable(batch->senderName)));
            // Why, in the receiving engine's words: without -v the internal log that has it too
            // is not shown. The names in it may come from the sender.
            if (!batch->failure.isEmpty())
                std::fprintf(stderr, "%s\n", qPrintable(printable(batch->failure)));
        }
    }
    if (m_options.once && m_signal == 0) {
        finishLater(completed ? 0 : 1);
    } else if (m_options.once && completed) {
        finishLater(0);
    } else if (m_signal != 0 && m_accepted.isEmpty()) {
        finishLater(_exitCodeAfterSignal());
    }
}

int ReceiveCommand::_exitCodeAfterSignal() const
{
    if (m_options.once) {
        return signalExitCode(m_signal);
    }
    // One failed batch and 2 saved files give 0; one failed batch and no saved file give 1.
    return m_batchFailed && m_savedFiles == 0 ? 1 : 0;
}

// A batch whose files could not all be created has fewer items than files: not complete.
bool ReceiveCommand::_allCompleted(const Batch &batch)
{
    // all_of() is true for an empty list, so the size test also catches an accepted batch that
    // ended before its items were reported, with 0 items for 3 files.
    return batch.items.size() == batch.fileCount
        && std::all_of(batch.items.cbegin(), batch.items.cend(), [](const TransferItem *item) {
               return item->status() == TransferStatus::completed;
           });
}
