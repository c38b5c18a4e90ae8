// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/deviceidentity.h"
#include "core/utils/fingerprint.h"
#include "support/logcapture.h"
#include "support/writefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t modeOf(const QString &path)
{
    struct stat status
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777
                                                                      : mode_t(-1);
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every line must be free of the key: its PEM armour and any run of its Base64 body.
void verifyNoKeyIn(const QStringList &lines, const QByteArray &keyPem)
{
    const QByteArrayList body = keyPem.split('\n');
    for (const QString &line : lines) {
        QVERIFY2(!line.contains(QStringLiteral("PRIVATE KEY")), qPrintable(line));
        for (const QByteArray &keyLine : body) {
            if (keyLine.size() >= 16 && !keyLine.startsWith("-----"))
                QVERIFY2(!line.contains(QString::fromLatin1(keyLine.left(16))), qPrintable(line));
        }
    }
}

} // namespace

class TestDeviceIdentity : public QObject
{
    Q_OBJECT

private:
    QString keyPath() const { return m_dir->filePath(DeviceIdentity::keyFileName); }
    QString certificatePath() const { return m_dir->filePath(DeviceIdentity::certificateFileName); }
    std::optional<DeviceIdentity> loadOrCreate() const
    {
        QString error;
        std::optional<DeviceIdentity> identity =
            DeviceIdentity::loadOrCreate(m_dir->path(), &error);
        if (!identity)
            qWarning() << error;
        return identity;
    }

    std::unique_ptr<QTemporaryDir> m_dir;

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    // The mode is the file's own from its creation on: even a process without a umask makes
    // the key the user's alone.
    void firstStartMakesAKeyForTheUserAlone()
    {
        const mode_t previous = ::umask(0);
        const std::optional<DeviceIdentity> identity = loadOrCreate();
        ::umask(previous);
        QVERIFY(identity);
        QCOMPARE(modeOf(keyPath()), mode_t(0600));
        QVERIFY(!QFile::exists(keyPath() + QStringLiteral(".new")));
        QCOMPARE(identity->privateKey().algorithm(), QSsl::Ec);
        QCOMPARE(identity->privateKey().length(), 256);
        QVERIFY(identity->certificate().isSelfSigned());
        QVERIFY(Fingerprint::isValid(identity->fingerprint()));
        QCOMPARE(identity->fingerprint(),
                 QString::fromLatin1(QCryptographicHash::hash(identity->certificate().toDer(),
                                                              QCryptographicHash::Sha256)
                                         .toHex()));
    }

    void laterStartsKeepTheIdentity()
    {
        const std::optional<DeviceIdentity> first = loadOrCreate();
        QVERIFY(first);
        const QByteArray keyPem = contentsOf(keyPath());
        const std::optional<DeviceIdentity> second = loadOrCreate();
        QVERIFY(second);
        QCOMPARE(second->fingerprint(), first->fingerprint());
        QCOMPARE(second->privateKey(), first->privateKey());
        QCOMPARE(contentsOf(keyPath()), keyPem);
    }

    // What someone else may have read or put there is never used: a new identity replaces it,
    // and the log says why without a byte of the key.
    void aKeyOthersMayHaveSeenIsReplaced_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("reason");
        QTest::newRow("readable by the group")
            << QStringLiteral("0640") << QStringLiteral("mode 0640");
        QTest::newRow("readable by everyone")
            << QStringLiteral("0644") << QStringLiteral("mode 0644");
        QTest::newRow("writable by others")
            << QStringLiteral("0602") << QStringLiteral("mode 0602");
        QTest::newRow("a link") << QStringLiteral("link") << QStringLiteral("symbolic link");
        if (::geteuid() == 0)
            QTest::newRow("another user's")
                << QStringLiteral("owner") << QStringLiteral("belongs to another user");
    }

    void aKeyOthersMayHaveSeenIsReplaced()
    {
        QFETCH(QString, change);
        QFETCH(QString, reason);
        const std::optional<DeviceIdentity> first = loadOrCreate();
        QVERIFY(first);
        const QByteArray keyPem = contentsOf(keyPath());
        if (change == QStringLiteral("link")) {
            const QString elsewhere = m_dir->filePath(QStringLiteral("elsewhere.pem"));
            QVERIFY(QFile::rename(keyPath(), elsewhere));
            QVERIFY(QFile::link(elsewhere, keyPath()));
        } else if (change == QStringLiteral("owner")) {
            QVERIFY(::chown(QFile::encodeName(keyPath()).constData(), 65534, 65534) == 0);
        } else {
            QVERIFY(::chmod(QFile::encodeName(keyPath()).constData(), change.toUInt(nullptr, 8))
                    == 0);
        }

        LogCapture log;
        const std::optional<DeviceIdentity> second = loadOrCreate();
        QVERIFY(second);
        QVERIFY(second->fingerprint() != first->fingerprint());
        QCOMPARE(modeOf(keyPath()), mode_t(0600));
        const QStringList lines = log.texts(QStringLiteral("[Identity]"));
        QVERIFY(!lines.isEmpty());
        QVERIFY2(lines.first().contains(keyPath()) && lines.first().contains(reason),
                 qPrintable(lines.first()));
        verifyNoKeyIn(log.texts(), keyPem);
        verifyNoKeyIn(log.texts(), contentsOf(keyPath()));
    }

    void aDamagedOrMismatchedPairIsReplaced_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("certificate missing") << QStringLiteral("missing");
        QTest::newRow("certificate of another key") << QStringLiteral("other");
        QTest::newRow("key cut short") << QStringLiteral("cut");
    }

    void aDamagedOrMismatchedPairIsReplaced()
    {
        QFETCH(QString, damage);
        const std::optional<DeviceIdentity> first = loadOrCreate();
        QVERIFY(first);
        if (damage == QStringLiteral("missing")) {
            QVERIFY(QFile::remove(certificatePath()));
        } else if (damage == QStringLiteral("other")) {
            QTemporaryDir other;
            QString error;
            QVERIFY(DeviceIdentity::loadOrCreate(other.path(), &error));
            QVERIFY(QFile::remove(certificatePath()));
            QVERIFY(QFile::copy(other.filePath(DeviceIdentity::certificateFileName),
                                certificatePath()));
        } else {
            QFile key(keyPath());
            QVERIFY(key.resize(40));
        }
        LogCapture log;
        const std::optional<DeviceIdentity> second = loadOrCreate();
        QVERIFY(second);
        QVERIFY(second->fingerprint() != first->fingerprint());
        QVERIFY(!log.texts(QStringLiteral("[Identity] The kept identity")).isEmpty());
        const std::optional<DeviceIdentity> third = loadOrCreate();
        QVERIFY(third);
        QCOMPARE(third->fingerprint(), second->fingerprint());
    }

    void aFolderThatCannotHoldItIsReported()
    {
        const QString blocked = m_dir->filePath(QStringLiteral("file"));
        QVERIFY(writeFile(blocked, {}));
        QString error;
        QVERIFY(!DeviceIdentity::loadOrCreate(blocked + QStringLiteral("/sub"), &error));
        QVERIFY(!error.isEmpty());
    }

    void fingerprintsHaveExactlyTheAnnouncedForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        const QString valid = QString(64, QLatin1Char('a'));
        QTest::newRow("64 lowercase hex digits")
            << QStringLiteral("0123456789abcdef").repeated(4) << true;
        QTest::newRow("upper case") << QStringLiteral("0123456789ABCDEF").repeated(4) << false;
        QTest::newRow("63 digits") << valid.chopped(1) << false;
        QTest::newRow("65 digits") << valid + QLatin1Char('a') << false;
        QTest::newRow("not hex") << valid.chopped(1) + QLatin1Char('g') << false;
        QTest::newRow("colons") << QStringLiteral("ab:").repeated(21) + QLatin1Char('a') << false;
        QTest::newRow("empty") << QString() << false;
    }

    void fingerprintsHaveExactlyTheAnnouncedForm()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(Fingerprint::isValid(text), valid);
    }
};

QTEST_GUILESS_MAIN(TestDeviceIdentity)
#include "tst_deviceidentity.moc"
