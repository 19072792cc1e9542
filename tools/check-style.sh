#!/usr/bin/env bash
# The house style the build cannot see: every source file as .clang-format lays it out,
# test files named *_test.cpp, and private members named m_ (not with a trailing underscore,
# not bare; the few names the design fixes are listed in tools/design-names.txt).
# Run from anywhere: bash tools/check-style.sh [source dir]
set -uo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root" || exit 2
status=0

sources=$(find src app tests bench -name '*.h' -o -name '*.cpp' | grep -v '/fuzz/corpus/' | sort)

badly_named=$(find tests -name '*Test.cpp' -o -name '*Tests.cpp' | sort)
if [ -n "$badly_named" ]; then
    echo "Test files are named *_test.cpp; rename:"
    echo "$badly_named"
    status=1
fi

# A trailing underscore was the old way to mark a member; m_ is the one way now.
trailing=$(grep -n -o -E '\b[a-z][A-Za-z0-9]*_\b' $sources | grep -v -E ':(m|s|g)_$' || true)
if [ -n "$trailing" ]; then
    echo "Members are named m_name, not name_:"
    echo "$trailing" | head -n 20
    status=1
fi

unprefixed=$(awk -v exemptions=tools/design-names.txt -f tools/unprefixed-members.awk $sources)
if [ -n "$unprefixed" ]; then
    echo "Private data members are named m_name (a name the design fixes goes in tools/design-names.txt):"
    echo "$unprefixed" | head -n 20
    status=1
fi

format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
    echo "clang-format is not installed (Debian: clang-format-14); tools/install-deps.sh test installs it"
    status=1
else
    unformatted=""
    for file in $sources; do
        "$format" --style=file --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+="$file"$'\n'
    done
    if [ -n "$unformatted" ]; then
        echo "Not laid out as .clang-format says (run: $format -i FILE):"
        printf '%s' "$unformatted" | head -n 20
        status=1
    fi
fi
exit $status
