#!/usr/bin/env python3
"""Checks a release archive made by tools/make-release.sh.

The archive must hold exactly herdcaller-<version>/ with the program, a 64-bit
Windows GUI executable (PE32+, x86-64), and the README, LICENSE, the notices
and the two guide pages, each the same bytes as in the repository; and the
.sha256 file beside it must name the archive's digest.

Usage: check_release.py ARCHIVE.zip
"""

import hashlib
import os
import struct
import sys
import zipfile

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
# In the archive, flat under the top folder -> in the repository.
DOCUMENTS = {
    "README.md": "README.md",
    "LICENSE": "LICENSE",
    "THIRD-PARTY-NOTICES.md": "THIRD-PARTY-NOTICES.md",
    "troubleshooting.html": "docs/site/troubleshooting.html",
    "gaming.html": "docs/site/gaming.html",
}
IMAGE_FILE_MACHINE_AMD64 = 0x8664
PE32_PLUS = 0x20B
IMAGE_SUBSYSTEM_WINDOWS_GUI = 2


def pe_problems(data):
    """What keeps the bytes from being a 64-bit Windows GUI program; empty when nothing does."""
    if len(data) < 0x40 or data[:2] != b"MZ":
        return ["no MZ header"]
    (pe_offset,) = struct.unpack_from("<I", data, 0x3C)
    if pe_offset + 24 + 70 > len(data) or data[pe_offset:pe_offset + 4] != b"PE\0\0":
        return ["no PE signature where the MZ header points"]
    problems = []
    (machine,) = struct.unpack_from("<H", data, pe_offset + 4)
    if machine != IMAGE_FILE_MACHINE_AMD64:
        problems.append(f"machine {machine:#x}, not x86-64")
    optional = pe_offset + 24
    (magic,) = struct.unpack_from("<H", data, optional)
    if magic != PE32_PLUS:
        problems.append(f"optional header magic {magic:#x}, not PE32+")
    (subsystem,) = struct.unpack_from("<H", data, optional + 68)
    if subsystem != IMAGE_SUBSYSTEM_WINDOWS_GUI:
        problems.append(f"subsystem {subsystem}, not a Windows GUI program")
    return problems


def check(archive):
    with open(os.path.join(REPO, "VERSION"), encoding="ascii") as file:
        version = file.read().strip()
    top = f"herdcaller-{version}"
    failures = []
    if os.path.basename(archive) != f"{top}-win64.zip":
        failures.append(f"the archive is named {os.path.basename(archive)}, not {top}-win64.zip")

    with zipfile.ZipFile(archive) as zip_file:
        names = zip_file.namelist()
        wanted = [f"{top}/herdcaller.exe"] + [f"{top}/{name}" for name in DOCUMENTS]
        if sorted(names) != sorted(wanted) or len(names) != len(set(names)):
            failures.append(f"the archive holds {sorted(names)}, wanted {sorted(wanted)}")
        if f"{top}/herdcaller.exe" in names:
            for problem in pe_problems(zip_file.read(f"{top}/herdcaller.exe")):
                failures.append(f"herdcaller.exe: {problem}")
        for name, source in DOCUMENTS.items():
            if f"{top}/{name}" not in names:
                continue
            with open(os.path.join(REPO, source), "rb") as file:
                if zip_file.read(f"{top}/{name}") != file.read():
                    failures.append(f"{name} differs from the repository's {source}")

    with open(archive, "rb") as file:
        digest = hashlib.sha256(file.read()).hexdigest()
    try:
        with open(archive + ".sha256", encoding="ascii") as file:
            recorded = file.read().split()
    except OSError as error:
        recorded = []
        failures.append(f"no digest file: {error}")
    if recorded and recorded != [digest, os.path.basename(archive)]:
        failures.append(f"{archive}.sha256 says {' '.join(recorded)}; the archive's SHA-256 is {digest}")
    return failures


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    failures = check(sys.argv[1])
    for failure in failures:
        print(f"check_release: {failure}", file=sys.stderr)
    if failures:
        sys.exit(1)
    print(f"check_release: {os.path.basename(sys.argv[1])} holds what a release should")


if __name__ == "__main__":
    main()
