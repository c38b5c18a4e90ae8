// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's settings and history screens in a real run of the program (two network
// namespaces joined by a veth pair): a user opens the settings from the home screen, renames
// the device and goes back, twice over; `pebblecast peers` on the other host then hears the
// new name. After a batch from that host is received, the history shows its row, and removing
// the row empties the stored history.

#include "core/services/keyvaluestore.h"
#include "core/services/settingskeys.h"
#include "support/clirunner.h"
#include "support/namespacepair.h"
#include "support/windowprocess.h"
#include "support/writefile.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestSettingsScreen : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NamespacePair> m_hosts;
    CliRunner m_peer;
    QTemporaryDir m_userHome;
    QTemporaryDir m_files;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_peer.isValid() && m_userHome.isValid() && m_files.isValid());
        QString skip;
        m_hosts = NamespacePair::forTest(&skip);
        if (!m_hosts)
            QSKIP(qPrintable(skip));
    }

    void cleanupTestCase() { m_hosts.reset(); }

    void renameThenReviewHistory()
    {
        const auto window =
            WindowProcess::start(*m_hosts, 1, m_userHome.path(),
                                 {QStringLiteral(GUI_SETTINGS_PATH), QStringLiteral("60000"),
                                  QStringLiteral("Study Desk")});
        QVERIFY(window->waitForStarted());

        QByteArray said;
        const QList<QByteArray> visits {"Home", "Settings", "Renamed Study Desk",
                                        "Home", "Settings", "Home"};
        QCOMPARE(WindowProcess::linesSaid(*window, said, visits.size(), 30000), visits);

        const CliRunner::Ended peers =
            m_peer.run({QStringLiteral("peers"), QStringLiteral("--json"), QStringLiteral("--wait"),
                        QStringLiteral("3")},
                       {}, m_hosts->wrapper(0));
        QCOMPARE(peers.exitCode, 0);
        const QList<QByteArray> heard = peers.out.trimmed().split('\n');
        QCOMPARE(heard.size(), 1);
        QCOMPARE(QJsonDocument::fromJson(heard.first()).object()[QStringLiteral("name")].toString(),
                 QStringLiteral("Study Desk"));

        const QString notes = m_files.filePath(QStringLiteral("notes.txt"));
        QVERIFY(writeFile(notes, QByteArray(2048, 'n')));
        const CliRunner::Ended sent =
            m_peer.run({QStringLiteral("send"), QStringLiteral("--to"), NamespacePair::address(1),
                        QStringLiteral("--name"), QStringLiteral("Quiet Otter"), notes},
                       {}, m_hosts->wrapper(0));
        QVERIFY2(sent.exitCode == 0, sent.err.constData());

        const QList<QByteArray> after {
            "Received",         "Settings", "Row from:  Quiet Otter | notes.txt  ·  2.0 KB",
            "Opened notes.txt", "Removed",  "Home"};
        QCOMPARE(WindowProcess::linesSaid(*window, said, visits.size() + after.size(), 30000)
                     .mid(visits.size()),
                 after);
        QVERIFY(window->waitForFinished(30000));
        QCOMPARE(window->exitCode(), 0);

        // The removal rewrote the stored history, and the new name was kept.
        const KeyValueStore stored(
            m_userHome.filePath(QStringLiteral("config/Pebblecast/Pebblecast.conf")));
        QVERIFY(stored.contains(SettingsKeys::TransferHistory));
        QCOMPARE(stored.textList(SettingsKeys::TransferHistory), QStringList());
        QCOMPARE(stored.text(SettingsKeys::DeviceName), QStringLiteral("Study Desk"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsScreen)
#include "tst_settingsscreen.moc"
