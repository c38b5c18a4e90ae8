// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One window per user: later starts of the real wren_relay hand their files to the window that
// runs, over its local socket, and end. Another user of the machine, played by a program run
// under the user id of "nobody", gets no files that way and gives none.

#include "support/networkguard.h"
#include "support/temporaryhome.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTest>
#include <QtEndian>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

class TestSingleInstance : public QObject
{
    Q_OBJECT

private:
    static QString program()
    {
        return QDir(qEnvironmentVariable("PEBBLECAST_BUILD_DIR"))
            .filePath(QStringLiteral("bin/wren_relay"));
    }

    std::unique_ptr<QProcess>
    start(const QStringList &arguments,
          const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->setWorkingDirectory(m_files.path());
        process->setProcessEnvironment(environment);
        process->start(program(), arguments);
        return process;
    }

    // Starts the window and waits until it is on screen, listening for later starts.
    bool
    startWindow(const QStringList &arguments = {},
                const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        m_window = start(arguments, environment);
        m_output.clear();
        return windowSaid(QStringLiteral("[Host] Window \"Pebblecast\" shown"));
    }

    // Closes the window the ordinary way: it ends with 0 and removes its socket, if it has one.
    void stopWindow(const QString &socket = {})
    {
        m_window->terminate();
        QVERIFY(m_window->waitForFinished(30000));
        QCOMPARE(m_window->exitCode(), 0);
        QVERIFY(socket.isEmpty() || !QFileInfo::exists(socket));
        m_window.reset();
    }

    // local_peer run as "nobody", without the capabilities of root.
    static std::unique_ptr<QProcess> asAnotherUser(const QStringList &arguments)
    {
        auto process = std::make_unique<QProcess>();
        process->start(
            QStringLiteral("setpriv"),
            QStringList {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                         QStringLiteral("--clear-groups"), QStringLiteral(LOCAL_PEER_PATH)}
                + arguments);
        return process;
    }

    // Another user's program listening at path, which answers every start as a window would.
    static std::unique_ptr<QProcess> anotherUsersListener(const QString &path)
    {
        auto listener = asAnotherUser({QStringLiteral("listen"), path});
        if (!listener->waitForReadyRead(10000)
            || listener->readLine() != QByteArrayLiteral("listening\n")) {
            qWarning().noquote() << "local_peer did not listen:"
                                 << listener->readAllStandardError();
            return nullptr;
        }
        return listener;
    }

    // What another user's listener was given, once it is stopped.
    static QByteArray takenBy(QProcess &listener)
    {
        listener.kill();
        listener.waitForFinished(10000);
        return listener.readAllStandardOutput();
    }

    // A folder where every user may create files, as the temporary folder is.
    static bool makeShared(const QTemporaryDir &dir)
    {
        return dir.isValid() && ::chmod(QFile::encodeName(dir.path()).constData(), 01777) == 0;
    }

    static uid_t nobody() { return ::getpwnam("nobody")->pw_uid; }

    // Makes a folder that belongs to "nobody", where every user may create files.
    static bool makeOtherUsersFolder(const QString &path)
    {
        const QByteArray name = QFile::encodeName(path);
        return QDir().mkdir(path) && ::chown(name.constData(), nobody(), gid_t(-1)) == 0
            && ::chmod(name.constData(), 0777) == 0;
    }

    // Whether the running window has printed text, waiting for it a while.
    bool windowSaid(const QString &text)
    {
        const QDeadlineTimer deadline(30000);
        while (!(m_output += QString::fromUtf8(m_window->readAll())).contains(text)) {
            if (deadline.hasExpired() || m_window->state() == QProcess::NotRunning) {
                qWarning().noquote() << "The window did not say" << text << "but:" << m_output;
                return false;
            }
            m_window->waitForReadyRead(100);
        }
        return true;
    }

    QString file(const QString &name) const { return m_files.filePath(name); }

    TemporaryHome m_home;
    QTemporaryDir m_files;
    // Where the window's socket is: a folder that other users can enter.
    QTemporaryDir m_shared;
    QString m_socket;
    std::unique_ptr<QProcess> m_window;
    QString m_output;

private Q_SLOTS:
    void initTestCase()
    {
        if (!onlyLoopbackIsUp())
            QSKIP("the window starts discovery: run inside `unshare -n` (scripts/test)");
        QVERIFY(m_home.isValid() && m_files.isValid() && makeShared(m_shared));
        // A socket of the test's own, away from the user's window and other tests.
        m_socket = m_shared.filePath(QStringLiteral("instance.socket"));
        qputenv("PEBBLECAST_INSTANCE_SOCKET", QFile::encodeName(m_socket));
        QVERIFY(QDir(m_files.path()).mkpath(QStringLiteral("tree/sub/deeper")));
        for (const QString &name :
             {QStringLiteral("a.txt"), QStringLiteral("b c.txt"), QStringLiteral("d.txt"),
              QStringLiteral("e.txt"), QStringLiteral("tree/top.txt"),
              QStringLiteral("tree/sub/b.txt"), QStringLiteral("tree/sub/deeper/c.txt")}) {
            QFile out(file(name));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("content");
        }
        QVERIFY(startWindow());
    }

    void laterStartsHandTheirFilesOverAndEnd()
    {
        // Three times with files (a relative path is taken from the later start's working
        // folder; a folder brings every file of its tree, each below its folders, as a drop
        // does), then once without: each later start ends with 0 once the window has them.
        const QList<std::pair<QStringList, QString>> starts = {
            {{QStringLiteral("a.txt"), file(QStringLiteral("b c.txt"))},
             QStringLiteral("[Share] To send: a.txt, b c.txt")},
            {{file(QStringLiteral("d.txt"))}, QStringLiteral("[Share] To send: d.txt")},
            {{QStringLiteral("tree")},
             QStringLiteral(
                 "[Share] To send: tree/top.txt, tree/sub/b.txt, tree/sub/deeper/c.txt")},
            {{}, QStringLiteral("[Instance] Another start handed over no files")},
        };
        for (const auto &[arguments, said] : starts) {
            const auto later = start(arguments);
            QVERIFY(later->waitForFinished(30000));
            QCOMPARE(later->exitStatus(), QProcess::NormalExit);
            QVERIFY2(later->exitCode() == 0, later->readAll().constData());
            QVERIFY(windowSaid(said));
        }
        QVERIFY(m_output.contains(
            QStringLiteral("[Instance] Another start handed over %1, %2")
                .arg(file(QStringLiteral("a.txt")), file(QStringLiteral("b c.txt")))));
        QCOMPARE(m_window->state(), QProcess::Running);
    }

    void refusesMalformedMessages_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<quint32>("declaredLength");
        QTest::newRow("longer than allowed") << QByteArray() << quint32(64 * 1024 * 1024);
        QTest::newRow("relative path") << QByteArray("a.txt\0", 6) << 6u;
        QTest::newRow("empty path") << QByteArray("\0", 1) << 1u;
        QTest::newRow("not UTF-8") << QByteArray("/tmp/\xff\xfe\0", 8) << 8u;
        QTest::newRow("path not ended") << QByteArray("/tmp/a.txt") << 10u;
    }

    void refusesMalformedMessages()
    {
        QFETCH(QByteArray, payload);
        QFETCH(quint32, declaredLength);
        m_output.clear();
        QLocalSocket socket;
        socket.connectToServer(m_socket);
        QVERIFY(socket.waitForConnected(10000));
        QByteArray message(4, Qt::Uninitialized);
        qToBigEndian(declaredLength, message.data());
        socket.write(message + payload);
        // Refused: the window closes the connection without its answer and takes nothing.
        QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QLocalSocket::UnconnectedState, 10000);
        QCOMPARE(socket.bytesAvailable(), 0);
        QVERIFY(windowSaid(QStringLiteral("[Instance] Refused a message from another start")));

        // The window still takes the files of a real start.
        const auto later = start({file(QStringLiteral("e.txt"))});
        QVERIFY(later->waitForFinished(30000));
        QCOMPARE(later->exitCode(), 0);
        QVERIFY(windowSaid(QStringLiteral("[Share] To send: e.txt")));
        QCOMPARE(m_output.count(QStringLiteral("[Share]")), 1);
    }

    // Where another user can open the window's socket (some systems ignore a socket's mode),
    // the window still takes nothing from that user's programs, and says so.
    void takesNoFilesFromAnotherUser()
    {
        if (::geteuid() != 0)
            QSKIP("another user is played by a program run under another user id: run as root");
        m_output.clear();
        const QByteArray path = QFile::encodeName(m_socket);
        QCOMPARE(::chmod(path.constData(), 0777), 0);
        const auto peer =
            asAnotherUser({QStringLiteral("send"), m_socket, file(QStringLiteral("a.txt"))});
        QVERIFY(peer->waitForFinished(30000));
        QCOMPARE(::chmod(path.constData(), 0700), 0);
        QCOMPARE(peer->readAllStandardOutput(), QByteArray("refused\n"));
        QVERIFY(windowSaid(
            QStringLiteral("[Instance] Refused a message from another start: it comes from user %1")
                .arg(nobody())));
        QVERIFY(!m_output.contains(QStringLiteral("[Share]")));
    }

    // A socket under the name the window would have, held by another user's program that
    // answers as the window does: a start hands it nothing and fails, instead of ending with 0
    // as if the files had gone to a window.
    void aListenerOfAnotherUserIsNeverGivenTheFiles()
    {
        if (::geteuid() != 0)
            QSKIP("another user is played by a program run under another user id: run as root");
        const QString taken = m_shared.filePath(QStringLiteral("taken.socket"));
        const auto listener = anotherUsersListener(taken);
        QVERIFY(listener);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PEBBLECAST_INSTANCE_SOCKET"), taken);

        const auto later = start({file(QStringLiteral("a.txt"))}, environment);
        QVERIFY(later->waitForFinished(30000));
        const QString said = QString::fromUtf8(later->readAll());
        QCOMPARE(later->exitCode(), 1);
        QVERIFY2(said.contains(QStringLiteral("%1 is held by user %2, not by a window of this user")
                                   .arg(taken)
                                   .arg(nobody())),
                 qPrintable(said));
        QCOMPARE(takenBy(*listener), QByteArray());
    }

    void aSocketLeftByACrashedWindowDoesNotStopTheNextStart()
    {
        m_window->kill();
        QVERIFY(m_window->waitForFinished(30000));
        QVERIFY2(QFileInfo::exists(m_socket), "the killed window left no socket behind");

        // Nobody answers on the old socket: this start becomes the window, with its files.
        QVERIFY(startWindow({file(QStringLiteral("a.txt"))}));
        QVERIFY(windowSaid(QStringLiteral("[Share] To send: a.txt")));
        const auto later = start({file(QStringLiteral("d.txt"))});
        QVERIFY(later->waitForFinished(30000));
        QCOMPARE(later->exitCode(), 0);
        QVERIFY(windowSaid(QStringLiteral("[Share] To send: d.txt")));
    }

    // Without XDG_RUNTIME_DIR, and with Qt's stand-in for it in the temporary folder taken by
    // another user (a link, which Qt refuses), the socket goes into a folder of the user's own
    // in the temporary folder, "pebblecast-<uid>". When another user has put something under
    // that name first, the window opens as usual but listens nowhere, and nothing is handed to
    // what is there.
    void withoutARuntimeFolderTheSocketIsInAFolderOfTheUsersOwn_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::newRow("nothing under the folder's name") << QString();
        QTest::newRow("a listener under the folder's name") << QStringLiteral("listener");
        QTest::newRow("another user's folder with a listener in it") << QStringLiteral("folder");
        QTest::newRow("a link to another user's folder with a listener in it")
            << QStringLiteral("link");
    }

    void withoutARuntimeFolderTheSocketIsInAFolderOfTheUsersOwn()
    {
        QFETCH(QString, planted);
        if (::geteuid() != 0)
            QSKIP("another user is played by a program run under another user id: run as root");
        // The windows of this test are the only ones: each holds the transfer port.
        if (m_window)
            stopWindow(m_socket);
        QTemporaryDir temporary;
        QVERIFY(makeShared(temporary));
        const QString bait = temporary.filePath(QStringLiteral("bait"));
        QVERIFY(makeOtherUsersFolder(bait));
        QVERIFY(QFile::link(bait,
                            temporary.filePath(QStringLiteral("runtime-%1")
                                                   .arg(QString::fromLocal8Bit(
                                                       ::getpwuid(::geteuid())->pw_name)))));
        const QString folder = temporary.filePath(QStringLiteral("pebblecast-%1").arg(::geteuid()));
        std::unique_ptr<QProcess> listener;
        if (planted == QStringLiteral("listener")) {
            listener = anotherUsersListener(folder);
        } else if (planted == QStringLiteral("folder")) {
            QVERIFY(makeOtherUsersFolder(folder));
            listener =
                anotherUsersListener(QDir(folder).filePath(QStringLiteral("pebblecast.socket")));
        } else if (planted == QStringLiteral("link")) {
            QVERIFY(QFile::link(bait, folder));
            listener =
                anotherUsersListener(QDir(bait).filePath(QStringLiteral("pebblecast.socket")));
        }
        QVERIFY(planted.isEmpty() || listener);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("PEBBLECAST_INSTANCE_SOCKET"));
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.insert(QStringLiteral("TMPDIR"), temporary.path());

        QVERIFY(startWindow({file(QStringLiteral("a.txt"))}, environment));
        QVERIFY(windowSaid(QStringLiteral("[Share] To send: a.txt")));
        if (listener) {
            QVERIFY(m_output.contains(
                QStringLiteral("[Instance] No folder for the socket that only this user can open: ")
                + folder));
            QCOMPARE(takenBy(*listener), QByteArray());
            stopWindow();
            return;
        }
        struct stat status = {};
        QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &status), 0);
        QVERIFY(S_ISDIR(status.st_mode));
        QCOMPARE(status.st_uid, ::geteuid());
        QCOMPARE(status.st_mode & 0777, mode_t(0700));
        const auto later = start({file(QStringLiteral("d.txt"))}, environment);
        QVERIFY(later->waitForFinished(30000));
        QCOMPARE(later->exitCode(), 0);
        QVERIFY(windowSaid(QStringLiteral("[Share] To send: d.txt")));
        stopWindow(QDir(folder).filePath(QStringLiteral("pebblecast.socket")));
    }

    void cleanupTestCase()
    {
        if (m_window)
            stopWindow(m_socket);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)

#include "tst_singleinstance.moc"
