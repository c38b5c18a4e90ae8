#include "cli/sendcommand.h"

#include "core/models/transferitem.h"
#include "core/services/droppeditemsindexer.h"
#include "core/startup.h"
#include "core/utils/formatbytes.h"
#include "core/utils/formatcount.h"
#include "core/utils/preferredaddress.h"
#include "core/utils/printable.h"

#include <QDateTime>
#include <QHostAddress>
#include <QHostInfo>

#include <unistd.h>
#include <utility>

namespace {

// Why a file cannot be sent, or nothing when it opens and yields its first byte. A batch
// that meets an unreadable file half-way fails as a whole, so every file is tried first, and
// opened as the send opens it: only as the regular file that was listed.
// Unbuffered, the one byte is all that is read: a buffered file would fill its buffer and read
// again to find the end of a small file, one more call per file of a large batch.
std::optional<QString> unreadableReason(const FileSource &file)
{
    QString error;
    const std::unique_ptr<QIODevice> device = file.openRead(&error);
    if (!device)
        return error;
    char first = 0;
    if (!device->open(QIODevice::ReadOnly | QIODevice::Unbuffered)
        || (file.size > 0 && device->read(&first, 1) != 1)) {
        return device->errorString();
    }
    return std::nullopt;
}

void complain(const QString &path, const QString &reason)
{
    std::fprintf(stderr, "pebblecast: %s: %s\n", qPrintable(printable(path)), qPrintable(reason));
}

} // namespace

SendCommand::SendCommand(const CliOptions &options, Startup *startup, QObject *parent)
    : Command(options, startup, parent)
    , m_printer(stderr, ::isatty(STDERR_FILENO) == 1, options.quiet)
{ }

void SendCommand::run(const DeviceInfo &)
{
    if (!_takeFiles()) {
        finishLater(1);
        return;
    }
    // An address is used as it is: looking it up would ask the name server for its name first,
    // which on a network without one costs seconds. A name is looked up as the system resolves
    // names.
    if (const QHostAddress address(m_options.host); !address.isNull()) {
        _send(address.toString());
        return;
    }
    QHostInfo::lookupHost(m_options.host, this, &SendCommand::_onHostLookedUp);
}

// Everything that cannot go is named before anything is sent, and then nothing is: a send that
// left files out would read as a success for the rest.
bool SendCommand::_takeFiles()
{
    QList<DroppedItemsIndexer::LeftOut> leftOut;
    m_files = DroppedItemsIndexer::indexDroppedItems(m_options.paths, &leftOut);
    for (const DroppedItemsIndexer::LeftOut &entry : std::as_const(leftOut))
        complain(entry.path, entry.reason);
    bool sendable = leftOut.isEmpty();
    for (const FileSource &file : std::as_const(m_files)) {
        if (const std::optional<QString> reason = unreadableReason(file)) {
            complain(*file.path, *reason);
            sendable = false;
        }
    }
    if (sendable && m_files.isEmpty()) {
        std::fputs("pebblecast: no files found in the given paths\n", stderr);
        return false;
    }
    return sendable;
}

void SendCommand::_onHostLookedUp(const QHostInfo &info)
{
    const QHostAddress address = preferredAddress(info.addresses());
    if (address.isNull()) {
        std::fprintf(stderr, "pebblecast: cannot find %s: %s\n", qPrintable(m_options.host),
                     qPrintable(info.errorString()));
        finishLater(1);
        return;
    }
    _send(address.toString());
}

void SendCommand::_send(const QString &address)
{
    qint64 total = 0;
    for (const FileSource &file : std::as_const(m_files)) {
        total += file.size;
    }
    say(QStringLiteral("Sending %1 file(s), %2, to %3:%4")
            .arg(formatCount(m_files.size()), formatBytes(total), m_options.host,
                 QString::number(m_options.port)));

    // The receiver is known only by what was typed, which stands in for its name; whether it
    // takes folders is not known, so only --keep-folders sends them.
    const DeviceInfo target(QString(), m_options.host, address, m_options.port,
                            QDateTime::currentDateTime(), true, QString(), m_options.keepFolders);
    FileTransferService *transfers = m_startup->transfers();
    connect(transfers, &FileTransferService::sendFinished, this, &SendCommand::_onSendFinished,
            Qt::SingleShotConnection);
    connect(
        transfers, &FileTransferService::sendAwaitingDecision, this,
        [this] { say(QStringLiteral("Waiting for %1 to accept\u2026").arg(m_options.host)); },
        Qt::SingleShotConnection);
    m_running = true;
    // The list is handed over: a batch of many files is held once.
    transfers->sendFiles(target, std::exchange(m_files, {}),
                         [this](const QList<TransferItem *> &items) { m_printer.track(items); });
}

void SendCommand::interrupt(int signalNumber)
{
    m_signal = signalNumber;
    if (!m_running) {
        finishLater(signalExitCode(signalNumber));
        return;
    }
    m_printer.message(QStringLiteral("Cancelling the send..."));
    m_startup->transfers()->cancelCurrentSend();
}

void SendCommand::_onSendFinished(const QList<TransferItem *> &items)
{
    m_printer.finish();
    const qsizetype completed =
        std::count_if(items.cbegin(), items.cend(), [](const TransferItem *item) {
            return item->status() == TransferStatus::completed;
        });
    if (completed == items.size()) {
        say(QStringLiteral("Sent %1.").arg(m_printer.summary()));
        finishLater(0);
        return;
    }
    std::fprintf(stderr, "pebblecast: %s of %s file(s) were not sent.\n",
                 qPrintable(formatCount(items.size() - completed)),
                 qPrintable(formatCount(items.size())));
    finishLater(m_signal != 0 ? signalExitCode(m_signal) : 1);
}
