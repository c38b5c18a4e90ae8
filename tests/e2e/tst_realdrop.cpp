// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Files and a folder dragged onto the window from another program, through a real X display:
// the pointer, moved by xdotool, presses on drag_source, carries its drag over the window and
// releases it there. The window shows its drop overlay while the drag is over it, then counts
// every file of the dropped tree in the Send tab's banner; the source learns that its copy was
// accepted.

#include "support/networkguard.h"
#include "support/writefile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestRealDrop : public QObject
{
    Q_OBJECT

private:
    static constexpr QPoint sourceAt {40, 40};
    static constexpr QSize sourceSize {160, 120};
    static constexpr QPoint windowAt {400, 80};
    static constexpr QSize windowSize {480, 860};

    QTemporaryDir m_home;
    QTemporaryDir m_tree;

    std::unique_ptr<QProcess> start(const QString &program, const QStringList &arguments)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, m_home.path());
        env.insert(u"XDG_CONFIG_HOME"_s, m_home.filePath(u"config"_s));
        env.insert(u"XDG_DATA_HOME"_s, m_home.filePath(u"data"_s));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(program, arguments);
        process->waitForStarted();
        return process;
    }

    // Reads what program says until it has said line (true), it stops or 60 s go by.
    static bool saidNext(QProcess &program, QByteArrayList &said, const QByteArray &line)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        while (elapsed.elapsed() < 60000) {
            while (program.canReadLine())
                said.append(program.readLine().trimmed());
            if (said.contains(line))
                return true;
            if (program.state() == QProcess::NotRunning && !program.canReadLine())
                return false;
            program.waitForReadyRead(100);
        }
        return false;
    }

    static bool xdotool(const QStringList &arguments)
    {
        return QProcess::execute(u"xdotool"_s, arguments) == 0;
    }

    // Moves the pointer from `from` to `to` in small steps: the programs on both ends of a drag
    // follow it through motion events, not through where the pointer ends up.
    static bool movePointer(QPoint from, QPoint to)
    {
        const int steps = 24;
        QStringList arguments;
        for (int step = 1; step <= steps; ++step) {
            const QPoint at = from + (to - from) * step / steps;
            arguments << u"mousemove"_s << QString::number(at.x()) << QString::number(at.y())
                      << u"sleep"_s << u"0.03"_s;
        }
        return xdotool(arguments);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!onlyLoopbackIsUp())
            QSKIP("the window starts discovery: run inside `unshare -n` (scripts/test)");
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X display: ctest runs this test under xvfb-run");
        QVERIFY2(!QStandardPaths::findExecutable(u"xdotool"_s).isEmpty(),
                 "xdotool is missing: run scripts/setup");
        QVERIFY(m_home.isValid() && m_tree.isValid());
        // Two files and a folder holding three more in nested folders, and an empty one.
        for (const QString &path : {u"notes.txt"_s, u"photo.jpg"_s, u"album/cover.png"_s,
                                    u"album/2024/spring/day.png"_s, u"album/2024/night.png"_s})
            QVERIFY(writeFile(m_tree.filePath(path), path.toUtf8()));
        QVERIFY(QDir(m_tree.path()).mkpath(u"album/empty"_s));
    }

    void dropFilesAndFolderFromAnotherProgram()
    {
        const auto window =
            start(QStringLiteral(GUI_DROP_PATH),
                  {u"60000"_s, QString::number(windowAt.x()), QString::number(windowAt.y())});
        QByteArrayList windowSaid;
        QVERIFY2(saidNext(*window, windowSaid, "Home"), windowSaid.join('\n').constData());

        const auto source =
            start(QStringLiteral(DRAG_SOURCE_PATH),
                  {QString::number(sourceAt.x()), QString::number(sourceAt.y()),
                   QString::number(sourceSize.width()), QString::number(sourceSize.height()),
                   m_tree.filePath(u"notes.txt"_s), m_tree.filePath(u"photo.jpg"_s),
                   m_tree.filePath(u"album"_s)});
        QByteArrayList sourceSaid;
        QVERIFY(saidNext(*source, sourceSaid, "Ready"));

        const QPoint onSource = sourceAt + QPoint(sourceSize.width(), sourceSize.height()) / 2;
        const QPoint onWindow = windowAt + QPoint(windowSize.width(), windowSize.height()) / 2;
        QVERIFY(xdotool({u"mousemove"_s, QString::number(onSource.x()),
                         QString::number(onSource.y()), u"mousedown"_s, u"1"_s}));
        QVERIFY(saidNext(*source, sourceSaid, "Dragging"));
        QVERIFY(movePointer(onSource, onWindow));
        QVERIFY2(saidNext(*window, windowSaid, "Overlay"), windowSaid.join('\n').constData());
        QVERIFY(xdotool({u"mouseup"_s, u"1"_s}));

        QVERIFY(saidNext(*source, sourceSaid, "Dropped"));
        QCOMPARE(sourceSaid, QByteArrayList({"Ready", "Dragging", "Dropped"}));

        const QByteArray banner = u"Banner 5 dropped files ready — tap a device to send"_s.toUtf8();
        QVERIFY2(saidNext(*window, windowSaid, banner), windowSaid.join('\n').constData());
        QVERIFY(window->waitForFinished(30000));
        QCOMPARE(window->exitCode(), 0);
        QCOMPARE(windowSaid, QByteArrayList({"Home", "Overlay", banner}));
        // The window has read the dragged paths: the source may go.
        source->terminate();
        QVERIFY(source->waitForFinished(30000));
    }
};

QTEST_GUILESS_MAIN(TestRealDrop)
#include "tst_realdrop.moc"
