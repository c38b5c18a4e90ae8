// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/rawsender.h"

#include "core/models/incomingrequest.h"
#include "core/models/transferitem.h"
#include "core/services/discoveryservice.h"
#include "core/services/droppeditemsindexer.h"
#include "core/services/filetransferservice.h"
#include "core/services/keyvaluestore.h"
#include "core/services/settingskeys.h"
#include "core/services/settingsservice.h"
#include "core/services/transferheaderparser.h"
#include "core/services/transferprotocol.h"
#include "support/writefile.h"
#include "support/writtensource.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSet>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;

namespace {

// One instance of the program in this process: its own store file, save folder, discovery on a
// port of its own choosing (no beacon leaves the test's network namespace) and transfer port.
class Peer
{
public:
    Peer(const QString &folder, const QString &name)
        : m_folder(folder)
        , m_name(name)
        , settings(std::make_unique<KeyValueStore>(folder + QStringLiteral("/store.ini")))
        , discovery(discoveryLimits(), [] { return NetworkInterfaceList(); })
        , service(&discovery, &settings)
    {
        service.setLimits(limits());
        service.setSaveFolderOverride(saveFolder());
    }

    static TransferServiceLimits limits()
    {
        TransferServiceLimits limits;
        // Port 0 lets the system choose a free port, so two peers can run side by side in one
        // process.
        limits.port = 0;
        limits.receive.header = 500ms;
        // Kept above the 1.5 seconds that the test of an unanswered request allows, so that a
        // decline cannot be mistaken for a time-out.
        limits.send.decision = 2s;
        return limits;
    }

    bool initialize()
    {
        // Watches from before the call, so a signal raised during initialize() counts just like a
        // later one.
        QSignalSpy initialized(&service, &FileTransferService::initialized);
        service.initialize(device());
        return QTest::qWaitFor([&initialized] { return initialized.size() == 1; }, 5000);
    }

    DeviceInfo device() const
    {
        // The port is read from the service at the time of the call. Inside initialize() it does
        // not listen yet, so a sender that wants to reach this peer has to ask again afterwards.
        return {QStringLiteral("id-") + m_name, m_name,
                QStringLiteral("127.0.0.1"),    service.listeningPort(),
                QDateTime::currentDateTime(),   true,
                QStringLiteral("linux")};
    }

    QString saveFolder() const { return m_folder + QStringLiteral("/received"); }
    QStringList storedHistory() { return settings.store().textList(SettingsKeys::TransferHistory); }

private:
    static DiscoveryLimits discoveryLimits()
    {
        DiscoveryLimits limits;
        limits.port = 0;
        limits.bindAttempts = 1;
        return limits;
    }

    QString m_folder;
    QString m_name;

public:
    // The order of these three is needed: the service holds pointers to the other two, so it is
    // built last and destroyed first.
    SettingsService settings;
    DiscoveryService discovery;
    FileTransferService service;
};

// A copy of a service's list kept from its announcements alone, as a window's model keeps it,
// and the records whose changes it was told.
class AnnouncedList
{
public:
    explicit AnnouncedList(TransferRecordSource &source)
        : m_records(source.transfers())
    {
        QObject::connect(&source, &TransferRecordSource::recordsInserted, &m_context,
                         [this](int first, const QList<TransferItem *> &records) {
                             m_records = m_records.first(first) + records + m_records.sliced(first);
                         });
        QObject::connect(&source, &TransferRecordSource::recordsRemoved, &m_context,
                         [this](const QList<TransferItem *> &records) {
                             m_records.removeIf([&records](TransferItem *record) {
                                 return records.contains(record);
                             });
                         });
        QObject::connect(&source, &TransferRecordSource::recordChanged, &m_context,
                         [this](TransferItem *record) { changed.insert(record); });
    }

    QList<TransferItem *> records() const { return m_records; }
    QSet<TransferItem *> changed;

private:
    QObject m_context;
    QList<TransferItem *> m_records;
};

QStringList fileNames(const QList<TransferItem *> &items)
{
    QStringList names;
    for (const TransferItem *item : items)
        names.append(item->fileName());
    return names;
}

QString finishedItemText(int number)
{
    // The JSON form in which the store keeps one history entry. No file is created at savePath, so
    // loading an entry must not depend on one.
    TransferItem item({
        .id = TransferItem::newId(),
        .fileName = QStringLiteral("old%1.bin").arg(number),
        .fileSize = number,
        .direction = TransferDirection::receiving,
        .peerName = QStringLiteral("Old peer"),
        .peerIp = QStringLiteral("10.0.0.2"),
        .status = TransferStatus::completed,
        .savePath = QStringLiteral("/tmp/old%1.bin").arg(number),
    });
    return QString::fromUtf8(item.toJsonText());
}

} // namespace

class TestFileTransferService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void initializeRunsOnce();
    void historyKeepsTheHundredNewest();
    void removeUnknownIdStillNotifiesAndWrites();
    void transfersIsASnapshot();
    void sendListsBatchInOrderWithUnknownSender();
    void headerNamesFollowTheFoldersCapability_data();
    void headerNamesFollowTheFoldersCapability();
    void receiveListsBatchNewestFirst();
    void wholeTransferBetweenServices();
    void batchesAreKeptApartWithTheirSavedNames();
    void requestWithoutListenerIsDeclined();
    void notSendingAfterCancel();
    void endOfEarlierSendKeepsLaterOneCancellable();
    void clearAllDuringReceive();
    void listAnnouncesEveryRecordThatComesAndGoes();
    void cancelStopsOnlyItsOwnBatch();
    void deviceNameChangeUpdatesSelf();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFileTransferService::init()
{
    // Qt Test calls this before each test and each data row. The new folder replaces and deletes
    // the previous one, so stores, histories and received files start out empty.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestFileTransferService::initializeRunsOnce()
{
    Peer peer(m_dir->path(), QStringLiteral("Alpha"));
    // Stored before initialize(), which is what loads the history.
    QVERIFY(peer.settings.store().setTextList(SettingsKeys::TransferHistory,
                                              {finishedItemText(1), finishedItemText(2)}));
    QSignalSpy initialized(&peer.service, &FileTransferService::initialized);
    QSignalSpy failed(&peer.service, &FileTransferService::initializeFailed);

    peer.service.initialize(peer.device());
    // Comes before the event loop has run again, so it may meet an initialization still under way.
    // Loading twice would show up as four items instead of two.
    peer.service.initialize(peer.device());

    QTRY_COMPARE(initialized.size(), 1);
    // Leaves time for a second signal, which the wait above would not have noticed.
    QTest::qWait(100);
    QCOMPARE(initialized.size(), 1);
    QCOMPARE(failed.size(), 0);
    QCOMPARE(fileNames(peer.service.transfers()),
             (QStringList {QStringLiteral("old1.bin"), QStringLiteral("old2.bin")}));
    QVERIFY(peer.service.listeningPort() != 0);
}

void TestFileTransferService::historyKeepsTheHundredNewest()
{
    QStringList stored;
    for (int i = 0; i < 150; ++i)
        stored.append(finishedItemText(i));
    {
        // The block ends this peer's life before the next one opens the same store file.
        Peer peer(m_dir->path(), QStringLiteral("Alpha"));
        QVERIFY(peer.settings.store().setTextList(SettingsKeys::TransferHistory, stored));
        QVERIFY(peer.initialize());
        // Loading does not shorten the list; the limit applies when the history is written.
        QCOMPARE(peer.service.transfers().size(), 150);
        // Removing the last item, old149, leaves 149 in memory and makes the service write. The
        // list runs from newest to oldest, so the first hundred, old0 to old99, are what is saved.
        peer.service.removeTransfer(peer.service.transfers().constLast()->id());
        QCOMPARE(peer.storedHistory(), stored.first(100));
    }
    Peer restarted(m_dir->path(), QStringLiteral("Alpha"));
    QVERIFY(restarted.initialize());
    const QList<TransferItem *> loaded = restarted.service.transfers();
    QCOMPARE(loaded.size(), 100);
    QCOMPARE(loaded.first()->fileName(), QStringLiteral("old0.bin"));
    QCOMPARE(loaded.last()->fileName(), QStringLiteral("old99.bin"));
}

void TestFileTransferService::removeUnknownIdStillNotifiesAndWrites()
{
    Peer peer(m_dir->path(), QStringLiteral("Alpha"));
    const QStringList stored {finishedItemText(1), finishedItemText(2)};
    QVERIFY(peer.settings.store().setTextList(SettingsKeys::TransferHistory, stored));
    QVERIFY(peer.initialize());
    // Emptied without the service knowing, so the entries can only come back if the service writes
    // its list again.
    QVERIFY(peer.settings.store().setTextList(SettingsKeys::TransferHistory, {}));
    QSignalSpy changed(&peer.service, &FileTransferService::changed);

    peer.service.removeTransfer(QStringLiteral("no-such-id"));

    QCOMPARE(changed.size(), 1);
    QCOMPARE(peer.service.transfers().size(), 2);
    QCOMPARE(peer.storedHistory(), stored);
}

void TestFileTransferService::transfersIsASnapshot()
{
    Peer peer(m_dir->path(), QStringLiteral("Alpha"));
    QTcpServer closedPort;
    QVERIFY(closedPort.listen(QHostAddress::LocalHost));
    const DeviceInfo target(QStringLiteral("t"), QStringLiteral("Target"),
                            QStringLiteral("127.0.0.1"), closedPort.serverPort(), {}, true, {});
    closedPort.close();

    const QList<TransferItem *> before = peer.service.transfers();
    QSignalSpy finished(&peer.service, &FileTransferService::sendFinished);
    peer.service.sendFiles(target, {writtenSource(m_dir->path(), QStringLiteral("x.bin"), "x")});

    QVERIFY(before.isEmpty());
    QCOMPARE(peer.service.transfers().size(), 1);
    QVERIFY(finished.wait());
    const TransferItem *item = peer.service.transfers().first();
    QCOMPARE(item->status(), TransferStatus::failed);
    QCOMPARE(item->errorMessage(), std::optional(QStringLiteral("Receiver is not available.")));
    // The end of a send writes the history.
    QCOMPARE(peer.storedHistory().size(), 1);
}

void TestFileTransferService::sendListsBatchInOrderWithUnknownSender()
{
    Peer peer(m_dir->path(), QStringLiteral("Alpha"));
    QTcpServer receiver;
    QVERIFY(receiver.listen(QHostAddress::LocalHost));
    const DeviceInfo target(QStringLiteral("t"), QStringLiteral("Target"),
                            QStringLiteral("127.0.0.1"), receiver.serverPort(), {}, true, {});

    const SendSession *job =
        peer.service.sendFiles(target,
                               {writtenSource(m_dir->path(), QStringLiteral("A"), "a"),
                                writtenSource(m_dir->path(), QStringLiteral("B"), "b"),
                                writtenSource(m_dir->path(), QStringLiteral("C"), "c")});
    const QStringList announced = fileNames(job->items());
    const bool connectedBeforeReturn = receiver.hasPendingConnections();

    const QStringList batch {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    QCOMPARE(announced, batch);
    QVERIFY(!connectedBeforeReturn);
    QCOMPARE(fileNames(peer.service.transfers()), batch);
    QVERIFY(peer.service.isSending());

    QTRY_VERIFY_WITH_TIMEOUT(receiver.hasPendingConnections(), 5000);
    std::unique_ptr<QTcpSocket> socket(receiver.nextPendingConnection());
    TransferHeaderParser header;
    QVERIFY(QTest::qWaitFor(
        [&] { return header.feed(socket->readAll()) == TransferHeaderParser::State::Complete; }));
    QCOMPARE(header.senderName(), QStringLiteral("Unknown"));
    socket->write(QByteArray(1, TransferProtocol::declineByte));
    QSignalSpy finished(&peer.service, &FileTransferService::sendFinished);
    QVERIFY(finished.wait());
    QVERIFY(!peer.service.isSending());
}

void TestFileTransferService::headerNamesFollowTheFoldersCapability_data()
{
    QTest::addColumn<bool>("acceptsFolders");
    QTest::addColumn<QStringList>("names");
    // Without folders three different files share the name a.jpg; they stay three entries, in the
    // same order as below.
    QTest::newRow("receiver without folders")
        << false
        << QStringList {QStringLiteral("a.jpg"), QStringLiteral("a.jpg"), QStringLiteral("a.jpg"),
                        QStringLiteral("alone.txt")};
    QTest::newRow("receiver that takes folders")
        << true
        << QStringList {QStringLiteral("photos/a.jpg"), QStringLiteral("photos/2024/a.jpg"),
                        QStringLiteral("photos/2024/q1/a.jpg"), QStringLiteral("alone.txt")};
}

// The header's bytes, laid out field by field: a folder's files carry their folders below the
// chosen folder's parent only to a receiver that announced it takes them; a file chosen on its
// own is announced under its bare name either way.
void TestFileTransferService::headerNamesFollowTheFoldersCapability()
{
    QFETCH(bool, acceptsFolders);
    QFETCH(QStringList, names);
    Peer peer(m_dir->path(), QStringLiteral("Alpha"));
    QTcpServer receiver;
    QVERIFY(receiver.listen(QHostAddress::LocalHost));
    const DeviceInfo target(QStringLiteral("t"), QStringLiteral("Target"),
                            QStringLiteral("127.0.0.1"), receiver.serverPort(), {}, true, {},
                            acceptsFolders);
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("photos/2024/q1")));
    for (const QString &name :
         {QStringLiteral("photos/a.jpg"), QStringLiteral("photos/2024/a.jpg"),
          QStringLiteral("photos/2024/q1/a.jpg"), QStringLiteral("alone.txt")})
        QVERIFY(writeFile(m_dir->filePath(name), "x"));

    SendSession *job = peer.service.sendFiles(
        target,
        DroppedItemsIndexer::indexDroppedItems({m_dir->filePath(QStringLiteral("photos/")),
                                                m_dir->filePath(QStringLiteral("alone.txt"))}));

    QList<RawSender::File> files;
    for (const QString &name : names)
        files.append({name, 1});
    const QByteArray expected = RawSender::header("Unknown", files);
    QTRY_VERIFY_WITH_TIMEOUT(receiver.hasPendingConnections(), 5000);
    std::unique_ptr<QTcpSocket> socket(receiver.nextPendingConnection());
    QVERIFY(QTest::qWaitFor([&] { return socket->bytesAvailable() >= expected.size(); }));
    QCOMPARE(socket->readAll(), expected);
    job->cancel();
}

void TestFileTransferService::receiveListsBatchNewestFirst()
{
    Peer sender(m_dir->path() + QStringLiteral("/s"), QStringLiteral("Sender"));
    Peer receiver(m_dir->path() + QStringLiteral("/r"), QStringLiteral("Receiver"));
    QVERIFY(receiver.initialize());
    QObject::connect(&receiver.service, &FileTransferService::incomingRequest,
                     [](IncomingRequest *request) { request->accept(); });
    QSignalSpy received(&receiver.service, &FileTransferService::receiveFinished);

    sender.service.sendFiles(receiver.device(),
                             {writtenSource(m_dir->path(), QStringLiteral("A"), "a"),
                              writtenSource(m_dir->path(), QStringLiteral("B"), "b"),
                              writtenSource(m_dir->path(), QStringLiteral("C"), "c")});

    QVERIFY(received.wait());
    QCOMPARE(fileNames(receiver.service.transfers()),
             (QStringList {QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A")}));
}

void TestFileTransferService::wholeTransferBetweenServices()
{
    Peer sender(m_dir->path() + QStringLiteral("/s"), QStringLiteral("Sender"));
    Peer receiver(m_dir->path() + QStringLiteral("/r"), QStringLiteral("Receiver"));
    QVERIFY(sender.initialize());
    QVERIFY(receiver.initialize());
    QString announcedBy;
    QObject::connect(&receiver.service, &FileTransferService::incomingRequest,
                     [&announcedBy](IncomingRequest *request) {
                         announcedBy = request->senderName();
                         request->accept();
                     });
    QByteArray big(5 * 1024 * 1024 + 17, Qt::Uninitialized);
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char((i * 7919) >> 3);
    const QList<FileSource> files {
        writtenSource(m_dir->path(), QStringLiteral("big.bin"), big),
        writtenSource(m_dir->path(), QStringLiteral("empty.txt"), {}),
        writtenSource(m_dir->path(), QStringLiteral("small.txt"), "small")};
    QSignalSpy sent(&sender.service, &FileTransferService::sendFinished);
    QSignalSpy received(&receiver.service, &FileTransferService::receiveFinished);

    sender.service.sendFiles(receiver.device(), files);

    QVERIFY(sent.wait(10000));
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(announcedBy, QStringLiteral("Sender"));
    for (const Peer *peer : {&sender, &receiver}) {
        for (const TransferItem *item : peer->service.transfers())
            QCOMPARE(item->status(), TransferStatus::completed);
    }
    for (const FileSource &file : files) {
        QFile copy(receiver.saveFolder() + QLatin1Char('/') + file.name);
        QVERIFY2(copy.open(QIODevice::ReadOnly), qPrintable(copy.fileName()));
        QFile original(*file.path);
        QVERIFY(original.open(QIODevice::ReadOnly));
        QVERIFY(copy.readAll() == original.readAll());
    }
    QCOMPARE(sender.storedHistory().size(), 3);
    QCOMPARE(receiver.storedHistory().size(), 3);
}

// Each side knows which records made one batch, after a restart too; a received file whose name
// was taken is known by the name it was saved under; a batch goes from the history at once.
void TestFileTransferService::batchesAreKeptApartWithTheirSavedNames()
{
    const QString receiverFolder = m_dir->path() + QStringLiteral("/r");
    Peer sender(m_dir->path() + QStringLiteral("/s"), QStringLiteral("Sender"));
    DeviceInfo target;
    {
        Peer receiver(receiverFolder, QStringLiteral("Receiver"));
        QVERIFY(receiver.initialize());
        target = receiver.device();
        QObject::connect(&receiver.service, &FileTransferService::incomingRequest,
                         [](IncomingRequest *request) { request->accept(); });
        QSignalSpy received(&receiver.service, &FileTransferService::receiveFinished);
        sender.service.sendFiles(
            target,
            {writtenSource(m_dir->path(), QStringLiteral("pic1.jpg"), "first"),
             writtenSource(m_dir->path(), QStringLiteral("notes.txt"), "notes")});
        QVERIFY(received.wait());
        sender.service.sendFiles(
            target, {writtenSource(m_dir->path(), QStringLiteral("pic1.jpg"), "second")});
        QVERIFY(received.wait());
    }
    QTRY_COMPARE(sender.service.transfers().size(), 3);
    Peer receiver(receiverFolder, QStringLiteral("Receiver"));
    QVERIFY(receiver.initialize());
    for (const Peer *peer : {&sender, &receiver}) {
        const QList<TransferItem *> records = peer->service.transfers();
        QCOMPARE(records.size(), 3);
        const QString later = records.at(0)->batchId();
        const QString earlier = records.at(1)->batchId();
        QVERIFY(!later.isEmpty() && !earlier.isEmpty() && later != earlier);
        QCOMPARE(records.at(2)->batchId(), earlier);
    }
    const QList<TransferItem *> received = receiver.service.transfers();
    QCOMPARE(received.at(0)->savedName(), QStringLiteral("pic1(1).jpg"));
    QCOMPARE(received.at(0)->fileName(), QStringLiteral("pic1.jpg"));
    QCOMPARE(*received.at(0)->savePath(), receiver.saveFolder() + QStringLiteral("/pic1(1).jpg"));
    QCOMPARE(received.at(2)->savedName(), QStringLiteral("pic1.jpg"));

    QSignalSpy changed(&receiver.service, &FileTransferService::changed);
    receiver.service.removeTransfers({received.at(1)->id(), received.at(2)->id()});
    QCOMPARE(changed.size(), 1);
    QCOMPARE(receiver.storedHistory(),
             QStringList {QString::fromUtf8(received.at(0)->toJsonText())});
}

void TestFileTransferService::requestWithoutListenerIsDeclined()
{
    Peer sender(m_dir->path() + QStringLiteral("/s"), QStringLiteral("Sender"));
    Peer receiver(m_dir->path() + QStringLiteral("/r"), QStringLiteral("Receiver"));
    QVERIFY(receiver.initialize());
    QSignalSpy sent(&sender.service, &FileTransferService::sendFinished);
    QSignalSpy received(&receiver.service, &FileTransferService::receiveFinished);

    sender.service.sendFiles(receiver.device(),
                             {writtenSource(m_dir->path(), QStringLiteral("a.txt"), "a")});

    // Well within the sender's decision time-out: the decline comes at once.
    QVERIFY(sent.wait(1500));
    const TransferItem *item = sender.service.transfers().first();
    QCOMPARE(item->status(), TransferStatus::failed);
    QCOMPARE(item->errorMessage(), std::optional(QStringLiteral("Receiver declined the request.")));
    QTRY_COMPARE(received.size(), 1);
    QVERIFY(receiver.service.transfers().isEmpty());
}

void TestFileTransferService::notSendingAfterCancel()
{
    Peer sender(m_dir->path() + QStringLiteral("/s"), QStringLiteral("Sender"));
    Peer receiver(m_dir->path() + QStringLiteral("/r"), QStringLiteral("Receiver"));
    QVERIFY(receiver.initialize());
    IncomingRequest *pending = nullptr;
    QObject::connect(&receiver.service, &FileTransferService::incomingRequest,
                     [&pending](IncomingRequest *request) { pending = request; });
    QSignalSpy sent(&sender.service, &FileTransferService::sendFinished);

    SendSession *job =
        sender.service.sendFiles(receiver.device(),
                                 {writtenSource(m_dir->path(), QStringLiteral("a.txt"), "a"),
                                  writtenSource(m_dir->path(), QStringLiteral("b.txt"), "b")});
    QTRY_VERIFY(pending);
    QVERIFY(sender.service.isSending());

    job->cancel();

    QVERIFY(!sender.service.isSending());
    QTRY_COMPARE(sent.size(), 1);
    for (const TransferItem *item : sender.service.transfers()) {
        QCOMPARE(item->status(), TransferStatus::cancelled);
        QVERIFY(!item->errorMessage());
    }
}

void TestFileTransferService::endOfEarlierSendKeepsLaterOneCancellable()
{
    Peer peer(m_dir->path(), QStringLiteral("Alpha"));
    QTcpServer first;
    QTcpServer second;
    QVERIFY(first.listen(QHostAddress::LocalHost));
    QVERIFY(second.listen(QHostAddress::LocalHost));
    const auto target = [](const QTcpServer &server) {
        return DeviceInfo(QStringLiteral("t%1").arg(server.serverPort()), QStringLiteral("Target"),
                          QStringLiteral("127.0.0.1"), server.serverPort(), {}, true, {});
    };
    QSignalSpy finished(&peer.service, &FileTransferService::sendFinished);
    peer.service.sendFiles(target(first),
                           {writtenSource(m_dir->path(), QStringLiteral("1.txt"), "1")});
    SendSession *later = peer.service.sendFiles(
        target(second), {writtenSource(m_dir->path(), QStringLiteral("2.txt"), "2")});
    QTRY_VERIFY_WITH_TIMEOUT(first.hasPendingConnections(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(second.hasPendingConnections(), 5000);

    // The earlier send ends first, declined; the later one still waits for its answer.
    std::unique_ptr<QTcpSocket>(first.nextPendingConnection())->abort();
    QVERIFY(finished.wait());
    QVERIFY(peer.service.isSending());

    later->cancel();
    QTRY_COMPARE(finished.size(), 2);
    QCOMPARE(peer.service.transfers().first()->fileName(), QStringLiteral("2.txt"));
    QCOMPARE(peer.service.transfers().first()->status(), TransferStatus::cancelled);
}

void TestFileTransferService::clearAllDuringReceive()
{
    Peer receiver(m_dir->path(), QStringLiteral("Receiver"));
    QVERIFY(receiver.initialize());
    QObject::connect(&receiver.service, &FileTransferService::incomingRequest,
                     [](IncomingRequest *request) { request->accept(); });
    QSignalSpy received(&receiver.service, &FileTransferService::receiveFinished);

    // A sender that announces two files and delivers only part of the first.
    QTcpSocket sender;
    sender.connectToHost(QHostAddress::LocalHost, receiver.service.listeningPort());
    QVERIFY(sender.waitForConnected());
    // Announces 200 bytes in two files. Only 40 follow further down, so the receive is in the
    // middle of one.bin when the list is cleared.
    sender.write(TransferProtocol::buildHeader(
        QStringLiteral("Raw"),
        {{QStringLiteral("one.bin"), 100}, {QStringLiteral("two.bin"), 100}}));
    // Waiting through qWaitFor() keeps events running for the receiver, which has to read the
    // header and accept before a byte can come back.
    QVERIFY(QTest::qWaitFor(
        [&] { return sender.bytesAvailable() > 0 || sender.waitForReadyRead(10); }));
    QCOMPARE(sender.read(1), QByteArray(1, TransferProtocol::acceptByte));
    sender.write(QByteArray(40, 'x'));
    QTRY_COMPARE(receiver.service.transfers().size(), 2);
    // Copied before the list is cleared, as the items are looked at again afterwards. The newest
    // file is at the top, so the first entry is two.bin, of which no byte has arrived.
    QList<TransferItem *> items = receiver.service.transfers();

    receiver.service.clearAll();

    // List and store are both empty when clearAll() returns, although the receive is still
    // running.
    QVERIFY(receiver.service.transfers().isEmpty());
    QVERIFY(receiver.storedHistory().isEmpty());
    // Ends the connection 60 bytes short of the first file, which makes the receive fail and
    // brings on its closing steps.
    sender.close();
    QVERIFY(received.wait());
    // The receive finished its own items, which stayed alive, without bringing them back.
    QCOMPARE(items.first()->status(), TransferStatus::failed);
    // Checked a second time because the end of a receive could otherwise put its items back or
    // write them to the history.
    QVERIFY(receiver.service.transfers().isEmpty());
    QVERIFY(receiver.storedHistory().isEmpty());
}

// A list kept from the announcements alone stays the service's list through the history's
// load, a send, a receive and removals; a record's change is announced while it is listed.
void TestFileTransferService::listAnnouncesEveryRecordThatComesAndGoes()
{
    Peer sender(m_dir->path() + QStringLiteral("/s"), QStringLiteral("Sender"));
    Peer receiver(m_dir->path() + QStringLiteral("/r"), QStringLiteral("Receiver"));
    QVERIFY(receiver.settings.store().setTextList(SettingsKeys::TransferHistory,
                                                  {finishedItemText(1), finishedItemText(2)}));
    AnnouncedList announced(receiver.service);
    QVERIFY(receiver.initialize());
    QCOMPARE(announced.records(), receiver.service.transfers());
    QCOMPARE(announced.records().size(), 2);
    QObject::connect(&receiver.service, &FileTransferService::incomingRequest,
                     [](IncomingRequest *request) { request->accept(); });
    QSignalSpy received(&receiver.service, &FileTransferService::receiveFinished);

    // The receiver sends too, to a port where nobody listens: its records come in at the front.
    QTcpServer closedPort;
    QVERIFY(closedPort.listen(QHostAddress::LocalHost));
    const DeviceInfo nobody(QStringLiteral("t"), QStringLiteral("Target"),
                            QStringLiteral("127.0.0.1"), closedPort.serverPort(), {}, true, {});
    closedPort.close();
    receiver.service.sendFiles(nobody,
                               {writtenSource(m_dir->path(), QStringLiteral("out.bin"), "o")});
    QCOMPARE(announced.records(), receiver.service.transfers());

    sender.service.sendFiles(receiver.device(),
                             {writtenSource(m_dir->path(), QStringLiteral("A"), "a"),
                              writtenSource(m_dir->path(), QStringLiteral("B"), "b")});
    QVERIFY(received.wait());
    QCOMPARE(fileNames(announced.records()),
             (QStringList {QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("out.bin"),
                           QStringLiteral("old1.bin"), QStringLiteral("old2.bin")}));
    QCOMPARE(announced.records(), receiver.service.transfers());
    TransferItem *a = announced.records().at(1);
    QVERIFY(announced.changed.contains(a));

    receiver.service.removeTransfers({a->id(), announced.records().at(3)->id()});
    QCOMPARE(
        fileNames(announced.records()),
        (QStringList {QStringLiteral("B"), QStringLiteral("out.bin"), QStringLiteral("old2.bin")}));
    QCOMPARE(announced.records(), receiver.service.transfers());
    // A record that left the list is no longer announced, though it stays alive.
    announced.changed.clear();
    a->setErrorMessage(QStringLiteral("gone"));
    QVERIFY(announced.changed.isEmpty());

    receiver.service.clearAll();
    QVERIFY(announced.records().isEmpty());
}

// Two batches arrive at once; cancelling the first leaves the second to finish, byte for byte.
void TestFileTransferService::cancelStopsOnlyItsOwnBatch()
{
    Peer receiver(m_dir->path(), QStringLiteral("Receiver"));
    QVERIFY(receiver.initialize());
    QList<IncomingRequest *> requests;
    QObject::connect(&receiver.service, &FileTransferService::incomingRequest,
                     [&requests](IncomingRequest *request) {
                         request->accept();
                         requests.append(request);
                     });
    QSignalSpy received(&receiver.service, &FileTransferService::receiveFinished);
    const auto connected = [&receiver] {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, receiver.service.listeningPort());
        socket->waitForConnected();
        return std::make_unique<RawSender>(std::move(socket));
    };
    const QByteArray second(64 * 1024 + 3, 'b');
    std::unique_ptr<RawSender> first = connected();
    first->sendHeader(QStringLiteral("First"), {{QStringLiteral("first.bin"), 100}});
    QTRY_VERIFY(first->decision());
    first->send(QByteArray(40, 'a'));
    std::unique_ptr<RawSender> later = connected();
    later->sendHeader(QStringLiteral("Second"), {{QStringLiteral("second.bin"), second.size()}});
    QTRY_VERIFY(later->decision());
    later->send(second.first(1000));
    QTRY_VERIFY(requests.size() == 2 && requests.at(0)->batch() && requests.at(1)->batch());
    const QList<TransferItem *> firstRecords = *requests.at(0)->batch();
    const QList<TransferItem *> secondRecords = *requests.at(1)->batch();
    QTRY_COMPARE(firstRecords.first()->bytesTransferred(), 40);

    requests.at(0)->cancel();

    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(firstRecords.first()->status(), TransferStatus::cancelled);
    QCOMPARE(firstRecords.first()->errorMessage(),
             std::optional(QStringLiteral("Transfer cancelled.")));
    later->send(second.sliced(1000));
    QVERIFY(received.wait());
    QCOMPARE(secondRecords.first()->status(), TransferStatus::completed);
    QFile saved(*secondRecords.first()->savePath());
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll() == second);
    // The first batch's partial file is gone.
    QCOMPARE(QDir(receiver.saveFolder()).entryList(QDir::Files),
             QStringList {QStringLiteral("second.bin")});
}

void TestFileTransferService::deviceNameChangeUpdatesSelf()
{
    Peer peer(m_dir->path(), QStringLiteral("Alpha"));
    QVERIFY(peer.initialize());
    QCOMPARE(peer.service.selfDevice()->name(), QStringLiteral("Alpha"));

    // Setting the name it already has succeeds and changes nothing.
    QVERIFY(peer.settings.setDeviceName(QStringLiteral("Alpha")));
    QCOMPARE(peer.service.selfDevice()->name(), QStringLiteral("Alpha"));

    // The blanks around the name are removed. The service follows the settings on its own, without
    // a call from the test.
    QVERIFY(peer.settings.setDeviceName(QStringLiteral("  Beta ")));
    QCOMPARE(peer.service.selfDevice()->name(), QStringLiteral("Beta"));
    // The id stays as it was, and discovery keeps its peers by id, so a renamed device replaces
    // its old entry instead of adding one.
    QCOMPARE(peer.service.selfDevice()->id(), QStringLiteral("id-Alpha"));
}

QTEST_GUILESS_MAIN(TestFileTransferService)
#include "tst_filetransferservice.moc"
