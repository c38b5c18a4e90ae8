// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pebblecast

// One send or receive of the history: which way it went and with whom, what and when, how it
// ended, and a button that removes the whole batch at once. A press on the row, or Space, Enter
// or Return while it has the keyboard, opens it to its files, each with the reason it failed;
// a sent batch whose files did not all arrive then offers to send those again.
Rectangle {
    id: row

    // From the HistoryModel's row.
    required property int direction
    required property string peerName
    required property string when
    required property string summary
    required property int outcome
    required property string outcomeLabel
    required property var records
    required property bool open
    required property bool sendsAgain
    // The row was pressed: it asks to open or close.
    signal toggleRequested()
    // The remove button was pressed.
    signal removeRequested()
    // "Send Again" was pressed.
    signal sendAgainRequested()

    readonly property bool sent: direction === TransferDirection.Sending
    // The word before the peer's name: which way the batch went.
    readonly property string prefix: sent ? "to:  " : "from:  "
    readonly property color directionColor: sent ? AppTheme.primary : AppTheme.success
    readonly property alias header: header
    readonly property alias removeButton: removeButton
    readonly property alias sendAgainButton: sendAgainButton
    readonly property bool hasKeyboard: header.activeFocus || removeButton.activeFocus
                                      || sendAgainButton.activeFocus

    implicitHeight: column.implicitHeight
    radius: 14
    color: AppTheme.surfaceOf(row)
    border.width: 1
    border.color: AppTheme.borderOf(row)

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.rightMargin: 6
            spacing: 0

            AbstractButton {
                id: header
                objectName: "batchHeader"
                Layout.fillWidth: true
                focusPolicy: Qt.StrongFocus
                padding: 12
                rightPadding: 4
                Accessible.name: row.prefix + row.peerName + ", " + row.summary + ", " + row.when
                                 + ", " + row.outcomeLabel
                // Qt Quick has no expanded state to give it: the description tells it instead.
                Accessible.description: row.open ? "Files shown" : "Files hidden"
                Keys.onReturnPressed: header.clicked()
                Keys.onEnterPressed: header.clicked()
                // Qt Quick 6.4's buttons leave a screen reader's press unanswered: it clicks here.
                Accessible.onPressAction: header.clicked()
                onClicked: row.toggleRequested()

                background: Rectangle {
                    radius: row.radius
                    color: AppTheme.text
                    opacity: header.down ? 0.08 : (header.hovered ? 0.04 : 0)
                }

                contentItem: RowLayout {
                    spacing: 12

                    Rectangle {
                        Layout.preferredWidth: 36
                        Layout.preferredHeight: 36
                        Layout.alignment: Qt.AlignTop
                        radius: 10
                        color: AppTheme.withAlpha(row.directionColor, 0.10)

                        Glyph {
                            objectName: "directionGlyph"
                            anchors.centerIn: parent
                            name: row.sent ? "north_east" : "south_west"
                            size: 18
                            color: row.directionColor
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2

                        RowLayout {
                            objectName: "peerLine"
                            Layout.fillWidth: true
                            spacing: 0

                            Text {
                                objectName: "peerPrefix"
                                text: row.prefix
                                color: AppTheme.secondaryOf(row)
                                font.family: AppFonts.sans
                                font.pixelSize: 13
                                font.weight: 400
                                textFormat: Text.PlainText
                            }
                            Text {
                                objectName: "peerName"
                                Layout.fillWidth: true
                                text: row.peerName
                                color: AppTheme.text
                                font.family: AppFonts.sans
                                font.pixelSize: 13
                                font.weight: 700
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                textFormat: Text.PlainText
                            }
                        }
                        Text {
                            objectName: "summaryLine"
                            Layout.fillWidth: true
                            text: row.summary
                            color: AppTheme.mutedOf(row)
                            font.family: AppFonts.sans
                            font.pixelSize: 11
                            // Cut at the start: a file's own name and the size stay in view.
                            elide: Text.ElideLeft
                            maximumLineCount: 1
                            textFormat: Text.PlainText
                        }
                        Text {
                            objectName: "whenLine"
                            Layout.fillWidth: true
                            text: row.when
                            color: AppTheme.mutedOf(row)
                            font.family: AppFonts.sans
                            font.pixelSize: 11
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            textFormat: Text.PlainText
                        }
                    }
                    StatusChip {
                        objectName: "statusChip"
                        status: row.outcome
                        label: row.outcomeLabel
                    }
                    Glyph {
                        objectName: "openGlyph"
                        name: row.open ? "expand_less" : "expand_more"
                        size: 20
                        color: AppTheme.mutedOf(row)
                    }
                }

                // The row fills the width of a clipping list: the ring goes on its own edge.
                FocusRing {
                    cornerRadius: row.radius
                    inside: true
                }
            }
            IconButton {
                id: removeButton
                objectName: "removeButton"
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                glyph: "delete_outline"
                glyphSize: 18
                glyphColor: AppTheme.mutedOf(row)
                tip: "Remove"
                Accessible.description: header.Accessible.name
                onClicked: row.removeRequested()
            }
        }

        ThemedDivider {
            Layout.fillWidth: true
            visible: row.open
        }
        ColumnLayout {
            objectName: "files"
            Layout.fillWidth: true
            Layout.margins: 12
            Layout.leftMargin: 60
            visible: row.open
            spacing: 10

            Repeater {
                model: row.open ? row.records : []

                delegate: HistoryFileRow {
                    required property var modelData

                    Layout.fillWidth: true
                    record: modelData
                }
            }
            PillButton {
                id: sendAgainButton
                objectName: "sendAgainButton"
                small: true
                visible: row.sendsAgain
                glyph: "replay"
                text: "Send Again"
                fill: AppTheme.withAlpha(AppTheme.primary, 0.12)
                foreground: AppTheme.primary
                outline: "transparent"
                pressedOpacity: 0.8
                onClicked: row.sendAgainRequested()
            }
        }
    }
}
