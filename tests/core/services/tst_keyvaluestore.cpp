// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/keyvaluestore.h"
#include "support/temporaryhome.h"
#include "support/unwritablefile.h"
#include "support/writefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

class TestKeyValueStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void textsSurviveReopening_data();
    void textsSurviveReopening();
    void textListsSurviveReopening_data();
    void textListsSurviveReopening();
    void booleansAndMissingKeys();
    void removeDeletesTheKey();
    void writeFailuresAreReported();
    void storeWorksAgainAfterAFailure();
    void nativeStoreLivesInTheUsersConfiguration();

private:
    static QByteArray fileContents(const QString &path);
    // Needs m_dir, so it can be called only after init(). Nothing here creates the "store"
    // subfolder, so the first write has to succeed without it.
    QString storeFile() const { return m_dir->filePath(QStringLiteral("store/settings.ini")); }

    // Created once for the whole run and never reset, so it outlives every test, while m_dir is
    // replaced each time.
    std::optional<TemporaryHome> m_home;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Returns an empty array when the file can't be opened. A caller that compares with non-empty
// contents therefore also fails on an unreadable file.
QByteArray TestKeyValueStore::fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestKeyValueStore::initTestCase()
{
    m_home.emplace();
    QVERIFY(m_home->isValid());
}

void TestKeyValueStore::init()
{
    // Assigning the new folder destroys the previous QTemporaryDir, which deletes its files. Qt
    // Test calls init() before each data row too, so every row starts without a store file.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestKeyValueStore::textsSurviveReopening_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << QStringLiteral("Kitchen PC");
    QTest::newRow("empty") << QString();
    // From here on the values hold characters that mean something in an INI file or are easily
    // lost in one: separators, quotes, a leading @ as QSettings uses for encoded values, outer
    // spaces, backslashes and a line break.
    QTest::newRow("ini syntax") << QStringLiteral("a, b; c = \"d\" [e] #f");
    QTest::newRow("leading at") << QStringLiteral("@Invalid()");
    QTest::newRow("outer spaces") << QStringLiteral("  spaced  ");
    QTest::newRow("windows path") << QStringLiteral("D:\\Transfers\\Incoming");
    QTest::newRow("line break") << QStringLiteral("one\ntwo");
    QTest::newRow("unicode") << QStringLiteral("Küche – 東京 🏠");
}

void TestKeyValueStore::textsSurviveReopening()
{
    QFETCH(QString, value);
    KeyValueStore writer(storeFile());
    QVERIFY(writer.setText(QStringLiteral("device_name"), value));

    // The writer is still alive here, so the value has to be visible to a second store without
    // waiting for the first one's destructor.
    const KeyValueStore reader(storeFile());
    // text() also returns an empty string for a missing key, so in the "empty" row only contains()
    // shows that the value was stored.
    QVERIFY(reader.contains(QStringLiteral("device_name")));
    QCOMPARE(reader.text(QStringLiteral("device_name")), value);
}

void TestKeyValueStore::textListsSurviveReopening_data()
{
    QTest::addColumn<QStringList>("value");
    QTest::newRow("empty") << QStringList();
    QTest::newRow("one json text")
        << QStringList {QStringLiteral(R"({"fileName":"a, b.txt","size":3,"peerIp":"10.0.0.2"})")};
    // Must come back as a list of size 1. Together with the "empty" row it keeps "no entries" and
    // "one empty entry" apart.
    QTest::newRow("one empty text") << QStringList {QString()};
    QTest::newRow("several") << QStringList {QStringLiteral("{\"id\":\"1\"}"), QString(),
                                             QStringLiteral("@at"), QStringLiteral("x, y")};
}

void TestKeyValueStore::textListsSurviveReopening()
{
    QFETCH(QStringList, value);
    KeyValueStore writer(storeFile());
    QVERIFY(writer.setTextList(QStringLiteral("transfer_history"), value));

    const KeyValueStore reader(storeFile());
    QVERIFY(reader.contains(QStringLiteral("transfer_history")));
    QCOMPARE(reader.textList(QStringLiteral("transfer_history")), value);
}

void TestKeyValueStore::booleansAndMissingKeys()
{
    KeyValueStore store(storeFile());
    // Nothing has been written yet: a missing key reads as false, an empty text or an empty list,
    // and is not an error.
    QCOMPARE(store.contains(QStringLiteral("onboarding_seen")), false);
    QCOMPARE(store.boolean(QStringLiteral("onboarding_seen")), false);
    QCOMPARE(store.text(QStringLiteral("device_name")), QString());
    QCOMPARE(store.textList(QStringLiteral("transfer_history")), QStringList());

    QVERIFY(store.setBoolean(QStringLiteral("onboarding_seen"), true));
    QVERIFY(store.setBoolean(QStringLiteral("other"), false));
    const KeyValueStore reader(storeFile());
    QCOMPARE(reader.boolean(QStringLiteral("onboarding_seen")), true);
    QCOMPARE(reader.boolean(QStringLiteral("other")), false);
    // A stored false reads the same as a missing key, so contains() has to tell them apart.
    QVERIFY(reader.contains(QStringLiteral("other")));
}

void TestKeyValueStore::removeDeletesTheKey()
{
    KeyValueStore store(storeFile());
    QVERIFY(store.setText(QStringLiteral("save_path"), QStringLiteral("/srv/in")));
    QVERIFY(store.setText(QStringLiteral("theme_mode"), QStringLiteral("light")));
    QVERIFY(store.remove(QStringLiteral("save_path")));
    // Removing a key that doesn't exist counts as success.
    QVERIFY(store.remove(QStringLiteral("never_written")));

    const KeyValueStore reader(storeFile());
    QVERIFY(!reader.contains(QStringLiteral("save_path")));
    QCOMPARE(reader.text(QStringLiteral("theme_mode")), QStringLiteral("light"));
}

void TestKeyValueStore::writeFailuresAreReported()
{
    const QByteArray contents = "[General]\nsave_path=/srv/in\n";
    const QString file = createUnwritableFile(m_dir->path(), contents);
    QVERIFY(!file.isEmpty());
    KeyValueStore store(file);
    QCOMPARE(store.text(QStringLiteral("save_path")), QStringLiteral("/srv/in"));

    const QRegularExpression warning(QStringLiteral("^\\[Store\\] could not store "));
    for (int i = 0; i < 4; ++i)
        QTest::ignoreMessage(QtWarningMsg, warning);
    QCOMPARE(store.setText(QStringLiteral("device_name"), QStringLiteral("x")), false);
    QCOMPARE(store.setBoolean(QStringLiteral("onboarding_seen"), true), false);
    QCOMPARE(store.setTextList(QStringLiteral("transfer_history"), {QStringLiteral("{}")}), false);
    QCOMPARE(store.remove(QStringLiteral("save_path")), false);
    QCOMPARE(fileContents(file), contents);
}

// QSettings keeps the first error it meets for good; a store that failed once must still
// report later writes that succeed as such.
void TestKeyValueStore::storeWorksAgainAfterAFailure()
{
    KeyValueStore store(storeFile());
    QVERIFY(store.setText(QStringLiteral("device_id"), QStringLiteral("0123456789abcdef")));

    const QString folder = QFileInfo(storeFile()).path();
    const QString moved = folder + QStringLiteral(".moved");
    QVERIFY(QFile::rename(folder, moved));
    QVERIFY(writeFile(folder, {}));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[Store\\] ")));
    QCOMPARE(store.setText(QStringLiteral("device_name"), QStringLiteral("lost")), false);

    QVERIFY(QFile::remove(folder));
    QVERIFY(QFile::rename(moved, folder));
    QVERIFY(store.setText(QStringLiteral("theme_mode"), QStringLiteral("light")));
    const KeyValueStore reader(storeFile());
    QCOMPARE(reader.text(QStringLiteral("device_id")), QStringLiteral("0123456789abcdef"));
    QCOMPARE(reader.text(QStringLiteral("theme_mode")), QStringLiteral("light"));
}

void TestKeyValueStore::nativeStoreLivesInTheUsersConfiguration()
{
    const QString nativeFile = QSettings(QSettings::NativeFormat, QSettings::UserScope,
                                         QStringLiteral("Pebblecast"), QStringLiteral("Pebblecast"))
                                   .fileName();
    QVERIFY2(nativeFile.startsWith(m_home->path() + QLatin1Char('/')), qPrintable(nativeFile));

    KeyValueStore writer;
    QVERIFY(writer.setText(QStringLiteral("device_fun_name"), QStringLiteral("Swift Heron")));
    QVERIFY(QFileInfo::exists(nativeFile));
    const KeyValueStore reader;
    QCOMPARE(reader.text(QStringLiteral("device_fun_name")), QStringLiteral("Swift Heron"));
    QCOMPARE(reader.folder(), QFileInfo(nativeFile).absolutePath());
    QCOMPARE(KeyValueStore(storeFile()).folder(), m_dir->filePath(QStringLiteral("store")));
}

QTEST_GUILESS_MAIN(TestKeyValueStore)
#include "tst_keyvaluestore.moc"
