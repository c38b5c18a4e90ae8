// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <optional>

// A device this installation has completed a transfer with over TLS: the name it went by, the
// fingerprint of its certificate, when a transfer with it last completed (invalid for an entry
// stored without it), and whether its batches are accepted without asking. Stored as a compact
// JSON text.
struct RememberedDevice
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString fingerprint MEMBER fingerprint)
    Q_PROPERTY(QDateTime lastSeen MEMBER lastSeen)
    Q_PROPERTY(bool autoAccept MEMBER autoAccept)

public:
    QString name;
    QString fingerprint;
    QDateTime lastSeen;
    bool autoAccept = false;

    QByteArray toJsonText() const;
    // nullopt for a text that is not such an object, or whose fingerprint is not of the
    // announced form.
    static std::optional<RememberedDevice> fromJsonText(const QString &text);
};
