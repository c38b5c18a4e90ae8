// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "Visible to others while Pebblecast is open" in a real run of the program (two network
// namespaces joined by a veth pair), driven by the keyboard: on its Send tab the window is heard
// as not receiving, and its empty Send tab says where the other user has to go; with the
// setting on it is heard as receiving on the settings screen and on the Send tab, and a batch
// sent to it from the other host is asked about over that screen, accepted and saved, twice in
// one run; with the setting off again the Send tab is not receiving any more.

#include "core/services/keyvaluestore.h"
#include "core/services/settingskeys.h"
#include "support/clirunner.h"
#include "support/namespacepair.h"
#include "support/windowprocess.h"
#include "support/writefile.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestVisibleWhileOpen : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NamespacePair> m_hosts;
    CliRunner m_peer;
    QTemporaryDir m_userHome;
    QTemporaryDir m_files;
    std::unique_ptr<QProcess> m_window;
    QByteArray m_said;

    // The window's next count lines, waiting up to 60 s for them.
    QList<QByteArray> nextLines(int count)
    {
        WindowProcess::linesSaid(*m_window, m_said, count, 60000);
        QList<QByteArray> lines;
        for (int i = 0; i < count && m_said.contains('\n'); ++i) {
            const qsizetype end = m_said.indexOf('\n');
            lines.append(m_said.left(end));
            m_said.remove(0, end + 1);
        }
        return lines;
    }

    // The receiving flag the other host hears the window announce.
    bool heardReceiving()
    {
        const CliRunner::Ended peers =
            m_peer.run({QStringLiteral("peers"), QStringLiteral("--json"), QStringLiteral("--wait"),
                        QStringLiteral("3")},
                       {}, m_hosts->wrapper(0));
        const QList<QByteArray> heard = peers.out.trimmed().split('\n');
        if (peers.exitCode != 0 || heard.size() != 1)
            qFatal("the other host heard: %s", peers.out.constData());
        return QJsonDocument::fromJson(heard.first()).object()[QStringLiteral("recv")].toBool();
    }

    // Lets the window go on; written at once, since what the test does next may block.
    void goOn()
    {
        m_window->write("go\n");
        m_window->waitForBytesWritten(5000);
    }

    // Sends a file named name from the other host to the window; returns what it printed when
    // the send failed.
    QByteArray send(const QString &name)
    {
        const QString path = m_files.filePath(name);
        if (!writeFile(path, QByteArray(4096, 'v')))
            return "cannot write " + path.toUtf8();
        const CliRunner::Ended sent = m_peer.run(
            {QStringLiteral("send"), QStringLiteral("--to"), NamespacePair::address(1), path}, {},
            m_hosts->wrapper(0));
        return sent.exitCode == 0 ? QByteArray() : sent.err;
    }

    // Whether a file named name arrived anywhere under the window user's home.
    bool arrived(const QString &name) const
    {
        QDirIterator it(m_userHome.path(), {name}, QDir::Files, QDirIterator::Subdirectories);
        return it.hasNext() && QFileInfo(it.next()).size() == 4096;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_peer.isValid() && m_userHome.isValid() && m_files.isValid());
        QString skip;
        m_hosts = NamespacePair::forTest(&skip);
        if (!m_hosts)
            QSKIP(qPrintable(skip));
    }

    void cleanupTestCase()
    {
        if (m_window && m_window->state() != QProcess::NotRunning) {
            m_window->kill();
            m_window->waitForFinished(5000);
        }
        m_hosts.reset();
    }

    void visibleFromEveryScreenWhileTheSettingIsOn()
    {
        m_window =
            WindowProcess::start(*m_hosts, 1, m_userHome.path(),
                                 {QStringLiteral(GUI_VISIBLE_PATH), QStringLiteral("60000")});
        QVERIFY(m_window->waitForStarted());

        QCOMPARE(nextLines(2), (QList<QByteArray> {"Home", "Tab Send"}));
        QVERIFY(!heardReceiving());
        goOn();
        QCOMPARE(nextLines(3),
                 (QList<QByteArray> {"Empty Open Pebblecast on another device on the same Wi-Fi "
                                     "and choose Receive there.",
                                     "Settings", "Visible on"}));

        QVERIFY(heardReceiving());
        goOn();
        QCOMPARE(send(QStringLiteral("over-settings.bin")), QByteArray());
        QCOMPARE(nextLines(2),
                 (QList<QByteArray> {"Request over Settings", "Received over Settings"}));
        QVERIFY(arrived(QStringLiteral("over-settings.bin")));

        QCOMPARE(nextLines(1), QList<QByteArray> {"Tab Send"});
        QVERIFY(heardReceiving());
        goOn();
        QCOMPARE(send(QStringLiteral("over-send.bin")), QByteArray());
        QCOMPARE(nextLines(2), (QList<QByteArray> {"Request over Send", "Received over Send"}));
        QVERIFY(arrived(QStringLiteral("over-send.bin")));

        QCOMPARE(nextLines(4),
                 (QList<QByteArray> {"Tab Send", "Settings", "Visible off", "Tab Send"}));
        QVERIFY(!heardReceiving());
        goOn();
        QVERIFY(m_window->waitForFinished(30000));
        QCOMPARE(m_window->exitCode(), 0);

        const KeyValueStore stored(
            m_userHome.filePath(QStringLiteral("config/Pebblecast/Pebblecast.conf")));
        QVERIFY(stored.contains(SettingsKeys::VisibleWhileOpen));
        QVERIFY(!stored.boolean(SettingsKeys::VisibleWhileOpen));
    }
};

QTEST_GUILESS_MAIN(TestVisibleWhileOpen)
#include "tst_visiblewhileopen.moc"
