// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The alert for an incoming request, against a notification service of the test's own on a
// private bus (dbus-daemon): a window that is not in front asks for attention and the service
// gets the request's title and text, the sender's name escaped; a window in front gets nothing.

#include "app/fixtures/privatesessionbus.h"
#include "app/receive/requestalert.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

// Takes notifications as a desktop's notification service would, and keeps them.
class FakeNotifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    QStringList received;

public Q_SLOTS:
    uint Notify(const QString &appName, uint replacesId, const QString &icon,
                const QString &summary, const QString &body, const QStringList &actions,
                const QVariantMap &hints, int timeout)
    {
        Q_UNUSED(replacesId);
        Q_UNUSED(icon);
        Q_UNUSED(actions);
        Q_UNUSED(hints);
        Q_UNUSED(timeout);
        received.append(appName + u'|' + summary + u'|' + body);
        return uint(received.size());
    }
};

class TestRequestAlert : public QObject
{
    Q_OBJECT

private:
    PrivateSessionBus m_bus;
    FakeNotifications m_service;

private Q_SLOTS:
    void initTestCase()
    {
        if (!m_bus.start())
            QSKIP("dbus-daemon is not installed");
        QVERIFY(m_bus.isReady());
        QVERIFY(m_bus.serve(QStringLiteral("org.freedesktop.Notifications"),
                            QStringLiteral("/org/freedesktop/Notifications"), &m_service,
                            QDBusConnection::ExportAllSlots));
    }

    void windowBehindOthersNotifies()
    {
        RequestAlert alert(m_bus.appBus());
        IncomingRequest request(QStringLiteral("<b>Eve</b> & co"),
                                {{QStringLiteral("a.txt"), 1024}, {QStringLiteral("b.txt"), 1024}});
        QWindow window;
        alert.alert(&window, &request);
        QTRY_COMPARE(m_service.received,
                     QStringList {QStringLiteral("Pebblecast|Incoming Files|&lt;b&gt;Eve&lt;/b&gt; "
                                                 "&amp; co wants to send you 2 files (2.0 KB).")});
    }

    void windowInFrontStaysQuiet()
    {
        RequestAlert alert(m_bus.appBus());
        IncomingRequest request(QStringLiteral("Alder"), {{QStringLiteral("a.txt"), 1}});
        QWindow window;
        window.show();
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const qsizetype before = m_service.received.size();
        alert.alert(&window, &request);
        window.showMinimized();
        QTRY_VERIFY(window.windowStates() & Qt::WindowMinimized);
        alert.alert(&window, &request);
        QTRY_COMPARE(m_service.received.size(), before + 1);
        QCOMPARE(m_service.received.last(),
                 QStringLiteral("Pebblecast|Incoming File|Alder wants to send you 1 file (1 B)."));
    }

    // The sender's name as written, whatever it holds: its "%1" is no place for the count.
    void bodyShowsTheSenderAsWritten_data()
    {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("body");

        QTest::newRow("markers of every part")
            << QStringLiteral("%2%3%4")
            << QStringLiteral("%2%3%4 wants to send you 2 files (2.0 KB).");
        QTest::newRow("first marker")
            << QStringLiteral("%1") << QStringLiteral("%1 wants to send you 2 files (2.0 KB).");
        QTest::newRow("marker in markup")
            << QStringLiteral("<b>%1</b> 100%")
            << QStringLiteral("&lt;b&gt;%1&lt;/b&gt; 100% wants to send you 2 files (2.0 KB).");
    }

    void bodyShowsTheSenderAsWritten()
    {
        QFETCH(QString, sender);
        QFETCH(QString, body);
        const IncomingRequest request(
            sender, {{QStringLiteral("a.txt"), 1024}, {QStringLiteral("%1.txt"), 1024}});
        QCOMPARE(RequestAlert::body(request), body);
    }

    void bodyGroupsTheCount()
    {
        QList<FileEntry> files;
        for (int i = 0; i < 10000; ++i)
            files.append({QStringLiteral("f%1").arg(i), 0});
        QCOMPARE(RequestAlert::body(IncomingRequest(QStringLiteral("Alder"), files)),
                 QStringLiteral("Alder wants to send you 10,000 files (0 B)."));
    }

    // Without a service on the bus the call fails quietly.
    void noServiceIsNoFault()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("svc"));
        RequestAlert alert(m_bus.appBus());
        IncomingRequest request(QStringLiteral("Alder"), {{QStringLiteral("a.txt"), 1}});
        QWindow window;
        alert.alert(&window, &request);
        QTest::qWait(100);
    }
};

QTEST_MAIN(TestRequestAlert)
#include "tst_requestalert.moc"
