#!/bin/sh
# SPDX-FileCopyrightText: The Pebblecast developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Compiles every source that holds Windows-only code with the mingw-w64 cross compiler, syntax
# only, against Qt's headers: the compiler defines _WIN32, so the Windows branches are the ones
# checked. This keeps the Windows paths from rotting unseen on a Linux build. The host's
# resource script is compiled too, with the cross resource compiler, and read back: it must
# hold the icon, the version and the manifest.
#
#   windowssyntax.sh COMPILER QT_HEADERS SOURCE_DIR WINDRES GENERATED_DIR ICON_DIR VERSION
#
# A header with Windows-only code is checked through the source file of the same name, or on
# its own when it has none.
# GENERATED_DIR holds the build's core/version.h, ICON_DIR the packed pebblecast.ico.
set -eu

compiler=$1
qt_headers=$2
sources=$3
windres=$4
generated=$5
icons=$6
version=$7

command -v "$compiler" >/dev/null || { echo "no $compiler: run scripts/setup" >&2; exit 1; }
command -v "$windres" >/dev/null || { echo "no $windres: run scripts/setup" >&2; exit 1; }

set -- -std=c++20 -fsyntax-only -Wall -Wextra -Werror \
    -DQT_NO_KEYWORDS -DQT_NO_CAST_FROM_ASCII -DQT_NO_CAST_TO_ASCII -DQT_NO_URL_CAST_FROM_STRING \
    -I"$sources" -isystem "$qt_headers"
for module in "$qt_headers"/Qt*; do
    set -- "$@" -isystem "$module"
done

files=$(grep -rlE 'Q_OS_WIN|_WIN32' "$sources" --include='*.cpp' --include='*.h' |
    while read -r file; do
        case $file in
        *.h) [ -f "${file%.h}.cpp" ] && file=${file%.h}.cpp ;;
        esac
        echo "$file"
    done | sort -u)
[ -n "$files" ] || { echo "no Windows-only code found under $sources" >&2; exit 1; }

failed=0
for file in $files; do
    # A header is checked as a source that includes it.
    if echo "#include \"${file#"$sources"/}\"" | "$compiler" "$@" -x c++ -; then
        echo "ok   ${file#"$sources"/}"
    else
        echo "FAIL ${file#"$sources"/}" >&2
        failed=1
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if "$windres" -I "$sources" -I "$generated" -I "$icons" -I "$sources/host" \
    -O res -o "$work/wren_relay.res" "$sources/host/wren_relay.rc" &&
    "$windres" -i "$work/wren_relay.res" -O rc -o "$work/wren_relay.rc"; then
    # The resources as the resource compiler reads them back; every part must be there.
    missing=0
    for part in \
        '101 14 /\* RT_GROUP_ICON \*/' 'Has 6 elements' \
        "FILEVERSION $(echo "$version" | sed 's/\./, /g'), 0" \
        "VALUE \"FileVersion\", \"$version\"" 'VALUE "OriginalFilename", "wren_relay.exe"' \
        '1 24 /\* RT_MANIFEST \*/' 'level=""asInvoker""' 'PerMonitorV2' \
        '8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a'; do
        grep -q -- "$part" "$work/wren_relay.rc" || {
            echo "FAIL host/wren_relay.rc: no $part" >&2
            missing=1
        }
    done
    if [ $missing -eq 0 ]; then echo "ok   host/wren_relay.rc"; else failed=1; fi
else
    echo "FAIL host/wren_relay.rc" >&2
    failed=1
fi
exit $failed
