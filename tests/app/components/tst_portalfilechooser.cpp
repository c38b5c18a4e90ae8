// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop's file chooser through the XDG desktop portal, against a portal of the test's own
// on a private bus (dbus-daemon): what is asked for (several files, one folder, the folder to
// start in) reaches the portal, and its answer comes back as the files chosen, a cancel, or a
// failure when the portal cannot ask.

#include "app/components/portalfilechooser.h"
#include "app/fixtures/privatesessionbus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// Answers OpenFile as a desktop's portal does: a request object at once, the user's answer
// later as its Response signal.
class FakePortal : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")
    Q_PROPERTY(uint version MEMBER version)

public:
    uint version = 4;
    // The answer to give: 0 chosen, 1 cancelled.
    uint response = 0;
    QStringList uris;
    QVariantMap options;

public Q_SLOTS:
    QDBusObjectPath OpenFile(const QString &parentWindow, const QString &title,
                             const QVariantMap &given)
    {
        Q_UNUSED(parentWindow);
        Q_UNUSED(title);
        options = given;
        QString sender = message().service().mid(1);
        sender.replace(u'.', u'_');
        const QString path =
            QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                .arg(sender, given.value(QStringLiteral("handle_token")).toString());
        const QDBusConnection bus = connection();
        QTimer::singleShot(10, this, [this, bus, path] {
            QDBusMessage answer = QDBusMessage::createSignal(
                path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
            answer << response << QVariantMap {{QStringLiteral("uris"), uris}};
            QDBusConnection(bus).send(answer);
        });
        return QDBusObjectPath(path);
    }
};

class TestPortalFileChooser : public QObject
{
    Q_OBJECT

private:
    PrivateSessionBus m_bus;
    FakePortal m_portal;

    QDBusConnection appBus() const { return m_bus.appBus(); }

private Q_SLOTS:
    void initTestCase()
    {
        if (!m_bus.start())
            QSKIP("dbus-daemon is not installed");
        QVERIFY(m_bus.isReady());
        QVERIFY(
            m_bus.serve(QStringLiteral("org.freedesktop.portal.Desktop"),
                        QStringLiteral("/org/freedesktop/portal/desktop"), &m_portal,
                        QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
    }

    // Files, several at once, or one folder; the start folder goes along as the portal's
    // byte string.
    void asksAndTakesTheAnswer_data()
    {
        QTest::addColumn<bool>("folders");
        QTest::addColumn<QStringList>("uris");

        QTest::newRow("several files")
            << false
            << QStringList {QStringLiteral("file:///home/ann/a.txt"),
                            QStringLiteral("file:///home/ann/b%20c.txt")};
        QTest::newRow("a folder") << true << QStringList {QStringLiteral("file:///home/ann/album")};
    }

    void asksAndTakesTheAnswer()
    {
        QFETCH(bool, folders);
        QFETCH(QStringList, uris);
        m_portal.response = 0;
        m_portal.uris = uris;
        PortalFileChooser chooser(appBus());
        QVERIFY(chooser.available());
        QSignalSpy chosen(&chooser, &PortalFileChooser::chosen);
        chooser.open(QStringLiteral("Add Folder"), folders, true, QStringLiteral("/home/ann"));
        QVERIFY(chosen.wait(5000));
        QList<QUrl> expected;
        for (const QString &uri : uris)
            expected.append(QUrl(uri));
        QCOMPARE(chosen.constFirst().constFirst().value<QList<QUrl>>(), expected);
        QCOMPARE(m_portal.options.value(QStringLiteral("directory")).toBool(), folders);
        QCOMPARE(m_portal.options.value(QStringLiteral("multiple")).toBool(), !folders);
        QCOMPARE(m_portal.options.value(QStringLiteral("current_folder")).toByteArray(),
                 QByteArray("/home/ann\0", 10));
    }

    void cancelIsNoChoice()
    {
        m_portal.response = 1;
        m_portal.uris.clear();
        PortalFileChooser chooser(appBus());
        QSignalSpy cancelled(&chooser, &PortalFileChooser::cancelled);
        QSignalSpy chosen(&chooser, &PortalFileChooser::chosen);
        chooser.open(QStringLiteral("Select Files"), false, true, {});
        QVERIFY(cancelled.wait(5000));
        QCOMPARE(chosen.count(), 0);
    }

    // A portal that cannot choose folders, and a bus without a portal, leave the asking to the
    // caller.
    void failsWhenThePortalCannotAsk()
    {
        m_portal.version = 2;
        PortalFileChooser old(appBus());
        QSignalSpy oldFailed(&old, &PortalFileChooser::failed);
        old.open(QStringLiteral("Add Folder"), true, false, {});
        QVERIFY(oldFailed.wait(5000));
        m_portal.version = 4;

        QDBusConnection::disconnectFromBus(QStringLiteral("svc"));
        QTRY_VERIFY(!m_bus.connect(QStringLiteral("probe"))
                         .interface()
                         ->isServiceRegistered(QStringLiteral("org.freedesktop.portal.Desktop"))
                         .value());
        PortalFileChooser none(appBus());
        QVERIFY(!none.available());
        QSignalSpy failed(&none, &PortalFileChooser::failed);
        none.open(QStringLiteral("Select Files"), false, true, {});
        QCOMPARE(failed.count(), 1);
    }
};

QTEST_MAIN(TestPortalFileChooser)
#include "tst_portalfilechooser.moc"
