// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Both windows during one batch of many files, each on a host of its own (two network
// namespaces joined by a veth pair whose sending end is held to a modest rate, so that the
// batch takes a few seconds): the sender taps the receiver's device and sends, the receiver
// accepts, and the batch line on both screens counts the files and bytes up as they arrive,
// with the batch's speed and time left, and ends on every file and byte. Twice in one run of
// both windows, as people send one batch after another.

#include "support/namespacepair.h"
#include "support/windowprocess.h"
#include "support/writefile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int s_files = 24;
constexpr qint64 s_fileSize = 1024 * 1024;

} // namespace

class TestBatchLine : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NamespacePair> m_hosts;
    QTemporaryDir m_senderHome;
    QTemporaryDir m_receiverHome;
    QTemporaryDir m_files;

    // Per batch that a window followed, the batch lines it printed ("Batch " and the line) and
    // then the screen's final title, the line that follows them.
    struct Followed
    {
        QStringList lines;
        QString title;
    };
    static QList<Followed> followed(const QByteArray &said)
    {
        QList<Followed> batches;
        bool inBatch = false;
        for (const QString &line : QString::fromUtf8(said).split(u'\n')) {
            if (line.startsWith(u"Batch "_s)) {
                if (!inBatch)
                    batches.append(Followed {});
                inBatch = true;
                batches.last().lines.append(line.mid(6));
            } else if (inBatch) {
                batches.last().title = line;
                inBatch = false;
            }
        }
        return batches;
    }

    // The lines of one batch count up to every file and byte, through several counts on the
    // way, and show the batch's speed and time left while it moves.
    static void verifyCounting(const QStringList &lines, const QString &title)
    {
        static const QRegularExpression shown(
            uR"(^(\d+) / %1 files; ([\d.]+ [KM]?B) / %1\.00 MB(; (.+); ETA: (.+))?$)"_s.arg(
                s_files));
        static const QRegularExpression speed(uR"(^\d+(\.\d)? [KM]?B/s$)"_s);
        static const QRegularExpression remaining(uR"(^(\d+s|\d+m \d+s)$)"_s);
        int lastCount = -1;
        QSet<int> between;
        bool speedShown = false;
        for (const QString &line : lines) {
            const QRegularExpressionMatch match = shown.match(line);
            QVERIFY2(match.hasMatch(), qPrintable(line));
            const int count = match.captured(1).toInt();
            QVERIFY2(count >= lastCount, qPrintable(lines.join(u'\n')));
            lastCount = count;
            if (count > 0 && count < s_files)
                between.insert(count);
            speedShown = speedShown
                || (speed.match(match.captured(4)).hasMatch()
                    && remaining.match(match.captured(5)).hasMatch());
        }
        QVERIFY2(between.size() >= 3, qPrintable(lines.join(u'\n')));
        QVERIFY2(speedShown, qPrintable(lines.join(u'\n')));
        QCOMPARE(lines.last(), u"%1 / %1 files; %1.00 MB / %1.00 MB"_s.arg(s_files));
        QCOMPARE(title, u"Transfer Complete"_s);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_senderHome.isValid() && m_receiverHome.isValid() && m_files.isValid());
        QString skip;
        m_hosts = NamespacePair::forTest(&skip);
        if (!m_hosts)
            QSKIP(qPrintable(skip));
        // About 10 MB/s out of the sender's host: 24 MB take a few seconds.
        QProcess tc;
        tc.start(m_hosts->wrapper(0).first(),
                 m_hosts->wrapper(0).mid(1)
                     + QStringList {u"tc"_s, u"qdisc"_s, u"add"_s, u"dev"_s, m_hosts->link(0),
                                    u"root"_s, u"tbf"_s, u"rate"_s, u"80mbit"_s, u"burst"_s,
                                    u"64kb"_s, u"latency"_s, u"100ms"_s});
        QVERIFY(tc.waitForFinished(10000));
        QVERIFY2(tc.exitCode() == 0, tc.readAllStandardError().constData());
    }

    void cleanupTestCase() { m_hosts.reset(); }

    void bothSidesCountTheBatch()
    {
        QByteArray block(s_fileSize, Qt::Uninitialized);
        for (qsizetype i = 0; i < block.size(); ++i)
            block[i] = char(i * 7919 >> 5);
        QStringList paths;
        for (int i = 0; i < s_files; ++i) {
            paths.append(m_files.filePath(QStringLiteral("part%1.bin").arg(i)));
            QVERIFY(writeFile(paths.last(), block));
        }

        const auto receiver = WindowProcess::start(
            *m_hosts, 1, m_receiverHome.path(),
            {QStringLiteral(GUI_RECEIVER_PATH), u"90000"_s, u"2"_s, u"watch"_s});
        QVERIFY(receiver->waitForStarted());
        QByteArray heard;
        QTRY_VERIFY_WITH_TIMEOUT((heard += receiver->readAllStandardOutput()).contains("Home\n"),
                                 30000);
        const auto sender = WindowProcess::start(
            *m_hosts, 0, m_senderHome.path(),
            QStringList {QStringLiteral(GUI_SENDER_PATH), u"90000"_s, u"2"_s, u"watch"_s} + paths);
        QVERIFY(sender->waitForStarted());

        QVERIFY(sender->waitForFinished(100000));
        QVERIFY(receiver->waitForFinished(30000));
        const QByteArray said = sender->readAllStandardOutput();
        heard += receiver->readAllStandardOutput();
        QCOMPARE(sender->exitCode(), 0);
        QCOMPARE(receiver->exitCode(), 0);

        for (const QByteArray &output : {said, heard}) {
            const QList<Followed> batches = followed(output);
            QVERIFY2(batches.size() == 2, output.constData());
            for (const Followed &batch : batches) {
                verifyCounting(batch.lines, batch.title);
                if (QTest::currentTestFailed())
                    return;
            }
        }
        QDir saved(m_receiverHome.filePath(u"Documents/WrenRelay/received"_s));
        QCOMPARE(saved.entryList(QDir::Files).size(), 2 * s_files);
    }
};

QTEST_GUILESS_MAIN(TestBatchLine)
#include "tst_batchline.moc"
