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
// cancel a running receive first so that its partial files are removed.
class ReceiveCommand : public Command
{
    Q_OBJECT

public:
    ReceiveCommand(const CliOptions &options, Startup *startup, QObject *parent = nullptr);

    void run(const DeviceInfo &self) override;
    void interrupt() override;

private:
    // One offered batch, from the request until the receiving engine lets go of it.
    struct Batch
    {
        QString senderName;
        qsizetype fileCount = 0;
        bool accepted = false;
        QList<QPointer<TransferItem>> items;
        ProgressPrinter *printer = nullptr;
    };

    void _onRequest(IncomingRequest *request);
    void _onItemsKnown(Batch &batch, const QList<TransferItem *> &records);
    void _onBatchEnded(const std::shared_ptr<Batch> &batch);
    static bool _allCompleted(const Batch &batch);

    RequestPrompt m_prompt;
    QList<std::shared_ptr<Batch>> m_accepted;
    bool m_sawRequest = false;
    bool m_interrupted = false;
    // An interrupted receive gets this long to remove its partial files.
    QTimer m_stopDeadline;
};
