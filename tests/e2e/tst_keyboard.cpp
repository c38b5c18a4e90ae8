// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window driven with the keyboard alone in a real run of the program (two network
// namespaces joined by a veth pair). Without ever touching the mouse a person switches the home
// tabs, walks the settings and the history twice, receives two batches from
// `pebblecast send` on the other host (Enter accepts, Space on Done closes) and declines a third
// with Escape, then sends two batches to `pebblecast receive` there: to its device tile, then
// to its address typed into "Send to an address…". Every control reached by Tab
// shows its focus ring; the files arrive byte for byte.

#include "support/clirunner.h"
#include "support/namespacepair.h"
#include "support/windowprocess.h"
#include "support/writefile.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestKeyboard : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NamespacePair> m_hosts;
    CliRunner m_peer;
    QTemporaryDir m_windowHome;
    QTemporaryDir m_files;
    QTemporaryDir m_saved;
    QByteArray m_said;

    // The lines the window has said after the first `skip`, once there are `count` of them (or
    // it stopped, or 60 s went by), one string with a newline between them.
    QByteArray nextLines(QProcess &window, qsizetype skip, qsizetype count)
    {
        return WindowProcess::linesSaid(window, m_said, skip + count, 60000).mid(skip).join('\n');
    }

    std::unique_ptr<QProcess> startWindow(const QStringList &files)
    {
        return WindowProcess::start(*m_hosts, 1, m_windowHome.path(),
                                    QStringList {QStringLiteral(GUI_KEYBOARD_PATH), u"30000"_s,
                                                 u"2"_s, u"2"_s, NamespacePair::address(0)}
                                        + files);
    }

    CliRunner::Ended sendFromPeer(const QString &path)
    {
        return m_peer.run(
            {u"send"_s, u"--to"_s, NamespacePair::address(1), u"--name"_s, u"Quiet Otter"_s, path},
            {}, m_hosts->wrapper(0));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_peer.isValid() && m_windowHome.isValid() && m_files.isValid()
                && m_saved.isValid());
        QString skip;
        m_hosts = NamespacePair::forTest(&skip);
        if (!m_hosts)
            QSKIP(qPrintable(skip));
    }

    void cleanupTestCase() { m_hosts.reset(); }

    void everyFlowByKeys()
    {
        const QByteArray photo(300 * 1024 + 5, 'p');
        const QByteArray notes("notes for the keyboard test\n");
        const QStringList toSend {m_files.filePath(u"photo.jpg"_s),
                                  m_files.filePath(u"notes.txt"_s)};
        const QString offered = m_files.filePath(u"offered.txt"_s);
        QVERIFY(writeFile(toSend[0], photo) && writeFile(toSend[1], notes)
                && writeFile(offered, QByteArray(4096, 'o')));
        const auto window = startWindow(toSend);
        QVERIFY(window->waitForStarted());

        QCOMPARE(nextLines(*window, 0, 13),
                 "Home\nTab Send\nTab Receive\nTab Send\nTab Receive\n"
                 "Settings\nTheme dark\nHistory\nHome\nSettings\nTheme light\nHistory\nHome");

        qsizetype said = 13;
        for (int batch = 1; batch <= 2; ++batch) {
            const CliRunner::Ended sent = sendFromPeer(offered);
            QVERIFY2(sent.exitCode == 0, sent.err.constData());
            QCOMPARE(nextLines(*window, said, 2),
                     "Received " + QByteArray::number(batch) + "\nHome");
            said += 2;
        }
        const CliRunner::Ended declined = sendFromPeer(offered);
        QVERIFY(declined.exitCode != 0);
        QVERIFY2(declined.err.contains("declined"), declined.err.constData());
        QCOMPARE(nextLines(*window, said, 2), "Declined\nHome");
        said += 2;

        const auto receiver = m_peer.start(
            {u"receive"_s, u"--yes"_s, u"--dir"_s, m_saved.path(), u"--name"_s, u"Far Receiver"_s},
            m_hosts->wrapper(0));
        QVERIFY(receiver->waitForStarted());
        QCOMPARE(nextLines(*window, said, 5),
                 "Tab Send\nSent Transfer Complete\nHome\nSent Transfer Complete\nHome");
        QVERIFY(window->waitForFinished(30000));
        QCOMPARE(window->exitCode(), 0);
        receiver->terminate();
        QVERIFY(receiver->waitForFinished(10000));

        for (const QString &name : {u"photo.jpg"_s, u"photo(1).jpg"_s}) {
            QFile file(m_saved.filePath(name));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
            QCOMPARE(file.readAll(), photo);
        }
        for (const QString &name : {u"notes.txt"_s, u"notes(1).txt"_s}) {
            QFile file(m_saved.filePath(name));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
            QCOMPARE(file.readAll(), notes);
        }
    }
};

QTEST_GUILESS_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
