// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window and `pebblecast` on two hosts of a private network, as two people use them: the
// window sends a batch to the other host and takes one back from it, driven with the keyboard,
// while a capture of the window's link records every packet. Both batches are encrypted: the
// capture holds none of the files' bytes and none of their names, both ends show the same code
// for the new device on first contact, and the batch back comes from a verified device.

#include "support/clirunner.h"
#include "support/namespacelan.h"
#include "support/networkguard.h"
#include "support/packetcapture.h"
#include "support/randomfile.h"
#include "support/windowprocess.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// How many of eight 32-byte slices, spread over content, the packets hold.
int slicesIn(const QByteArray &packets, const QByteArray &content)
{
    constexpr int slices = 8;
    constexpr qsizetype sliceBytes = 32;
    int found = 0;
    for (int slice = 0; slice < slices; ++slice) {
        const qsizetype at = (content.size() - sliceBytes) * slice / (slices - 1);
        found += packets.contains(content.mid(at, sliceBytes)) ? 1 : 0;
    }
    return found;
}

} // namespace

class TestEncryptedWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NamespaceLan> m_lan;
    CliRunner m_far;
    QTemporaryDir m_windowHome;
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        if (!onlyLoopbackIsUp())
            QSKIP("creates network namespaces: run inside `unshare -n` (scripts/test)");
        QVERIFY(m_far.isValid() && m_windowHome.isValid() && m_dir.isValid());
        m_lan = std::make_unique<NamespaceLan>(2);
        if (!m_lan->isValid())
            QSKIP(qPrintable(u"no network namespaces here: "_s + m_lan->error()));
        // The command line listens for the window's beacon as long as it would for real.
        qputenv("PEBBLECAST_BEACON_WAIT_MS", "3000");
    }

    void cleanupTestCase()
    {
        qunsetenv("PEBBLECAST_BEACON_WAIT_MS");
        m_lan.reset();
    }

    void aBatchEachWayIsEncrypted()
    {
        const QStringList out {m_dir.filePath(u"out/photo.raw"_s),
                               m_dir.filePath(u"out/notes.txt"_s)};
        const QStringList back {m_dir.filePath(u"back/scan.pdf"_s),
                                m_dir.filePath(u"back/key.txt"_s)};
        // Each file's bytes, to be looked for in the capture.
        const auto written = [](const QString &path, qint64 size) {
            return writeRandomFile(path, size) ? contentOf(path) : QByteArray();
        };
        const QList<QByteArray> contents {written(out[0], 1536 * 1024 + 7), written(out[1], 5000),
                                          written(back[0], 700 * 1024 + 3), written(back[1], 900)};
        const QString saved = m_dir.filePath(u"saved"_s);
        const auto receiver = m_far.startReceiving(
            {u"--name"_s, u"Far Receiver"_s, u"--yes"_s, u"--once"_s, u"--dir"_s, saved},
            m_lan->wrapper(1));
        QVERIFY(receiver);
        PacketCapture capture(m_lan->wrapper(0), m_lan->link(0), m_dir.filePath(u"window.pcap"_s),
                              u"tcp"_s);
        QVERIFY(capture.started());

        const auto window = WindowProcess::start(
            m_lan->wrapper(0), m_windowHome.path(),
            QStringList {QStringLiteral(GUI_TRUST_PATH), u"20000"_s,
                         u"send="_s + NamespaceLan::address(1), u"receive"_s, u"--"_s}
                + out);
        QVERIFY(window->waitForStarted());
        QByteArray said;
        const QList<QByteArray> untilReceiving = WindowProcess::linesSaid(*window, said, 6, 30000);
        QVERIFY2(untilReceiving.last() == "Receiving", said.constData());
        const CliRunner::Ended sentBack =
            m_far.run(QStringList {u"send"_s, u"--to"_s, NamespaceLan::address(0)} + back, {},
                      m_lan->wrapper(1));
        const QList<QByteArray> lines = WindowProcess::linesSaid(*window, said, 9, 30000);
        QVERIFY(window->waitForFinished(10000));
        const CliRunner::Ended heard = CliRunner::wait(*receiver, 10000);
        const QByteArray packets = capture.stop();

        // The first contact: the window and the receiver show the same code.
        const QRegularExpressionMatch code =
            QRegularExpression(u"^Tile (New device · code \\d{3} \\d{3})$"_s)
                .match(QString::fromUtf8(lines.value(1)));
        QVERIFY2(code.hasMatch(), said.constData());
        const QByteArray newDevice = code.captured(1).toUtf8();
        const QList<QByteArray> expected {
            "Home", "Tile " + newDevice, "Screen " + newDevice,   "Sent Transfer Complete",
            "Home", "Receiving",         "Asked Verified device", "Received Transfer Complete",
            "Home"};
        QVERIFY2(lines == expected, said.constData());
        QCOMPARE(window->exitCode(), 0);
        QVERIFY2(heard.exitCode == 0 && heard.err.contains(newDevice), heard.err.constData());
        QVERIFY2(sentBack.exitCode == 0 && sentBack.err.contains("Verified device\n"),
                 sentBack.err.constData());

        const QDir windowSaved(m_windowHome.filePath(u"Documents/WrenRelay/received"_s));
        QCOMPARE(contentOf(saved + u"/photo.raw"_s), contents[0]);
        QCOMPARE(contentOf(saved + u"/notes.txt"_s), contents[1]);
        QCOMPARE(contentOf(windowSaved.filePath(u"scan.pdf"_s)), contents[2]);
        QCOMPARE(contentOf(windowSaved.filePath(u"key.txt"_s)), contents[3]);

        // The capture saw both batches go by, and can read nothing of them.
        qsizetype total = 0;
        for (const QByteArray &content : contents) {
            total += content.size();
            QCOMPARE(slicesIn(packets, content), 0);
        }
        QVERIFY2(packets.size() > total, qPrintable(QString::number(packets.size())));
        for (const char *name : {"photo.raw", "notes.txt", "scan.pdf", "key.txt"})
            QVERIFY2(!packets.contains(name), name);
    }
};

QTEST_GUILESS_MAIN(TestEncryptedWindow)
#include "tst_encryptedwindow.moc"
