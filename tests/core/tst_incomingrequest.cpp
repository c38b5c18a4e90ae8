/*
 * Checks what an incoming request holds and which changes it still takes once it is settled. The
 * header's data goes in through the constructor and is read back unchanged or summed up, while the
 * answer and the transfer ids may each be set once, with one signal for the first call and none
 * for later ones. Each test builds its own request, so no state passes between cases, and QTest
 * runs a slot once per row of its _data partner.
 */
#include "models/incomingrequest.h"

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
    void decisionIsSettledOnce_data();
    void decisionIsSettledOnce();
    void firstReportedIdsAreKept();
};

void TestIncomingRequest::keepsWhatTheHeaderAnnounced()
{
    // The names are out of alphabetical order on purpose of the comparison: a request that sorted
    // its files would fail it.
    const QList<FileEntry> files {{QStringLiteral("b.txt"), 3}, {QStringLiteral("a.txt"), 5}};
    const IncomingRequest request(QStringLiteral("Brave Otter"), files);
    QCOMPARE(request.senderName(), QStringLiteral("Brave Otter"));
    QCOMPARE(request.files(), files);
    QCOMPARE(request.decision(), Decision::open);
    QVERIFY(!request.transferIds());
}

void TestIncomingRequest::totalSize_data()
{
    QTest::addColumn<QList<qint64>>("sizes");
    QTest::addColumn<qint64>("expected");

    constexpr qint64 max = std::numeric_limits<qint64>::max();
    QTest::newRow("no files") << QList<qint64> {} << qint64(0);
    QTest::newRow("empty files") << QList<qint64> {0, 0} << qint64(0);
    QTest::newRow("several files")
        << QList<qint64> {1, 1024, 5'000'000'000} << qint64(5'000'001'025);
    // A plain signed sum would overflow at max + 1. The 7 that follows checks that the total stays
    // at max when files come after the limit is reached.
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

void TestIncomingRequest::decisionIsSettledOnce_data()
{
    QTest::addColumn<bool>("acceptFirst");
    QTest::addColumn<bool>("acceptSecond");

    QTest::newRow("accept, accept") << true << true;
    QTest::newRow("accept, reject") << true << false;
    QTest::newRow("reject, accept") << false << true;
    QTest::newRow("reject, reject") << false << false;
}

void TestIncomingRequest::decisionIsSettledOnce()
{
    QFETCH(bool, acceptFirst);
    QFETCH(bool, acceptSecond);
    IncomingRequest request(QStringLiteral("peer"), {});
    QSignalSpy spy(&request, &IncomingRequest::decided);
    // Both calls return whether this very call settled the request, so the second answer must give
    // false whichever way it goes.
    const auto answer = [&request](bool accept) {
        return accept ? request.accept() : request.reject();
    };
    const Decision expected = acceptFirst ? Decision::accepted : Decision::declined;

    QVERIFY(answer(acceptFirst));
    QVERIFY(!answer(acceptSecond));
    QCOMPARE(request.decision(), expected);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().value<Decision>(), expected);
}

void TestIncomingRequest::firstReportedIdsAreKept()
{
    IncomingRequest request(QStringLiteral("peer"), {});
    QSignalSpy spy(&request, &IncomingRequest::transferIdsReported);
    const QStringList first {QStringLiteral("id-1"), QStringLiteral("id-2")};
    request.reportTransferIds(first);
    // A later report is dropped whole: id-3 neither replaces nor joins the first two, and no
    // second signal goes out.
    request.reportTransferIds({QStringLiteral("id-3")});
    QCOMPARE(request.transferIds(), first);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toStringList(), first);
}

QTEST_GUILESS_MAIN(TestIncomingRequest)
#include "tst_incomingrequest.moc"
