// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Builds the Debian package from the build folder with cpack and looks inside: its fields, its
// files, its desktop entries and metadata, and the programs it installs.

#include "core/version.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestPackage : public QObject
{
    Q_OBJECT

private:
    // Runs program to its end; its standard output when it exits with 0, else a failure that
    // shows what it printed.
    static bool run(const QString &program, const QStringList &arguments, QByteArray *output,
                    const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
    {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(qEnvironmentVariable("PEBBLECAST_BUILD_DIR"));
        process.start(program, arguments);
        // Allows four minutes instead of QProcess's default 30 seconds, as the cpack run goes
        // through here too. A program that cannot start also fails here, because waitForFinished()
        // is false for it. The exit status is checked before the exit code, which means nothing
        // after a crash.
        if (!process.waitForFinished(240000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0) {
            qWarning().noquote() << program << arguments.join(QLatin1Char(' '))
                                 << "failed:" << process.errorString()
                                 << process.readAllStandardOutput()
                                 << process.readAllStandardError();
            return false;
        }
        *output = process.readAllStandardOutput();
        return true;
    }

    // path must not start with a slash: QDir::filePath() returns an absolute path unchanged, and a
    // test would then look at the host's own file instead of the unpacked one.
    QString installed(const QString &path) const { return m_root.filePath(path); }

    QTemporaryDir m_work;
    QDir m_root;
    QString m_deb;
    QString m_info;
    QStringList m_contents;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        QByteArray output;
        QVERIFY(
            run(QStringLiteral("cpack"),
                {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), m_work.path()},
                &output));
        const QStringList debs =
            QDir(m_work.path()).entryList({QStringLiteral("pebblecast_*.deb")}, QDir::Files);
        QCOMPARE(debs.size(), 1);
        m_deb = m_work.filePath(debs.first());

        QVERIFY(run(QStringLiteral("dpkg-deb"), {QStringLiteral("--info"), m_deb}, &output));
        m_info = QString::fromUtf8(output);
        QVERIFY(run(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), m_deb}, &output));
        // "-rwxr-xr-x root/root 1234 2026-12-15 23:00 ./usr/bin/pebblecast": the name is all
        // after the time, a link's followed by " -> target".
        for (const QString &line : QString::fromUtf8(output).split(QLatin1Char('\n'))) {
            // In the sample line the match is the space after 23:00, so name + 1 starts the entry
            // at "./usr/bin/pebblecast". Spaces inside a name, as in "Send with Pebblecast", are
            // kept. The empty piece after the last line break gives -1 and is skipped.
            const qsizetype name = line.indexOf(QLatin1String(" ./"));
            if (name >= 0)
                m_contents.append(line.mid(name + 1).section(QStringLiteral(" -> "), 0, 0));
        }

        m_root.setPath(m_work.filePath(QStringLiteral("root")));
        QVERIFY(run(QStringLiteral("dpkg-deb"), {QStringLiteral("--extract"), m_deb, m_root.path()},
                    &output));
    }

    void namesItsDependenciesAndItself()
    {
        QVERIFY2(m_info.contains(QStringLiteral("Package: pebblecast\n")), qPrintable(m_info));
        QVERIFY(m_info.contains(
            QStringLiteral("Version: %1\n").arg(QLatin1String(PEBBLECAST_VERSION))));
        QVERIFY(m_info.contains(QStringLiteral("Section: net\n")));
        QVERIFY(m_info.contains(QStringLiteral("Maintainer: ")));
        // Takes what follows the label up to the end of its line. Without such a field depends is
        // empty, and the first check below fails.
        const QString depends =
            m_info.section(QStringLiteral("Depends: "), 1).section(QLatin1Char('\n'), 0, 0);
        // The libraries the programs link, found by dpkg-shlibdeps, and the QML modules the
        // window imports, which no tool finds.
        for (const char *package : {"libc6", "libqt6core6", "libqt6network6", "libqt6quick6",
                                    "qml6-module-qtquick-controls", "qml6-module-qtquick-dialogs",
                                    "qml6-module-qt5compat-graphicaleffects"}) {
            // This is a substring match, so a package name with a suffix, such as libqt6core6t64,
            // satisfies libqt6core6 too.
            QVERIFY2(depends.contains(QLatin1String(package)), qPrintable(depends));
        }
    }

    void holdsTheProgramsAndTheDesktopFiles_data()
    {
        QTest::addColumn<QString>("path");
        for (const char *path :
             {"./usr/bin/pebblecast", "./usr/bin/wren_relay", "./usr/lib/pebblecast/wren_relay",
              "./usr/lib/pebblecast/data/app.so",
              "./usr/lib/pebblecast/data/assets/fonts/Poppins_400Regular.ttf",
              "./usr/lib/pebblecast/data/assets/fonts/material-icons-round.woff2",
              "./usr/share/applications/pebblecast.desktop", "./usr/share/doc/pebblecast/copyright",
              "./usr/share/metainfo/io.github.pebblecast.Pebblecast.metainfo.xml",
              "./usr/share/kio/servicemenus/pebblecast-send.desktop",
              "./usr/share/pebblecast/nautilus/Send with Pebblecast",
              "./usr/share/icons/hicolor/scalable/apps/pebblecast.svg"}) {
            QTest::newRow(path) << QString::fromLatin1(path);
        }
    }

    void holdsTheProgramsAndTheDesktopFiles()
    {
        QFETCH(QString, path);
        QVERIFY2(m_contents.contains(path), qPrintable(m_contents.join(QLatin1Char('\n'))));
    }

    void holdsTheIconAtEachSize_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 32, 48, 64, 128, 256, 512})
            QTest::newRow(qPrintable(QString::number(size))) << size;
    }

    void holdsTheIconAtEachSize()
    {
        QFETCH(int, size);
        const QString path =
            QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/pebblecast.png").arg(size);
        QVERIFY(m_contents.contains(QStringLiteral("./") + path));
        // Reads the dimensions from the picture itself, so an icon filed under the wrong size
        // fails: 48 looks in 48x48 and expects 48 by 48 pixels. A file that cannot be read gives
        // an invalid size and fails as well.
        QCOMPARE(QImageReader(installed(path)).size(), QSize(size, size));
    }

    void itsDesktopEntryAndMetadataAreValid()
    {
        QByteArray output;
        QVERIFY(run(QStringLiteral("desktop-file-validate"),
                    {installed(QStringLiteral("usr/share/applications/pebblecast.desktop"))},
                    &output));
        QVERIFY2(output.isEmpty(), output.constData());
        QVERIFY(run(QStringLiteral("appstreamcli"),
                    {QStringLiteral("validate"), QStringLiteral("--no-net"),
                     installed(QStringLiteral(
                         "usr/share/metainfo/io.github.pebblecast.Pebblecast.metainfo.xml"))},
                    &output));
        // Its release is the package's version, which the programs show.
        QFile metainfo(installed(
            QStringLiteral("usr/share/metainfo/io.github.pebblecast.Pebblecast.metainfo.xml")));
        QVERIFY(metainfo.open(QIODevice::ReadOnly));
        QVERIFY(metainfo.readAll().contains("<release version=\"" PEBBLECAST_VERSION "\""));

        // desktop-file-validate knows no service menus: the lines Dolphin reads, as written.
        QFile menu(installed(QStringLiteral("usr/share/kio/servicemenus/pebblecast-send.desktop")));
        QVERIFY(menu.open(QIODevice::ReadOnly));
        const QByteArrayList lines = menu.readAll().split('\n');
        for (const char *line :
             {"Type=Service", "X-KDE-ServiceTypes=KonqPopupMenu/Plugin", "MimeType=all/all;",
              "Name=Send with Pebblecast", "Exec=wren_relay %F"}) {
            QVERIFY2(lines.contains(line), line);
        }
    }

    void theCommandLineProgramRuns()
    {
        QByteArray output;
        QVERIFY(run(installed(QStringLiteral("usr/bin/pebblecast")), {QStringLiteral("--version")},
                    &output));
        QCOMPARE(output, QByteArray("pebblecast " PEBBLECAST_VERSION "\n"));
    }

    void theGnomeFilesScriptPassesEachPathWhole()
    {
        // A stand-in for the window program that writes down the arguments it gets.
        QTemporaryDir stub;
        QFile program(stub.filePath(QStringLiteral("wren_relay")));
        QVERIFY(program.open(QIODevice::WriteOnly));
        // Ends each argument with a NUL byte, which cannot occur inside one, so the boundaries
        // stay visible whatever the paths contain. $0 is the stub's own path, which puts the
        // record next to it.
        program.write("#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$0.arguments\"\n");
        // Closing writes out the text and has to come before the run: Linux refuses to execute a
        // file that is still open for writing.
        program.close();
        QVERIFY(program.setPermissions(program.permissions() | QFile::ExeOwner));

        // These paths would change under loose quoting: split at a space, expanded as a pattern,
        // run as a command, stripped of a backslash or of outer spaces, or broken at a quote.
        const QStringList paths = {
            QStringLiteral("/home/u/two words.txt"),  QStringLiteral("/home/u/*"),
            QStringLiteral("/home/u/$(touch pwned)"), QStringLiteral("/home/u/back\\slash"),
            QStringLiteral("/home/u/ spaced out "),   QStringLiteral("/home/u/'it\"s'"),
        };
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The stub's folder goes first, so the stub is found before an installed wren_relay; the
        // rest of PATH stays usable to the script.
        env.insert(QStringLiteral("PATH"),
                   stub.path() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        // GNOME Files ends each path with a new line.
        env.insert(QStringLiteral("NAUTILUS_SCRIPT_SELECTED_FILE_PATHS"),
                   paths.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        QByteArray output;
        QVERIFY(run(installed(QStringLiteral("usr/share/pebblecast/nautilus/Send with Pebblecast")),
                    {}, &output, env));

        QFile arguments(program.fileName() + QStringLiteral(".arguments"));
        QVERIFY(arguments.open(QIODevice::ReadOnly));
        QStringList received = QString::fromUtf8(arguments.readAll()).split(QChar(0));
        // Six arguments leave seven pieces, the last one empty because the output ends in a NUL;
        // it is taken off before the comparison.
        QCOMPARE(received.takeLast(), QString());
        QCOMPARE(received, paths);
        // Had a shell run the text inside $(...), touch would have left its file in the working
        // directory, which run() sets to the build folder.
        QVERIFY(!QFile::exists(
            QDir(qEnvironmentVariable("PEBBLECAST_BUILD_DIR")).filePath(QStringLiteral("pwned"))));
    }
};

QTEST_GUILESS_MAIN(TestPackage)

#include "tst_package.moc"
