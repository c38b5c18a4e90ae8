// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/keyvaluestore.h"
#include "core/services/settingskeys.h"
#include "core/services/transferprotocol.h"
#include "core/utils/printable.h"
#include "support/clirunner.h"
#include "support/namespacepair.h"
#include "support/sparsefile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>

// Faults during a transfer between two pebblecast processes on two hosts (network namespaces
// joined by a veth pair; host 0 sends, host 1 receives): a side killed at each step, the link
// cut, the disk full, a folder that cannot be written. After each, no partial file is left, the
// history of each side that lived holds the outcome, and the next transfer works.
class TestFaults : public QObject
{
    Q_OBJECT

public:
    enum class Fault {
        ReceiverGoneBeforeHeader,
        SenderKilledWhileAsked,
        ReceiverKilledWhileAsking,
        SenderKilledMidData,
        ReceiverStoppedMidData,
        ReceiverKilledMidData,
        SenderKilledAfterLastByte,
        ReceiverKilledAfterLastByte,
        LinkCutMidData,
        LinkDownForGood,
        DiskFull,
        UnwritableFolder,
    };
    Q_ENUM(Fault)

private:
    std::unique_ptr<NamespacePair> m_hosts;
    CliRunner m_senderUser;
    CliRunner m_receiverUser;
    QTemporaryDir m_dir;

    std::unique_ptr<QProcess> startReceiver(const QString &folder, bool ask)
    {
        QStringList options {QStringLiteral("--dir"), folder};
        if (!ask)
            options << QStringLiteral("--yes") << QStringLiteral("--once");
        return m_receiverUser.startReceiving(options, m_hosts->wrapper(1));
    }

    std::unique_ptr<QProcess> startSender(const QString &path)
    {
        return m_senderUser.start(
            {QStringLiteral("send"), QStringLiteral("--to"), NamespacePair::address(1), path},
            m_hosts->wrapper(0));
    }

    // Runs a command in host 0 (the sender's side); true when it succeeded.
    bool inSenderHost(const QStringList &command)
    {
        const QStringList full = m_hosts->wrapper(0) + command;
        return QProcess::execute(full.first(), full.mid(1)) == 0;
    }

    // The statuses of the history of a user, newest first.
    static QStringList historyStatuses(const CliRunner &user)
    {
        QDirIterator it(user.home() + QStringLiteral("/.config"), {QStringLiteral("*.conf")},
                        QDir::Files, QDirIterator::Subdirectories);
        if (!it.hasNext())
            return {};
        QStringList statuses;
        for (const QString &text :
             KeyValueStore(it.next()).textList(SettingsKeys::TransferHistory)) {
            statuses << QJsonDocument::fromJson(text.toUtf8())
                            .object()
                            .value(QStringLiteral("status"))
                            .toString();
        }
        return statuses;
    }

    static qint64 sizeOf(const QString &path) { return QFileInfo(path).size(); }

    // Whether the process has the file open. The sender closes a file once it has handed the
    // file's last byte to the connection.
    static bool holdsOpen(const QProcess &process, const QString &path)
    {
        const QString target = QFileInfo(path).canonicalFilePath();
        const QList<CliRunner::OpenFile> files = CliRunner::openFiles(process);
        return std::any_of(files.cbegin(), files.cend(),
                           [&](const CliRunner::OpenFile &file) { return file.target == target; });
    }

    // The bytes that the process's connection to the receiver has sent or holds to send and the
    // receiver's system has not acknowledged yet, from the table of the process's network.
    static qint64 unacknowledged(const QProcess &process)
    {
        QFile table(QStringLiteral("/proc/%1/net/tcp").arg(process.processId()));
        if (!table.open(QIODevice::ReadOnly))
            return -1;
        // The file tells no size: it is read to its end, not up to it.
        // Columns: slot, local address, remote address, state, tx_queue:rx_queue, ...
        for (const QByteArray &line : table.readAll().split('\n')) {
            const QList<QByteArray> columns = line.simplified().split(' ');
            if (columns.size() > 4 && columns[3] == "01"
                && columns[2].split(':').value(1).toUInt(nullptr, 16) == TransferProtocol::port)
                return columns[4].split(':').value(0).toLongLong(nullptr, 16);
        }
        return -1;
    }

    static QStringList entriesOf(const QString &folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    static bool mount(const QStringList &options, const QString &folder)
    {
        return QDir().mkpath(folder)
            && QProcess::execute(QStringLiteral("mount"),
                                 QStringList {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                              QStringLiteral("-o"), options.join(u','),
                                              QStringLiteral("tmpfs"), folder})
            == 0;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_senderUser.isValid() && m_receiverUser.isValid() && m_dir.isValid());
        QString skip;
        m_hosts = NamespacePair::forTest(&skip);
        if (!m_hosts)
            QSKIP(qPrintable(skip));
    }

    void cleanupTestCase() { m_hosts.reset(); }

    void faultLeavesNothingBehind_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QStringList>("receiverHistory");
        QTest::addColumn<QStringList>("senderHistory");
        const QStringList none;
        const QStringList failed {QStringLiteral("failed")};
        QTest::newRow("receiver gone before the header")
            << Fault::ReceiverGoneBeforeHeader << none << failed;
        QTest::newRow("sender killed while the receiver asks")
            << Fault::SenderKilledWhileAsked << none << none;
        QTest::newRow("receiver killed while it asks")
            << Fault::ReceiverKilledWhileAsking << none << failed;
        QTest::newRow("sender killed in the middle of the data")
            << Fault::SenderKilledMidData << failed << none;
        QTest::newRow("receiver stopped in the middle of the data")
            << Fault::ReceiverStoppedMidData << QStringList {QStringLiteral("cancelled")} << failed;
        QTest::newRow("receiver killed in the middle of the data")
            << Fault::ReceiverKilledMidData << none << failed;
        QTest::newRow("sender killed after handing over its last byte")
            << Fault::SenderKilledAfterLastByte << failed << none;
        QTest::newRow("receiver killed while the sender waits for the confirmation")
            << Fault::ReceiverKilledAfterLastByte << none << failed;
        QTest::newRow("link cut in the middle of the data, then back")
            << Fault::LinkCutMidData << QStringList {QStringLiteral("completed")}
            << QStringList {QStringLiteral("completed")};
        QTest::newRow("link down for good in the middle of the data")
            << Fault::LinkDownForGood << failed << failed;
        QTest::newRow("disk full") << Fault::DiskFull << failed << failed;
        QTest::newRow("folder that cannot be written")
            << Fault::UnwritableFolder << failed << failed;
    }

    void faultLeavesNothingBehind()
    {
        QFETCH(Fault, fault);
        QFETCH(QStringList, receiverHistory);
        QFETCH(QStringList, senderHistory);
        const QString tag = QString::number(int(fault));
        const QString out = m_dir.filePath(QStringLiteral("out") + tag);
        const qsizetype receiverBefore = historyStatuses(m_receiverUser).size();
        const qsizetype senderBefore = historyStatuses(m_senderUser).size();

        // Large enough to be still moving when the fault comes; over the slowed link, small
        // enough to finish after it.
        qint64 size = 1000;
        if (fault == Fault::SenderKilledMidData || fault == Fault::ReceiverStoppedMidData
            || fault == Fault::ReceiverKilledMidData || fault == Fault::LinkDownForGood)
            size = qint64(16) * 1024 * 1024 * 1024;
        // Over the slowed link, much of it is still on its way once the sender has handed over
        // the last byte, and all of that fits in the receiver's buffer.
        if (fault == Fault::SenderKilledAfterLastByte
            || fault == Fault::ReceiverKilledAfterLastByte)
            size = 64 * 1024;
        if (fault == Fault::LinkCutMidData)
            size = 8 * 1024 * 1024;
        if (fault == Fault::DiskFull)
            size = 4 * 1024 * 1024;
        // A name with a control character in it reaches the receiver's terminal harmless.
        const QString name = QStringLiteral("sent") + tag
            + (fault == Fault::UnwritableFolder ? QStringLiteral("\x1b[7m") : QString());
        const QString file = m_dir.filePath(name);
        QVERIFY(makeSparseFile(file, size));
        const QString received = out + u'/' + name;

        if (fault == Fault::DiskFull)
            QVERIFY(mount({QStringLiteral("size=1m")}, out));
        if (fault == Fault::UnwritableFolder)
            QVERIFY(mount({QStringLiteral("ro")}, out));
        auto unmount = qScopeGuard([&] {
            if (fault == Fault::DiskFull || fault == Fault::UnwritableFolder)
                QProcess::execute(QStringLiteral("umount"), {out});
        });
        const QString link = m_hosts->link(0);
        const bool slowed = fault == Fault::LinkCutMidData
            || fault == Fault::SenderKilledAfterLastByte
            || fault == Fault::ReceiverKilledAfterLastByte;
        const QString rate =
            fault == Fault::LinkCutMidData ? QStringLiteral("20mbit") : QStringLiteral("1mbit");
        if (slowed) {
            QVERIFY(inSenderHost(
                {QStringLiteral("tc"), QStringLiteral("qdisc"), QStringLiteral("add"),
                 QStringLiteral("dev"), link, QStringLiteral("root"), QStringLiteral("tbf"),
                 QStringLiteral("rate"), rate, QStringLiteral("burst"), QStringLiteral("32kbit"),
                 QStringLiteral("latency"), QStringLiteral("400ms")}));
        }
        auto setLink = [&](const QString &state) {
            return inSenderHost(
                {QStringLiteral("ip"), QStringLiteral("link"), QStringLiteral("set"), link, state});
        };
        // The link comes back whatever ended the row, so that the next rows have it.
        auto relink = qScopeGuard([&] {
            if (fault == Fault::LinkDownForGood)
                setLink(QStringLiteral("up"));
        });
        auto unslow = qScopeGuard([&] {
            if (slowed)
                inSenderHost({QStringLiteral("tc"), QStringLiteral("qdisc"), QStringLiteral("del"),
                              QStringLiteral("dev"), link, QStringLiteral("root")});
        });

        // A batch larger than the disk is shown with its shortfall and declined by --yes; a
        // person may accept it anyway, and the disk then fills in the middle of the data.
        const bool ask = fault == Fault::SenderKilledWhileAsked
            || fault == Fault::ReceiverKilledWhileAsking || fault == Fault::DiskFull;
        // A link that stays down ends the transfer by the time-outs, shortened for the test.
        if (fault == Fault::LinkDownForGood)
            qputenv("PEBBLECAST_TIMEOUT_MS", "2000");
        auto untime = qScopeGuard([] { qunsetenv("PEBBLECAST_TIMEOUT_MS"); });
        std::unique_ptr<QProcess> receiver = startReceiver(out, ask);
        QVERIFY(receiver);
        if (fault == Fault::ReceiverGoneBeforeHeader) {
            receiver->kill();
            CliRunner::wait(*receiver);
        }
        std::unique_ptr<QProcess> sender = startSender(file);
        auto prompted = [&receiver] {
            return receiver->peek(receiver->bytesAvailable()).contains("Accept? [y/N] ");
        };
        // The file being written has no name until it is whole; the receiver holds it open.
        auto receivedSoFar = [&] {
            return CliRunner::openFileSize(*receiver, out);
        };
        auto dataFlows = [&] {
            return receivedSoFar() > 0;
        };

        switch (fault) {
        case Fault::ReceiverGoneBeforeHeader:
        case Fault::UnwritableFolder:
            break;
        case Fault::DiskFull:
            QTRY_VERIFY_WITH_TIMEOUT(prompted(), 20000);
            receiver->write("y\n");
            QVERIFY(receiver->waitForBytesWritten(5000));
            QVERIFY(CliRunner::waitForError(*receiver, "did not complete"));
            receiver->terminate();
            break;
        case Fault::SenderKilledWhileAsked:
            QTRY_VERIFY_WITH_TIMEOUT(prompted(), 20000);
            sender->kill();
            QTRY_VERIFY_WITH_TIMEOUT(
                receiver->peek(receiver->bytesAvailable()).contains("The sender gave up"), 20000);
            receiver->terminate();
            break;
        case Fault::ReceiverKilledWhileAsking:
            QTRY_VERIFY_WITH_TIMEOUT(prompted(), 20000);
            receiver->kill();
            break;
        case Fault::SenderKilledMidData:
            QTRY_VERIFY_WITH_TIMEOUT(dataFlows(), 20000);
            sender->kill();
            break;
        case Fault::ReceiverStoppedMidData:
            QTRY_VERIFY_WITH_TIMEOUT(dataFlows(), 20000);
            receiver->terminate();
            break;
        case Fault::ReceiverKilledMidData:
            QTRY_VERIFY_WITH_TIMEOUT(dataFlows(), 20000);
            receiver->kill();
            break;
        case Fault::SenderKilledAfterLastByte:
            QTRY_VERIFY_WITH_TIMEOUT(dataFlows(), 20000);
            QTRY_VERIFY_WITH_TIMEOUT(!holdsOpen(*sender, file), 20000);
            sender->kill();
            break;
        case Fault::ReceiverKilledAfterLastByte:
            // Stopped, it reads nothing more, but its system still takes the rest: the sender
            // hands over its last byte, sees every byte acknowledged and waits for a
            // confirmation that will not come.
            QTRY_VERIFY_WITH_TIMEOUT(dataFlows(), 20000);
            QCOMPARE(::kill(pid_t(receiver->processId()), SIGSTOP), 0);
            QTRY_VERIFY_WITH_TIMEOUT(!holdsOpen(*sender, file) && unacknowledged(*sender) == 0,
                                     20000);
            receiver->kill();
            break;
        case Fault::LinkDownForGood:
            QTRY_VERIFY_WITH_TIMEOUT(dataFlows(), 20000);
            QVERIFY(setLink(QStringLiteral("down")));
            break;
        case Fault::LinkCutMidData: {
            QTRY_VERIFY_WITH_TIMEOUT(dataFlows(), 20000);
            QVERIFY(setLink(QStringLiteral("down")));
            // Until the file stops growing: nothing gets through any more.
            for (qint64 before = -1; before != receivedSoFar();) {
                before = receivedSoFar();
                QTest::qWait(300);
            }
            QVERIFY(receivedSoFar() < size);
            QVERIFY(setLink(QStringLiteral("up")));
            break;
        }
        }

        const CliRunner::Ended sent = CliRunner::wait(*sender);
        const CliRunner::Ended ended = CliRunner::wait(*receiver);
        // A receiver that fails by itself says why on the file's line.
        QString receiverSays;
        if (fault == Fault::DiskFull)
            receiverSays = QStringLiteral("failed: Could not write %1: No space left on device");
        if (fault == Fault::UnwritableFolder)
            receiverSays = QStringLiteral("failed: Could not create %1: Read-only file system");
        if (!receiverSays.isEmpty()) {
            QVERIFY2(ended.err.contains(receiverSays.arg(printable(received)).toUtf8()),
                     ended.err.constData());
            QVERIFY2(!ended.err.contains("Sender disconnected"), ended.err.constData());
            QVERIFY2(!ended.err.contains('\x1b'), ended.err.constData());
        }
        if (fault == Fault::LinkDownForGood) {
            QVERIFY2(sent.err.contains("Connection timed out"), sent.err.constData());
            QVERIFY2(ended.err.contains("No data from the sender"), ended.err.constData());
            QVERIFY(setLink(QStringLiteral("up")));
        }
        QVERIFY2(sent.exitStatus == QProcess::CrashExit || sent.exitCode != 0
                     || fault == Fault::LinkCutMidData,
                 sent.err.constData());
        if (fault == Fault::LinkCutMidData) {
            QVERIFY2(sent.exitCode == 0, sent.err.constData());
            QVERIFY2(ended.exitCode == 0, ended.err.constData());
            QCOMPARE(sizeOf(received), size);
        } else {
            QVERIFY2(entriesOf(out).isEmpty(), qPrintable(entriesOf(out).join(u',')));
        }
        QCOMPARE(historyStatuses(m_receiverUser).mid(0, receiverHistory.size()), receiverHistory);
        QCOMPARE(historyStatuses(m_receiverUser).size(), receiverBefore + receiverHistory.size());
        QCOMPARE(historyStatuses(m_senderUser).mid(0, senderHistory.size()), senderHistory);
        QCOMPARE(historyStatuses(m_senderUser).size(), senderBefore + senderHistory.size());

        // The next transfer works.
        const QString next = m_dir.filePath(QStringLiteral("next") + tag);
        const QString small = m_dir.filePath(QStringLiteral("small") + tag);
        QVERIFY(makeSparseFile(small, 10));
        receiver = startReceiver(next, false);
        QVERIFY(receiver);
        sender = startSender(small);
        const CliRunner::Ended nextSent = CliRunner::wait(*sender);
        QVERIFY2(nextSent.exitCode == 0, nextSent.err.constData());
        QCOMPARE(CliRunner::wait(*receiver).exitCode, 0);
        QCOMPARE(entriesOf(next), QStringList {QStringLiteral("small") + tag});
    }
};

QTEST_GUILESS_MAIN(TestFaults)
#include "tst_faults.moc"
