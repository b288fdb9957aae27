#!/bin/sh
# A job of the host program on a workspace folder of this run's own, removed when it ends, as
# a user runs it on a folder of their own data.
#   RunInWorkspace.sh <host> <file in the workspace or -> <argument>...
#     The host with the arguments, the word WORKSPACE among them standing for the fresh
#     folder; then, unless "-", that file of the workspace, printed after its name.
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-workspace-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
host=$1 file=$2
shift 2
for argument in "$@"; do
    shift
    if [ "$argument" = WORKSPACE ]; then set -- "$@" "$folder/workspace"; else set -- "$@" "$argument"; fi
done
"$host" --sandbox "$folder/sandbox" "$@" || exit $?
[ "$file" = - ] && exit 0
echo "$file:"
cat "$folder/workspace/$file"
