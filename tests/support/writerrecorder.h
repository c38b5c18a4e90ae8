// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/transfererror.h"
#include "core/services/sendprotocol.h"

#include <QList>
#include <QString>

#include <optional>

// Records what a SendProtocol reports, for tests that check the sender's view.
struct WriterRecorder
{
    bool accepted = false;
    QList<int> startedFiles;
    // One "index:count:done" text per progress record, in order.
    QStringList progress;
    bool finished = false;
    std::optional<TransferError> error;

    void attach(SendProtocol *writer);
    // The error's text, or an empty text after a success.
    QString errorText() const { return error ? error->text() : QString(); }
};
