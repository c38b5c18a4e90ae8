#!/bin/sh
# SPDX-FileCopyrightText: The Pebblecast developers
# SPDX-License-Identifier: GPL-3.0-or-later

# "Send with Pebblecast" for GNOME Files: starts Pebblecast with the selected files and folders,
# or hands them to the Pebblecast window already open. GNOME Files runs the scripts found in
# ~/.local/share/nautilus/scripts/ and names the menu entry after the file:
#   ln -s /usr/share/pebblecast/nautilus/'Send with Pebblecast' ~/.local/share/nautilus/scripts/
#
# GNOME Files lists the selected local files in NAUTILUS_SCRIPT_SELECTED_FILE_PATHS, one path
# a line. Each line becomes one argument as it is: no word splitting, no wildcards, no eval.
set -eu
set --
while IFS= read -r path; do
    [ -n "$path" ] && set -- "$@" "$path"
done <<EOF_PATHS
${NAUTILUS_SCRIPT_SELECTED_FILE_PATHS-}
EOF_PATHS
exec wren_relay "$@"
