#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the checks need.
# Does nothing when they are all present; runs apt-get update only when something is missing.
set -euo pipefail

packages=(
    # toolchain
    g++ cmake ninja-build pkg-config ccache clang libclang-rt-14-dev clang-format
    # libraries
    qt6-base-dev zlib1g-dev libjpeg62-turbo-dev libpng-dev libopenjp2-7-dev libtiff-dev
    libgif-dev liblcms2-dev libraw-dev libjxr-dev libfontconfig-dev libfreetype-dev
    libharfbuzz-dev libpugixml-dev nettle-dev
    # readers of WebP, HEIF/AVIF, JPEG XL, DICOM and WMF
    libwebp-dev libheif-dev libjxl-dev libgdcm-dev libwmf-dev
    # text recognition: Tesseract with English, German and the orientation data
    libtesseract-dev tesseract-ocr-eng tesseract-ocr-deu tesseract-ocr-osd
    # their independent decoders, for the tests
    webp libheif-examples libjxl-tools dcmtk libgdcm-tools libopenjp2-tools libraw-bin libjxr-tools
    libwmf-bin
    # tests and benchmarks
    googletest libgtest-dev libgmock-dev libbenchmark-dev libdeflate-dev
    # independent readers and writers the tests check against
    qpdf poppler-utils mupdf-tools ghostscript libjpeg-turbo-progs imagemagick python3-pikepdf
    python3-fonttools
    # the end-to-end benchmark compares zembrask-convert with these
    img2pdf python3-img2pdf graphicsmagick time bc
    # and the text recognition benchmark with OCRmyPDF
    ocrmypdf
    # fonts: found by name, embedded and subset (wqy-zenhei: a TrueType collection with
    # Chinese, Japanese and Korean glyphs)
    fonts-dejavu-core fonts-liberation fonts-noto-cjk fonts-wqy-zenhei
    # the Adobe CMaps poppler needs to read text in the Asian fonts
    poppler-data
    # a display for the GUI's tests
    xvfb xauth
    # a private session bus for the desktop notification test
    dbus-daemon
    # the desktop application's Xvfb check presses keys with it
    xdotool
    # translations of the window: lupdate and lrelease with their CMake functions, and Qt's
    # own translations of its standard dialogs
    qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
    # the Debian package: built, checked and its desktop files validated
    dpkg-dev file lintian desktop-file-utils appstream shared-mime-info man-db
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "install-deps: installing ${missing[*]}" >&2
SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
