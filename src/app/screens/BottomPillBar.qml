import QtQuick
import Pebblecast

// The home screen's two tabs as a pill: a highlight under the current tab slides to the other
// half when the tab changes. A tap in a half asks for that tab.
Rectangle {
    id: bar

    property int currentTab: 0
    signal tabTapped(int index)

    implicitHeight: 52
    radius: height / 2
    color: AppTheme.surfaceOf(bar)
    border.width: 1
    border.color: AppTheme.borderOf(bar)

    Rectangle {
        objectName: "highlight"
        x: 4 + bar.currentTab * (bar.width / 2)
        y: 4
        width: bar.width / 2 - 8
        height: bar.height - 8
        radius: height / 2
        color: AppTheme.text

        Behavior on x {
            NumberAnimation { duration: 300; easing.type: Easing.OutBack }
        }
    }

    Repeater {
        model: ["Receive", "Send"]

        delegate: Item {
            required property string modelData
            required property int index

            objectName: "tab" + modelData
            x: index * bar.width / 2
            width: bar.width / 2
            height: bar.height

            Text {
                anchors.centerIn: parent
                text: parent.modelData
                font.family: AppFonts.sans
                font.pixelSize: 14
                font.weight: 600
                color: bar.currentTab === parent.index ? AppTheme.bgOf(bar) : AppTheme.secondaryOf(bar)

                Behavior on color {
                    ColorAnimation { duration: 200 }
                }
            }

            MouseArea {
                anchors.fill: parent
                onClicked: bar.tabTapped(parent.index)
            }
        }
    }
}
