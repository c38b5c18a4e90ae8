// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/progressprinter.h"

#include "core/models/transferitem.h"
#include "core/utils/formatbytes.h"
#include "core/utils/formatcount.h"
#include "core/utils/printable.h"

#include <sys/ioctl.h>

namespace {

constexpr int barWidth = 24;
constexpr int nameWidth = 28;
// Below these the bar and the name give up no more room; the line is cut instead.
constexpr int minBarWidth = 8;
constexpr int minNameWidth = 8;
constexpr int defaultColumns = 80;
constexpr qint64 plainLineIntervalMs = 2000;

QString shortName(const QString &name, int width)
{
    return name.size() <= width ? name : name.left(width - 1) + QChar(0x2026);
}

// The terminal's width now, so that a resized window is followed at the next redraw.
int columnsOf(std::FILE *out)
{
    winsize size = {};
    if (::ioctl(::fileno(out), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return defaultColumns;
}

// The bar's line within columns - 1 characters: a line that reaches the last column makes
// the terminal wrap, and "\r" then redraws only the wrapped part, leaving a copy per redraw.
// The bar, then the name, give up room first; the figures at the end stay whole if they can.
QString fittedLine(const QString &name, double progress, const QString &figures, int columns)
{
    const int room = columns - 1 - int(figures.size());
    int nameRoom = std::min<int>(int(name.size()), nameWidth);
    int barRoom = barWidth;
    // Name, " [", bar, "]".
    const auto width = [&] {
        return nameRoom + (barRoom > 0 ? barRoom + 3 : 0);
    };
    barRoom -= std::clamp(width() - room, 0, barRoom - minBarWidth);
    nameRoom -= std::clamp(width() - room, 0, std::max(nameRoom - minNameWidth, 0));
    if (width() > room) {
        barRoom = 0;
    }
    QString line = shortName(name, nameRoom);
    if (barRoom > 0) {
        const int filled = qRound(progress * barRoom);
        line += QStringLiteral(" [") + QString(filled, QLatin1Char('#'))
            + QString(barRoom - filled, QLatin1Char('.')) + QLatin1Char(']');
    }
    return (line + figures).left(columns - 1);
}

} // namespace

ProgressPrinter::ProgressPrinter(std::FILE *out, bool interactive, bool quiet, QObject *parent)
    : QObject(parent)
    , m_out(out)
    , m_interactive(interactive)
    , m_quiet(quiet)
{
    m_timer.setInterval(m_interactive ? 100 : 250);
    connect(&m_timer, &QTimer::timeout, this, &ProgressPrinter::_update);
}

void ProgressPrinter::track(const QList<TransferItem *> &items)
{
    m_items = items;
    // Files move in their order, so the batch starts moving when its first file leaves
    // pending; one connection, not one per file, which a batch of many files would feel.
    if (TransferItem *first = items.value(0)) {
        connect(first, &TransferItem::changed, this, [this, first] {
            if (!m_moving.isValid() && first->status() != TransferStatus::pending) {
                m_moving.start();
            }
        });
    }
    m_next = 0;
    m_sinceLine.start();
    if (!m_quiet) {
        m_timer.start();
    }
}

void ProgressPrinter::finish()
{
    m_timer.stop();
    m_movingMs = m_moving.isValid() ? m_moving.elapsed() : 0;
    _update();
    _clearBar();
    // Whatever is left did not end (the batch stopped around it): say so rather than nothing.
    for (; m_next < m_items.size(); ++m_next) {
        _printEnd(m_items[m_next]);
    }
    _flush();
}

void ProgressPrinter::message(const QString &line)
{
    if (m_quiet) {
        return;
    }
    _clearBar();
    _write(line + QLatin1Char('\n'));
    _flush();
}

QString ProgressPrinter::summary() const
{
    const BatchSummary &batch = m_batch.summary();
    QString text =
        QStringLiteral("%1 %2, %3 in %4 s")
            .arg(formatCount(batch.completed),
                 batch.completed == 1 ? QStringLiteral("file") : QStringLiteral("files"),
                 formatBytes(batch.bytesDone), QString::number(m_movingMs / 1000.0, 'f', 1));
    // A batch of small files can end within a millisecond: a speed needs at least the time
    // over which a transfer's speed is measured.
    if (m_movingMs >= SpeedEstimate::intervalMsecs)
        text += QStringLiteral(" (%1/s)").arg(
            formatBytes(qRound64(batch.bytesDone * 1000.0 / m_movingMs)));
    return text;
}

void ProgressPrinter::_update()
{
    while (m_next < m_items.size() && m_items[m_next]->isFinal()) {
        _clearBar();
        _printEnd(m_items[m_next]);
        ++m_next;
        m_sinceLine.start();
    }
    m_batch.update(m_items);
    if (m_items.size() > 1) {
        if (m_batch.isMoving())
            _printRunning(_batchFigures(m_batch));
    } else if (m_next < m_items.size() && m_items[m_next]->status() == TransferStatus::inProgress) {
        _printRunning(_fileFigures(*m_items[m_next]));
    }
    _flush();
}

void ProgressPrinter::_printEnd(TransferItem *item)
{
    if (m_quiet
        && (item->status() == TransferStatus::completed
            || item->status() == TransferStatus::cancelled)) {
        return;
    }
    QString end;
    switch (item->status()) {
    case TransferStatus::completed:
        end = item->savePath() ? QStringLiteral("saved as ") + printable(*item->savePath())
                               : QStringLiteral("done");
        break;
    case TransferStatus::failed:
        end = QStringLiteral("failed: ")
            + printable(item->errorMessage().value_or(QStringLiteral("unknown error")));
        break;
    case TransferStatus::cancelled:
        end = QStringLiteral("cancelled");
        break;
    case TransferStatus::pending:
    case TransferStatus::inProgress:
        end = QStringLiteral("not finished");
        break;
    }
    _write(QStringLiteral("%1 (%2): %3\n")
               .arg(printable(item->fileName()), item->fileSizeLabel(), end));
}

ProgressPrinter::Figures ProgressPrinter::_fileFigures(const TransferItem &item)
{
    return {printable(item.fileName()),
            item.progress(),
            qFloor(item.progress() * 100),
            item.transferredLabel(),
            item.fileSizeLabel(),
            item.speedLabel(),
            item.etaLabel()};
}

// The files' counts take the place of a file's name.
ProgressPrinter::Figures ProgressPrinter::_batchFigures(const BatchProgress &batch)
{
    const BatchSummary &summary = batch.summary();
    return {batch.filesLabel(),
            summary.overallProgress,
            summary.percent,
            formatBytes(summary.bytesDone),
            formatBytes(summary.bytesTotal),
            batch.speedLabel(),
            batch.remainingLabel()};
}

void ProgressPrinter::_printRunning(const Figures &shown)
{
    if (m_interactive) {
        const QString figures =
            QStringLiteral(" %1% %2/%3 %4 %5")
                .arg(shown.percent, 3)
                .arg(shown.transferred, shown.total, shown.speed, shown.remaining);
        _write(QStringLiteral("\r\x1b[K")
               + fittedLine(shown.name, shown.progress, figures, columnsOf(m_out)));
        m_barShown = true;
    } else if (m_sinceLine.elapsed() >= plainLineIntervalMs) {
        // One arg() for all parts: a chained one would fill a "%2" inside the file's name.
        _write(QStringLiteral("%1: %2% of %3, %4, %5 left\n")
                   .arg(shown.name, QString::number(shown.percent), shown.total, shown.speed,
                        shown.remaining));
        m_sinceLine.start();
    }
}

void ProgressPrinter::_clearBar()
{
    if (m_barShown) {
        _write(QStringLiteral("\r\x1b[K"));
        m_barShown = false;
    }
}

void ProgressPrinter::_write(const QString &text)
{
    m_pending += text;
}

// One write per redraw: a batch of small files ends thousands of them between two redraws.
void ProgressPrinter::_flush()
{
    if (m_pending.isEmpty()) {
        return;
    }
    std::fputs(m_pending.toUtf8().constData(), m_out);
    std::fflush(m_out);
    m_pending.clear();
}
