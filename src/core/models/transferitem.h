#pragma once

#include "models/transferstatus.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// One file travelling in one direction: what was announced, how far it got, and the texts the
// screens show for it. The engines change it in place; everyone else reads it and listens to
// changed().
class TransferItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString fileName READ fileName CONSTANT)
    Q_PROPERTY(qint64 fileSize READ fileSize CONSTANT)
    Q_PROPERTY(TransferEnums::TransferDirection direction READ direction CONSTANT)
    Q_PROPERTY(QString peerName READ peerName CONSTANT)
    Q_PROPERTY(QString peerIp READ peerIp CONSTANT)
    Q_PROPERTY(QString savePath READ savePathText CONSTANT)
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
        QString id;
        QString fileName;
        qint64 fileSize = 0;
        TransferDirection direction = TransferDirection::sending;
        QString peerName;
        QString peerIp;
        TransferStatus status = TransferStatus::pending;
        std::optional<QString> savePath = std::nullopt;
        qint64 bytesTransferred = 0;
        std::optional<QString> errorMessage = std::nullopt;
        QDateTime startTime = {};
    };

    // Milliseconds on a monotonic clock, used only to measure the speed.
    using Clock = std::function<qint64()>;

    explicit TransferItem(const Fields &fields, QObject *parent = nullptr);

    // A random version-4 UUID in its 36-character lower-case form.
    static QString newId();
    // Replaces the speed clock of every item (tests drive time with it); an empty function
    // restores the steady clock.
    static void setSpeedClock(Clock clock);

    QString id() const { return m_id; }
    QString fileName() const { return m_fileName; }
    qint64 fileSize() const { return m_fileSize; }
    TransferDirection direction() const { return m_direction; }
    QString peerName() const { return m_peerName; }
    QString peerIp() const { return m_peerIp; }
    std::optional<QString> savePath() const { return m_savePath; }
    QDateTime startTime() const { return m_startTime; }
    TransferStatus status() const { return m_status; }
    bool isFinal() const { return TransferEnums::isFinalStatus(m_status); }
    qint64 bytesTransferred() const { return m_bytesTransferred; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    QDateTime endTime() const { return m_endTime; } // invalid while absent

    // Entering inProgress restarts the speed measurement.
    void setStatus(TransferStatus status);
    void setBytesTransferred(qint64 bytes);
    void setErrorMessage(const std::optional<QString> &message);
    void setEndTime(const QDateTime &time);

    void resetSpeedTracker();
    double progress() const;
    // Reading the speed may take a new sample, so these three change the item's speed state.
    Q_INVOKABLE double speedBytesPerSec();
    Q_INVOKABLE QString speedLabel();
    Q_INVOKABLE QString etaLabel();
    QString transferredLabel() const { return _formatBytes(m_bytesTransferred); }
    QString fileSizeLabel() const { return _formatBytes(m_fileSize); }

    static QString _formatBytes(qint64 bytes);

    QJsonObject toJson() const;
    // The stored form as compact JSON text, with the members in their fixed order.
    QByteArray toJsonText() const;
    // A new item from a decoded stored form, or null with the reason in *error.
    static std::unique_ptr<TransferItem> fromJson(const QJsonObject &json,
                                                  QString *error = nullptr);

Q_SIGNALS:
    void changed();

private:
    QString savePathText() const { return m_savePath.value_or(QString()); }
    QString errorMessageText() const { return m_errorMessage.value_or(QString()); }

    const QString m_id;
    const QString m_fileName;
    const qint64 m_fileSize;
    const TransferDirection m_direction;
    const QString m_peerName;
    const QString m_peerIp;
    const std::optional<QString> m_savePath;
    const QDateTime m_startTime;
    TransferStatus m_status;
    qint64 m_bytesTransferred;
    std::optional<QString> m_errorMessage;
    QDateTime m_endTime;
    double m_lastSpeed = 0;
    qint64 m_speedSampleMsecs = 0;
    qint64 m_speedSampleBytes = 0;
};
