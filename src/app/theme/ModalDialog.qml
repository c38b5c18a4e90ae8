import QtQuick
import QtQuick.Controls

// The frame the window's dialogs share: centred over the window, at most 400 px wide with room
// to spare at the sides, modal over the theme's dim, on the surface colour with an outline that
// keeps its edge visible on the dim in the dark theme. Escape and a tap outside close it unless
// the dialog says otherwise; it goes away once closed.
Popup {
    id: dialog

    property real cornerRadius: 20

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 400, 400)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    padding: 24
    onClosed: destroy()

    background: Rectangle {
        radius: dialog.cornerRadius
        color: AppTheme.surfaceOf(dialog)
        border.color: AppTheme.borderOf(dialog)
        border.width: 1
    }

    Overlay.modal: Rectangle {
        color: AppTheme.modalDim
    }
}
