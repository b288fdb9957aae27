#!/bin/sh
# The examples of one folder of examples/ as the demo job runs them: each command of the
# folder's README in order, in a copy of the examples in a sandbox of this run's own, removed
# when it ends. After the demo's output, the text of each PDF file the commands wrote
# (pdftotext) and the pictures it holds (pdfimages), and the text of each PNG picture
# (tesseract), each after a line "== FILE" naming it from the copy's folder.
#   RunExamples.sh <host> <examples> [--trace] <folder>...
# With --trace the commands print their trace.
set -u
# One thread: tesseract's OpenMP threads of pictures read side by side spin against each other
# for minutes.
export OMP_THREAD_LIMIT=1
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-examples-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
host=$1
examples=$(cd "$2" && pwd) || exit 1
shift 2
trace=
if [ "${1:-}" = --trace ]; then
    trace=--trace
    shift
fi
"$host" $trace --sandbox "$folder/sandbox" demo "$examples" "$@"
status=$?
copy="$folder/sandbox/Examples"
[ -d "$copy" ] || exit 1
cd "$copy" || exit 1
find . -type f \( -name '*.pdf' -o -name '*.png' \) | sort | while read -r file; do
    [ -e "$examples/$file" ] && continue
    echo "== ${file#./}"
    case $file in
    *.pdf)
        pdftotext -layout "$file" - 2>&1
        pdfimages -list "$file" 2>&1
        ;;
    *.png) tesseract "$file" - 2>/dev/null ;;
    esac
done
exit $status
