// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/logcapture.h"
#include "support/loopbackpair.h"
#include "support/rawsender.h"

#include "core/models/incomingrequest.h"
#include "core/models/transferitem.h"
#include "core/services/receivesession.h"
#include "support/writefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <unistd.h>
#endif

#include <memory>
#include <optional>

namespace {

using File = RawSender::File;

constexpr quint8 progressStatus = 0;
constexpr quint8 completedStatus = 1;
constexpr quint8 failedStatus = 2;

QByteArray randomBytes(qsizetype size)
{
    QList<quint32> words((size + 3) / 4);
    QRandomGenerator {quint32(size)}.fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char *>(words.constData()), size);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

QList<TransferStatus> statusesOf(const QList<TransferItem *> &items)
{
    QList<TransferStatus> statuses;
    for (const TransferItem *item : items)
        statuses << item->status();
    return statuses;
}

// While it lives, the receives that accept create every file under its name from the start, as
// on a file system that has no files without a name.
class NamedFiles
{
public:
    NamedFiles() { qputenv(s_variable, "1"); }
    ~NamedFiles() { qunsetenv(s_variable); }
    Q_DISABLE_COPY_MOVE(NamedFiles)

private:
    static constexpr const char *s_variable = "PEBBLECAST_NAMED_FILES";
};

#ifdef Q_OS_LINUX
// Counts, from the system's own notices, how often the folders directly inside a folder are
// opened while the counter lives.
class FolderOpenings
{
public:
    explicit FolderOpenings(const QString &folder)
        : m_notices(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // Closings are watched too: the system folds a notice into the one before it when
        // they are alike and unread, and an opening is then never like the notice before it.
        ::inotify_add_watch(m_notices, QFile::encodeName(folder).constData(),
                            IN_OPEN | IN_CLOSE_NOWRITE);
    }
    ~FolderOpenings() { ::close(m_notices); }
    Q_DISABLE_COPY_MOVE(FolderOpenings)

    // The openings of the folder of that name so far; -1 when nothing is being watched.
    int of(const QByteArray &name)
    {
        if (m_notices < 0)
            return -1;
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t length; (length = ::read(m_notices, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < length;) {
                const auto *notice = reinterpret_cast<const inotify_event *>(buffer + at);
                if ((notice->mask & IN_OPEN) && (notice->mask & IN_ISDIR) && notice->len > 0
                    && name == notice->name)
                    ++m_counts[name];
                at += ssize_t(sizeof(inotify_event)) + notice->len;
            }
        }
        return m_counts.value(name);
    }

private:
    int m_notices;
    QHash<QByteArray, int> m_counts;
};
#endif

// One receive over a real loopback connection: the session under test on one end, a sender
// written out by hand on the other, and a real save folder.
class ReceiveRun
{
public:
    explicit ReceiveRun(ReceiveLimits limits = {})
        : saveFolder(folder.path())
    {
        LoopbackPair pair = LoopbackPair::open();
        Q_ASSERT(pair.isValid());
        sender = std::make_unique<RawSender>(std::move(pair.client));
        session = new ReceiveSession(
            pair.server.release(), QStringLiteral("127.0.0.1"), [this] { return saveFolder; },
            std::move(limits), &owner);
        QObject::connect(session, &ReceiveSession::requestReady, &owner,
                         [this](IncomingRequest *request) { requests << request; });
        QObject::connect(session, &ReceiveSession::itemsCreated, &owner,
                         [this](const QList<TransferItem *> &items) {
                             created = items;
                             ++itemsCreatedCount;
                         });
        QObject::connect(session, &ReceiveSession::finished, &owner, [this] { ++finishedCount; });
        session->start();
    }

    // Offers the batch and answers it; true once the sender has the decision byte.
    bool offer(const QList<File> &files, bool accept = true)
    {
        sender->sendHeader(QStringLiteral("Sender"), files);
        if (!QTest::qWaitFor([this] { return !requests.isEmpty(); }))
            return false;
        if (accept)
            requests.first()->accept();
        else
            requests.first()->reject();
        return QTest::qWaitFor([this] { return sender->decision().has_value(); });
    }

    // True once the session has finished, exactly once, and closed the connection.
    bool waitFinished()
    {
        if (!QTest::qWaitFor([this] { return finishedCount > 0 && sender->closedByPeer(); }))
            return false;
        QCoreApplication::processEvents();
        return finishedCount == 1;
    }

    QString pathOf(const QString &name) const { return folder.filePath(name); }

    QTemporaryDir folder;
    QString saveFolder;
    QObject owner;
    std::unique_ptr<RawSender> sender;
    QPointer<ReceiveSession> session;
    QList<IncomingRequest *> requests;
    QList<TransferItem *> created;
    int itemsCreatedCount = 0;
    int finishedCount = 0;
};

} // namespace

class TestReceiveSession : public QObject
{
    Q_OBJECT

public:
    // Ways the receiver itself fails a batch it accepted.
    enum class OwnFault {
        NameTooLong,
        LinkInTheWay,
        SaveFolderRemoved,
    };
    Q_ENUM(OwnFault)

private Q_SLOTS:
    void acceptedBatchIsWrittenByteForByte()
    {
        const QByteArray first = randomBytes(3 * 1024 * 1024 + 17);
        const QByteArray second = randomBytes(1000);
        const QByteArray third = randomBytes(70000);
        ReceiveRun run;
        QVERIFY(run.offer({{QStringLiteral("a.bin"), first.size()},
                           {QStringLiteral("sub/b.txt"), second.size()},
                           {QStringLiteral("..\\..\\c.dat"), third.size()}}));
        QCOMPARE(run.requests.first()->senderName(), QStringLiteral("Sender"));
        QCOMPARE(*run.sender->decision(), char(1));

        run.sender->send(first + second + third);
        QVERIFY(run.waitFinished());

        QCOMPARE(run.finishedCount, 1);
        QCOMPARE(run.itemsCreatedCount, 1);
        QCOMPARE(run.created, run.session->items());
        QCOMPARE(run.created.size(), 3);
        const QStringList announced {QStringLiteral("a.bin"), QStringLiteral("sub/b.txt"),
                                     QStringLiteral("..\\..\\c.dat")};
        const QStringList written {QStringLiteral("a.bin"), QStringLiteral("sub/b.txt"),
                                   QStringLiteral("c.dat")};
        const QList<QByteArray> contents {first, second, third};
        for (int index = 0; index < 3; ++index) {
            const TransferItem *item = run.created[index];
            QCOMPARE(item->fileName(), announced[index]);
            QCOMPARE(item->status(), TransferStatus::completed);
            QCOMPARE(item->direction(), TransferDirection::receiving);
            QCOMPARE(item->bytesTransferred(), contents[index].size());
            QCOMPARE(item->peerName(), QStringLiteral("Sender"));
            QCOMPARE(item->peerIp(), QStringLiteral("127.0.0.1"));
            QCOMPARE(*item->savePath(), run.pathOf(written[index]));
            QVERIFY(item->endTime().isValid());
            QVERIFY(readFile(run.pathOf(written[index])) == contents[index]);
        }
        QCOMPARE(entriesOf(run.folder.path()),
                 (QStringList {QStringLiteral("a.bin"), QStringLiteral("c.dat"),
                               QStringLiteral("sub")}));
        QCOMPARE(*run.requests.first()->batch(), run.created);
        QList<RawSender::Record> completions;
        for (const RawSender::Record &record : run.sender->records()) {
            if (record.status != progressStatus)
                completions << record;
        }
        QCOMPARE(completions,
                 (QList<RawSender::Record> {{0, first.size(), completedStatus},
                                            {1, second.size(), completedStatus},
                                            {2, third.size(), completedStatus}}));
    }

    // A program may end as soon as it sees the last file complete, from its next turn of the
    // event loop: by then the completion records must have left, or the sender would report
    // a batch that arrived whole as failed.
    void recordsLeaveBeforeTheEventLoopTurns()
    {
        ReceiveRun run;
        QVERIFY(run.offer({{QStringLiteral("a.txt"), 3},
                           {QStringLiteral("b.txt"), 4},
                           {QStringLiteral("c.txt"), 0}}));
        QObject::connect(
            run.session, &ReceiveSession::itemsChanged, &run.owner,
            [&run] {
                const QList<TransferItem *> items =
                    run.session ? run.session->items() : QList<TransferItem *>();
                if (!items.isEmpty() && statusesOf(items).count(TransferStatus::completed) == 3)
                    delete run.session.data();
            },
            Qt::QueuedConnection);
        run.sender->send("abcdefg");

        QVERIFY(QTest::qWaitFor([&run] { return run.sender->closedByPeer(); }));
        QVERIFY(!run.session);
        QCOMPARE(run.sender->counts(completedStatus), (QList<qint64> {3, 4, 0}));
    }

    void declineSendsOneZeroByteAndCreatesNothing()
    {
        ReceiveRun run;
        QVERIFY(run.offer({{QStringLiteral("a.txt"), 5}}, false));
        QVERIFY(run.waitFinished());

        QCOMPARE(run.sender->received(), QByteArray(1, '\0'));
        QCOMPARE(run.itemsCreatedCount, 0);
        QVERIFY(run.session->items().isEmpty());
        QVERIFY(entriesOf(run.folder.path()).isEmpty());
    }

    void unreadableHeaderPublishesNoRequest_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("errorContains");
        QTest::newRow("incomplete header runs out of time")
            << RawSender::header("Sender", {{QStringLiteral("a.txt"), 5}}).chopped(3)
            << QStringLiteral("timeout");
        QTest::newRow("name that is not UTF-8")
            << RawSender::header("Sender", {{QStringLiteral("ab"), 5}}).replace("ab", "\xff\xfe")
            << QString();
    }

    void unreadableHeaderPublishesNoRequest()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, errorContains);
        LogCapture log;
        ReceiveLimits limits;
        limits.header = std::chrono::milliseconds(200);
        ReceiveRun run(limits);

        run.sender->send(bytes);
        QVERIFY(run.waitFinished());

        QVERIFY(run.requests.isEmpty());
        QCOMPARE(run.itemsCreatedCount, 0);
        QVERIFY(run.sender->received().isEmpty());
        const QStringList errors = log.texts(QStringLiteral("[FileTransfer]"));
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().startsWith(QStringLiteral("[FileTransfer] Receive error: ")));
        QVERIFY2(errors.first().contains(errorContains, Qt::CaseInsensitive),
                 qPrintable(errors.first()));
    }

    // While the user decides, the connection is not read beyond a bounded buffer: a sender
    // that pushes data before the decision is held back by TCP instead of filling memory.
    void undecidedRequestHoldsTheSenderBack()
    {
        constexpr qint64 mebibyte = 1024 * 1024;
        QByteArray data(48 * mebibyte, Qt::Uninitialized);
        for (qsizetype at = 0; at < data.size(); ++at)
            data[at] = char(at % 251);
        ReceiveRun run;

        run.sender->send(RawSender::header("Sender", {{QStringLiteral("big"), data.size()}})
                         + data);
        QTRY_VERIFY(!run.requests.isEmpty());
        // Until the bytes in flight stop moving; an unbounded reader would take them all.
        for (qint64 before = -1; before != run.sender->socket()->bytesToWrite();) {
            before = run.sender->socket()->bytesToWrite();
            QTest::qWait(100);
        }

        QVERIFY2(run.sender->socket()->bytesToWrite() > 16 * mebibyte,
                 qPrintable(QString::number(run.sender->socket()->bytesToWrite())));
        run.requests.first()->accept();
        QVERIFY(run.waitFinished());
        QCOMPARE(run.created.first()->status(), TransferStatus::completed);
        QVERIFY(readFile(run.pathOf(QStringLiteral("big"))) == data);
    }

    // A sender that gives up while the user decides withdraws its request: nothing can be
    // accepted any more, nothing is created, and the session ends.
    void senderGivingUpWithdrawsTheRequest()
    {
        ReceiveRun run;
        run.sender->sendHeader(QStringLiteral("Sender"), {{QStringLiteral("a.txt"), 5}});
        QTRY_VERIFY(!run.requests.isEmpty());
        QPointer<IncomingRequest> request = run.requests.first();
        QSignalSpy decided(request, &IncomingRequest::decided);

        run.sender->close();
        QVERIFY(QTest::qWaitFor([&] { return run.finishedCount > 0; }));

        QCOMPARE(decided.count(), 1);
        QCOMPARE(decided.first().first().value<IncomingRequest::Decision>(),
                 IncomingRequest::Decision::withdrawn);
        QVERIFY(!request || !request->accept());
        QCOMPARE(run.itemsCreatedCount, 0);
        QVERIFY(entriesOf(run.folder.path()).isEmpty());
    }

    // A file is seen under its name only once it is whole: a receive that ends, or a program
    // that is killed, in the middle of one leaves nothing of it.
    void senderClosingEarlyFailsTheRest()
    {
        LogCapture log;
        ReceiveRun run;
        QVERIFY(run.offer({{QStringLiteral("a.txt"), 10},
                           {QStringLiteral("b.txt"), 10},
                           {QStringLiteral("c.txt"), 10}}));

        run.sender->send(randomBytes(15));
        QTRY_COMPARE(run.created.value(1)->bytesTransferred(), 5);
        QCOMPARE(entriesOf(run.folder.path()), QStringList {QStringLiteral("a.txt")});
        run.sender->close();
        QVERIFY(QTest::qWaitFor([&] { return run.finishedCount > 0; }));

        QCOMPARE(statusesOf(run.created),
                 (QList<TransferStatus> {TransferStatus::completed, TransferStatus::failed,
                                         TransferStatus::failed}));
        QVERIFY(!run.created[0]->errorMessage());
        for (int index = 1; index < 3; ++index) {
            QCOMPARE(run.created[index]->errorMessage(),
                     QStringLiteral("Sender disconnected or cancelled."));
        }
        QCOMPARE(entriesOf(run.folder.path()), QStringList {QStringLiteral("a.txt")});
        QVERIFY(log.texts(QStringLiteral("[FileTransfer]")).isEmpty());
    }

    // The end of the connection inside a large file, which may take its data straight from the
    // socket, reads as the end here too: the file fails and is removed, nothing is logged.
    void senderClosingInsideALargeFileFailsIt()
    {
        LogCapture log;
        ReceiveRun run;
        QVERIFY(run.offer({{QStringLiteral("big.bin"), 1024 * 1024}}));

        run.sender->send(randomBytes(300 * 1024));
        QTRY_COMPARE(run.created.value(0)->bytesTransferred(), 300 * 1024);
        run.sender->close();
        QVERIFY(QTest::qWaitFor([&] { return run.finishedCount > 0; }));

        QCOMPARE(run.created[0]->status(), TransferStatus::failed);
        QCOMPARE(run.created[0]->errorMessage(),
                 QStringLiteral("Sender disconnected or cancelled."));
        QVERIFY(entriesOf(run.folder.path()).isEmpty());
        QVERIFY(log.texts(QStringLiteral("[FileTransfer]")).isEmpty());
    }

    // A link that goes down for good shows no error: without a limit the files would stay
    // open and partial for ever.
    void senderFallingSilentFailsTheRest()
    {
        LogCapture log;
        ReceiveLimits limits;
        limits.dataStall = std::chrono::milliseconds(200);
        ReceiveRun run(limits);
        QVERIFY(run.offer({{QStringLiteral("a.txt"), 10}, {QStringLiteral("b.txt"), 10}}));

        run.sender->send(randomBytes(15));
        QVERIFY(run.waitFinished());

        QCOMPARE(statusesOf(run.created),
                 (QList<TransferStatus> {TransferStatus::completed, TransferStatus::failed}));
        QCOMPARE(entriesOf(run.folder.path()), QStringList {QStringLiteral("a.txt")});
        QCOMPARE(log.texts(QStringLiteral("[FileTransfer] Receive error")),
                 QStringList {QStringLiteral(
                     "[FileTransfer] Receive error: No data from the sender for 0.2 s")});
    }

    void cancelWhileTheThirdOfFiveIsWritten()
    {
        LogCapture log;
        ReceiveRun run;
        QList<File> files;
        for (const char *name : {"1.txt", "2.txt", "3.txt", "4.txt", "5.txt"})
            files.append({QString::fromLatin1(name), 100});
        QVERIFY(run.offer(files));

        run.sender->send(randomBytes(250));
        QTRY_COMPARE(run.created.value(2)->bytesTransferred(), 50);
        run.session->cancel();

        QCOMPARE(run.finishedCount, 1);
        QCOMPARE(statusesOf(run.created),
                 (QList<TransferStatus> {TransferStatus::completed, TransferStatus::completed,
                                         TransferStatus::cancelled, TransferStatus::cancelled,
                                         TransferStatus::cancelled}));
        for (int index = 2; index < 5; ++index)
            QCOMPARE(run.created[index]->errorMessage(), QStringLiteral("Transfer cancelled."));
        QCOMPARE(entriesOf(run.folder.path()),
                 (QStringList {QStringLiteral("1.txt"), QStringLiteral("2.txt")}));
        QTRY_VERIFY(run.sender->closedByPeer());
        QVERIFY(run.sender->counts(failedStatus).isEmpty());
        QVERIFY(log.texts(QStringLiteral("[FileTransfer]")).isEmpty());
        run.session->cancel();
        QCOMPARE(run.finishedCount, 1);
    }

    void saveFolderThatCannotBeCreated()
    {
        LogCapture log;
        ReceiveRun run;
        run.saveFolder = run.pathOf(QStringLiteral("plain"));
        QVERIFY(writeFile(run.saveFolder, {}));

        QVERIFY(run.offer({{QStringLiteral("a.txt"), 3}, {QStringLiteral("b.txt"), 0}}));
        QVERIFY(run.waitFinished());

        QCOMPARE(run.itemsCreatedCount, 1);
        QVERIFY(run.created.isEmpty());
        QCOMPARE(run.sender->records(),
                 (QList<RawSender::Record> {{0, 0, failedStatus}, {1, 0, failedStatus}}));
        const QStringList lines = log.texts(QStringLiteral("[FileTransfer]"));
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().startsWith(QStringLiteral("[FileTransfer] Receive error: ")));
    }

    void fileThatCannotBeCreatedFailsTheBatch()
    {
        LogCapture log;
        ReceiveRun run;
        QVERIFY(run.offer({{QStringLiteral("good.txt"), 3},
                           {QStringLiteral(".."), 3},
                           {QStringLiteral("late.txt"), 3}}));
        QVERIFY(run.waitFinished());

        QCOMPARE(statusesOf(run.created),
                 (QList<TransferStatus> {TransferStatus::failed, TransferStatus::failed}));
        QVERIFY(entriesOf(run.folder.path()).isEmpty());
        QCOMPARE(run.sender->records(),
                 (QList<RawSender::Record> {
                     {0, 0, failedStatus}, {1, 0, failedStatus}, {2, 0, failedStatus}}));
        // Every name is chosen before any file is made, so the unusable one stops the batch
        // before anything was created.
        QCOMPARE(log.texts(QStringLiteral("[FileTransfer]")).size(), 1);
    }

    // The system would cut a name at a NUL byte; the file created must be the file removed.
    void nameWithNulLeavesNothingBehind()
    {
        ReceiveRun run;
        QVERIFY(run.offer({{QStringLiteral("cut") + QChar(0) + QStringLiteral("name.bin"), 10}}));
        run.sender->send(randomBytes(5));
        run.sender->close();
        QVERIFY(run.waitFinished());

        QCOMPARE(run.created.size(), 1);
        QCOMPARE(run.created.first()->status(), TransferStatus::failed);
        QVERIFY(entriesOf(run.folder.path()).isEmpty());
    }

    // A name from the sender reaches the log with its control characters made harmless: no
    // escape sequence for the terminal, no line break that would forge a second log line.
    void peerNamesInLogLinesAreMadeSafe()
    {
        LogCapture log;
        ReceiveRun run;
        const QString name =
            QStringLiteral("\x1b[2J\n[FileTransfer] forged\r") + QString(300, u'a');
        QVERIFY(run.offer({{name, 3}}));
        QVERIFY(run.waitFinished());

        const QStringList lines = log.texts(QStringLiteral("[FileTransfer]"));
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().startsWith(QStringLiteral("[FileTransfer] Receive error: ")));
        QVERIFY2(lines.first().contains(QStringLiteral("?[2J?[FileTransfer] forged?aaa")),
                 qPrintable(lines.first()));
    }

    // The files far ahead of the data are opened only as it nears them: one that cannot be
    // opened then (its name is too long for the system) fails the batch there. The files
    // before it stay, nothing is left of the ones opened ahead, the rest fail.
    void fileThatCannotBeCreatedLaterFailsTheRest_data()
    {
        QTest::addColumn<bool>("named");
        QTest::newRow("files named once whole") << false;
        QTest::newRow("files named from the start") << true;
    }

    void fileThatCannotBeCreatedLaterFailsTheRest()
    {
        QFETCH(bool, named);
        std::optional<NamedFiles> namedFiles;
        if (named)
            namedFiles.emplace();
        LogCapture log;
        ReceiveRun run;
        constexpr int fileCount = 200;
        QList<File> files;
        for (int index = 0; index + 1 < fileCount; ++index)
            files.append({QStringLiteral("f%1.txt").arg(index), 1});
        files.append({QString(300, u'x'), 1});
        QVERIFY(run.offer(files));
        QTRY_COMPARE(run.created.size(), fileCount);

        run.sender->send(QByteArray(fileCount, 'd'));
        QVERIFY(run.waitFinished());

        const qsizetype completed = run.sender->counts(completedStatus).size();
        QVERIFY(completed > 0 && completed < fileCount - 1);
        QStringList completedNames;
        for (int index = 0; index < fileCount; ++index) {
            const bool done = index < completed;
            QCOMPARE(run.created[index]->status(),
                     done ? TransferStatus::completed : TransferStatus::failed);
            if (done)
                completedNames << files[index].name;
        }
        completedNames.sort();
        QCOMPARE(entriesOf(run.folder.path()), completedNames);
        QCOMPARE(run.sender->counts(failedStatus).size(), fileCount - completed);
        const QStringList lines = log.texts(QStringLiteral("[FileTransfer]"));
        QVERIFY(lines[0].startsWith(QStringLiteral("[FileTransfer] Receive error: ")));
        // Where the files ahead were created under their names, each is deleted, and its line
        // says which.
        QCOMPARE(lines.size() > 1, named);
        for (qsizetype line = 1; line < lines.size(); ++line) {
            QCOMPARE(lines[line],
                     QStringLiteral("[FileTransfer] Deleted partial file: ")
                         + *run.created[completed + line - 1]->savePath());
        }
    }

    // When the receiver itself fails, its unfinished files give its own reason, the one in the
    // log, rather than blaming the sender; the sender still gets a status 2 record for each.
    void ownFailureIsShownOnTheFiles_data()
    {
        QTest::addColumn<OwnFault>("fault");
        QTest::addColumn<QString>("because");
        QTest::newRow("a name too long") << OwnFault::NameTooLong << qt_error_string(ENAMETOOLONG);
        QTest::newRow("a link in the way") << OwnFault::LinkInTheWay << qt_error_string(ENOTDIR);
        QTest::newRow("the save folder removed")
            << OwnFault::SaveFolderRemoved << qt_error_string(ENOENT);
    }

    void ownFailureIsShownOnTheFiles()
    {
        QFETCH(OwnFault, fault);
        QFETCH(QString, because);
        LogCapture log;
        ReceiveRun run;
        run.saveFolder = run.pathOf(QStringLiteral("save"));
        QVERIFY(QDir().mkpath(run.saveFolder));
        QList<File> files {{QStringLiteral("a.txt"), 1}};
        if (fault == OwnFault::NameTooLong)
            files.append({QString(300, u'x'), 1});
        if (fault == OwnFault::LinkInTheWay) {
            // Far enough ahead that its folders are made only once the data nears it.
            for (int index = 0; index < 100; ++index)
                files.append({QStringLiteral("top/early/f%1").arg(index), 1});
            files.append({QStringLiteral("top/late/x"), 1});
        }
        if (fault == OwnFault::SaveFolderRemoved)
            files.append({QStringLiteral("b.txt"), 1});
        QVERIFY(run.offer(files));
        QTRY_COMPARE(run.created.size(), files.size());
        if (fault == OwnFault::LinkInTheWay)
            QVERIFY(
                QFile::link(run.pathOf(QString()), run.saveFolder + QStringLiteral("/top/late")));
        if (fault == OwnFault::SaveFolderRemoved)
            QVERIFY(QDir(run.saveFolder).removeRecursively());

        run.sender->send(QByteArray(files.size(), 'd'));
        QVERIFY(run.waitFinished());

        const QString prefix = QStringLiteral("[FileTransfer] Receive error: ");
        const QStringList errors = log.texts(prefix);
        QCOMPARE(errors.size(), 1);
        const QString reason = errors.first().mid(prefix.size());
        QVERIFY2(reason.startsWith(QStringLiteral("Could not create ")) && reason.endsWith(because),
                 qPrintable(reason));
        qsizetype unfinished = 0;
        for (const TransferItem *item : std::as_const(run.created)) {
            if (item->status() == TransferStatus::completed)
                continue;
            ++unfinished;
            QCOMPARE(item->status(), TransferStatus::failed);
            QCOMPARE(item->errorMessage().value_or(QString()), reason);
        }
        QVERIFY(unfinished > 0);
        QCOMPARE(run.sender->counts(failedStatus).size(), unfinished);
    }

    // A name reserved at acceptance that something takes before the file is created is left as
    // it is: the file lands under the next free name, and its item says where.
    void nameTakenBeforeItsFileIsCreatedMovesOn()
    {
        ReceiveRun run;
        constexpr int fileCount = 200;
        QList<File> files;
        for (int index = 0; index < fileCount; ++index)
            files.append({QStringLiteral("f%1.txt").arg(index), 1});
        QVERIFY(run.offer(files));
        QTRY_COMPARE(run.created.size(), fileCount);
        const QString last = run.pathOf(files.last().name);
        QVERIFY(!QFileInfo::exists(last));
        QVERIFY(writeFile(last, "keep"));

        run.sender->send(QByteArray(fileCount, 'd'));
        QVERIFY(run.waitFinished());

        QCOMPARE(run.sender->counts(completedStatus).size(), fileCount);
        QCOMPARE(readFile(last), QByteArray("keep"));
        QCOMPARE(*run.created.last()->savePath(), run.pathOf(QStringLiteral("f199(1).txt")));
        QCOMPARE(readFile(run.pathOf(QStringLiteral("f199(1).txt"))), QByteArray("d"));
        QCOMPARE(entriesOf(run.folder.path()).size(), fileCount + 1);
    }

    void emptyFilesComplete_data()
    {
        QTest::addColumn<QList<qint64>>("sizes");
        QTest::newRow("last file empty") << QList<qint64> {3, 0};
        QTest::newRow("only empty files") << QList<qint64> {0, 0, 0};
        QTest::newRow("empty around data") << QList<qint64> {0, 5, 0, 0, 2, 0};
    }

    void emptyFilesComplete()
    {
        QFETCH(QList<qint64>, sizes);
        ReceiveRun run;
        QList<File> files;
        qint64 total = 0;
        for (qint64 size : sizes) {
            files.append({QStringLiteral("f%1").arg(files.size()), size});
            total += size;
        }
        QVERIFY(run.offer(files));

        run.sender->send(randomBytes(total));
        QVERIFY(run.waitFinished());

        QList<qint64> completed;
        for (int index = 0; index < sizes.size(); ++index) {
            QCOMPARE(run.created[index]->status(), TransferStatus::completed);
            QCOMPARE(QFileInfo(run.pathOf(files[index].name)).size(), sizes[index]);
        }
        QCOMPARE(run.sender->counts(completedStatus), sizes);
    }

    void chunkSpanningThreeFiles()
    {
        ReceiveRun run;
        QVERIFY(run.offer(
            {{QStringLiteral("a"), 10}, {QStringLiteral("b"), 20}, {QStringLiteral("c"), 30}}));
        const QByteArray data = randomBytes(60);

        run.sender->send(data.left(35));
        QTRY_COMPARE(run.created.value(2)->bytesTransferred(), 5);

        QCOMPARE(statusesOf(run.created),
                 (QList<TransferStatus> {TransferStatus::completed, TransferStatus::completed,
                                         TransferStatus::inProgress}));
        QTRY_COMPARE(run.sender->records(),
                     (QList<RawSender::Record> {{0, 10, progressStatus},
                                                {0, 10, completedStatus},
                                                {1, 20, progressStatus},
                                                {1, 20, completedStatus},
                                                {2, 5, progressStatus}}));
        run.sender->send(data.mid(35));
        QVERIFY(run.waitFinished());
        QCOMPARE(readFile(run.pathOf(QStringLiteral("c"))), data.mid(30));
    }

    // A large file may take its data from the socket inside the kernel: it too never takes a
    // byte beyond its declared size.
    void dataAfterTheLastFileIsNotRead_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::newRow("small file") << qint64(10);
        QTest::newRow("large file") << qint64(300 * 1024 + 5);
    }

    void dataAfterTheLastFileIsNotRead()
    {
        QFETCH(qint64, size);
        ReceiveRun run;
        QVERIFY(run.offer({{QStringLiteral("a"), size}}));
        const QByteArray data = randomBytes(size);

        run.sender->send(data + QByteArray(100000, 'x'));
        QVERIFY(run.waitFinished());

        QCOMPARE(run.created.first()->status(), TransferStatus::completed);
        QCOMPARE(readFile(run.pathOf(QStringLiteral("a"))), data);
        QCOMPARE(run.sender->counts(completedStatus), QList<qint64> {size});
    }

    // Status 0 records go out for the first slice of a file, then whenever the file has grown
    // by 64 KiB or 120 ms have passed since the last one. The clock is driven by the test.
    void progressRecordsArePaced_data()
    {
        QTest::addColumn<int>("chunkSize");
        QTest::addColumn<int>("msecsBetweenChunks");
        QTest::addColumn<int>("chunks");
        QTest::addColumn<QList<int>>("reportedAfterChunks");
        QTest::newRow("16 KiB every 10 ms") << 16384 << 10 << 13 << QList<int> {1, 5, 9, 13};
        QTest::newRow("1 KiB every 50 ms") << 1024 << 50 << 10 << QList<int> {1, 4, 7, 10};
        QTest::newRow("1 KiB with no time passing") << 1024 << 0 << 70 << QList<int> {1, 65};
    }

    void progressRecordsArePaced()
    {
        QFETCH(int, chunkSize);
        QFETCH(int, msecsBetweenChunks);
        QFETCH(int, chunks);
        QFETCH(QList<int>, reportedAfterChunks);
        qint64 now = 1'000'000;
        ReceiveLimits limits;
        limits.clock = [&now] {
            return now;
        };
        ReceiveRun run(limits);
        QVERIFY(run.offer({{QStringLiteral("big"), qint64(chunkSize) * (chunks + 1)}}));

        for (int chunk = 1; chunk <= chunks; ++chunk) {
            run.sender->send(randomBytes(chunkSize));
            QTRY_COMPARE(run.created.first()->bytesTransferred(), qint64(chunk) * chunkSize);
            now += msecsBetweenChunks;
        }

        QList<qint64> expected;
        for (int chunk : reportedAfterChunks)
            expected << qint64(chunk) * chunkSize;
        QTRY_COMPARE(run.sender->counts(progressStatus), expected);
        run.sender->close();
        QVERIFY(QTest::qWaitFor([&] { return run.finishedCount > 0; }));
    }

    void conflictingNamesGetCounters()
    {
        ReceiveRun run;
        QVERIFY(writeFile(run.pathOf(QStringLiteral("a.txt")), "old"));

        QVERIFY(run.offer({{QStringLiteral("a.txt"), 1}, {QStringLiteral("x\\a.txt"), 1}}));
        run.sender->send("12");
        QVERIFY(run.waitFinished());

        QCOMPARE(readFile(run.pathOf(QStringLiteral("a.txt"))), QByteArray("old"));
        QCOMPARE(readFile(run.pathOf(QStringLiteral("a(1).txt"))), QByteArray("1"));
        QCOMPARE(readFile(run.pathOf(QStringLiteral("a(2).txt"))), QByteArray("2"));
    }

    // A tree of three levels with equal file names arrives whole, each file in its folder; the
    // same tree sent again arrives as a second tree beside it, and a top folder that was there
    // already is never written into.
    void folderTreesArriveWhole()
    {
        const QList<File> files {
            {QStringLiteral("photos/a.jpg"), 3},         {QStringLiteral("photos/2024/a.jpg"), 4},
            {QStringLiteral("photos/2024/q1/a.jpg"), 5}, {QStringLiteral("photos/2025/a.jpg"), 0},
            {QStringLiteral("docs/a.jpg"), 2},           {QStringLiteral("a.jpg"), 1},
        };
        const QByteArray data = randomBytes(15);
        QTemporaryDir save;
        QVERIFY(QDir(save.path()).mkdir(QStringLiteral("docs")));
        const QStringList firstTops {QStringLiteral("photos/"), QStringLiteral("docs(1)/"),
                                     QString()};
        const QStringList secondTops {QStringLiteral("photos(1)/"), QStringLiteral("docs(2)/"),
                                      QStringLiteral("a(1).jpg")};
        for (const QStringList &tops : {firstTops, secondTops}) {
            ReceiveRun run;
            run.saveFolder = save.path();
            QVERIFY(run.offer(files));
            run.sender->send(data);
            QVERIFY(run.waitFinished());

            QCOMPARE(run.sender->counts(completedStatus).size(), files.size());
            const QStringList expected {
                tops[0] + QStringLiteral("a.jpg"),
                tops[0] + QStringLiteral("2024/a.jpg"),
                tops[0] + QStringLiteral("2024/q1/a.jpg"),
                tops[0] + QStringLiteral("2025/a.jpg"),
                tops[1] + QStringLiteral("a.jpg"),
                tops[2].isEmpty() ? QStringLiteral("a.jpg") : tops[2],
            };
            qsizetype offset = 0;
            for (int index = 0; index < files.size(); ++index) {
                const QString path = QDir(save.path()).filePath(expected[index]);
                QCOMPARE(*run.created[index]->savePath(), path);
                QCOMPARE(run.created[index]->fileName(), files[index].name);
                QCOMPARE(readFile(path), data.mid(offset, files[index].size));
                offset += files[index].size;
            }
        }
        QCOMPARE(entriesOf(save.path()),
                 (QStringList {QStringLiteral("a(1).jpg"), QStringLiteral("a.jpg"),
                               QStringLiteral("docs"), QStringLiteral("docs(1)"),
                               QStringLiteral("docs(2)"), QStringLiteral("photos"),
                               QStringLiteral("photos(1)")}));
        QVERIFY(entriesOf(QDir(save.path()).filePath(QStringLiteral("docs"))).isEmpty());
    }

    // Names that try to leave the save folder land in it under their last component, and a
    // link planted in it under a top folder's name is passed by: nothing is ever created
    // outside, and the link is left as it was.
    void hostileRelativeNamesStayInside_data()
    {
        QTest::addColumn<QString>("announced");
        QTest::addColumn<QString>("expected");

        QTest::newRow("dot dot") << QStringLiteral("a/../../x") << QStringLiteral("x");
        QTest::newRow("absolute") << QStringLiteral("/etc/x") << QStringLiteral("x");
        QTest::newRow("empty part") << QStringLiteral("a//b") << QStringLiteral("b");
        QTest::newRow("leading dot") << QStringLiteral("./a") << QStringLiteral("a");
        QTest::newRow("dot inside") << QStringLiteral("a/./b") << QStringLiteral("b");
        QTest::newRow("NUL in a folder")
            << QStringLiteral("a") + QChar(0) + QStringLiteral("/b") << QStringLiteral("b");
        QTest::newRow("backslashes") << QStringLiteral("..\\..\\x/y") << QStringLiteral("y");
        QTest::newRow("link at the top") << QStringLiteral("link/x") << QStringLiteral("link(1)/x");
    }

    void hostileRelativeNamesStayInside()
    {
        QFETCH(QString, announced);
        QFETCH(QString, expected);
        ReceiveRun run;
        const QString outside = run.pathOf(QStringLiteral("outside"));
        run.saveFolder = run.pathOf(QStringLiteral("save"));
        QVERIFY(QDir().mkpath(outside) && QDir().mkpath(run.saveFolder));
        const QString link = run.saveFolder + QStringLiteral("/link");
        QVERIFY(QFile::link(outside, link));

        QVERIFY(run.offer({{announced, 3}}));
        run.sender->send("abc");
        QVERIFY(run.waitFinished());

        QCOMPARE(run.sender->counts(completedStatus), QList<qint64> {3});
        QCOMPARE(*run.created.first()->savePath(), run.saveFolder + u'/' + expected);
        QCOMPARE(readFile(run.saveFolder + u'/' + expected), QByteArray("abc"));
        QCOMPARE(entriesOf(run.folder.path()),
                 (QStringList {QStringLiteral("outside"), QStringLiteral("save")}));
        QVERIFY(entriesOf(outside).isEmpty());
        QCOMPARE(QFileInfo(link).symLinkTarget(), outside);
    }

    // A folder below the top that is swapped for a link before its file is created (the files
    // far ahead are created as the data nears them): the file is not created through it, the
    // batch fails there, and nothing reaches the place the link points to.
    void linkPlantedBelowTheTopIsNotFollowed()
    {
        ReceiveRun run;
        const QString outside = run.pathOf(QStringLiteral("outside"));
        run.saveFolder = run.pathOf(QStringLiteral("save"));
        QVERIFY(QDir().mkpath(outside));
        constexpr int fileCount = 100;
        QList<File> files;
        for (int index = 0; index + 1 < fileCount; ++index)
            files.append({QStringLiteral("top/early/f%1").arg(index), 1});
        files.append({QStringLiteral("top/late/x"), 1});
        QVERIFY(run.offer(files));
        QTRY_COMPARE(run.created.size(), fileCount);
        const QString late = run.saveFolder + QStringLiteral("/top/late");
        QVERIFY(!QFileInfo::exists(late));
        QVERIFY(QFile::link(outside, late));

        run.sender->send(QByteArray(fileCount, 'd'));
        QVERIFY(run.waitFinished());

        QCOMPARE(run.created.last()->status(), TransferStatus::failed);
        QVERIFY(!run.sender->counts(completedStatus).isEmpty());
        QVERIFY(entriesOf(outside).isEmpty());
        QVERIFY(QFileInfo(late).isSymLink());
    }

    // Where the files are created under their names from the start, another user who swaps a
    // folder of the batch for a link to somewhere else while the data comes does not lead the
    // clean-up there: the files of the same names at the link's target stay, and the batch's
    // own partial files, in the folder that was moved aside, are removed.
    void cleanUpNeverReachesThroughASwappedFolder()
    {
        const NamedFiles named;
        ReceiveRun run;
        const QString outside = run.pathOf(QStringLiteral("outside"));
        run.saveFolder = run.pathOf(QStringLiteral("save"));
        QVERIFY(QDir().mkpath(outside) && QDir().mkpath(run.saveFolder));
        const QStringList names {QStringLiteral("a.bin"), QStringLiteral("b.bin")};
        for (const QString &name : names)
            QVERIFY(writeFile(outside + u'/' + name, "keep"));
        QVERIFY(run.offer({{QStringLiteral("t/s/a.bin"), 10}, {QStringLiteral("t/s/b.bin"), 10}}));
        run.sender->send(randomBytes(5));
        QTRY_COMPARE(run.created.value(0) ? run.created[0]->bytesTransferred() : 0, 5);
        const QString folder = run.saveFolder + QStringLiteral("/t/s");
        const QString aside = run.saveFolder + QStringLiteral("/t/aside");
        QCOMPARE(entriesOf(folder), names);
        QVERIFY(QDir().rename(folder, aside));
        QVERIFY(QFile::link(outside, folder));

        run.sender->close();
        QVERIFY(QTest::qWaitFor([&run] { return run.finishedCount > 0; }));

        QCOMPARE(statusesOf(run.created),
                 (QList<TransferStatus> {TransferStatus::failed, TransferStatus::failed}));
        QCOMPARE(entriesOf(outside), names);
        for (const QString &name : names)
            QCOMPARE(readFile(outside + u'/' + name), QByteArray("keep"));
        QCOMPARE(entriesOf(aside), QStringList());
        QCOMPARE(QFileInfo(folder).symLinkTarget(), outside);
    }

    // The folders a failed or cancelled batch made are removed when nothing is left in them;
    // one holding a completed file stays, and so does a folder that was there before.
    void failedBatchLeavesNoFolderItMade_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("sender gone") << false;
        QTest::newRow("cancelled") << true;
    }

    void failedBatchLeavesNoFolderItMade()
    {
        QFETCH(bool, cancel);
        ReceiveRun run;
        QVERIFY(QDir(run.folder.path()).mkdir(QStringLiteral("before")));
        QVERIFY(run.offer({{QStringLiteral("kept/done.txt"), 2},
                           {QStringLiteral("kept/deep/er/part.bin"), 10},
                           {QStringLiteral("gone/a/b.bin"), 1}}));
        run.sender->send("ok12345");
        QTRY_COMPARE(run.created.value(1) ? run.created[1]->bytesTransferred() : 0, 5);
        if (cancel)
            run.session->cancel();
        else
            run.sender->close();
        QVERIFY(QTest::qWaitFor([&run] { return run.finishedCount > 0; }));

        QCOMPARE(statusesOf(run.created).first(), TransferStatus::completed);
        QCOMPARE(entriesOf(run.folder.path()),
                 (QStringList {QStringLiteral("before"), QStringLiteral("kept")}));
        QCOMPARE(entriesOf(run.pathOf(QStringLiteral("kept"))),
                 QStringList {QStringLiteral("done.txt")});
    }

    // A file many folders deep whose sender leaves after the decision: every folder the batch
    // made is removed, nothing else is touched, and the clean-up steps through the tree once
    // instead of walking from the save folder again for each folder, which for a tree thousands
    // of folders deep held up everything else for minutes. Its top folder is opened as often
    // whatever the depth.
    void deepTreeIsRemovedInOneWalk()
    {
#ifndef Q_OS_LINUX
        QSKIP("The openings are counted with inotify, which only Linux has.");
#else
        QList<int> topOpenings;
        for (int depth : {10, 200}) {
            ReceiveRun run;
            run.saveFolder = run.pathOf(QStringLiteral("save"));
            QVERIFY(QDir().mkpath(run.saveFolder + QStringLiteral("/before/inner")));
            QVERIFY(writeFile(run.saveFolder + QStringLiteral("/kept.txt"), "kept"));
            QString name;
            for (int level = 0; level < depth; ++level)
                name += QStringLiteral("d/");
            QVERIFY(run.offer({{name + QStringLiteral("x.bin"), 10}}));
            QTRY_COMPARE(run.created.size(), 1);
            FolderOpenings openings(run.saveFolder);
            QCOMPARE(openings.of("d"), 0);

            run.sender->close();
            QVERIFY(QTest::qWaitFor([&run] { return run.finishedCount > 0; }));

            QCOMPARE(run.created.first()->status(), TransferStatus::failed);
            QCOMPARE(entriesOf(run.saveFolder),
                     (QStringList {QStringLiteral("before"), QStringLiteral("kept.txt")}));
            QCOMPARE(entriesOf(run.saveFolder + QStringLiteral("/before")),
                     QStringList {QStringLiteral("inner")});
            QCOMPARE(readFile(run.saveFolder + QStringLiteral("/kept.txt")), QByteArray("kept"));
            topOpenings << openings.of("d");
        }
        QCOMPARE(topOpenings.last(), topOpenings.first());
#endif
    }

    // Only the file being written and a bounded number after it are open: a batch far larger
    // than the process's descriptor limit is received.
    void manyFilesNeedFewDescriptors()
    {
#ifndef Q_OS_UNIX
        QSKIP("The descriptor limit is lowered with setrlimit, which only Unix has.");
#else
        constexpr int fileCount = 2000;
        rlimit original {};
        QCOMPARE(getrlimit(RLIMIT_NOFILE, &original), 0);
        rlimit lowered = original;
        lowered.rlim_cur = 256;
        QCOMPARE(setrlimit(RLIMIT_NOFILE, &lowered), 0);
        auto restore = qScopeGuard([&] { setrlimit(RLIMIT_NOFILE, &original); });

        ReceiveRun run;
        QList<File> files;
        QByteArray data;
        for (int index = 0; index < fileCount; ++index) {
            files.append({QStringLiteral("file%1.txt").arg(index), 8});
            data += QStringLiteral("%1").arg(index, 8, 10, QLatin1Char('0')).toLatin1();
        }
        QVERIFY(run.offer(files));
        run.sender->send(data);
        QVERIFY(run.waitFinished());

        QCOMPARE(run.sender->counts(completedStatus).size(), fileCount);
        QCOMPARE(entriesOf(run.folder.path()).size(), fileCount);
        for (int index : {0, 999, 1999}) {
            QCOMPARE(run.created[index]->status(), TransferStatus::completed);
            QCOMPARE(readFile(run.pathOf(files[index].name)),
                     QStringLiteral("%1").arg(index, 8, 10, QLatin1Char('0')).toLatin1());
        }
#endif
    }

    // The files of a large batch are created a slice at a time: a second sender arriving
    // meanwhile has its request published before the first batch's files are all made.
    void secondSenderIsServedWhileManyFilesAreCreated()
    {
        ReceiveRun many;
        ReceiveRun other;
        many.sender->sendHeader(QStringLiteral("Many"), manyFiles());
        QVERIFY(QTest::qWaitFor([&] { return !many.requests.isEmpty(); }));

        many.requests.first()->accept();
        other.sender->sendHeader(QStringLiteral("Other"), {{QStringLiteral("a.txt"), 1}});
        QVERIFY(QTest::qWaitFor([&] { return !other.requests.isEmpty(); }));

        QCOMPARE(many.itemsCreatedCount, 0);
        QVERIFY(QTest::qWaitFor([&] { return many.itemsCreatedCount == 1; }, 60000));
        QCOMPARE(many.created.size(), manyFileCount);
    }

    // A batch that ends while its files are still being reserved leaves nothing behind,
    // settles every item it reported, and ends once.
    void endingWhileFilesAreCreated_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<TransferStatus>("status");
        QTest::newRow("sender closes") << false << TransferStatus::failed;
        QTest::newRow("receive cancelled") << true << TransferStatus::cancelled;
    }

    void endingWhileFilesAreCreated()
    {
        QFETCH(bool, cancel);
        QFETCH(TransferStatus, status);
        ReceiveRun run;
        QVERIFY(run.offer(manyFiles()));
        QCOMPARE(run.itemsCreatedCount, 0);

        if (cancel)
            run.session->cancel();
        else
            run.sender->socket()->abort();
        QVERIFY(QTest::qWaitFor([&] { return run.finishedCount > 0; }));

        QCOMPARE(run.finishedCount, 1);
        QCOMPARE(run.itemsCreatedCount, 1);
        QVERIFY(!run.created.isEmpty());
        QVERIFY(run.created.size() < manyFileCount);
        for (const TransferItem *item : std::as_const(run.created))
            QCOMPARE(item->status(), status);
        QCOMPARE(entriesOf(run.folder.path()), QStringList());
    }

private:
    static constexpr int manyFileCount = 10000;

    static QList<File> manyFiles()
    {
        QList<File> files;
        for (int index = 0; index < manyFileCount; ++index)
            files.append({QStringLiteral("file%1.txt").arg(index), 1});
        return files;
    }
};

QTEST_GUILESS_MAIN(TestReceiveSession)
#include "tst_receivesession.moc"
