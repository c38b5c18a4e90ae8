// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls

// The frame the window's dialogs share: centred over the window, at most 400 px wide with room
// to spare at the sides, modal over the theme's dim, on the surface colour with an outline that
// keeps its edge visible on the dim in the dark theme. Escape and a tap outside close it unless
// the dialog says otherwise; it goes away once closed.
//
// While it is open the keyboard stays inside it: Tab goes round its own controls, and when
// something underneath takes the keyboard (a screen opened or closed behind it, a dialog below
// it closing) the dialog takes it back, to the control that had it, with its focus ring if the
// keys had brought it there. A dialog opened over this one keeps the keyboard instead, and so
// does whatever the dialog's answer opens once the dialog is settled.
//
// A screen reader hears each dialog's content as a dialog, named by its title and described by
// what it tells, which the reader says as the dialog opens and the keyboard moves into it (Qt
// Quick takes no accessible properties on the popup itself).
Popup {
    id: dialog

    property real cornerRadius: 20
    // Set by the dialog when it has its answer, before it tells it.
    property bool settled: false

    // The control inside that had the keyboard last, and whether the keys had brought it there.
    property Item _focusInside: null
    property bool _focusInsideByKeys: false

    function _isDialog(item) {
        for (let i = 0; i < item.children.length; ++i) {
            if (item.children[i].objectName === "dialogFrame")
                return true
        }
        return false
    }

    // The item directly in the overlay that holds item: the item of the popup it is in.
    function _popupItemOf(item) {
        for (let at = item; at; at = at.parent) {
            if (at.parent === dialog.parent)
                return at
        }
        return null
    }

    // Whether a dialog opened after this one is open above it.
    function _covered() {
        const items = dialog.parent.children
        let above = false
        for (let i = 0; i < items.length; ++i) {
            if (items[i] === contentItem.parent)
                above = true
            else if (above && items[i].visible && _isDialog(items[i]))
                return true
        }
        return false
    }

    function _holdKeyboard(window) {
        const focused = window.activeFocusItem
        // Nothing has the keyboard while the window is not in front.
        if (!focused)
            return
        const holder = _popupItemOf(focused)
        if (holder === contentItem.parent) {
            _focusInside = focused
            _focusInsideByKeys = focused.visualFocus === true
            return
        }
        if ((holder && holder.visible) || _covered())
            return
        const reason = _focusInsideByKeys ? Qt.TabFocusReason : Qt.OtherFocusReason
        if (_focusInside && _focusInside.visible)
            _focusInside.forceActiveFocus(reason)
        else
            dialog.forceActiveFocus(reason)
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 400, 400)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    padding: 24
    onClosed: destroy()

    background: Rectangle {
        objectName: "dialogFrame"
        radius: dialog.cornerRadius
        color: AppTheme.surfaceOf(dialog)
        border.color: AppTheme.borderOf(dialog)
        border.width: 1
    }

    Overlay.modal: Rectangle {
        color: AppTheme.modalDim
    }

    Connections {
        target: dialog.opened && !dialog.settled ? dialog.parent.Window.window : null
        function onActiveFocusItemChanged() { dialog._holdKeyboard(target) }
    }
}
