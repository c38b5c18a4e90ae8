// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma Singleton
import QtQuick
import Pebblecast

// How a transfer's status looks wherever it is shown, on a card or in a chip: its colour, its
// short label, its glyph and the words a screen reader says of it. The colours are the same in
// both themes.
QtObject {
    function color(status: int): color {
        switch (status) {
        case TransferStatus.InProgress: return AppTheme.statusInProgress
        case TransferStatus.Completed: return AppTheme.statusCompleted
        case TransferStatus.Failed: return AppTheme.statusFailed
        case TransferStatus.Cancelled: return AppTheme.statusCancelled
        default: return AppTheme.statusPending
        }
    }

    function label(status: int): string {
        switch (status) {
        case TransferStatus.InProgress: return "Active"
        case TransferStatus.Completed: return "Done"
        case TransferStatus.Failed: return "Failed"
        case TransferStatus.Cancelled: return "Cancelled"
        default: return "Pending"
        }
    }

    // What a screen reader says of the status; a running transfer says which way it goes.
    function spoken(status: int, receiving: bool): string {
        switch (status) {
        case TransferStatus.InProgress: return receiving ? "Receiving" : "Sending"
        case TransferStatus.Completed: return "Done"
        case TransferStatus.Failed: return "Failed"
        case TransferStatus.Cancelled: return "Cancelled"
        default: return "Waiting"
        }
    }

    // A running transfer shows which way it goes.
    function glyph(status: int, receiving: bool): string {
        switch (status) {
        case TransferStatus.InProgress: return receiving ? "download" : "upload"
        case TransferStatus.Completed: return "check_circle"
        case TransferStatus.Failed: return "error"
        case TransferStatus.Cancelled: return "cancel"
        default: return "hourglass_empty"
        }
    }
}
