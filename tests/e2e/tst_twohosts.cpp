// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/utils/fingerprint.h"
#include "support/clirunner.h"
#include "support/filehash.h"
#include "support/namespacepair.h"
#include "support/randomfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// Two pebblecast processes on two hosts: network namespaces joined by a veth pair. Host 1
// receives, host 0 looks for it and sends to it.
class TestTwoHosts : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NamespacePair> m_hosts;
    CliRunner m_senderUser;
    CliRunner m_receiverUser;
    QTemporaryDir m_dir;

    std::unique_ptr<QProcess> startReceiver(const QStringList &extra)
    {
        return m_receiverUser.startReceiving(
            QStringList {QStringLiteral("--name"), QStringLiteral("Far Receiver")} + extra,
            m_hosts->wrapper(1));
    }

    // Writes each file of random content, at its path below the test's folder.
    bool writeFiles(const QList<QPair<QString, qint64>> &files) const
    {
        for (const auto &[relative, size] : files) {
            if (!writeRandomFile(m_dir.filePath(relative), size))
                return false;
        }
        return true;
    }

    // Every regular file under folder as its path below it and its content hash, sorted: equal
    // lists mean the same tree arrived, byte for byte.
    static QStringList treeOf(const QString &folder)
    {
        QStringList result;
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QByteArray hash = sha256Hex(path);
            if (hash.isEmpty())
                return {};
            result.append(QDir(folder).relativeFilePath(path) + u' ' + QString::fromLatin1(hash));
        }
        result.sort();
        return result;
    }

    // The content hashes of every regular file under folder, sorted: equal lists mean the
    // same files arrived, byte for byte, whatever names they got.
    static QStringList hashes(const QString &folder)
    {
        QStringList result;
        // The hash is the text after the last space, so spaces in a path do no harm. The list is
        // sorted again below because treeOf() ordered it by path, and names may differ between the
        // two sides.
        for (const QString &line : treeOf(folder))
            result.append(line.section(u' ', -1));
        result.sort();
        return result;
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

    void peersListsTheReceiver()
    {
        const auto receiver =
            startReceiver({QStringLiteral("--dir"), m_dir.filePath(QStringLiteral("unused"))});
        QVERIFY(receiver);
        const CliRunner::Ended peers =
            m_senderUser.run({QStringLiteral("peers"), QStringLiteral("--json"),
                              QStringLiteral("--wait"), QStringLiteral("3")},
                             {}, m_hosts->wrapper(0));
        receiver->terminate();
        QCOMPARE(CliRunner::wait(*receiver).exitCode, 0);
        QCOMPARE(peers.exitCode, 0);

        const QList<QByteArray> lines = peers.out.trimmed().split('\n');
        QCOMPARE(lines.size(), 1);
        const QJsonObject peer = QJsonDocument::fromJson(lines.first()).object();
        QCOMPARE(
            peer.keys(),
            (QStringList {QStringLiteral("folders"), QStringLiteral("id"), QStringLiteral("ip"),
                          QStringLiteral("name"), QStringLiteral("platform"),
                          QStringLiteral("port"), QStringLiteral("recv"), QStringLiteral("tls")}));
        QVERIFY(Fingerprint::isValid(peer[QStringLiteral("tls")].toString()));
        QCOMPARE(peer[QStringLiteral("folders")].toBool(), true);
        QCOMPARE(peer[QStringLiteral("name")].toString(), QStringLiteral("Far Receiver"));
        QCOMPARE(peer[QStringLiteral("ip")].toString(), NamespacePair::address(1));
        QCOMPARE(peer[QStringLiteral("port")].toInt(), 45679);
        QCOMPARE(peer[QStringLiteral("recv")].toBool(), true);
        QCOMPARE(peer[QStringLiteral("platform")].toString(), QStringLiteral("linux"));
        QCOMPARE(peer[QStringLiteral("id")].toString().size(), 16);
    }

    // A folder tree with files of varied sizes, an empty one and two of the same name among
    // them, arrives byte for byte; the link in it is not followed.
    void sendFolderTree()
    {
        const QString tree = QStringLiteral("tree");
        QVERIFY(writeFiles({{tree + QStringLiteral("/empty.bin"), 0},
                            {tree + QStringLiteral("/one.bin"), 1},
                            {tree + QStringLiteral("/page.bin"), 4096},
                            {tree + QStringLiteral("/a/odd.bin"), 1024 * 1024 + 7},
                            {tree + QStringLiteral("/a/b/big.bin"), 12 * 1024 * 1024 + 3},
                            {tree + QStringLiteral("/a/b/one.bin"), 100},
                            {tree + QStringLiteral("/c/.hidden"), 65536},
                            {QStringLiteral("outside.bin"), 333}}));
        QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("outside.bin")),
                            m_dir.filePath(tree + QStringLiteral("/c/link.bin"))));
        const QString sent = m_dir.filePath(tree);
        const QString out = m_dir.filePath(QStringLiteral("received/here"));

        const auto receiver = startReceiver(
            {QStringLiteral("--once"), QStringLiteral("--yes"), QStringLiteral("--dir"), out});
        QVERIFY(receiver);
        const CliRunner::Ended send = m_senderUser.run(
            {QStringLiteral("send"), QStringLiteral("--to"), NamespacePair::address(1), sent}, {},
            m_hosts->wrapper(0));
        const CliRunner::Ended received = CliRunner::wait(*receiver);
        QVERIFY2(send.exitCode == 0, send.err.constData());
        QVERIFY2(received.exitCode == 0, received.err.constData());
        QVERIFY(received.out.contains("7 file(s)"));
        QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden).size(), 7);
        QCOMPARE(hashes(out), hashes(sent));
    }

    // The sender's host hears the receiver announce that it takes folders, and a folder sent
    // to the address it heard, with --keep-folders (the command line hears no beacons while
    // it sends), arrives as the same tree below the save folder.
    void discoveredReceiverGetsTheTree()
    {
        QVERIFY(writeFiles({{QStringLiteral("album/cover.bin"), 2048},
                            {QStringLiteral("album/2024/a.bin"), 1024 * 1024 + 5},
                            {QStringLiteral("album/2024/summer/a.bin"), 300},
                            {QStringLiteral("album/2025/a.bin"), 0}}));
        const QString out = m_dir.filePath(QStringLiteral("received/tree"));
        const auto receiver = startReceiver(
            {QStringLiteral("--once"), QStringLiteral("--yes"), QStringLiteral("--dir"), out});
        QVERIFY(receiver);

        const CliRunner::Ended peers =
            m_senderUser.run({QStringLiteral("peers"), QStringLiteral("--json"),
                              QStringLiteral("--wait"), QStringLiteral("3")},
                             {}, m_hosts->wrapper(0));
        QCOMPARE(peers.exitCode, 0);
        const QJsonObject peer = QJsonDocument::fromJson(peers.out.trimmed()).object();
        QCOMPARE(peer[QStringLiteral("folders")], QJsonValue(true));
        const CliRunner::Ended send = m_senderUser.run(
            {QStringLiteral("send"), QStringLiteral("--keep-folders"), QStringLiteral("--to"),
             peer[QStringLiteral("ip")].toString(), m_dir.filePath(QStringLiteral("album"))},
            {}, m_hosts->wrapper(0));
        const CliRunner::Ended received = CliRunner::wait(*receiver);
        QVERIFY2(send.exitCode == 0, send.err.constData());
        QVERIFY2(received.exitCode == 0, received.err.constData());

        QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList {QStringLiteral("album")});
        QCOMPARE(treeOf(out + QStringLiteral("/album")),
                 treeOf(m_dir.filePath(QStringLiteral("album"))));
    }
};

QTEST_GUILESS_MAIN(TestTwoHosts)
#include "tst_twohosts.moc"
