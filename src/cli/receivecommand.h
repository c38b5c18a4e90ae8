// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "cli/command.h"
#include "cli/requestprompt.h"

#include <QList>
#include <QPointer>
#include <QTimer>

#include <memory>

class IncomingRequest;
class ProgressPrinter;
class TransferItem;

// pebblecast receive: listens, asks about every incoming batch and shows the accepted ones'
// progress. With --once it ends after the first batch; otherwise at SIGINT or SIGTERM, which
// cancel a running receive first so that its partial files are removed. A signal ends --once
// with 128 + the signal's number, as shells expect of an interrupted job; without --once the
// command runs like a service and a signal is its normal end (0), unless batches failed and
// nothing at all was saved (1).
class ReceiveCommand : public Command
{
    Q_OBJECT

public:
    ReceiveCommand(const CliOptions &options, Startup *startup, QObject *parent = nullptr);

    void run(const DeviceInfo &self) override;
    void interrupt(int signalNumber) override;

private:
    // One offered batch, from the request until the receiving engine lets go of it.
    struct Batch
    {
        // The batch's handle, gone once the receiving engine has let go of it.
        QPointer<IncomingRequest> request;
        QString senderName;
        qsizetype fileCount = 0;
        bool accepted = false;
        // Why the batch failed, in the receiving engine's words; empty unless it did.
        QString failure;
        QList<TransferItem *> items;
        ProgressPrinter *printer = nullptr;
    };

    void _onRequest(IncomingRequest *request);
    void _sayWhoAsks(const IncomingRequest &request) const;
    void _onItemsKnown(Batch &batch, const QList<TransferItem *> &records);
    void _onBatchEnded(const std::shared_ptr<Batch> &batch);
    static bool _allCompleted(const Batch &batch);
    // The exit code once a signal has stopped the command and its batches have ended.
    int _exitCodeAfterSignal() const;

    RequestPrompt m_prompt;
    QList<std::shared_ptr<Batch>> m_accepted;
    bool m_sawRequest = false;
    // The signal that asked to stop, 0 until one came.
    int m_signal = 0;
    // Files saved during this run, and whether a batch failed on its own (not by a signal).
    qsizetype m_savedFiles = 0;
    bool m_batchFailed = false;
    // An interrupted receive gets this long to remove its partial files.
    QTimer m_stopDeadline;
};
