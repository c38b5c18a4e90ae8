// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/fileentry.h"
#include "core/models/fileentrylist.h"
#include "core/models/transferitem.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

// A batch offered by a peer, waiting for the user's answer. It carries two one-shot results:
// the decision, which the receiving engine waits for, and the batch of records the engine
// then creates, which whoever accepted waits for. Each is settled at most once; a waiter
// reads the stored value first and otherwise listens for the signal. A sender that gives up
// before the answer withdraws the request: it can then no longer be accepted. The request
// counts how long it waited for its decision, from the moment the header was read. The request
// is also the handle of its batch: cancel() stops exactly this batch.
class IncomingRequest : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString senderName READ senderName CONSTANT)
    Q_PROPERTY(QString peerFingerprint READ peerFingerprint CONSTANT)
    Q_PROPERTY(qsizetype fileCount READ fileCount CONSTANT)
    Q_PROPERTY(qint64 totalSize READ totalSize CONSTANT)
    Q_PROPERTY(qsizetype folderCount READ folderCount CONSTANT)
    Q_PROPERTY(Decision decision READ decision NOTIFY decided)

public:
    enum class Decision {
        open,
        accepted,
        declined,
        withdrawn,
    };
    Q_ENUM(Decision)

    // The parent is required here only so that a call with a braced list of files is not
    // ambiguous; the receiving engine always gives one.
    IncomingRequest(const QString &senderName, const FileEntryList &files, QObject *parent);
    IncomingRequest(const QString &senderName, const QList<FileEntry> &files,
                    QObject *parent = nullptr);

    QString senderName() const { return m_senderName; }
    // The fingerprint of the certificate the sender presented; empty when the batch came in
    // the clear.
    QString peerFingerprint() const { return m_peerFingerprint; }
    void setPeerFingerprint(const QString &fingerprint) { m_peerFingerprint = fingerprint; }
    // Makes a text of every name: for a batch of many files, ask for fileCount() and file(i).
    QList<FileEntry> files() const { return m_files.toList(); }
    qsizetype fileCount() const { return m_files.size(); }
    FileEntry file(qsizetype index) const { return m_files.at(index); }
    qint64 totalSize() const;
    // How many folders the names make below the save folder ("photos/2024/a.jpg" makes two);
    // 0 for a batch of bare names.
    qsizetype folderCount() const;

    Decision decision() const { return m_decision; }
    // Settle the decision; false, and no change, when it was already settled.
    Q_INVOKABLE bool accept();
    Q_INVOKABLE bool reject();

    // Settles the decision as withdrawn: the sender is gone.
    bool withdraw();
    // Stops this request's batch at once, whatever it has reached: the unfinished records end
    // cancelled and their partial files are removed. The receiving engine carries it out.
    Q_INVOKABLE void cancel();
    // How long the request had waited when its decision was settled; nothing while it is open.
    std::optional<std::chrono::milliseconds> waited() const { return m_waited; }

    // The records of the accepted batch, in header order, once reported.
    std::optional<QList<TransferItem *>> batch() const { return m_batch; }
    // Settles the batch with the first list reported; later reports are ignored.
    void reportBatch(const QList<TransferItem *> &records);
    // Tells the listeners why the batch failed; the receiving engine reports it as it fails.
    void reportFailure(const QString &reason);

Q_SIGNALS:
    void decided(IncomingRequest::Decision decision);
    void batchReported(const QList<TransferItem *> &records);
    // The batch ended in a failure, for the reason given in the receiver's words: the save
    // folder could not be made, a file could not be written, the sender went silent or away.
    // The one place that says why when the failure came before the batch had its records.
    void failed(const QString &reason);
    // cancel() was called; the receiving engine stops the batch.
    void cancelRequested();

private:
    bool settle(Decision decision);

    const QString m_senderName;
    const FileEntryList m_files;
    QString m_peerFingerprint;
    Decision m_decision = Decision::open;
    QElapsedTimer m_open;
    std::optional<std::chrono::milliseconds> m_waited;
    std::optional<QList<TransferItem *>> m_batch;
};
