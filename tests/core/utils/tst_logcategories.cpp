// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A log line begins with its category's name as its tag ("[TcpServer]" for
// pebblecast.tcpserver), so that a log read without categories still says where it came from:
// the lines of one real action in each area that logs.

#include "core/services/discoveryservice.h"
#include "core/services/keyvaluestore.h"
#include "core/services/localaddress.h"
#include "core/services/tcpserverservice.h"
#include "support/logcapture.h"
#include "support/unwritablefile.h"

#include <QSet>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The tag, lower-cased, is the category's name after "pebblecast." up to its next dot, so that
// a part of an area (pebblecast.host.timing) carries its area's tag.
QString expectedTag(const QString &category)
{
    return category.section(QLatin1Char('.'), 1, 1);
}

QString tagOf(const QString &line)
{
    if (!line.startsWith(QLatin1Char('[')))
        return {};
    return line.mid(1, line.indexOf(QLatin1Char(']')) - 1).toLower();
}

} // namespace

class TestLogCategories : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachLineIsTaggedWithItsCategory()
    {
        QTemporaryDir dir;
        const QString unwritable = createUnwritableFile(dir.path(), "[General]\n");
        QVERIFY(!unwritable.isEmpty());

        LogCapture log;
        LocalAddress::resolveLocalIp({});
        DiscoveryService::fetchSubnetBroadcasts({});
        TcpServerService server;
        QVERIFY(server.start([](QTcpSocket *socket, const QString &) { delete socket; }, 0));
        QVERIFY(
            !KeyValueStore(unwritable).setText(QStringLiteral("device_name"), QStringLiteral("x")));

        QSet<QString> categories;
        for (const LogCapture::Line &line : log.lines()) {
            if (!line.category.startsWith(QLatin1String("pebblecast.")))
                continue;
            categories.insert(line.category);
            QVERIFY2(tagOf(line.text) == expectedTag(line.category),
                     qPrintable(line.category + QLatin1String(": ") + line.text));
        }
        QCOMPARE(categories,
                 (QSet<QString> {
                     QStringLiteral("pebblecast.ip"), QStringLiteral("pebblecast.discovery"),
                     QStringLiteral("pebblecast.tcpserver"), QStringLiteral("pebblecast.store")}));
    }
};

QTEST_GUILESS_MAIN(TestLogCategories)

#include "tst_logcategories.moc"
