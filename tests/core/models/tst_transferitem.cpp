// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/models/transferitem.h"
#include "core/utils/formatbytes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {

// The em dash is the text both labels show when there is no speed to report.
const QString s_dash(QChar(0x2014));
// The odd 123 milliseconds make a loss of precision below a second visible in the stored form.
const QDateTime s_start = QDateTime::fromMSecsSinceEpoch(1700000000123);

// Base record of the tests. Save path, error message, end time and bytes are left at their
// defaults, so the stored text has no savePath, error or endTime key and a bytesTransferred of 0.
TransferItem::Fields sendingFields()
{
    return {
        .id = QStringLiteral("0b6f3a52-7c1d-4e8a-9f10-2d3c4b5a6978"),
        .fileName = QStringLiteral("report.pdf"),
        .fileSize = 1280,
        .direction = TransferDirection::sending,
        .peerName = QStringLiteral("Brave Otter"),
        .peerIp = QStringLiteral("192.168.1.7"),
        .status = TransferStatus::pending,
        .startTime = s_start,
    };
}

// The item is in progress from construction, so its first speed window opens at the clock's value
// at that moment. Move the clock only after calling this.
std::unique_ptr<TransferItem> inProgressItem(qint64 fileSize)
{
    TransferItem::Fields fields = sendingFields();
    fields.fileSize = fileSize;
    fields.status = TransferStatus::inProgress;
    return std::make_unique<TransferItem>(fields);
}

// Text that does not parse gives an empty object, so a comparison with it fails instead of
// stopping the program.
QJsonObject parsed(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

// A failing QCOMPARE returns from this helper only; the calling test is marked as failed but
// carries on. Times are compared in milliseconds, the unit they are stored in. Validity is checked
// for the end time alone, since an unset one must not come back as a date.
void compareFields(const TransferItem &actual, const TransferItem &expected)
{
    QCOMPARE(actual.id(), expected.id());
    QCOMPARE(actual.fileName(), expected.fileName());
    QCOMPARE(actual.fileSize(), expected.fileSize());
    QCOMPARE(actual.direction(), expected.direction());
    QCOMPARE(actual.peerName(), expected.peerName());
    QCOMPARE(actual.peerIp(), expected.peerIp());
    QCOMPARE(actual.savePath(), expected.savePath());
    QCOMPARE(actual.status(), expected.status());
    QCOMPARE(actual.bytesTransferred(), expected.bytesTransferred());
    QCOMPARE(actual.errorMessage(), expected.errorMessage());
    QCOMPARE(actual.startTime().toMSecsSinceEpoch(), expected.startTime().toMSecsSinceEpoch());
    QCOMPARE(actual.endTime().isValid(), expected.endTime().isValid());
    QCOMPARE(actual.endTime().toMSecsSinceEpoch(), expected.endTime().toMSecsSinceEpoch());
}

} // namespace

class TestTransferItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void newIdIsLowerCaseUuidV4();
    void idIsKeptAsGiven_data();
    void idIsKeptAsGiven();
    void peerIsKeptPerRecord();
    void formatBytes_data();
    void formatBytes();
    void progress_data();
    void progress();
    void speedIsSampledOverHalfASecond();
    void speedRestartsWhenTransferStarts();
    void readingTheSpeedDoesNotMoveIt();
    void speedLabel_data();
    void speedLabel();
    void etaLabel_data();
    void etaLabel();
    void etaLabelWithoutSpeed();
    void changedOnlyOnRealChange();

    void sendingItemStoredForm();
    void receivingItemStoredForm();
    void storedFormRoundTrip();
    void fromJsonReadsLeniently_data();
    void fromJsonReadsLeniently();
    void fromJsonRejects_data();
    void fromJsonRejects();
    void fromJsonTimeRange_data();
    void fromJsonTimeRange();
    void savedName_data();
    void savedName();
    void batchAndSavedNameStoredAfterTheOtherMembers();

private:
    // Lets `msecs` of the test clock pass, then records `bytes` more on the item.
    void advance(TransferItem &item, qint64 bytes, qint64 msecs);

    // Milliseconds reported to SpeedEstimate as the present time.
    qint64 m_now = 0;
};

void TestTransferItem::init()
{
    // Qt Test calls init before each test function and each data row, so none inherits time that
    // another let pass.
    m_now = 1'000'000;
    // The clock is set on the class, not on an item, so it serves all items of a test. It captures
    // this object and reads m_now at each call, so moving m_now is enough.
    SpeedEstimate::setClock([this] { return m_now; });
}

void TestTransferItem::cleanup()
{
    // Replaces the clock that captured this object, so that it does not outlive the test.
    SpeedEstimate::setClock({});
}

// The clock moves first, so the bytes count as recorded at the end of the interval. With 0 bytes
// the total is unchanged and only time passes.
void TestTransferItem::advance(TransferItem &item, qint64 bytes, qint64 msecs)
{
    m_now += msecs;
    item.setBytesTransferred(item.bytesTransferred() + bytes);
}

void TestTransferItem::newIdIsLowerCaseUuidV4()
{
    const QString id = TransferItem::newId();
    // 32 hexadecimal digits and 4 dashes, with no braces around them.
    QCOMPARE(id.size(), 36);
    QCOMPARE(id, id.toLower());
    QCOMPARE(QUuid::fromString(id).version(), QUuid::Random);
    QVERIFY(id != TransferItem::newId());
}

// A record keeps a UUID compactly; whatever identifier it was given, it gives back the same text.
void TestTransferItem::idIsKeptAsGiven_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("new") << TransferItem::newId();
    QTest::newRow("upper case") << QStringLiteral("0B6F3A52-7C1D-4E8A-9F10-2D3C4B5A6978");
    QTest::newRow("braces") << QStringLiteral("{0b6f3a52-7c1d-4e8a-9f10-2d3c4b5a6978}");
    // The nil UUID parses to a null QUuid, which is also what unparsable text gives, so it must be
    // told apart from the two rows below. The two rows above would lose their capitals or braces
    // if merely rebuilt from the parsed value.
    QTest::newRow("nil") << QStringLiteral("00000000-0000-0000-0000-000000000000");
    QTest::newRow("other text") << QStringLiteral("id-1");
    QTest::newRow("empty") << QString();
}

void TestTransferItem::idIsKeptAsGiven()
{
    QFETCH(QString, id);
    const TransferItem item({.id = id});
    QCOMPARE(item.id(), id);
    // The stored form must keep the exact text as well, and reading must accept an identifier that
    // is no UUID.
    QCOMPARE(TransferItem::fromJson(item.toJson())->id(), id);
}

// Records made one after another share their peer's texts and their batch while both stay the
// same; each still gives back the peer and batch it was made with.
void TestTransferItem::peerIsKeptPerRecord()
{
    const QString otter = QStringLiteral("Brave Otter");
    const QString heron = QStringLiteral("Calm Heron");
    const QString first = QStringLiteral("192.168.1.7");
    const QString second = QStringLiteral("192.168.1.8");
    const QString batch = QStringLiteral("b1");
    const QString nextBatch = QStringLiteral("b2");
    const QList<std::tuple<QString, QString, QString>> records {
        {otter, first, batch},  {otter, first, batch},      {otter, second, batch},
        {heron, second, batch}, {heron, second, nextBatch}, {otter, first, QString()},
    };
    std::vector<std::unique_ptr<TransferItem>> items;
    for (const auto &[name, ip, batchId] : records)
        items.push_back(std::make_unique<TransferItem>(
            TransferItem::Fields {.peerName = name, .peerIp = ip, .batchId = batchId}));
    for (size_t index = 0; index < items.size(); ++index) {
        const auto &[name, ip, batchId] = records[qsizetype(index)];
        QCOMPARE(items[index]->peerName(), name);
        QCOMPARE(items[index]->peerIp(), ip);
        QCOMPARE(items[index]->batchId(), batchId);
    }
}

void TestTransferItem::formatBytes_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << qint64(0) << QStringLiteral("0 B");
    QTest::newRow("largest byte count") << qint64(1023) << QStringLiteral("1023 B");
    QTest::newRow("one KB") << qint64(1024) << QStringLiteral("1.0 KB");
    // 1,280 / 1,024 = 1.25, which sits exactly between 1.2 and 1.3.
    QTest::newRow("half goes up") << qint64(1280) << QStringLiteral("1.3 KB");
    // The unit is chosen from the byte count before rounding: 1,048,575 is still below 1 MB, and
    // its 1,023.999 KB then rounds to 1024.0. The largest MB count behaves the same way with two
    // decimals.
    QTest::newRow("largest KB count") << qint64(1048575) << QStringLiteral("1024.0 KB");
    QTest::newRow("one MB") << qint64(1048576) << QStringLiteral("1.00 MB");
    QTest::newRow("largest MB count") << qint64(1073741823) << QStringLiteral("1024.00 MB");
    QTest::newRow("one GB") << qint64(1073741824) << QStringLiteral("1.00 GB");
    QTest::newRow("many GB") << qint64(5'905'580'032) << QStringLiteral("5.50 GB");
}

void TestTransferItem::formatBytes()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, expected);
    // The leading colons are needed because the test method of the same name hides the free
    // function.
    QCOMPARE(::formatBytes(bytes), expected);
}

void TestTransferItem::progress_data()
{
    QTest::addColumn<qint64>("fileSize");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<double>("expected");

    // A size of 0 must not be divided by; progress stays 0 whatever the bytes are.
    QTest::newRow("empty file") << qint64(0) << qint64(0) << 0.0;
    QTest::newRow("empty file with bytes") << qint64(0) << qint64(10) << 0.0;
    QTest::newRow("a quarter") << qint64(400) << qint64(100) << 0.25;
    // 150 of 100 bytes would be 1.5, so the result is capped at 1.
    QTest::newRow("more than the size") << qint64(100) << qint64(150) << 1.0;
}

void TestTransferItem::progress()
{
    QFETCH(qint64, fileSize);
    QFETCH(qint64, bytes);
    QFETCH(double, expected);
    TransferItem::Fields fields = sendingFields();
    fields.fileSize = fileSize;
    fields.bytesTransferred = bytes;
    QCOMPARE(TransferItem(fields).progress(), expected);
}

void TestTransferItem::speedIsSampledOverHalfASecond()
{
    auto item = inProgressItem(100'000'000);
    advance(*item, 1'000'000, 1000);
    QCOMPARE(item->speedBytesPerSec(), 1'000'000.0);

    // At 100 ms and then 499 ms after the sample, the window is still under half a second, so the
    // 6,000,000 new bytes do not show yet.
    advance(*item, 3'000'000, 100);
    QCOMPARE(item->speedBytesPerSec(), 1'000'000.0);
    advance(*item, 3'000'000, 399);
    QCOMPARE(item->speedBytesPerSec(), 1'000'000.0);

    // 600 ms after the last sample; the 6,000,000 bytes since then give the new average.
    advance(*item, 0, 101);
    QCOMPARE(item->speedBytesPerSec(), 10'000'000.0);
    // With nothing more recorded the average since the sample falls as time passes.
    advance(*item, 0, 600);
    QCOMPARE(item->speedBytesPerSec(), 5'000'000.0);

    // The next bytes recorded take the sample: 6,000,001 bytes over 1,200 ms.
    advance(*item, 1, 0);
    QCOMPARE(item->speedBytesPerSec(), 6'000'001 / 1.2);
    // Exactly 500 ms is long enough for a new average: 0 bytes since the sample just taken give 0,
    // where 499 ms above still showed the old speed.
    advance(*item, 0, 500);
    QCOMPARE(item->speedBytesPerSec(), 0.0);

    // Gives the item a speed again, 5,000,000 bytes over the 1,500 ms since the sample, so that
    // the 0 below comes from the status.
    advance(*item, 5'000'000, 1000);
    item->setStatus(TransferStatus::completed);
    QCOMPARE(item->speedBytesPerSec(), 0.0);
}

void TestTransferItem::speedRestartsWhenTransferStarts()
{
    TransferItem::Fields fields = sendingFields();
    fields.fileSize = 10'000'000;
    TransferItem item(fields);
    // Bytes recorded while pending must not count. Averaged from construction, the result would be
    // 4,001,000 bytes over 6 s, about 666,833 per second; starting afresh at inProgress gives
    // 1,000 bytes over 1 s.
    advance(item, 4'000'000, 5000);
    item.setStatus(TransferStatus::inProgress);
    advance(item, 1000, 1000);
    QCOMPARE(item.speedBytesPerSec(), 1000.0);
}

// The sample moves only when bytes are recorded: however often a screen reads the speed in
// between, the next sample averages over the same bytes and time.
void TestTransferItem::readingTheSpeedDoesNotMoveIt()
{
    auto read = inProgressItem(100'000'000);
    auto unread = inProgressItem(100'000'000);
    // A rate that keeps rising, so that averages over different windows differ.
    for (qint64 step = 1; step <= 12; ++step) {
        // The clock is moved once for both items; calling advance for each would move it twice and
        // give them different times.
        m_now += 100;
        read->setBytesTransferred(read->bytesTransferred() + step * 10'000);
        unread->setBytesTransferred(unread->bytesTransferred() + step * 10'000);
        // The results are thrown away on purpose: the calls are there to show that reading has no
        // effect on later samples.
        read->speedLabel();
        read->etaLabel();
        read->speedBytesPerSec();
    }
    // With samples at steps 5 and 10, this makes 500 ms since the last one, so both items average
    // the 110,000 and 120,000 bytes of steps 11 and 12 over half a second: 460,000 per second.
    m_now += 300;
    QCOMPARE(read->speedBytesPerSec(), unread->speedBytesPerSec());
    QCOMPARE(read->etaLabel(), unread->etaLabel());
    // Without this, two items that both report 0 would pass the comparisons above.
    QVERIFY(read->speedBytesPerSec() > 0);
}

void TestTransferItem::speedLabel_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<qint64>("msecs");
    QTest::addColumn<QString>("expected");

    // Enough time has passed for an average, but a speed of 0 is shown as the dash and not as 0
    // B/s.
    QTest::newRow("nothing moved") << qint64(0) << qint64(1000) << s_dash;
    QTest::newRow("no sample yet") << qint64(5000) << qint64(499) << s_dash;
    QTest::newRow("bytes") << qint64(512) << qint64(1000) << QStringLiteral("512 B/s");
    // 2,047 bytes over 2 s are 1,023.5 per second. That is below 1 KB, so the unit stays B/s, and
    // rounding then gives 1024.
    QTest::newRow("rounds up to 1024 B/s")
        << qint64(2047) << qint64(2000) << QStringLiteral("1024 B/s");
    QTest::newRow("one KB/s") << qint64(1024) << qint64(1000) << QStringLiteral("1.0 KB/s");
    QTest::newRow("KB/s half goes up")
        << qint64(1280) << qint64(1000) << QStringLiteral("1.3 KB/s");
    // Speeds in MB carry one decimal, where formatBytes gives sizes in MB two.
    QTest::newRow("one MB/s") << qint64(1048576) << qint64(1000) << QStringLiteral("1.0 MB/s");
    QTest::newRow("many MB/s") << qint64(125'829'120) << qint64(1000)
                               << QStringLiteral("120.0 MB/s");
}

void TestTransferItem::speedLabel()
{
    QFETCH(qint64, bytes);
    QFETCH(qint64, msecs);
    QFETCH(QString, expected);
    // Larger than the bytes of any row, so no row runs past the end of the file.
    auto item = inProgressItem(1'000'000'000);
    advance(*item, bytes, msecs);
    QCOMPARE(item->speedLabel(), expected);
}

void TestTransferItem::etaLabel_data()
{
    QTest::addColumn<qint64>("remainingBytes");
    QTest::addColumn<QString>("expected");

    // At 1,000 bytes per second, so 1,000 bytes are one second.
    QTest::newRow("seconds") << qint64(45'000) << QStringLiteral("45s");
    QTest::newRow("under half a second") << qint64(400) << QStringLiteral("0s");
    // The seconds are rounded before they are split, so 59.5 becomes 60 and then 1m 0s, never 60s.
    QTest::newRow("59.5 s rounds to a minute") << qint64(59'500) << QStringLiteral("1m 0s");
    QTest::newRow("minutes and seconds") << qint64(125'000) << QStringLiteral("2m 5s");
    QTest::newRow("just under an hour") << qint64(3'599'000) << QStringLiteral("59m 59s");
    QTest::newRow("exactly an hour") << qint64(3'600'000) << QStringLiteral("1h 0m");
    // 3,930 s are 1 h, 5 min and 30 s; the seconds are dropped, not rounded into the minutes.
    QTest::newRow("hours hide seconds") << qint64(3'930'000) << QStringLiteral("1h 5m");
    QTest::newRow("nothing remaining") << qint64(0) << QStringLiteral("0s");
    // The file is 990 bytes and 1,000 are recorded, so the remainder is negative and must be shown
    // as 0.
    QTest::newRow("more than the size") << qint64(-10) << QStringLiteral("0s");
}

void TestTransferItem::etaLabel()
{
    QFETCH(qint64, remainingBytes);
    QFETCH(QString, expected);
    // The extra 1,000 bytes are those recorded on the next line to set the speed, which leaves
    // exactly remainingBytes to go.
    auto item = inProgressItem(1000 + remainingBytes);
    advance(*item, 1000, 1000);
    QCOMPARE(item->etaLabel(), expected);
}

void TestTransferItem::etaLabelWithoutSpeed()
{
    TransferItem pending(sendingFields());
    QCOMPARE(pending.etaLabel(), s_dash);

    // A second passes without bytes, so the speed is 0 and there is nothing to divide the
    // remainder by.
    auto stalled = inProgressItem(1000);
    m_now += 1000;
    QCOMPARE(stalled->etaLabel(), s_dash);

    // A speed so low that the remaining time does not fit in 64 bits still gives a text.
    auto crawling = inProgressItem(std::numeric_limits<qint64>::max());
    // Half the largest value keeps m_now itself from overflowing. At 1 byte per 4.6e15 s, the
    // 9.2e18 bytes left need about 4e34 s, far above the 9.2e18 a qint64 holds.
    advance(*crawling, 1, std::numeric_limits<qint64>::max() / 2);
    // Only the ending is checked: texts from an hour up end in minutes, while the dash and the
    // shorter forms do not end in m.
    QVERIFY(crawling->etaLabel().endsWith(QLatin1Char('m')));

    crawling->setStatus(TransferStatus::failed);
    QCOMPARE(crawling->etaLabel(), s_dash);
}

void TestTransferItem::changedOnlyOnRealChange()
{
    TransferItem item(sendingFields());
    QSignalSpy spy(&item, &TransferItem::changed);
    // These four calls set the values the item already has, so none may emit.
    item.setStatus(TransferStatus::pending);
    item.setBytesTransferred(0);
    item.setErrorMessage(std::nullopt);
    item.setEndTime({});
    QCOMPARE(spy.count(), 0);

    item.setStatus(TransferStatus::inProgress);
    item.setBytesTransferred(10);
    // An empty message is not the same as no message, so this counts as a change.
    item.setErrorMessage(QString());
    item.setEndTime(s_start);
    // One signal per setter; a setter that emitted twice would fail here.
    QCOMPARE(spy.count(), 4);
    // The end time and message are already set, yet the item is not final: the status decides.
    QVERIFY(!item.isFinal());
    item.setStatus(TransferStatus::cancelled);
    QVERIFY(item.isFinal());
}

void TestTransferItem::sendingItemStoredForm()
{
    const TransferItem item(sendingFields());
    // The text is compared byte for byte, so key order and the lack of spaces are part of the
    // stored form. Keys without a value are left out instead of being written as null.
    const QByteArray expected = R"({"id":"0b6f3a52-7c1d-4e8a-9f10-2d3c4b5a6978",)"
                                R"("fileName":"report.pdf","fileSize":1280,"direction":"sending",)"
                                R"("peerName":"Brave Otter","peerIp":"192.168.1.7",)"
                                R"("status":"pending","bytesTransferred":0,)"
                                R"("startTime":1700000000123})";
    QCOMPARE(item.toJsonText(), expected);
    // Compared as objects, where key order plays no part.
    QCOMPARE(item.toJson(), parsed(expected));
}

void TestTransferItem::receivingItemStoredForm()
{
    TransferItem::Fields fields = sendingFields();
    fields.direction = TransferDirection::receiving;
    // Quotes must come out escaped with a backslash, while the accented letters stay as plain
    // UTF-8.
    fields.fileName = QStringLiteral("Résumé \"final\".pdf");
    fields.savePath = QStringLiteral("/home/ana/Documents/received/Résumé \"final\".pdf");
    fields.status = TransferStatus::inProgress;
    fields.bytesTransferred = 640;
    TransferItem item(fields);
    // The last three values arrive through setters after construction, so the text has to reflect
    // the item's present state.
    item.setStatus(TransferStatus::failed);
    item.setErrorMessage(QStringLiteral("Connection lost."));
    item.setEndTime(QDateTime::fromMSecsSinceEpoch(1700000009999));

    const QByteArray expected =
        R"({"id":"0b6f3a52-7c1d-4e8a-9f10-2d3c4b5a6978",)"
        R"("fileName":"Résumé \"final\".pdf","fileSize":1280,"direction":"receiving",)"
        R"("peerName":"Brave Otter","peerIp":"192.168.1.7",)"
        R"("savePath":"/home/ana/Documents/received/Résumé \"final\".pdf",)"
        R"("status":"failed","bytesTransferred":640,"startTime":1700000000123,)"
        R"("endTime":1700000009999,"error":"Connection lost."})";
    QCOMPARE(item.toJsonText(), expected);
    QCOMPARE(item.toJson(), parsed(expected));
}

void TestTransferItem::storedFormRoundTrip()
{
    TransferItem::Fields fields = sendingFields();
    // fromJson refuses a record without startTime, so an unset start time must still be written as
    // a number it can read.
    fields.startTime = QDateTime();
    const TransferItem sending(fields);

    fields.direction = TransferDirection::receiving;
    fields.savePath = QString();
    // An error message that is set but empty must come back as such, unlike the unset one in the
    // sending item.
    fields.errorMessage = QString();
    TransferItem receiving(fields);
    receiving.setEndTime(QDateTime::currentDateTime());

    for (const TransferItem *item :
         std::initializer_list<const TransferItem *> {&sending, &receiving}) {
        QString error;
        const auto copy = TransferItem::fromJson(parsed(item->toJsonText()), &error);
        // Stops before the copy is dereferenced and shows the reason fromJson gave.
        QVERIFY2(copy, qPrintable(error));
        compareFields(*copy, *item);
    }
}

void TestTransferItem::fromJsonReadsLeniently_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QByteArray>("expectedText");

    // The record's text is cut around fileSize, so that rows changing the size can put their own
    // value in between.
    const QByteArray prefix = R"({"id":"0b6f3a52-7c1d-4e8a-9f10-2d3c4b5a6978",)"
                              R"("fileName":"report.pdf",)";
    const QByteArray peer = R"("direction":"sending","peerName":"Brave Otter",)"
                            R"("peerIp":"192.168.1.7",)";
    const QByteArray base = prefix + R"("fileSize":1280,)" + peer
        + R"("status":"pending","bytesTransferred":0,"startTime":1700000000123})";

    // An Undefined value tells the test to remove the key. Missing and null both read as 0 here,
    // so the rewritten text is the base one.
    QTest::newRow("bytesTransferred missing")
        << QStringLiteral("bytesTransferred") << QJsonValue(QJsonValue::Undefined) << base;
    QTest::newRow("bytesTransferred null")
        << QStringLiteral("bytesTransferred") << QJsonValue(QJsonValue::Null) << base;
    QTest::newRow("endTime null") << QStringLiteral("endTime") << QJsonValue(QJsonValue::Null)
                                  << base;
    QTest::newRow("savePath null")
        << QStringLiteral("savePath") << QJsonValue(QJsonValue::Null) << base;
    QTest::newRow("error null") << QStringLiteral("error") << QJsonValue(QJsonValue::Null) << base;
    QTest::newRow("fractional size truncated")
        << QStringLiteral("fileSize") << QJsonValue(1280.9) << base;
    // Truncation goes toward zero: -3.7 becomes -3, where rounding down would give -4.
    QTest::newRow("negative fraction toward zero") << QStringLiteral("fileSize") << QJsonValue(-3.7)
                                                   << prefix + R"("fileSize":-3,)" + peer
            + R"("status":"pending","bytesTransferred":0,"startTime":1700000000123})";
    QTest::newRow("fractional time truncated")
        << QStringLiteral("startTime") << QJsonValue(1700000000123.75) << base;
    QTest::newRow("size above 2^53 kept exact")
        << QStringLiteral("fileSize") << QJsonValue(qint64(9007199254740993))
        << prefix + R"("fileSize":9007199254740993,)" + peer
            + R"("status":"pending","bytesTransferred":0,"startTime":1700000000123})";
}

void TestTransferItem::fromJsonReadsLeniently()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QFETCH(QByteArray, expectedText);

    QJsonObject json = TransferItem(sendingFields()).toJson();
    json.insert(key, value);
    if (value.isUndefined())
        json.remove(key);
    QString error;
    const auto item = TransferItem::fromJson(json, &error);
    QVERIFY2(item, qPrintable(error));
    QCOMPARE(item->toJsonText(), expectedText);
}

void TestTransferItem::fromJsonRejects_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");

    const QJsonValue missing(QJsonValue::Undefined);
    const QJsonValue null(QJsonValue::Null);
    QTest::newRow("unknown status")
        << QStringLiteral("status") << QJsonValue(QStringLiteral("paused"));
    QTest::newRow("status in other case")
        << QStringLiteral("status") << QJsonValue(QStringLiteral("Pending"));
    QTest::newRow("unknown direction")
        << QStringLiteral("direction") << QJsonValue(QStringLiteral("upload"));
    QTest::newRow("status missing") << QStringLiteral("status") << missing;
    QTest::newRow("id missing") << QStringLiteral("id") << missing;
    QTest::newRow("id a number") << QStringLiteral("id") << QJsonValue(7);
    QTest::newRow("fileName null") << QStringLiteral("fileName") << null;
    QTest::newRow("peerName missing") << QStringLiteral("peerName") << missing;
    QTest::newRow("peerIp an array") << QStringLiteral("peerIp") << QJsonValue(QJsonArray {});
    QTest::newRow("fileSize a text")
        << QStringLiteral("fileSize") << QJsonValue(QStringLiteral("12"));
    QTest::newRow("fileSize missing") << QStringLiteral("fileSize") << missing;
    QTest::newRow("fileSize beyond 64 bits") << QStringLiteral("fileSize") << QJsonValue(1e19);
    QTest::newRow("bytesTransferred a bool")
        << QStringLiteral("bytesTransferred") << QJsonValue(true);
    QTest::newRow("savePath a number") << QStringLiteral("savePath") << QJsonValue(1);
    QTest::newRow("error an object") << QStringLiteral("error") << QJsonValue(QJsonObject {});
    QTest::newRow("startTime missing") << QStringLiteral("startTime") << missing;
    QTest::newRow("startTime null") << QStringLiteral("startTime") << null;
    QTest::newRow("startTime a text")
        << QStringLiteral("startTime") << QJsonValue(QStringLiteral("2024-01-01"));
    QTest::newRow("endTime a text") << QStringLiteral("endTime") << QJsonValue(QStringLiteral("x"));
    QTest::newRow("batchId a number") << QStringLiteral("batchId") << QJsonValue(3);
    QTest::newRow("savedName an array") << QStringLiteral("savedName") << QJsonValue(QJsonArray {});
}

void TestTransferItem::fromJsonRejects()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);

    QJsonObject json = TransferItem(sendingFields()).toJson();
    json.insert(key, value);
    if (value.isUndefined())
        json.remove(key);
    QString error;
    QVERIFY(!TransferItem::fromJson(json, &error));
    // The message must name the key at fault, which also proves that the record was refused for
    // the changed key.
    QVERIFY(error.contains(key));
}

void TestTransferItem::fromJsonTimeRange_data()
{
    QTest::addColumn<double>("msecs");
    QTest::addColumn<bool>("accepted");

    // 8.64e15 ms are 100,000,000 days of 86,400,000 ms, counted in both directions from 1970. The
    // limits themselves are accepted.
    QTest::newRow("latest date") << 8.64e15 << true;
    QTest::newRow("earliest date") << -8.64e15 << true;
    // Still below 2^53, so the double holds the extra millisecond exactly and the row tests the
    // very next value.
    QTest::newRow("after the latest date") << 8.64e15 + 1 << false;
    QTest::newRow("before the earliest date") << -8.64e15 - 1 << false;
    // Such a value does not fit in 64 bits, so the range has to be checked before converting to an
    // integer.
    QTest::newRow("far beyond") << 1e300 << false;
}

void TestTransferItem::fromJsonTimeRange()
{
    QFETCH(double, msecs);
    QFETCH(bool, accepted);

    // Both times obey the same limits, though only the start is required.
    for (const QString &key : {QStringLiteral("startTime"), QStringLiteral("endTime")}) {
        QJsonObject json = TransferItem(sendingFields()).toJson();
        json.insert(key, msecs);
        const auto item = TransferItem::fromJson(json);
        QCOMPARE(bool(item), accepted);
        // Refused rows give no item to read back. Accepted ones must return the same milliseconds,
        // not a value moved to the nearest limit.
        if (item)
            QCOMPARE(item->toJson().value(key).toDouble(), msecs);
    }
}

// The name below the save folder, as the receiving engine gives the path; the announced name
// where the path says nothing else. The stored form holds it only where it differs, and gives
// it back.
void TestTransferItem::savedName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("savePath");
    QTest::addColumn<QString>("savedName");

    QTest::newRow("sent") << QStringLiteral("pic1.jpg") << QStringList()
                          << QStringLiteral("pic1.jpg");
    QTest::newRow("saved under its name")
        << QStringLiteral("pic1.jpg")
        << QStringList {QStringLiteral("/r/"), QStringLiteral("pic1.jpg")}
        << QStringLiteral("pic1.jpg");
    QTest::newRow("name was taken")
        << QStringLiteral("pic1.jpg")
        << QStringList {QStringLiteral("/r/"), QStringLiteral("pic1(1).jpg")}
        << QStringLiteral("pic1(1).jpg");
    QTest::newRow("folder was taken")
        << QStringLiteral("photos/a.jpg")
        << QStringList {QStringLiteral("/r/"), QStringLiteral("photos(1)/a.jpg")}
        << QStringLiteral("photos(1)/a.jpg");
    QTest::newRow("folders dropped")
        << QStringLiteral("con/a.jpg")
        << QStringList {QStringLiteral("C:\\r\\"), QStringLiteral("a.jpg")}
        << QStringLiteral("a.jpg");
    QTest::newRow("whole path") << QStringLiteral("pic1.jpg")
                                << QStringList {QStringLiteral("/r/pic1(1).jpg")}
                                << QStringLiteral("pic1.jpg");
}

void TestTransferItem::savedName()
{
    QFETCH(QString, fileName);
    QFETCH(QStringList, savePath);
    QFETCH(QString, savedName);

    TransferItem::Fields fields = sendingFields();
    fields.fileName = fileName;
    TransferItem item(fields);
    if (savePath.size() == 1)
        item.setSavePath(savePath.first());
    else if (savePath.size() == 2)
        item.setSavePath(savePath.first(), savePath.last());
    QCOMPARE(item.savedName(), savedName);

    const QJsonObject stored = item.toJson();
    QCOMPARE(stored.contains(QStringLiteral("savedName")), savedName != fileName);
    const auto loaded = TransferItem::fromJson(stored);
    QVERIFY(loaded);
    QCOMPARE(loaded->savedName(), savedName);
    QCOMPARE(loaded->savePath(), item.savePath());
    QCOMPARE(loaded->toJsonText(), item.toJsonText());
}

void TestTransferItem::batchAndSavedNameStoredAfterTheOtherMembers()
{
    TransferItem::Fields fields = sendingFields();
    fields.direction = TransferDirection::receiving;
    fields.fileName = QStringLiteral("pic1.jpg");
    fields.status = TransferStatus::completed;
    fields.bytesTransferred = 1280;
    fields.batchId = QStringLiteral("5d0e6a0c-3b8e-4f65-a1c2-7e9b0d4f3a21");
    TransferItem item(fields);
    item.setSavePath(QStringLiteral("/home/ana/received/"), QStringLiteral("pic1(1).jpg"));

    const QByteArray expected =
        R"({"id":"0b6f3a52-7c1d-4e8a-9f10-2d3c4b5a6978",)"
        R"("fileName":"pic1.jpg","fileSize":1280,"direction":"receiving",)"
        R"("peerName":"Brave Otter","peerIp":"192.168.1.7",)"
        R"("savePath":"/home/ana/received/pic1(1).jpg",)"
        R"("status":"completed","bytesTransferred":1280,"startTime":1700000000123,)"
        R"("batchId":"5d0e6a0c-3b8e-4f65-a1c2-7e9b0d4f3a21","savedName":"pic1(1).jpg"})";
    QCOMPARE(item.toJsonText(), expected);
    QCOMPARE(item.toJson(), parsed(expected));
    const auto loaded = TransferItem::fromJson(parsed(expected));
    QVERIFY(loaded);
    QCOMPARE(loaded->batchId(), fields.batchId);
    QCOMPARE(loaded->savedName(), QStringLiteral("pic1(1).jpg"));
}

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc file is
// included below because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestTransferItem)
#include "tst_transferitem.moc"
