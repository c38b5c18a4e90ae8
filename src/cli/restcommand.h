// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "cli/clioptions.h"

#include <QList>
#include <QString>

class TransferItem;

// The one command that sends the files of an ended batch that did not arrive, for the person
// to run as it is printed: the same receiver and options, and each file by its path in a form
// that sh takes word for word whatever the name holds (spaces, quotes, $, a leading dash).
// Where paths alone would not send the files as before (their folders were announced) or
// cannot be printed as they are (control characters), it is `pebblecast send --retry` with the
// same receiver, which takes them from this user's history.
namespace RestCommand {

// Empty when every file of the batch arrived, or none of those that did not can go again.
QString of(const CliOptions &options, const QList<TransferItem *> &records);
// word as one word of sh: as it is when it holds only characters that sh leaves alone, else
// in single quotes, each quote in it written as '\''.
QString shellWord(const QString &word);

} // namespace RestCommand
