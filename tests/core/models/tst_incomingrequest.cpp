// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/models/incomingrequest.h"

#include <QSignalSpy>
#include <QTest>

using Decision = IncomingRequest::Decision;

class TestIncomingRequest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsWhatTheHeaderAnnounced();
    void totalSize_data();
    void totalSize();
    void folderCount_data();
    void folderCount();
    void decisionIsSettledOnce_data();
    void decisionIsSettledOnce();
    void firstReportedBatchIsKept();
};

void TestIncomingRequest::keepsWhatTheHeaderAnnounced()
{
    const QList<FileEntry> files {{QStringLiteral("b.txt"), 3}, {QStringLiteral("a.txt"), 5}};
    const IncomingRequest request(QStringLiteral("Brave Otter"), files);
    QCOMPARE(request.senderName(), QStringLiteral("Brave Otter"));
    QCOMPARE(request.files(), files);
    QCOMPARE(request.decision(), Decision::open);
    // The batch is empty until reportBatch is called, which is distinct from a batch that was
    // reported.
    QVERIFY(!request.batch());
}

void TestIncomingRequest::totalSize_data()
{
    QTest::addColumn<QList<qint64>>("sizes");
    QTest::addColumn<qint64>("expected");

    constexpr qint64 max = std::numeric_limits<qint64>::max();
    QTest::newRow("no files") << QList<qint64> {} << qint64(0);
    QTest::newRow("empty files") << QList<qint64> {0, 0} << qint64(0);
    // 1 + 1,024 + 5,000,000,000 = 5,000,001,025, which is more than 32 bits hold.
    QTest::newRow("several files")
        << QList<qint64> {1, 1024, 5'000'000'000} << qint64(5'000'001'025);
    // Adding 1 to the largest value would overflow a signed integer, so the sum has to be capped
    // before the addition. The 7 after it checks that a sum already at the cap stays there.
    QTest::newRow("sum beyond 64 bits stays at the largest") << QList<qint64> {max, 1, 7} << max;
}

void TestIncomingRequest::totalSize()
{
    QFETCH(QList<qint64>, sizes);
    QFETCH(qint64, expected);
    QList<FileEntry> files;
    for (qint64 size : sizes)
        files.append({QStringLiteral("f"), size});
    QCOMPARE(IncomingRequest(QStringLiteral("peer"), files).totalSize(), expected);
}

// Every folder the names make counts once, the ones between others as well; names whose
// folders are dropped on receipt make none.
void TestIncomingRequest::folderCount_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<qsizetype>("expected");
    QTest::newRow("bare names") << QStringList {QStringLiteral("a"), QStringLiteral("b")}
                                << qsizetype(0);
    QTest::newRow("trees") << QStringList {QStringLiteral("photos/a.jpg"),
                                           QStringLiteral("photos/2024/a.jpg"),
                                           QStringLiteral("photos/2024/q1/a.jpg"),
                                           QStringLiteral("photos/2025/b.jpg"),
                                           QStringLiteral("docs/x"),
                                           QStringLiteral("c")}
                           << qsizetype(5);
    QTest::newRow("folders whose names begin alike")
        << QStringList {QStringLiteral("a/b/x"),          QStringLiteral("a-b/x"),
                        QStringLiteral("a/bc/x"),         QStringLiteral("ab/x"),
                        QStringLiteral("a/b/y"),          QStringLiteral("a/x"),
                        QStringLiteral("a/b/c/d/x"),      QStringLiteral("\u00e9/x"),
                        QStringLiteral("\u00e9/\u00fc/x")}
        << qsizetype(9);
    QTest::newRow("unclean folders")
        << QStringList {QStringLiteral("a/../x"), QStringLiteral("/etc/x"), QStringLiteral("a//b")}
        << qsizetype(0);
}

void TestIncomingRequest::folderCount()
{
    QFETCH(QStringList, names);
    QFETCH(qsizetype, expected);
    QList<FileEntry> files;
    for (const QString &name : names)
        files.append({name, 1});
    QCOMPARE(IncomingRequest(QStringLiteral("peer"), files).folderCount(), expected);
}

void TestIncomingRequest::decisionIsSettledOnce_data()
{
    QTest::addColumn<Decision>("first");
    QTest::addColumn<Decision>("second");

    // Repeating the same answer is refused too, not just a contradicting one.
    QTest::newRow("accept, accept") << Decision::accepted << Decision::accepted;
    QTest::newRow("accept, reject") << Decision::accepted << Decision::declined;
    QTest::newRow("reject, accept") << Decision::declined << Decision::accepted;
    QTest::newRow("reject, reject") << Decision::declined << Decision::declined;
    QTest::newRow("withdrawn, then accept") << Decision::withdrawn << Decision::accepted;
    QTest::newRow("accepted, then the sender gives up")
        << Decision::accepted << Decision::withdrawn;
}

void TestIncomingRequest::decisionIsSettledOnce()
{
    QFETCH(Decision, first);
    QFETCH(Decision, second);
    IncomingRequest request(QStringLiteral("peer"), {});
    QSignalSpy spy(&request, &IncomingRequest::decided);
    // Turns a data row's decision into the call that makes it. The default branch stands for
    // withdrawn, so a row holding open would withdraw the request as well.
    const auto answer = [&request](Decision decision) {
        switch (decision) {
        case Decision::accepted:
            return request.accept();
        case Decision::declined:
            return request.reject();
        default:
            return request.withdraw();
        }
    };

    QVERIFY(answer(first));
    // The return value tells the caller whether its answer was the one that counted; a late answer
    // gets false and changes nothing.
    QVERIFY(!answer(second));
    QCOMPARE(request.decision(), first);
    QCOMPARE(spy.count(), 1);
    // The signal carries the decision, so a listener need not ask the request for it.
    QCOMPARE(spy.first().first().value<Decision>(), first);
}

void TestIncomingRequest::firstReportedBatchIsKept()
{
    IncomingRequest request(QStringLiteral("peer"), {});
    QSignalSpy spy(&request, &IncomingRequest::batchReported);
    TransferItem a({.id = QStringLiteral("id-1")});
    TransferItem b({.id = QStringLiteral("id-2")});
    TransferItem c({.id = QStringLiteral("id-3")});
    const QList<TransferItem *> first {&a, &b};
    request.reportBatch(first);
    // A later report is dropped without a signal, even though its items differ from the first.
    request.reportBatch({&c});
    QCOMPARE(*request.batch(), first);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().value<QList<TransferItem *>>(), first);
}

QTEST_GUILESS_MAIN(TestIncomingRequest)
#include "tst_incomingrequest.moc"
