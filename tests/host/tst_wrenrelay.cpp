// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Starts the real wren_relay on the offscreen platform and checks its window and exit codes.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TestWrenRelay : public QObject
{
    Q_OBJECT

private:
    static QString buildProgram()
    {
        return QDir(qEnvironmentVariable("PEBBLECAST_BUILD_DIR"))
            .filePath(QStringLiteral("bin/wren_relay"));
    }

    // The program's environment: offscreen, a settings store of its own, and a socket of its own
    // for later starts, away from the user's window.
    void prepare(QProcess &process, const QString &scaleFactor = QStringLiteral("1"))
    {
        // Starts from the inherited environment, since the child may need its other variables;
        // insert() replaces an inherited value of the same name, so the caller's own scale factor
        // or folders don't reach the program.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), scaleFactor);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("PEBBLECAST_INSTANCE_SOCKET"),
                   m_home.filePath(QStringLiteral("instance.socket")));
        process.setProcessEnvironment(env);
        // With both streams merged, a single readAll() finds a message whichever stream it was
        // printed on.
        process.setProcessChannelMode(QProcess::MergedChannels);
    }

    QTemporaryDir m_home;

private Q_SLOTS:
    void showsItsWindowAndExitsCleanlyWhenClosed_data()
    {
        QTest::addColumn<QString>("scaleFactor");
        QTest::newRow("unscaled") << QStringLiteral("1");
        QTest::newRow("scaled twice") << QStringLiteral("2");
    }

    void showsItsWindowAndExitsCleanlyWhenClosed()
    {
        QFETCH(QString, scaleFactor);
        QProcess program;
        prepare(program, scaleFactor);
        program.start(buildProgram(), {QStringLiteral("ignored-argument")});
        QVERIFY(program.waitForStarted());

        // The host reports the window once the first frame is drawn into it.
        const QRegularExpression shown(
            QStringLiteral("\\[Host\\] Window \"(.*)\" shown at (\\d+) x (\\d+), at least "
                           "(\\d+) x (\\d+) pixels, its icon at (.*) pixels"));
        QString output;
        QRegularExpressionMatch match;
        const auto windowShown = [&] {
            output += QString::fromUtf8(program.readAll());
            match = shown.match(output);
            return match.hasMatch();
        };
        QTRY_VERIFY_WITH_TIMEOUT(windowShown(), 30000);
        QCOMPARE(match.captured(1), QStringLiteral("Pebblecast"));
        QCOMPARE(match.captured(2), QStringLiteral("480"));
        QCOMPARE(match.captured(3), QStringLiteral("860"));
        // The minimum size holds in physical pixels at every scaling.
        QCOMPARE(match.captured(4), QStringLiteral("380"));
        QCOMPARE(match.captured(5), QStringLiteral("680"));
        // The icon that title bars, task bars and switchers show, in every size rendered.
        QCOMPARE(match.captured(6), QStringLiteral("16, 32, 48, 64, 128, 256, 512"));

        // Asked to end, the program closes its window and leaves the ordinary way.
        program.terminate();
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    void failsWithoutItsModule_data()
    {
        QTest::addColumn<QByteArray>("module");
        // A null array stands for no module file at all. An empty but non-null one would pass the
        // isNull() test below and create an empty file.
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not a library") << QByteArray("this is not a shared library");
    }

    void failsWithoutItsModule()
    {
        QFETCH(QByteArray, module);
        QTemporaryDir install;
        const QString program = install.filePath(QStringLiteral("wren_relay"));
        // The program runs from a copy in an empty folder, so the build's own module is not beside
        // it and the build tree stays untouched.
        QVERIFY(QFile::copy(buildProgram(), program));
        if (!module.isNull()) {
            QVERIFY(QDir(install.path()).mkdir(QStringLiteral("data")));
            // The file is closed, and its content flushed, when this block ends, before the
            // program starts.
            QFile file(install.filePath(QStringLiteral("data/app.so")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(module);
        }

        QProcess process;
        prepare(process);
        process.start(program);
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        const QString output = QString::fromUtf8(process.readAll());
        QVERIFY2(output.contains(QStringLiteral("wren_relay: cannot load the application module")),
                 qPrintable(output));
        // The path named must lie in the temporary folder, which shows that the module was looked
        // for beside the copy.
        QVERIFY2(output.contains(install.filePath(QStringLiteral("data/app.so"))),
                 qPrintable(output));
    }
};

QTEST_GUILESS_MAIN(TestWrenRelay)

#include "tst_wrenrelay.moc"
