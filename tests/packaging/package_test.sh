#!/usr/bin/env bash
# Builds the Debian package (scripts/package-deb.sh), checks it with lintian, installs it with
# apt-get as a user would, converts photographs with the installed /usr/bin/zembrask-convert
# (a HEIF file needs a codec module from /usr/lib/zembrask, a CMYK JPEG the colour profile
# from /usr/share/zembrask), starts /usr/bin/zembrask under Xvfb, and removes the package.
# Needs root (or sudo) for apt-get; ./test.sh runs it after the other tests.
# Usage: package_test.sh [BUILD_DIR]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
data=$source_dir/tests/data
SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# It installs and removes the package: a zembrask installed before would be lost.
status=$(dpkg-query -W -f='${Status}' zembrask 2>/dev/null || true)
if [[ $status == "install ok installed" ]]; then
    echo "package_test: a zembrask package is installed already; remove it to run this test" >&2
    exit 1
fi

deb=$("$source_dir/scripts/package-deb.sh" "${1:-build-deb}")
echo "package: $deb ($(du -k "$deb" | cut -f1) KiB)"
lintian --fail-on error "$deb"

work=$(mktemp -d)
cleanup() {
    $SUDO apt-get purge -y -qq zembrask >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
cp "$deb" "$work/"
(cd "$work" && $SUDO apt-get install -y -qq ./zembrask_*.deb >/dev/null)

fail() {
    echo "package_test: $*" >&2
    exit 1
}
for file in /usr/bin/zembrask /usr/bin/zembrask-convert /usr/lib/zembrask/zembrask-decode \
    /usr/lib/zembrask/codec-heif.so /usr/share/zembrask/resources/Fogra27L.icm \
    /usr/share/zembrask/resources/sRGB.icc \
    /usr/share/applications/zembrask.desktop \
    /usr/share/metainfo/org.zembrask.Zembrask.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/zembrask.svg \
    /usr/share/kio/servicemenus/zembrask-convert-to-pdf.desktop \
    /usr/share/man/man1/zembrask.1.gz /usr/share/man/man1/zembrask-convert.1.gz \
    /usr/share/bash-completion/completions/zembrask-convert \
    /usr/share/zsh/vendor-completions/_zembrask-convert /usr/share/doc/zembrask/copyright \
    /usr/share/zembrask/translations/zembrask_{de,fr,es,ja}.qm; do
    [[ -e $file ]] || fail "$file is not installed"
done
desktop-file-validate /usr/share/applications/zembrask.desktop
appstreamcli validate --no-net /usr/share/metainfo/org.zembrask.Zembrask.metainfo.xml

# Photographs into one PDF: JPEG, HEIF (codec module) and CMYK JPEG (colour profile).
photos=("$data/jpeg/image-rs__cat.jpg" "$data/heif/python-pillow__Tests_images_avif_hopper.heif"
    "$data/jpeg/pillow__pil_sample_cmyk.jpg")
/usr/bin/zembrask-convert --quiet -o "$work/photos.pdf" "${photos[@]}" >/dev/null
qpdf --check "$work/photos.pdf" >/dev/null
pages=$(pdfinfo "$work/photos.pdf" | sed -n 's/^Pages: *//p')
[[ $pages == 3 ]] || fail "photos.pdf has $pages pages, not 3"

# The CMYK photograph's colours come from the installed profile: without it they differ.
cmyk=$data/jpeg/pillow__pil_sample_cmyk.jpg
/usr/bin/zembrask-convert --quiet -o "$work/profile.pdf" "$cmyk" >/dev/null
profile=/usr/share/zembrask/resources/Fogra27L.icm
$SUDO mv "$profile" "$work/Fogra27L.icm"
/usr/bin/zembrask-convert --quiet -o "$work/plain.pdf" "$cmyk" >/dev/null
$SUDO mv "$work/Fogra27L.icm" "$profile"
pdftoppm -r 20 -png "$work/profile.pdf" "$work/profile"
pdftoppm -r 20 -png "$work/plain.pdf" "$work/plain"
if cmp -s "$work"/profile-1.png "$work"/plain-1.png; then
    fail "the CMYK photograph does not use $profile"
fi

# The window starts on X (the xcb platform plugin) with the photographs and stays up.
env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
    /usr/bin/zembrask "$@" 2>"$0/window.log" &
    pid=$!
    sleep 4
    kill -0 $pid || { wait $pid; echo "zembrask ended with status $?"; exit 1; }
    kill $pid' "$work" "${photos[@]}" || {
    cat "$work/window.log" >&2
    fail "zembrask did not start"
}

$SUDO apt-get purge -y -qq zembrask >/dev/null
[[ ! -e /usr/bin/zembrask-convert && ! -e /usr/lib/zembrask ]] || fail "files left after removal"
echo "package_test: $(basename "$deb") built, installed, ran and removed"
