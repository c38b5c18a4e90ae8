// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/clirunner.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

// Argument errors and help never start the network: these runs end before anything is bound.
class TestArguments : public QObject
{
    Q_OBJECT

private:
    CliRunner m_runner;
    // Has to stay empty: timeoutVariable() sends this folder and expects that no files are found
    // in it.
    QTemporaryDir m_dir;

private Q_SLOTS:
    // Runs once before the tests; if a check fails here, Qt Test runs none of them.
    void initTestCase()
    {
        QVERIFY2(m_runner.isValid(), qPrintable(CliRunner::program()));
        QVERIFY(m_dir.isValid());
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        const QString existing = QCoreApplication::applicationFilePath();
        const QString missing = m_dir.filePath(QStringLiteral("nothing-here"));
        QTest::newRow("no command") << QStringList {} << "no command";
        QTest::newRow("unknown command")
            << QStringList {QStringLiteral("fly")} << "unknown command 'fly'";
        QTest::newRow("unknown option before the command")
            << QStringList {QStringLiteral("--bogus")} << "Unknown option '--bogus'";
        QTest::newRow("send unknown option")
            << QStringList {QStringLiteral("send"), QStringLiteral("--to"),
                            QStringLiteral("10.0.0.1"), QStringLiteral("--fast"), existing}
            << "Unknown option '--fast'";
        QTest::newRow("send fingerprint too short")
            << QStringList {QStringLiteral("send"),     QStringLiteral("--to"),
                            QStringLiteral("10.0.0.1"), QStringLiteral("--fingerprint"),
                            QStringLiteral("abc"),      existing}
            << "'abc' is not a SHA-256 fingerprint of 64 hexadecimal digits";
        QTest::newRow("send fingerprint and plain")
            << QStringList {QStringLiteral("send"),
                            QStringLiteral("--to"),
                            QStringLiteral("10.0.0.1"),
                            QStringLiteral("--plain"),
                            QStringLiteral("--fingerprint"),
                            QString(64, QLatin1Char('a')),
                            existing}
            << "--fingerprint and --plain cannot be used together";
        QTest::newRow("devices unknown word")
            << QStringList {QStringLiteral("devices"), QStringLiteral("list")}
            << "unexpected argument 'list'";
        QTest::newRow("devices forget without a name")
            << QStringList {QStringLiteral("devices"), QStringLiteral("forget")}
            << "forget takes the NAME of one device";
        QTest::newRow("send without --to")
            << QStringList {QStringLiteral("send"), existing} << "--to HOST is required";
        QTest::newRow("send --to without value")
            << QStringList {QStringLiteral("send"), QStringLiteral("--to")} << "Missing value";
        QTest::newRow("send without path")
            << QStringList {QStringLiteral("send"), QStringLiteral("--to"),
                            QStringLiteral("10.0.0.1")}
            << "no file or folder to send";
        QTest::newRow("send missing path")
            << QStringList {QStringLiteral("send"), QStringLiteral("--to"),
                            QStringLiteral("10.0.0.1"), existing, missing}
            << QStringLiteral("'%1' does not exist").arg(missing);
        QTest::newRow("send empty host")
            << QStringList {QStringLiteral("send"), QStringLiteral("--to"), QStringLiteral(":4000"),
                            existing}
            << "is not a host name or IPv4 address";
        QTest::newRow("send octet too big")
            << QStringList {QStringLiteral("send"), QStringLiteral("--to"),
                            QStringLiteral("10.0.0.256"), existing}
            << "is not a host name or IPv4 address";
        QTest::newRow("send bad port")
            << QStringList {QStringLiteral("send"), QStringLiteral("--to"),
                            QStringLiteral("10.0.0.1:70000"), existing}
            << "'70000' is not a port number";
        QTest::newRow("send empty name")
            << QStringList {QStringLiteral("send"), QStringLiteral("--to=10.0.0.1"),
                            QStringLiteral("--name="), existing}
            << "--name must not be empty";
        QTest::newRow("receive port zero")
            << QStringList {QStringLiteral("receive"), QStringLiteral("--port"),
                            QStringLiteral("0")}
            << "'0' is not a port number";
        QTest::newRow("receive extra argument")
            << QStringList {QStringLiteral("receive"), QStringLiteral("now")}
            << "unexpected argument 'now'";
        QTest::newRow("peers negative wait")
            << QStringList {QStringLiteral("peers"), QStringLiteral("--wait"), QStringLiteral("-1")}
            << "'-1' is not a number of seconds";
        QTest::newRow("peers unknown option")
            << QStringList {QStringLiteral("peers"), QStringLiteral("-x")} << "Unknown option '-x'";
        QTest::newRow("unknown option with a value")
            << QStringList {QStringLiteral("receive"), QStringLiteral("--bogus=1")}
            << "Unknown option '--bogus'";
        QTest::newRow("quiet and verbose")
            << QStringList {QStringLiteral("peers"), QStringLiteral("-q"), QStringLiteral("-v")}
            << "--quiet and --verbose cannot be used together";
        QTest::newRow("receive --dir naming a file")
            << QStringList {QStringLiteral("receive"), QStringLiteral("--dir"), existing}
            << QStringLiteral("--dir '%1' is a file, not a folder").arg(existing);
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const CliRunner::Ended ended = m_runner.run(arguments);
        // Comes before the exit code, which means nothing if the process crashed.
        QCOMPARE(ended.exitStatus, QProcess::NormalExit);
        QCOMPARE(ended.exitCode, 2);
        // A part of the text is enough, so a row needs to hold only the words that matter; the
        // whole error output is printed on failure.
        QVERIFY2(QString::fromUtf8(ended.err).contains(message), ended.err.constData());
        QVERIFY(ended.out.isEmpty());
    }

    void help_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("usage");
        QTest::newRow("general") << QStringList {QStringLiteral("--help")}
                                 << "Usage: pebblecast COMMAND [OPTIONS]";
        QTest::newRow("send") << QStringList {QStringLiteral("send"), QStringLiteral("--help")}
                              << "Usage: pebblecast send --to HOST[:PORT] [--fingerprint HEX | "
                                 "--plain] [--keep-folders] [--name NAME] PATH...";
        QTest::newRow("receive")
            << QStringList {QStringLiteral("receive"), QStringLiteral("--help")}
            << "Usage: pebblecast receive [--dir DIR] [--yes] [--once] [--port PORT] [--plain] "
               "[--name NAME]";
        QTest::newRow("peers") << QStringList {QStringLiteral("peers"), QStringLiteral("--help")}
                               << "Usage: pebblecast peers [--wait SECONDS] [--json] [--name NAME]";
        QTest::newRow("devices") << QStringList {QStringLiteral("devices"),
                                                 QStringLiteral("--help")}
                                 << "Usage: pebblecast devices [forget NAME]";
    }

    void version()
    {
        const CliRunner::Ended ended = m_runner.run({QStringLiteral("--version")});
        QCOMPARE(ended.exitCode, 0);
        // The pattern wants the program name, three numbers with dots between them and a line
        // break, as in "pebblecast 1.2.3". The numbers themselves are left open, so a new release
        // does not break the test.
        QVERIFY2(QRegularExpression(QStringLiteral(R"(^pebblecast \d+\.\d+\.\d+\n$)"))
                     .match(QString::fromUtf8(ended.out))
                     .hasMatch(),
                 ended.out.constData());
        QVERIFY(ended.err.isEmpty());
    }

    // Help wins over missing arguments and goes to standard output.
    void help()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, usage);
        const CliRunner::Ended ended = m_runner.run(arguments);
        QCOMPARE(ended.exitCode, 0);
        const QString out = QString::fromUtf8(ended.out);
        // Only the start is compared, so the option descriptions below the usage line can change
        // freely.
        QVERIFY2(out.startsWith(usage), ended.out.constData());
        QVERIFY(ended.err.isEmpty());
    }

    // The test aid that shortens the time-outs takes a positive whole number of milliseconds;
    // anything else is ignored with a warning and the run goes on (here to find that the empty
    // folder holds nothing to send).
    void timeoutVariable_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("ignored");
        QTest::newRow("milliseconds") << QByteArray("1500") << false;
        QTest::newRow("empty") << QByteArray("") << true;
        QTest::newRow("zero") << QByteArray("0") << true;
        QTest::newRow("negative") << QByteArray("-5") << true;
        QTest::newRow("with a unit") << QByteArray("20ms") << true;
        QTest::newRow("with a space") << QByteArray(" 20") << true;
        // 2147483647 is the largest signed 32-bit number. The next row is one higher and must be
        // ignored, not wrapped to a negative time.
        QTest::newRow("longest a timer holds") << QByteArray("2147483647") << false;
        QTest::newRow("longer than a timer holds") << QByteArray("2147483648") << true;
        // Too large for a 64-bit integer as well, so the conversion itself has to report the
        // overflow.
        QTest::newRow("beyond 64 bits") << QByteArray("99999999999999999999") << true;
    }

    void timeoutVariable()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, ignored);
        qputenv("PEBBLECAST_TIMEOUT_MS", value);
        // A failed check returns from the test early; the guard still removes the variable, so no
        // later run inherits it.
        const auto unset = qScopeGuard([] { qunsetenv("PEBBLECAST_TIMEOUT_MS"); });
        const CliRunner::Ended ended = m_runner.run({QStringLiteral("send"), QStringLiteral("--to"),
                                                     QStringLiteral("127.0.0.1"), m_dir.path()});
        // The same end is expected in every row, whether the value was taken or ignored: 1 for a
        // send that failed, not the 2 of a usage error.
        QCOMPARE(ended.exitCode, 1);
        QVERIFY2(ended.err.contains("no files found"), ended.err.constData());
        // Compared with the flag and not just verified, so a valid value must also produce no
        // warning.
        QCOMPARE(ended.err.contains("ignoring PEBBLECAST_TIMEOUT_MS"), ignored);
    }
};

QTEST_GUILESS_MAIN(TestArguments)
#include "tst_arguments.moc"
