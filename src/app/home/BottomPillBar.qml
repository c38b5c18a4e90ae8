// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Pebblecast

// The home screen's two tabs as a pill: a highlight under the current tab slides to the other
// half when the tab changes. A tap in a half asks for that tab; so do Space, Enter and Return
// while the keyboard has it. A screen reader hears a list of two tabs, the current one selected.
Rectangle {
    id: bar

    property int currentTab: 0
    signal tabTapped(int index)

    implicitHeight: 52
    Accessible.role: Accessible.PageTabList
    radius: height / 2
    color: AppTheme.surfaceOf(bar)
    border.width: 1
    border.color: AppTheme.borderOf(bar)

    Rectangle {
        objectName: "highlight"

        // The half it stands on, 0 or 1, and fractions while it slides: a resize of the bar
        // moves it at once, never through the slide.
        property real half: bar.currentTab

        x: 4 + half * (bar.width / 2)
        y: 4
        width: bar.width / 2 - 8
        height: bar.height - 8
        radius: height / 2
        color: AppTheme.text

        Behavior on half {
            NumberAnimation { duration: 300; easing.type: Easing.OutBack }
        }
    }

    Repeater {
        model: ["Receive", "Send"]

        delegate: AbstractButton {
            id: tab

            required property string modelData
            required property int index
            readonly property BottomPillBar bar: parent as BottomPillBar

            objectName: "tab" + tab.modelData
            x: tab.index * tab.bar.width / 2
            width: tab.bar.width / 2
            height: tab.bar.height
            focusPolicy: Qt.StrongFocus
            Keys.onReturnPressed: tab.clicked()
            Keys.onEnterPressed: tab.clicked()
            text: tab.modelData
            onClicked: tab.bar.tabTapped(tab.index)
            // Qt Quick 6.4's buttons leave a screen reader's press unanswered: it clicks here.
            Accessible.onPressAction: tab.clicked()
            Accessible.selectable: true
            Accessible.selected: tab.bar.currentTab === tab.index

            contentItem: Text {
                textFormat: Text.PlainText
                text: tab.text
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.family: AppFonts.sans
                font.pixelSize: 14
                font.weight: 600
                color: tab.bar.currentTab === tab.index ? AppTheme.bgOf(tab.bar)
                                                        : AppTheme.secondaryOf(tab.bar)

                Behavior on color {
                    ColorAnimation { duration: 200 }
                }
            }

            FocusRing {
                anchors.margins: 1
                cornerRadius: height / 2
            }
        }
    }
}
