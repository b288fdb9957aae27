#!/bin/sh
# The libraries a file's first load maps, through the host program, in a folder of this run's
# own, removed when it ends.
#   RunLibrariesAtStart.sh <host>
#     A delimited file loaded and saved through the user's door neither fetches a URL, counts a
#     PDF's pages, asks for the installed fonts, makes a QR code or a Data Matrix symbol, reads XML,
#     HTML, a workbook or an image, compiles a regular expression nor sorts by a language, so
#     neither the URL library, the PDF library (nor the TLS, Kerberos and LDAP libraries they
#     bring), fontconfig (nor the font library under it), libqrencode, libdmtx, libxml2 nor libxslt
#     (nor the compression library libxml2 brings), Expat, minizip, libpng, libjpeg, zlib, Gumbo,
#     Boost.Regex nor ICU's i18n library is loaded: the system's loader names every library it maps.
set -u
host=$1
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-libraries-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1

fail() {
    echo "FAILED: $*"
    exit 1
}

printf 'SKU,Name\nA1,Oak lamp\nA2,Elm chair\n' >products.csv
: >empty.lua
LD_DEBUG=files "$host" script ws empty.lua --data P=products.csv >out.txt 2>err.txt || { cat err.txt; fail "the load failed"; }
grep -q 'file=libtzhost_links.so' err.txt || fail "the loader named no library (LD_DEBUG unsupported?)"
[ -d ws ] || fail "no workspace made"
for library in libcurl libqpdf libgnutls libkrb5 libldap libfontconfig libfreetype libqrencode libxml2 libxslt liblzma libboost_regex libicui18n libdmtx libgumbo libexpat libminizip libpng16 libjpeg libz.so; do
    if grep -q "file=$library" err.txt; then
        grep "file=$library" err.txt | head -3
        fail "$library loaded by a file's load"
    fi
done
echo "libraries at start: passed"
