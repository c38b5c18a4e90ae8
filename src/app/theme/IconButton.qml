import QtQuick
import QtQuick.Controls.Basic
import Pebblecast

// A round flat button holding one glyph, with an optional tooltip. Space, Enter and Return
// press it when it has the focus.
RoundButton {
    id: button

    property string glyph
    property bool outlinedGlyph: false
    property color glyphColor: AppTheme.secondaryOf(button)
    property int glyphSize: 24
    property string tip

    flat: true
    ToolTip.visible: tip !== "" && (hovered || visualFocus)
    ToolTip.text: tip
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Glyph {
        name: button.glyph
        outlined: button.outlinedGlyph
        size: button.glyphSize
        color: button.glyphColor
    }

    FocusRing {
        shown: button.visualFocus
        cornerRadius: button.height / 2
    }
}
