#pragma once

#include <QList>

class TransferItem;

// Where one batch of transfers stands as a whole: how many files there are, how many arrived,
// whether every file has ended and how, and how far the bytes have come.
struct BatchSummary
{
    enum class Phase {
        Receiving,
        Complete,
        Interrupted,
    };

    int total = 0;
    int completed = 0;
    // Not empty and every record final.
    bool allDone = false;
    // Every record completed (true for no records).
    bool allCompleted = true;
    bool anyCancelledOrFailed = false;
    // Bytes moved over bytes announced, 0 to 1; 0 when the sizes add up to less than 1.
    double overallProgress = 0;
    Phase phase = Phase::Receiving;

    static BatchSummary of(const QList<TransferItem *> &records);
};
