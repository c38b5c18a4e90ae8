// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Pebblecast

// A short notice at the bottom of the window: show(text, duration) fades it in, and it fades out
// again after duration milliseconds (the default one when not given). A second notice replaces
// the first. A screen reader hears each notice: the bar is an alert that shows, and a notice
// that replaces another one changes its name.
Rectangle {
    id: bar

    property int duration: 2000
    property alias text: label.text

    function show(notice, duration) {
        label.text = notice
        opacity = 1
        hideTimer.interval = duration || bar.duration
        hideTimer.restart()
    }

    implicitWidth: Math.min(label.implicitWidth + 40, parent ? parent.width - 40 : 400)
    implicitHeight: label.implicitHeight + 24
    radius: 12
    color: AppTheme.surface
    border.width: 1
    border.color: AppTheme.border
    opacity: 0
    visible: opacity > 0
    Accessible.role: Accessible.AlertMessage
    Accessible.name: label.text

    Behavior on opacity {
        NumberAnimation { duration: 200 }
    }

    Timer {
        id: hideTimer
        onTriggered: bar.opacity = 0
    }

    Text {
        id: label
        textFormat: Text.PlainText
        objectName: "snackText"
        Accessible.ignored: true
        anchors.centerIn: parent
        width: Math.min(implicitWidth, bar.width - 40)
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font.family: AppFonts.sans
        font.pixelSize: 13
        color: AppTheme.text
    }
}
