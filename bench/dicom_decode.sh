#!/usr/bin/env bash
# The cost per DICOM file of reading it in a decoder process (imageinput/decoder_process.h)
# against reading it in the program: a 512 x 512 16-bit CT slice, and a 100-frame 256 x 256
# file read frame by frame. The files are made here with dcmtk's dump2dcm, never committed.
#   bench/dicom_decode.sh
# Measured on a 2-core machine under a load average of 19 (other builds running), Release:
#   CT slice: 7.7 ms in the program, 349 ms through the decoder (starting it, loading GDCM);
#   100 frames of 256 x 256: 10.2 ms a frame in the program, 27.5 ms through one decoder.
# The decoder's own peak memory is not shown reliably here: a child's maximum resident size
# starts from the program's, which it shares until it executes the helper.
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in dump2dcm python3; do
    command -v "$tool" >/dev/null || { echo "bench: $tool missing (scripts/install-deps.sh)" >&2; exit 1; }
done

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEMBRASK_TESTS=OFF -DZEMBRASK_GUI=OFF \
    -DZEMBRASK_BENCH=ON >/dev/null
cmake --build build -j2 --target bench_dicom_decode codec_modules >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# make_dicom NAME WIDTH HEIGHT FRAMES: a 16-bit gray CT image of smooth ramps
make_dicom() {
    python3 - "$work/$1" "$2" "$3" "$4" <<'PY'
import struct, sys
path, w, h, n = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
with open(path + ".raw", "wb") as out:
    for f in range(n):
        out.write(b"".join(struct.pack("<H", (x * 7 + y * 3 + f * 11) % 4096)
                           for y in range(h) for x in range(w)))
frames = f"(0028,0008) IS [{n}]\n" if n > 1 else ""
open(path + ".dump", "w").write(f"""(0002,0001) OB 00\\01
(0002,0002) UI =CTImageStorage
(0002,0003) UI [1.2.826.0.1.3680043.2.1125.9.{n}]
(0002,0010) UI =LittleEndianExplicit
(0008,0016) UI =CTImageStorage
(0008,0018) UI [1.2.826.0.1.3680043.2.1125.9.{n}]
(0008,0060) CS [CT]
(0028,0002) US 1
(0028,0004) CS [MONOCHROME2]
{frames}(0028,0010) US {h}
(0028,0011) US {w}
(0028,0100) US 16
(0028,0101) US 12
(0028,0102) US 11
(0028,0103) US 0
(0028,1050) DS [1024]
(0028,1051) DS [2048]
(7fe0,0010) OW ={path}.raw
""")
PY
    dump2dcm +te "$work/$1.dump" "$work/$1"
}
make_dicom ct.dcm 512 512 1
make_dicom multi.dcm 256 256 100
build/bench/bench_dicom_decode "$work/ct.dcm" "$work/multi.dcm"
size build/lib/zembrask/zembrask-decode build/lib/zembrask/codec-dicom.so
