// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/speedestimate.h"
#include "core/models/transferstatus.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUuid>
#include <memory>
#include <optional>

// One file travelling in one direction: what was announced, how far it got, how fast, and the
// texts the screens show for it. The engines change it in place; everyone else reads it and
// listens to changed(). No getter changes the record.
class TransferItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString fileName READ fileName CONSTANT)
    Q_PROPERTY(qint64 fileSize READ fileSize CONSTANT)
    Q_PROPERTY(TransferEnums::TransferDirection direction READ direction CONSTANT)
    Q_PROPERTY(QString peerName READ peerName CONSTANT)
    Q_PROPERTY(QString peerIp READ peerIp CONSTANT)
    Q_PROPERTY(QString savePath READ savePathText NOTIFY changed)
    Q_PROPERTY(QString savedName READ savedName NOTIFY changed)
    Q_PROPERTY(QString batchId READ batchId CONSTANT)
    Q_PROPERTY(QDateTime startTime READ startTime CONSTANT)
    Q_PROPERTY(QString fileSizeLabel READ fileSizeLabel CONSTANT)
    Q_PROPERTY(TransferEnums::TransferStatus status READ status NOTIFY changed)
    Q_PROPERTY(bool isFinal READ isFinal NOTIFY changed)
    Q_PROPERTY(qint64 bytesTransferred READ bytesTransferred NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY changed)
    Q_PROPERTY(QDateTime endTime READ endTime NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString transferredLabel READ transferredLabel NOTIFY changed)

public:
    // What an item is created with. Designated initialisers name every field; startTime left
    // invalid means now.
    struct Fields
    {
        QString id = {};
        QString fileName = {};
        qint64 fileSize = 0;
        TransferDirection direction = TransferDirection::sending;
        QString peerName = {};
        QString peerIp = {};
        TransferStatus status = TransferStatus::pending;
        std::optional<QString> savePath = std::nullopt;
        qint64 bytesTransferred = 0;
        std::optional<QString> errorMessage = std::nullopt;
        QDateTime startTime = {};
        // The same text for every record of one batch; empty for a record stored before
        // batches were recorded.
        QString batchId = {};
        // Sending only: where the file was read from (an absolute path) and the folders it was
        // listed under (FileSource::folder), so that a batch that did not arrive whole can be
        // sent again; absent for a file that came from no path.
        std::optional<QString> sourcePath = std::nullopt;
        QString sourceFolder = {};
    };

    explicit TransferItem(const Fields &fields, QObject *parent = nullptr);
    ~TransferItem() override;

    // A random version-4 UUID in its 36-character lower-case form.
    static QString newId();

    QString id() const;
    QString fileName() const { return m_fileName; }
    qint64 fileSize() const { return m_fileSize; }
    TransferDirection direction() const { return m_direction; }
    QString peerName() const { return m_batch->peerName; }
    QString peerIp() const { return m_batch->peerIp; }
    QString batchId() const { return m_batch->id; }
    std::optional<QString> savePath() const;
    // The name the file was saved under below the save folder, which differs from the announced
    // one when that was taken ("pic1(1).jpg" for "pic1.jpg"); the announced name for a sent
    // file, and for a save path that was not given as the folder and the name below it.
    QString savedName() const;
    QDateTime startTime() const { return m_startTime; }
    std::optional<QString> sourcePath() const;
    QString sourceFolder() const { return m_source ? m_source->folder : QString(); }
    TransferStatus status() const { return m_status; }
    bool isFinal() const { return TransferEnums::isFinalStatus(m_status); }
    qint64 bytesTransferred() const { return m_bytesTransferred; }
    std::optional<QString> errorMessage() const;
    QDateTime endTime() const { return m_endTime; } // invalid while absent

    // A received file whose reserved name was taken before it was created lands elsewhere.
    void setSavePath(const QString &path);
    // The save path as two texts joined as they are: the save folder with a separator at its
    // end, and the name below it, which savedName gives back. The records of a batch then share
    // the first text instead of each holding a copy.
    void setSavePath(const QString &prefix, const QString &rest);
    // Entering inProgress restarts the speed measurement; recorded bytes move it on.
    void setStatus(TransferStatus status);
    void setBytesTransferred(qint64 bytes);
    void setErrorMessage(const std::optional<QString> &message);
    void setEndTime(const QDateTime &time);

    double progress() const;
    // 0 unless in progress. The speed moves on with time, without a change signal: whoever
    // shows them reads these three again on a timer of its own.
    Q_INVOKABLE double speedBytesPerSec() const;
    Q_INVOKABLE QString speedLabel() const;
    Q_INVOKABLE QString etaLabel() const;
    QString transferredLabel() const;
    QString fileSizeLabel() const;

    // The stored form, written and read by TransferItemJson; the history calls it through
    // these three.
    QJsonObject toJson() const;
    QByteArray toJsonText() const;
    static std::unique_ptr<TransferItem> fromJson(const QJsonObject &json,
                                                  QString *error = nullptr);

Q_SIGNALS:
    void changed();

private:
    void resetSpeedTracker();
    QString savePathText() const { return savePath().value_or(QString()); }
    QString errorMessageText() const { return errorMessage().value_or(QString()); }

    // What few records have, apart so that the many others do without its room: an identifier
    // that is not a UUID in its 36-character lower-case form (a stored record may have one),
    // and an error message.
    struct Rare
    {
        std::optional<QString> id;
        std::optional<QString> errorMessage;
    };
    Rare &rare();

    // A batch holds one record per file, so a record keeps its UUID as its 16 bytes; null
    // when the identifier is another text, which the rare part holds.
    const QUuid m_uuid;
    const QString m_fileName;
    const qint64 m_fileSize;
    // The records of a batch are made one after another for one peer, and share its texts and
    // the batch's identifier.
    struct Batch
    {
        QString peerName;
        QString peerIp;
        QString id;
    };
    static std::shared_ptr<const Batch> sharedBatch(const Batch &batch);
    const std::shared_ptr<const Batch> m_batch;
    struct SavePath
    {
        QString prefix;
        QString rest;

        // Whether the two texts joined are this path.
        bool spells(const QString &otherPrefix, const QString &otherRest) const;
    };
    std::optional<SavePath> m_savePath;
    // Where a sent file came from; received records, the many, do without its room.
    struct Source
    {
        QString path;
        QString folder;
    };
    const std::unique_ptr<const Source> m_source;
    const QDateTime m_startTime;
    // Next to the status, so that the two share one word.
    const TransferDirection m_direction;
    TransferStatus m_status;
    qint64 m_bytesTransferred;
    QDateTime m_endTime;
    // Present while the file is in progress, which only few files of a batch are at a time.
    std::unique_ptr<SpeedEstimate> m_speed;
    std::unique_ptr<Rare> m_rare;
};
