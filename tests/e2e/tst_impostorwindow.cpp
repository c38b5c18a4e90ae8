// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Three hosts of a private network: the window and `pebblecast send` on the first, the true
// "Far Receiver" on the second, and on the third a device that announces the same name, with a
// certificate of its own or with none. The true device, new at first, is reached at once;
// afterwards the window marks the other one as not the device it knows and asks before sending
// to it, and with "Don't Send" (the keyboard's default answer) and Escape alike it gets
// nothing, nor from the command line, which refuses it: a capture of its link sees no packet
// of the transfer port.

#include "support/clirunner.h"
#include "support/namespacelan.h"
#include "support/networkguard.h"
#include "support/packetcapture.h"
#include "support/randomfile.h"
#include "support/windowprocess.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

class TestImpostorWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NamespaceLan> m_lan;
    QTemporaryDir m_dir;
    QString m_file;

    static void stop(QProcess &process)
    {
        process.terminate();
        CliRunner::wait(process, 10000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!onlyLoopbackIsUp())
            QSKIP("creates network namespaces: run inside `unshare -n` (scripts/test)");
        QVERIFY(m_dir.isValid());
        m_lan = std::make_unique<NamespaceLan>(3);
        if (!m_lan->isValid())
            QSKIP(qPrintable(u"no network namespaces here: "_s + m_lan->error()));
        m_file = m_dir.filePath(u"plans.pdf"_s);
        QVERIFY(writeRandomFile(m_file, 300 * 1024));
        // The command line listens for beacons as long as it would for real.
        qputenv("PEBBLECAST_BEACON_WAIT_MS", "3000");
    }

    void cleanupTestCase()
    {
        qunsetenv("PEBBLECAST_BEACON_WAIT_MS");
        m_lan.reset();
    }

    void theImpostorGetsNothing_data()
    {
        QTest::addColumn<QStringList>("impostorOptions");
        QTest::addColumn<QByteArray>("reason");
        QTest::newRow("another certificate") << QStringList() << QByteArray("another certificate");
        QTest::newRow("no encryption")
            << QStringList {u"--plain"_s} << QByteArray("does not encrypt");
    }

    void theImpostorGetsNothing()
    {
        QFETCH(QStringList, impostorOptions);
        QFETCH(QByteArray, reason);
        // Every row meets the true device for the first time: new users, a new window.
        CliRunner trueUser;
        CliRunner impostorUser;
        CliRunner commandLine;
        QTemporaryDir windowHome;
        QTemporaryDir saved;
        QVERIFY(trueUser.isValid() && impostorUser.isValid() && commandLine.isValid());
        const QStringList receiving {u"--name"_s, u"Far Receiver"_s, u"--yes"_s, u"--dir"_s,
                                     saved.path()};
        const auto trueDevice = trueUser.startReceiving(receiving, m_lan->wrapper(1));
        QVERIFY(trueDevice);
        PacketCapture capture(m_lan->wrapper(2), m_lan->link(2), m_dir.filePath(u"impostor.pcap"_s),
                              u"tcp port 45679"_s);
        QVERIFY(capture.started());
        const auto impostor =
            impostorUser.startReceiving(QStringList {u"--name"_s, u"Far Receiver"_s, u"--yes"_s,
                                                     u"--dir"_s, m_dir.filePath(u"taken"_s)}
                                            + impostorOptions,
                                        m_lan->wrapper(2));
        QVERIFY(impostor);

        const auto window = WindowProcess::start(
            m_lan->wrapper(0), windowHome.path(),
            {QStringLiteral(GUI_TRUST_PATH), u"20000"_s, u"send="_s + NamespaceLan::address(1),
             u"send="_s + NamespaceLan::address(2), u"--"_s, m_file});
        const CliRunner::Ended firstUse = commandLine.run(
            {u"send"_s, u"--to"_s, NamespaceLan::address(1), m_file}, {}, m_lan->wrapper(0));
        QVERIFY2(firstUse.exitCode == 0 && firstUse.err.contains("New device · code "),
                 firstUse.err.constData());
        QVERIFY(window->waitForFinished(40000));
        const CliRunner::Ended refused = commandLine.run(
            {u"send"_s, u"--to"_s, NamespaceLan::address(2), m_file}, {}, m_lan->wrapper(0));
        stop(*impostor);
        stop(*trueDevice);
        const QByteArray packets = capture.stop();

        const QList<QByteArray> lines = window->readAllStandardOutput().trimmed().split('\n');
        QVERIFY2(QRegularExpression(u"^Tile New device · code \\d{3} \\d{3}$"_s)
                     .match(QString::fromUtf8(lines.value(1)))
                     .hasMatch(),
                 lines.join('\n').constData());
        const QByteArray warning = "This is not the Far Receiver you know";
        const QByteArray asked = "Asked " + warning + "; keys on dontSendButton";
        const QList<QByteArray> expected {"Screen " + lines.value(1).mid(5),
                                          "Sent Transfer Complete",
                                          "Home",
                                          "Tile " + warning,
                                          "Screen " + warning,
                                          asked,
                                          "Not sent",
                                          asked,
                                          "Not sent",
                                          "Home"};
        QVERIFY2(lines.mid(2) == expected, lines.join('\n').constData());
        QCOMPARE(window->exitCode(), 0);
        QVERIFY2(refused.exitCode == 1 && refused.err.contains(warning)
                     && refused.err.contains(reason),
                 refused.err.constData());
        QCOMPARE(packets.size(), PacketCapture::headerBytes);
        QVERIFY(!QDir(m_dir.filePath(u"taken"_s)).exists(u"plans.pdf"_s));
        QVERIFY(QDir(saved.path()).exists(u"plans.pdf"_s));
    }
};

QTEST_GUILESS_MAIN(TestImpostorWindow)
#include "tst_impostorwindow.moc"
