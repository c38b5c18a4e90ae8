// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Pebblecast

// The batch on its way: while the receiver decides, "Waiting for NAME to accept…" with a spinner
// and the seconds left; then "Sending Files" with a spinner while it runs; once every file has
// ended, a title that says what became of it (SendFlow's), with a green check if every file
// arrived, else an orange mark, so that a failed send never reads as a success. Below it the
// batch line: files and bytes arrived of all, with the batch's speed and time left while it
// moves. One card per file shows each file's own outcome. Each card follows its own record; the
// list only grows or shrinks when records come or go.
ColumnLayout {
    id: view

    // BatchModel.
    required property var batch
    property bool sending: false
    readonly property bool interrupted: batch.phase === BatchModel.Interrupted
    property string title
    // Whether the receiver's person is still deciding, for how many seconds more.
    property bool awaitingDecision: false
    property int decisionSecondsLeft: 0
    // The look of the batch's outcome once every file has ended.
    readonly property string outcomeGlyph: interrupted ? "cancel" : "check_circle"
    readonly property color outcomeColor: batchLine.phaseColor

    spacing: 12

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        ThemedText {
            objectName: "progressTitle"
            role: "titleMedium"
            text: view.title
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Spinner {
            objectName: "progressSpinner"
            visible: view.sending && !view.batch.allDone
            implicitWidth: 14
            implicitHeight: 14
            color: AppTheme.primary
        }
        Glyph {
            objectName: "outcomeMark"
            visible: view.batch.allDone
            name: view.outcomeGlyph
            size: 18
            color: view.outcomeColor
        }
        Item { Layout.fillWidth: true }
        ThemedText {
            objectName: "decisionCountdown"
            visible: view.awaitingDecision
            role: "bodySmall"
            text: view.decisionSecondsLeft + " s left"
        }
    }

    BatchLine {
        id: batchLine
        Layout.fillWidth: true
        batch: view.batch
    }

    ListView {
        objectName: "cards"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        spacing: 10
        model: view.batch

        delegate: TransferCard {
            width: ListView.view.width
        }
    }
}
