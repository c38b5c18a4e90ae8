// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Dialogs
import Pebblecast

// Asks the user for files, or for one folder, with the desktop's own chooser where there is
// one: on Windows and macOS the system's dialog (through Qt), on Linux the desktop's chooser
// through the XDG desktop portal. Without a portal, or when it cannot ask, the window's own
// FilePicker asks instead. Every way opens in the folder of the last choice and ends, when the
// user chose something, in chosen() with the URLs.
QtObject {
    id: chooser

    property string title
    property bool folders: false
    property bool multiple: true
    // The item the dialogs belong to; they open over its window.
    property Item host
    readonly property bool systemDialogs: Qt.platform.os === "windows"
                                          || Qt.platform.os === "osx"
                                          || Qt.platform.os === "macos"

    signal chosen(var urls)
    // The window's own picker closed, with a choice or without.
    signal pickerClosed()

    function open() {
        if (systemDialogs)
            (folders ? folderDialog : fileDialog).createObject(host).open() // qmllint disable type
        else if (portal.available)
            portal.open(title, folders, multiple, LocalPaths.lastFolder)
        else
            _openBuiltIn()
    }

    function _openBuiltIn() {
        const picker = builtIn.createObject(host,
                                            { title: title, folders: folders, multiple: multiple })
            as FilePicker
        picker.chosen.connect(chooser, urls => chooser.chosen(urls))
        picker.closed.connect(chooser, () => chooser.pickerClosed())
        picker.open()
    }

    function _take(urls) {
        LocalPaths.remember(urls)
        chosen(urls)
    }

    readonly property PortalFileChooser portal: PortalFileChooser {
        onChosen: urls => chooser._take(urls)
        onFailed: chooser._openBuiltIn()
    }

    readonly property Component builtIn: Component {
        FilePicker {}
    }

    readonly property Component fileDialog: Component {
        FileDialog {
            id: systemFileDialog
            title: chooser.title // qmllint disable unqualified
            fileMode: chooser.multiple ? FileDialog.OpenFiles : FileDialog.OpenFile // qmllint disable unqualified
            currentFolder: LocalPaths.toUrl(LocalPaths.lastFolder)
            onAccepted: {
                chooser._take(systemFileDialog.selectedFiles) // qmllint disable unqualified
                systemFileDialog.destroy()
            }
            onRejected: systemFileDialog.destroy()
        }
    }

    readonly property Component folderDialog: Component {
        FolderDialog {
            id: systemFolderDialog
            title: chooser.title // qmllint disable unqualified
            currentFolder: LocalPaths.toUrl(LocalPaths.lastFolder)
            onAccepted: {
                chooser._take([systemFolderDialog.selectedFolder]) // qmllint disable unqualified
                systemFolderDialog.destroy()
            }
            onRejected: systemFolderDialog.destroy()
        }
    }
}
