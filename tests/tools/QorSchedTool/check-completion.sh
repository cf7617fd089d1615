#!/usr/bin/env bash
# qorsched's bash completion offers what each place of a command line takes. bash-completion's
# helpers are stood in for, so the test needs only bash.
#
#   check-completion.sh COMPLETION_FILE
set -u

_init_completion() {
    words=("${COMP_WORDS[@]}")
    cword=$COMP_CWORD
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD - 1]:-}
}
_filedir() { COMPREPLY=("<files${1:+ $1}>"); }
# shellcheck source=/dev/null
source "${1:?usage: check-completion.sh COMPLETION_FILE}"

failed=0
expect() { # "words of the line, the last one being completed" "offers"
    read -r -a COMP_WORDS <<<"$1"
    [[ $1 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _qorsched
    local got="${COMPREPLY[*]}"
    if [ "$got" != "$2" ]; then
        echo "FAIL: \"$1\" offers \"$got\", not \"$2\"" >&2
        failed=1
    fi
}

expect "qorsched " "list add edit enable disable delete fire export apply help -u --help"
expect "qorsched ex" "export"
expect "qorsched -u alice " "list add edit enable disable delete fire export apply help"
expect "qorsched add " "scan update snapshot defrag"
expect "qorsched add scan --t" "--target"
expect "qorsched add scan --target " "<files -d>"
expect "qorsched add update --product p" "palisade"
expect "qorsched add snapshot --weekly " "sun mon tue wed thu fri sat"
expect "qorsched add snapshot --daily " ""
expect "qorsched -u alice edit 2 --en" "--enabled"
expect "qorsched apply --" "--prune --dry-run --help"
expect "qorsched apply " "<files json>"
expect "qorsched export --" "--json --help"
exit $failed
