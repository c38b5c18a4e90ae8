// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/keyvaluestore.h"
#include "core/services/settingsservice.h"
#include "support/temporaryhome.h"
#include "support/unwritablefile.h"
#include "support/writefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

using Setter = std::function<bool(SettingsService &)>;
// Test data columns hold their values by meta type, so the alias must be known to that system
// before addColumn and QFETCH can carry a setter.
Q_DECLARE_METATYPE(Setter)

class TestSettingsService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void startsWithDefaults();
    void themeDecoding_data();
    void themeDecoding();
    void loadReadsEveryKeyAndOverwritesOnReload();
    void deviceNameFallsBackToGeneratedName();
    void settersNotifyBeforeOrAfterTheWrite_data();
    void settersNotifyBeforeOrAfterTheWrite();
    void writeFailureReachesTheCaller_data();
    void writeFailureReachesTheCaller();
    void valuesSurviveARestart();

    void defaultSaveFolderIsMadeInDocuments();
    void customSaveFolderIsMadeWithParents();
    void unusableCustomFolderFallsBackToDefault_data();
    void unusableCustomFolderFallsBackToDefault();
    void unusableCustomFolderIsTriedAgainNextTime();
    void resetSavePathReturnsToDefault();
    void noDefaultFolderGivesAnEmptyResult();

private:
    // Usable only once init has made m_dir, and names a different file in each test.
    QString settingsFile() const { return m_dir->filePath(QStringLiteral("settings.ini")); }
    QString expectedDefaultFolder() const;
    std::unique_ptr<SettingsService> loadedService(const QString &file);
    std::unique_ptr<SettingsService> serviceOver(const QByteArray &ini);
    static QByteArray fileContents(const QString &path);
    static QStringList snapshot(const SettingsService &settings);

    // Filled by initTestCase and kept for all tests, so whatever a test leaves in its documents
    // folder stays until init removes it.
    std::optional<TemporaryHome> m_home;
    // Replaced before each test, which deletes the previous folder together with its settings
    // file.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Native separators matter because the result is compared as text with what the service returns;
// on Windows the same folder written with forward slashes would not match.
QString TestSettingsService::expectedDefaultFolder() const
{
    return QDir::toNativeSeparators(m_home->documentsPath()
                                    + QStringLiteral("/WrenRelay/received"));
}

// The service takes ownership of the store, so tests reach it later through store(). The first
// load happens before a caller can connect, so its notification never shows up in a test's count.
std::unique_ptr<SettingsService> TestSettingsService::loadedService(const QString &file)
{
    auto settings = std::make_unique<SettingsService>(std::make_unique<KeyValueStore>(file));
    settings->load();
    return settings;
}

std::unique_ptr<SettingsService> TestSettingsService::serviceOver(const QByteArray &ini)
{
    if (!writeFile(settingsFile(), "[General]\n" + ini))
        return nullptr;
    return loadedService(settingsFile());
}

// A file that cannot be opened gives the same empty result as an empty one, so a comparison cannot
// tell the two apart.
QByteArray TestSettingsService::fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every value an observer can read, in one comparable list.
QStringList TestSettingsService::snapshot(const SettingsService &settings)
{
    return {settings.themeMode() == SettingsService::ThemeMode::Light ? QStringLiteral("light")
                                                                      : QStringLiteral("dark"),
            settings.hasSavePath() ? QStringLiteral("path:") + settings.savePath()
                                   : QStringLiteral("no path"),
            settings.customName(),
            settings.funName(),
            settings.deviceName(),
            settings.onboardingSeen() ? QStringLiteral("seen") : QStringLiteral("not seen"),
            settings.encryptTransfers() ? QStringLiteral("encrypted") : QStringLiteral("plain")};
}

void TestSettingsService::initTestCase()
{
    m_home.emplace();
    QVERIFY(m_home->isValid());
}

// Qt Test calls this before each test function and again for each data row, so rows do not see
// each other's files.
void TestSettingsService::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    const QString documents = m_home->documentsPath();
    // Succeeds as well when there is no such folder, which leaves the tests to prove that the
    // service makes it.
    QVERIFY(QDir(documents).removeRecursively());
    // noDefaultFolderGivesAnEmptyResult puts a regular file at this path, which removeRecursively
    // does not take away. The result goes unchecked because usually there is nothing to remove.
    QFile::remove(documents);
}

void TestSettingsService::startsWithDefaults()
{
    SettingsService settings(std::make_unique<KeyValueStore>(settingsFile()));
    const QStringList defaults {
        QStringLiteral("dark"),     QStringLiteral("no path"),  QString(), QString(), QString(),
        QStringLiteral("not seen"), QStringLiteral("encrypted")};
    QCOMPARE(snapshot(settings), defaults);

    QSignalSpy changed(&settings, &SettingsService::changed);
    settings.load();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(snapshot(settings), defaults);
}

// Only the exact word "light" selects the light theme in these rows. Other case, padding, unknown
// words, an empty value and a missing key all give dark.
void TestSettingsService::themeDecoding_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<SettingsService::ThemeMode>("expected");
    using Mode = SettingsService::ThemeMode;
    QTest::newRow("light") << QByteArray("theme_mode=light\n") << Mode::Light;
    QTest::newRow("dark") << QByteArray("theme_mode=dark\n") << Mode::Dark;
    QTest::newRow("missing") << QByteArray() << Mode::Dark;
    QTest::newRow("empty") << QByteArray("theme_mode=\n") << Mode::Dark;
    QTest::newRow("capital L") << QByteArray("theme_mode=Light\n") << Mode::Dark;
    QTest::newRow("upper case") << QByteArray("theme_mode=LIGHT\n") << Mode::Dark;
    // Quoted so that the leading space belongs to the value instead of being dropped as padding
    // around it.
    QTest::newRow("padded") << QByteArray("theme_mode=\" light\"\n") << Mode::Dark;
    QTest::newRow("other word") << QByteArray("theme_mode=blue\n") << Mode::Dark;
}

void TestSettingsService::themeDecoding()
{
    QFETCH(QByteArray, ini);
    QFETCH(SettingsService::ThemeMode, expected);
    const auto settings = serviceOver(ini);
    QVERIFY(settings);
    QCOMPARE(settings->themeMode(), expected);
}

void TestSettingsService::loadReadsEveryKeyAndOverwritesOnReload()
{
    const QString missingFolder = m_dir->filePath(QStringLiteral("not/yet"));
    const auto settings = serviceOver("save_path=" + missingFolder.toUtf8()
                                      + "\ndevice_name=Kitchen\ndevice_fun_name=Brave Otter\n"
                                        "onboarding_seen=true\ntheme_mode=light\n"
                                        "encrypt_transfers=false\n");
    QVERIFY(settings);
    QCOMPARE(
        snapshot(*settings),
        QStringList({QStringLiteral("light"), QStringLiteral("path:") + missingFolder,
                     QStringLiteral("Kitchen"), QStringLiteral("Brave Otter"),
                     QStringLiteral("Kitchen"), QStringLiteral("seen"), QStringLiteral("plain")}));
    QVERIFY2(!QFileInfo::exists(missingFolder), "loading must not make the save folder");

    // The start-up sequence writes the generated name and loads again.
    KeyValueStore &store = settings->store();
    for (const char *key :
         {"save_path", "device_name", "onboarding_seen", "theme_mode", "encrypt_transfers"})
        QVERIFY(store.remove(QString::fromLatin1(key)));
    QVERIFY(store.setText(QStringLiteral("device_fun_name"), QStringLiteral("Calm Finch")));
    settings->load();
    QCOMPARE(snapshot(*settings),
             QStringList({QStringLiteral("dark"), QStringLiteral("no path"), QString(),
                          QStringLiteral("Calm Finch"), QStringLiteral("Calm Finch"),
                          QStringLiteral("not seen"), QStringLiteral("encrypted")}));
}

void TestSettingsService::deviceNameFallsBackToGeneratedName()
{
    const auto settings = serviceOver("device_fun_name=Brave Otter\n");
    QVERIFY(settings);
    QCOMPARE(settings->deviceName(), QStringLiteral("Brave Otter"));

    // Spaces and tabs are trimmed at both ends only, so the space inside "Kitchen PC" stays.
    QVERIFY(settings->setDeviceName(QStringLiteral("  Kitchen PC\t")));
    QCOMPARE(settings->customName(), QStringLiteral("Kitchen PC"));
    QCOMPARE(settings->deviceName(), QStringLiteral("Kitchen PC"));

    // Trims to nothing, which clears the custom name: the key leaves the store and deviceName goes
    // back to the generated name.
    QVERIFY(settings->setDeviceName(QStringLiteral(" \t  ")));
    QCOMPARE(settings->customName(), QString());
    QCOMPARE(settings->deviceName(), QStringLiteral("Brave Otter"));
    QVERIFY(!settings->store().contains(QStringLiteral("device_name")));
}

void TestSettingsService::settersNotifyBeforeOrAfterTheWrite_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<Setter>("setter");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("lineStored");
    QTest::addColumn<bool>("notifiesBeforeWrite");
    using Mode = SettingsService::ThemeMode;

    QTest::newRow("device name") << QByteArray() << Setter([](auto &s) {
        return s.setDeviceName(QStringLiteral(" Kitchen PC "));
    }) << QByteArray("device_name=Kitchen PC\n")
                                 << true << false;
    QTest::newRow("device name of spaces")
        << QByteArray("device_name=Old\n")
        << Setter([](auto &s) { return s.setDeviceName(QStringLiteral("   ")); })
        << QByteArray("device_name=") << false << false;
    QTest::newRow("light theme") << QByteArray()
                                 << Setter([](auto &s) { return s.setThemeMode(Mode::Light); })
                                 << QByteArray("theme_mode=light\n") << true << false;
    QTest::newRow("dark theme") << QByteArray("theme_mode=light\n")
                                << Setter([](auto &s) { return s.setThemeMode(Mode::Dark); })
                                << QByteArray("theme_mode=dark\n") << true << false;
    QTest::newRow("onboarding seen")
        << QByteArray() << Setter([](auto &s) { return s.markOnboardingSeen(); })
        << QByteArray("onboarding_seen=true\n") << true << false;
    QTest::newRow("encryption off")
        << QByteArray() << Setter([](auto &s) { return s.setEncryptTransfers(false); })
        << QByteArray("encrypt_transfers=false\n") << true << false;
    QTest::newRow("encryption on") << QByteArray("encrypt_transfers=false\n")
                                   << Setter([](auto &s) { return s.setEncryptTransfers(true); })
                                   << QByteArray("encrypt_transfers=true\n") << true << false;
    QTest::newRow("save path") << QByteArray() << Setter([](auto &s) {
        return s.setSavePath(QStringLiteral("/srv/in"));
    }) << QByteArray("save_path=/srv/in\n")
                               << true << true;
    QTest::newRow("reset save path")
        << QByteArray("save_path=/srv/old\n") << Setter([](auto &s) { return s.resetSavePath(); })
        << QByteArray("save_path=") << false << true;
}

// What an observer finds on disk when it is told: the file as it was before the setter for
// the save path, the file as the setter leaves it for everything else. Either way it already
// reads the new value from the service, and once the setter returns the file holds it.
void TestSettingsService::settersNotifyBeforeOrAfterTheWrite()
{
    QFETCH(QByteArray, ini);
    QFETCH(Setter, setter);
    QFETCH(QByteArray, line);
    QFETCH(bool, lineStored);
    QFETCH(bool, notifiesBeforeWrite);
    const auto settings = serviceOver(ini);
    QVERIFY(settings);
    // Taken after loading, so a later difference can only come from the setter.
    const QByteArray fileBefore = fileContents(settingsFile());

    int notifications = 0;
    QByteArray fileWhenTold;
    QStringList valuesWhenTold;
    // Sender and receiver share a thread, so the lambda runs inside the emit, and the file it
    // reads is the one on disk at that very moment.
    connect(settings.get(), &SettingsService::changed, this, [&] {
        ++notifications;
        fileWhenTold = fileContents(settingsFile());
        valuesWhenTold = snapshot(*settings);
    });
    QVERIFY(setter(*settings));

    const QByteArray fileAfter = fileContents(settingsFile());
    QCOMPARE(fileAfter.contains(line), lineStored);
    // Without a real change on disk, fileBefore and fileAfter would be equal and the order check
    // below would pass for either order.
    QVERIFY(fileAfter != fileBefore);
    QCOMPARE(notifications, 1);
    // For "save path" the observer must still find the file without save_path=/srv/in; for "light
    // theme" it must already find theme_mode=light.
    QCOMPARE(fileWhenTold, notifiesBeforeWrite ? fileBefore : fileAfter);
    QCOMPARE(valuesWhenTold, snapshot(*settings));
}

void TestSettingsService::writeFailureReachesTheCaller_data()
{
    settersNotifyBeforeOrAfterTheWrite_data();
}

// The setter reports the failure and keeps the new value in memory, like a setter whose
// write works; only the save path setters have told their observers by then.
void TestSettingsService::writeFailureReachesTheCaller()
{
    QFETCH(QByteArray, ini);
    QFETCH(Setter, setter);
    QFETCH(bool, notifiesBeforeWrite);
    const QByteArray contents = "[General]\n" + ini;
    const QString unwritable = createUnwritableFile(m_dir->path(), contents);
    QVERIFY(!unwritable.isEmpty());
    const auto failing = loadedService(unwritable);
    const auto working = serviceOver(ini);
    QVERIFY(working);
    QCOMPARE(snapshot(*failing), snapshot(*working));

    QSignalSpy changed(failing.get(), &SettingsService::changed);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[Store\\] ")));
    QCOMPARE(setter(*failing), false);
    QVERIFY(setter(*working));
    QCOMPARE(changed.count(), notifiesBeforeWrite ? 1 : 0);
    QCOMPARE(snapshot(*failing), snapshot(*working));
    QCOMPARE(fileContents(unwritable), contents);
}

void TestSettingsService::valuesSurviveARestart()
{
    const auto first = loadedService(settingsFile());
    QVERIFY(
        first->store().setText(QStringLiteral("device_fun_name"), QStringLiteral("Brave Otter")));
    QVERIFY(first->setDeviceName(QStringLiteral("Kitchen")));
    QVERIFY(first->setThemeMode(SettingsService::ThemeMode::Light));
    QVERIFY(first->setSavePath(QStringLiteral("/srv/in")));
    QVERIFY(first->markOnboardingSeen());
    QVERIFY(first->setEncryptTransfers(false));
    first->load();
    QCOMPARE(snapshot(*loadedService(settingsFile())), snapshot(*first));

    QVERIFY(first->resetSavePath());
    QVERIFY(first->setDeviceName(QString()));
    QVERIFY(first->setThemeMode(SettingsService::ThemeMode::Dark));
    const auto second = loadedService(settingsFile());
    QCOMPARE(snapshot(*second), snapshot(*first));
    QCOMPARE(second->hasSavePath(), false);
    QCOMPARE(second->deviceName(), QStringLiteral("Brave Otter"));
}

void TestSettingsService::defaultSaveFolderIsMadeInDocuments()
{
    QCOMPARE(SettingsService::defaultSaveDirectory(), expectedDefaultFolder());
    const auto settings = loadedService(settingsFile());
    // init removed the documents folder, so this call has to make that level as well as the two
    // below it.
    QCOMPARE(settings->effectiveSaveDirectory(), expectedDefaultFolder());
    QVERIFY(QFileInfo(expectedDefaultFolder()).isDir());
    // A second call finds the folder already there.
    QCOMPARE(settings->effectiveSaveDirectory(), expectedDefaultFolder());
}

void TestSettingsService::customSaveFolderIsMadeWithParents()
{
    const QString folder = m_dir->filePath(QStringLiteral("a/b/incoming"));
    const auto settings = loadedService(settingsFile());
    QVERIFY(settings->setSavePath(folder));
    QCOMPARE(settings->effectiveSaveDirectory(), folder);
    QVERIFY(QFileInfo(folder).isDir());
    // A usable custom folder must not leave an empty default folder behind as a side effect.
    QVERIFY(!QFileInfo::exists(expectedDefaultFolder()));
}

// The first two rows fail because a regular file is in the way, either as the parent or as the
// folder itself. The other two give no absolute path.
void TestSettingsService::unusableCustomFolderFallsBackToDefault_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("below a regular file") << QStringLiteral("blocker/incoming");
    QTest::newRow("a regular file") << QStringLiteral("blocker");
    QTest::newRow("relative") << QStringLiteral("relative-incoming");
    QTest::newRow("empty") << QString();
}

void TestSettingsService::unusableCustomFolderFallsBackToDefault()
{
    QFETCH(QString, folder);
    QVERIFY(writeFile(m_dir->filePath(QStringLiteral("blocker")), {}));
    // Paths below the temporary folder stay absolute; the relative one is meant relative.
    const QString path =
        folder.startsWith(QLatin1String("blocker")) ? m_dir->filePath(folder) : folder;
    const auto settings = loadedService(settingsFile());
    QVERIFY(settings->setSavePath(path));

    QCOMPARE(settings->effectiveSaveDirectory(), expectedDefaultFolder());
    QVERIFY(QFileInfo(expectedDefaultFolder()).isDir());
    QCOMPARE(settings->savePath(), path);
    QCOMPARE(loadedService(settingsFile())->savePath(), path);
    QVERIFY(!QFileInfo::exists(QDir::current().filePath(QStringLiteral("relative-incoming"))));
}

void TestSettingsService::unusableCustomFolderIsTriedAgainNextTime()
{
    const QString drive = m_dir->filePath(QStringLiteral("drive"));
    QVERIFY(writeFile(drive, {}));
    const QString folder = drive + QStringLiteral("/Transfers");
    const auto settings = loadedService(settingsFile());
    QVERIFY(settings->setSavePath(folder));
    QCOMPARE(settings->effectiveSaveDirectory(), expectedDefaultFolder());

    QVERIFY(QFile::remove(drive));
    QVERIFY(QDir().mkdir(drive));
    QCOMPARE(settings->effectiveSaveDirectory(), folder);
}

void TestSettingsService::resetSavePathReturnsToDefault()
{
    const QString folder = m_dir->filePath(QStringLiteral("incoming"));
    const auto settings = loadedService(settingsFile());
    QVERIFY(settings->setSavePath(folder));
    QCOMPARE(settings->effectiveSaveDirectory(), folder);

    QVERIFY(settings->resetSavePath());
    QCOMPARE(settings->effectiveSaveDirectory(), expectedDefaultFolder());
    // Looks for the bare key, so an entry left behind with an empty value would fail as well.
    QVERIFY(!fileContents(settingsFile()).contains("save_path"));
}

void TestSettingsService::noDefaultFolderGivesAnEmptyResult()
{
    QVERIFY(writeFile(m_home->documentsPath(), {}));
    const auto settings = loadedService(settingsFile());
    QCOMPARE(settings->effectiveSaveDirectory(), QString());

    QVERIFY(settings->setSavePath(m_home->documentsPath() + QStringLiteral("/elsewhere")));
    QCOMPARE(settings->effectiveSaveDirectory(), QString());
}

QTEST_GUILESS_MAIN(TestSettingsService)
#include "tst_settingsservice.moc"
