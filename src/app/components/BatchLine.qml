// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Pebblecast

// Where a whole batch stands, above its cards: a bar of its bytes in the colour of its phase;
// below it the files done of all and the per cent; then the bytes done of all and, while the
// batch moves, its speed and the time it still needs. A screen reader hears it as one progress
// item that says all of it, told at most every few seconds.
ColumnLayout {
    id: line

    // BatchModel.
    required property var batch
    // The accent while the batch runs, green once every file arrived, orange once it ended
    // otherwise.
    readonly property color phaseColor: batch.phase === BatchModel.Complete
                                        ? AppTheme.statusCompleted
                                        : batch.phase === BatchModel.Interrupted
                                          ? AppTheme.interrupted : AppTheme.statusInProgress

    spacing: 6
    Accessible.role: Accessible.ProgressBar
    Accessible.name: spoken.spoken

    SpokenText {
        id: spoken
        text: [line.batch.filesLabel, line.batch.percentLabel, line.batch.bytesLabel]
              .concat(line.batch.moving ? [line.batch.speedLabel,
                                           line.batch.remainingLabel + " left"] : [])
              .join(", ")
    }

    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 6
        radius: 3
        color: AppTheme.borderOf(line)

        Rectangle {
            objectName: "overallFill"
            width: parent.width * line.batch.overallProgress
            height: parent.height
            radius: 3
            color: line.phaseColor
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        Text {
            objectName: "fileCount"
            Accessible.ignored: true
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: line.batch.filesLabel
            font.family: AppFonts.sans
            font.pixelSize: 11
            color: AppTheme.secondaryOf(line)
            elide: Text.ElideRight
        }
        Text {
            objectName: "percent"
            Accessible.ignored: true
            textFormat: Text.PlainText
            text: line.batch.percentLabel
            font.family: AppFonts.sans
            font.pixelSize: 11
            font.weight: 600
            color: line.phaseColor
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        Text {
            objectName: "batchBytes"
            Accessible.ignored: true
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: line.batch.bytesLabel
            font.family: AppFonts.sans
            font.pixelSize: 11
            color: AppTheme.secondaryOf(line)
            elide: Text.ElideRight
        }
        Text {
            objectName: "batchSpeed"
            Accessible.ignored: true
            visible: line.batch.moving
            textFormat: Text.PlainText
            text: line.batch.speedLabel
            font.family: AppFonts.sans
            font.pixelSize: 11
            color: AppTheme.accent
        }
        Text {
            objectName: "batchRemaining"
            Accessible.ignored: true
            visible: line.batch.moving
            textFormat: Text.PlainText
            text: "ETA: " + line.batch.remainingLabel
            font.family: AppFonts.sans
            font.pixelSize: 11
            color: AppTheme.secondaryOf(line)
        }
    }
}
