#!/bin/sh
# qorsched's French catalogue holds every message of its sources, translated, and nothing else:
# no message without a translation, none marked fuzzy, none that the sources no longer have,
# and every translation keeps its message's placeholders.
#
#   check-catalogue.sh SOURCE_FOLDER CATALOGUE
set -eu

sources=${1:?usage: check-catalogue.sh SOURCE_FOLDER CATALOGUE}
catalogue=${2:?usage: check-catalogue.sh SOURCE_FOLDER CATALOGUE}
work=$(mktemp -d "${TMPDIR:-/tmp}/qorsched-catalogue.XXXXXX")
trap 'rm -rf "$work"' EXIT

xgettext --language=C++ --from-code=UTF-8 --keyword=_ --keyword=N_ \
    --keyword=QorSchedPlural:1,2 --no-location --omit-header -o "$work/messages.pot" \
    "$sources"/*.cpp
msgmerge --quiet --no-fuzzy-matching -o "$work/merged.po" "$catalogue" "$work/messages.pot"

failed=0
report() { # what, entries
    if [ -n "$2" ]; then
        printf '%s:\n%s\n' "$1" "$2" >&2
        failed=1
    fi
}
# Statistics say "N translated messages" and, only when there are any, how many are fuzzy or
# untranslated; the lists name them.
statistics=$(msgfmt --statistics -o /dev/null "$work/merged.po" 2>&1)
case $statistics in
*fuzzy* | *untranslated*)
    report "$statistics" "$(msgattrib --untranslated --only-fuzzy --no-obsolete "$work/merged.po")
$(msgattrib --untranslated --no-obsolete "$work/merged.po")"
    ;;
esac
report "messages the sources no longer have" "$(msgattrib --only-obsolete "$work/merged.po" | grep '^#~ msgid' || true)"
msgfmt --check -o /dev/null "$catalogue" || failed=1
exit $failed
