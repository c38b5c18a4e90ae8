#!/bin/sh
# Compiles every source that holds Windows-only code with the mingw-w64 cross compiler, syntax
# only, against Qt's headers: the compiler defines _WIN32, so the Windows branches are the ones
# checked. This keeps the Windows paths from rotting unseen on a Linux build.
#
#   windowssyntax.sh COMPILER QT_HEADERS SOURCE_DIR
#
# A header with Windows-only code is checked through the source file of the same name.
set -eu

compiler=$1
qt_headers=$2
sources=$3

command -v "$compiler" >/dev/null || { echo "no $compiler: run scripts/setup" >&2; exit 1; }

set -- -std=c++20 -fsyntax-only -Wall -Wextra -Werror \
    -DQT_NO_KEYWORDS -DQT_NO_CAST_FROM_ASCII -DQT_NO_CAST_TO_ASCII -I"$sources" -isystem "$qt_headers"
for module in "$qt_headers"/Qt*; do
    set -- "$@" -isystem "$module"
done

files=$(grep -rlE 'Q_OS_WIN|_WIN32' "$sources" --include='*.cpp' --include='*.h' |
    sed 's/\.h$/.cpp/' | sort -u)
[ -n "$files" ] || { echo "no Windows-only code found under $sources" >&2; exit 1; }

failed=0
for file in $files; do
    [ -f "$file" ] || { echo "FAIL $file: no source file to check its header through" >&2; failed=1; continue; }
    if "$compiler" "$@" "$file"; then
        echo "ok   ${file#"$sources"/}"
    else
        echo "FAIL ${file#"$sources"/}" >&2
        failed=1
    fi
done
exit $failed
