// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window draws every text as plain text: the rules of PlainTextCheck over every QML source
// of the application module, and the check itself over small sources that break them.

#include "app/fixtures/plaintextcheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

class TestPlainText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checkFinds_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("source");
        // The lines of the faults it must report, in order.
        QTest::addColumn<QList<int>>("lines");

        const QString file = QStringLiteral("home/Some.qml");
        QTest::newRow("plain text") << file
                                    << QStringLiteral("Text { text: peer.name; "
                                                      "textFormat: Text.PlainText }")
                                    << QList<int> {};
        QTest::newRow("text without a format")
            << file << QStringLiteral("Item {\n\n    Text { text: peer.name }\n}")
            << QList<int> {3};
        QTest::newRow("label, qualified type")
            << file << QStringLiteral("QQC2.Label {\n    text: peer.name\n}") << QList<int> {1};
        QTest::newRow("only its child is plain")
            << file << QStringLiteral("Text {\n    Text { textFormat: Text.PlainText }\n}")
            << QList<int> {1};
        QTest::newRow("format in a comment")
            << file
            << QStringLiteral("Text {\n    // textFormat: Text.PlainText\n    /* textFormat: "
                              "Text.PlainText */\n    text: peer.name\n}")
            << QList<int> {1};
        QTest::newRow("format in a string")
            << file << QStringLiteral("Text { text: \"textFormat: Text.PlainText\" }")
            << QList<int> {1};
        QTest::newRow("quote in a regular expression")
            << file
            << QStringLiteral("Text {\n    text: name.replace(/\"/g, \"'\") + 1 / 2\n"
                              "    textFormat: Text.PlainText\n}")
            << QList<int> {};
        QTest::newRow("expression over lines")
            << file
            << QStringLiteral("Text {\n    text: a\n        + b\n    textFormat: Text.PlainText\n"
                              "    color: c ? d\n              : e\n}")
            << QList<int> {};
        QTest::newRow("styled") << file
                                << QStringLiteral(
                                       "ThemedText {\n    textFormat: Text.StyledText\n}")
                                << QList<int> {2};
        QTest::newRow("chosen at run time")
            << file
            << QStringLiteral(
                   "Text { textFormat: rich\n    ? Text.RichText\n    : Text.PlainText }")
            << QList<int> {1};
        QTest::newRow("set from script")
            << file
            << QStringLiteral(
                   "Item {\n    Component.onCompleted: label.textFormat = Text.RichText\n}")
            << QList<int> {2};
        QTest::newRow("set through a binding")
            << file
            << QStringLiteral(
                   "Binding {\n    property: \"textFormat\"\n    value: Text.RichText\n}")
            << QList<int> {2};
        QTest::newRow("handed on through an alias")
            << file
            << QStringLiteral("Item {\n    property alias format: label.textFormat\n"
                              "    Text { id: label; textFormat: Text.PlainText }\n}")
            << QList<int> {2};
        QTest::newRow("given to createObject")
            << file
            << QStringLiteral("Item { function f() { c.createObject(p, {\n"
                              "    \"textFormat\": Text.StyledText }) } }")
            << QList<int> {2};
        QTest::newRow("button drawn by its style")
            << file << QStringLiteral("Button {\n    text: peer.name\n}") << QList<int> {1};
        QTest::newRow("button with its own label")
            << file
            << QStringLiteral("Button {\n    text: peer.name\n    contentItem: Text {\n"
                              "        text: parent.text\n        textFormat: Text.PlainText\n"
                              "    }\n}")
            << QList<int> {};
        QTest::newRow("tooltip of a peer's text")
            << file << QStringLiteral("Item {\n    ToolTip.text: peer.name\n}") << QList<int> {2};
        QTest::newRow("tooltip shown from script")
            << file << QStringLiteral("Item {\n    onClicked: ToolTip.show(\"x\")\n}")
            << QList<int> {2};
        QTest::newRow("tooltip and placeholder literals")
            << file
            << QStringLiteral("Item {\n    ToolTip.text: \"Settings\"\n    TextField { "
                              "placeholderText: 'Name' }\n}")
            << QList<int> {};
        QTest::newRow("tip of a peer's name")
            << file << QStringLiteral("IconButton {\n    tip: record.peerName\n}")
            << QList<int> {2};
        QTest::newRow("template string")
            << file << QStringLiteral("IconButton { tip: `Remove ${name}` }") << QList<int> {1};
        QTest::newRow("allowed value in its file")
            << QStringLiteral("home/SendToAddressDialog.qml")
            << QStringLiteral("TextField {\n    placeholderText: String(TransferProtocol.port)\n}")
            << QList<int> {};
        QTest::newRow("allowed value elsewhere")
            << file
            << QStringLiteral("TextField {\n    placeholderText: String(TransferProtocol.port)\n}")
            << QList<int> {2};
    }

    void checkFinds()
    {
        QFETCH(QString, path);
        QFETCH(QString, source);
        QFETCH(QList<int>, lines);

        const QStringList faults = PlainTextCheck::faults(path, source);
        QList<int> found;
        for (const QString &fault : faults) {
            QVERIFY2(fault.startsWith(path + u':'), qPrintable(fault));
            found.append(fault.section(u':', 1, 1).toInt());
        }
        QVERIFY2(found == lines, qPrintable(faults.join(u'\n')));
    }

    void moduleDrawsOnlyPlainText()
    {
        const QDir module(QStringLiteral(PEBBLECAST_APP_SOURCE_DIR));
        QDirIterator files(module.path(), {QStringLiteral("*.qml")}, QDir::Files,
                           QDirIterator::Subdirectories);
        QStringList faults;
        int count = 0;
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            faults += PlainTextCheck::faults(module.relativeFilePath(file.fileName()),
                                             QString::fromUtf8(file.readAll()));
            ++count;
        }
        QVERIFY2(count > 0, qPrintable(module.path()));
        // One line each: a single message would be cut short.
        for (const QString &fault : std::as_const(faults))
            qWarning().noquote() << fault;
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults").arg(faults.size())));
    }
};

QTEST_GUILESS_MAIN(TestPlainText)
#include "tst_plaintext.moc"
