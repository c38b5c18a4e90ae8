// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/requestprompt.h"

#include "cli/linereader.h"
#include "core/models/incomingrequest.h"
#include "core/utils/formatbytes.h"
#include "core/utils/formatcount.h"
#include "core/utils/printable.h"
#include "core/utils/spaceshortfall.h"

#include <QTextStream>

#include <unistd.h>

namespace {

void print(const QString &text)
{
    // Flushed so that the prompt, which has no newline, is visible before the answer is awaited.
    QTextStream out(stdout);
    out << text;
    out.flush();
}

} // namespace

RequestPrompt::RequestPrompt(bool acceptAll, bool quiet, std::function<QString()> saveFolder,
                             QObject *parent)
    : QObject(parent)
    , m_acceptAll(acceptAll)
    , m_quiet(quiet)
    , m_saveFolder(std::move(saveFolder))
{ }

bool RequestPrompt::isYes(const QString &answer)
{
    // " YES " accepts; "yeah" and an empty line decline.
    const QString word = answer.trimmed().toLower();
    return word == QLatin1String("y") || word == QLatin1String("yes");
}

void RequestPrompt::add(IncomingRequest *request)
{
    if (m_closed) {
        request->reject();
        return;
    }
    connect(request, &IncomingRequest::decided, this,
            [this, request](IncomingRequest::Decision decision) {
                // The other decisions need no handling here, since _answer() and declineAll()
                // bring them about themselves.
                if (decision == IncomingRequest::Decision::withdrawn)
                    _onWithdrawn(request);
            });
    m_waiting.append(request);
    if (!m_isAsking) {
        _askNext();
    }
}

void RequestPrompt::declineAll()
{
    // Set first: a request added during the loop is then rejected instead of growing m_waiting,
    // and the _askNext() call inside _answer() returns at once.
    m_closed = true;
    for (const QPointer<IncomingRequest> &request : std::as_const(m_waiting)) {
        if (request) {
            request->reject();
        }
    }
    m_waiting.clear();
    if (m_isAsking) {
        print(QStringLiteral("\n"));
        _answer(false);
    }
}

void RequestPrompt::_askNext()
{
    if (m_closed) {
        return;
    }
    // Requests destroyed or withdrawn while they waited are still in the list and are dropped
    // here.
    while (!m_waiting.isEmpty()
           && (!m_waiting.first()
               || m_waiting.first()->decision() != IncomingRequest::Decision::open)) {
        m_waiting.removeFirst();
    }
    if (m_waiting.isEmpty()) {
        return;
    }
    m_asking = m_waiting.takeFirst();
    m_isAsking = true;
    // Measured when the request's turn comes, not when it was queued, as batches accepted before
    // it may have taken space. Without acceptAll the shortfall is only shown, and the user may
    // still accept.
    const std::optional<QString> shortfall = spaceShortfall(m_asking->totalSize(), m_saveFolder());
    if (m_acceptAll) {
        // Unattended and quiet, only a batch turned away is worth a word.
        if (!m_quiet || shortfall) {
            _show(m_asking, shortfall);
        }
        _answer(!shortfall);
        return;
    }
    _show(m_asking, shortfall);
    // Created at the first question and then kept, so acceptAll never reads standard input and
    // each line is handled once.
    if (!m_reader) {
        m_reader = new LineReader(STDIN_FILENO, this);
        // An answer that comes after declineAll() has nobody left to answer.
        connect(m_reader, &LineReader::lineRead, this, [this](const QString &line) {
            if (m_isAsking) {
                _answer(isYes(line));
            }
        });
        connect(m_reader, &LineReader::endOfInput, this, [this] {
            if (m_isAsking) {
                print(QStringLiteral("\n"));
                _answer(false);
            }
        });
    }
    // Must come before the prompt, or a "y" left over from an earlier question would accept this
    // request unseen.
    m_reader->discardTyped();
    print(QStringLiteral("Accept? [y/N] "));
    m_reader->requestLine();
}

// The sender gave up: the question being asked is dropped, without an answer, and a waiting
// one is never asked.
void RequestPrompt::_onWithdrawn(IncomingRequest *request)
{
    // A request that is still waiting needs nothing here: its decision is no longer open, so
    // _askNext() skips it.
    if (!m_isAsking || m_asking != request)
        return;
    print(QStringLiteral("\nThe sender gave up; nothing to answer.\n"));
    m_isAsking = false;
    m_asking.clear();
    _askNext();
}

void RequestPrompt::_answer(bool accepted)
{
    // Cleared before the request is settled, so that a withdrawal or a line arriving meanwhile is
    // ignored.
    m_isAsking = false;
    // The request was destroyed while its question was out, so there is nothing to accept or
    // reject.
    if (!m_asking) {
        print(QStringLiteral("The sender withdrew the request.\n"));
    } else if (accepted) {
        if (!m_quiet) {
            print(QStringLiteral("Accepted.\n"));
        }
        m_asking->accept();
    } else {
        print(QStringLiteral("Declined.\n"));
        m_asking->reject();
    }
    m_asking.clear();
    _askNext();
}

void RequestPrompt::_show(const IncomingRequest *request, const std::optional<QString> &shortfall)
{
    const QList<FileEntry> files = request->files();
    const qsizetype folders = request->folderCount();
    const QString inFolders =
        folders > 0 ? QStringLiteral(" in %1 folder(s)").arg(formatCount(folders)) : QString();
    // One arg() for all parts: a chained one would fill a "%2" inside the sender's name.
    QString text = QStringLiteral("Request from %1: %2 file(s)%3, %4\n")
                       .arg(printable(request->senderName()), formatCount(files.size()), inFolders,
                            formatBytes(request->totalSize()));
    for (const FileEntry &file : files) {
        text += QStringLiteral("  %1  %2\n").arg(printable(file.name), formatBytes(file.size));
    }
    if (shortfall) {
        text += *shortfall + QLatin1Char('\n');
    }
    print(text);
}
