// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/batchprogress.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>

#include <cstdio>

class TransferItem;

// Shows the progress of one batch: on a terminal one bar, redrawn in place within the
// terminal's width, otherwise a plain line now and then; for a single file the file's progress,
// for several the batch's (files and bytes done of all, speed and time left). Each file ends
// with one line that says how it ended, with the reason when it failed and, for a received
// file, where it was saved.
class ProgressPrinter : public QObject
{
    Q_OBJECT

public:
    // quiet keeps only the lines of files that failed or did not finish.
    ProgressPrinter(std::FILE *out, bool interactive, bool quiet, QObject *parent = nullptr);

    // The batch in its order; the transfer service keeps every item alive for as long as it
    // runs. Starts the periodic redraw.
    void track(const QList<TransferItem *> &items);
    // A note on a line of its own, above the bar, which comes back at the next redraw; nothing
    // when quiet.
    void message(const QString &line);
    // Prints what is left to say about the batch and stops the redraw.
    void finish();
    // The completed files with their bytes, time and average speed, counted from the moment
    // the first file started moving: "3 files, 1.20 MB in 2.4 s (512.0 KB/s)"; without the
    // speed for a time too short to measure one ("1 file, 4.1 KB in 0.0 s").
    QString summary() const;

private:
    // What a progress line shows: the running file, or a batch of several files as a whole.
    struct Figures
    {
        QString name;
        double progress;
        int percent;
        QString transferred;
        QString total;
        QString speed;
        QString remaining;
    };

    static Figures _fileFigures(const TransferItem &item);
    static Figures _batchFigures(const BatchProgress &batch);
    void _update();
    void _printEnd(TransferItem *item);
    void _printRunning(const Figures &shown);
    void _clearBar();
    void _write(const QString &text);
    void _flush();

    std::FILE *m_out;
    bool m_interactive;
    bool m_quiet;
    QList<TransferItem *> m_items;
    BatchProgress m_batch;
    // Files before this index have had their closing line.
    qsizetype m_next = 0;
    bool m_barShown = false;
    // Text written since the last flush.
    QString m_pending;
    QElapsedTimer m_sinceLine;
    // From the first file's start, which follows the receiver's decision, to finish().
    QElapsedTimer m_moving;
    qint64 m_movingMs = 0;
    QTimer m_timer;
};
