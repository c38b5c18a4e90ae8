import QtQuick
import QtQuick.Layouts
import Pebblecast

// One ready peer: its platform, name and address. A tap anywhere on it chooses it.
Rectangle {
    id: tile

    required property string name
    required property string ip
    required property string platform
    signal tapped()

    implicitHeight: 64
    radius: 14
    color: area.pressed ? Qt.darker(AppTheme.surfaceOf(tile), 1.05) : AppTheme.surfaceOf(tile)
    border.width: 1
    border.color: AppTheme.borderOf(tile)

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 12
        spacing: 12

        Glyph {
            objectName: "platformGlyph"
            name: DeviceGlyphs.deviceIcon(tile.platform)
            color: AppTheme.secondaryOf(tile)
        }
        Text {
            objectName: "peerName"
            Layout.fillWidth: true
            text: tile.name
            font.family: AppFonts.sans
            font.pixelSize: 14
            font.weight: 500
            color: AppTheme.text
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            objectName: "peerIp"
            text: tile.ip
            font.family: AppFonts.mono
            font.pixelSize: 11
            color: AppTheme.mutedOf(tile)
        }
        Glyph {
            name: "arrow_forward_ios"
            size: 16
            color: AppTheme.mutedOf(tile)
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: tile.tapped()
    }
}
