// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/batchsummary.h"
#include "core/models/speedestimate.h"

#include <QList>
#include <QString>

class TransferItem;

// How far a batch has come as a whole and how fast it moves, in the texts of the screens' batch
// line and of the command line: files done of all, bytes done of all, the batch's speed and the
// time it still needs. The speed is measured on the batch's bytes done as a transfer's is on its
// own, from the moment the batch's data starts to move until its last file ends.
class BatchProgress
{
public:
    // Takes the records as they stand now: called whenever they changed.
    void update(const QList<TransferItem *> &records);
    // Takes a batch that has no records yet (BatchSummary::announced).
    void update(const BatchSummary &announced) { m_summary = announced; }

    const BatchSummary &summary() const { return m_summary; }
    // Started and not yet over: the speed and the time left mean something.
    bool isMoving() const { return m_summary.started && !m_summary.allDone; }

    // "2,345 / 10,000 files"; "0 / 1 file".
    QString filesLabel() const;
    // "1.20 GB / 4.00 GB".
    QString bytesLabel() const;
    // "57%".
    QString percentLabel() const;
    // 0 unless moving. Like a transfer's, the speed moves on with time alone: read it again.
    double bytesPerSec() const;
    // "12.5 MB/s" and "2m 5s", or dashes while not moving.
    QString speedLabel() const;
    QString remainingLabel() const;

private:
    BatchSummary m_summary;
    SpeedEstimate m_speed;
};
