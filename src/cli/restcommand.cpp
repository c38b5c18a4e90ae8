// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/restcommand.h"

#include "core/models/transferitem.h"
#include "core/services/batchretry.h"
#include "core/services/transferprotocol.h"
#include "core/utils/printable.h"

#include <QRegularExpression>

namespace {

// The receiver and the options that decide how the batch went.
QStringList receiverWords(const CliOptions &options)
{
    QStringList words {QStringLiteral("--to")};
    words.append(options.port == TransferProtocol::port
                     ? options.host
                     : options.host + u':' + QString::number(options.port));
    if (options.plain)
        words.append(QStringLiteral("--plain"));
    if (!options.fingerprint.isEmpty())
        words.append({QStringLiteral("--fingerprint"), options.fingerprint});
    if (options.keepFolders)
        words.append(QStringLiteral("--keep-folders"));
    return words;
}

} // namespace

QString RestCommand::of(const CliOptions &options, const QList<TransferItem *> &records)
{
    QStringList paths;
    bool foldersAnnounced = false;
    for (const TransferItem *record : records) {
        if (!BatchRetry::isUnsent(*record))
            continue;
        paths.append(*record->sourcePath());
        foldersAnnounced =
            foldersAnnounced || (options.keepFolders && !record->sourceFolder().isEmpty());
    }
    if (paths.isEmpty())
        return {};
    const bool byPaths = !foldersAnnounced
        && std::all_of(paths.cbegin(), paths.cend(),
                       [](const QString &path) { return printable(path) == path; });
    QStringList words {QStringLiteral("pebblecast"), QStringLiteral("send")};
    if (!byPaths)
        words.append(QStringLiteral("--retry"));
    words.append(receiverWords(options));
    if (byPaths) {
        words.append(QStringLiteral("--"));
        words.append(paths);
    }
    for (QString &word : words)
        word = shellWord(word);
    return words.join(u' ');
}

QString RestCommand::shellWord(const QString &word)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./:@%+=,-]+$"));
    if (plain.match(word).hasMatch())
        return word;
    QString quoted = word;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}
