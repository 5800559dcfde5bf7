#!/usr/bin/env python3
"""Checks a release made by tools/make-release.sh: the archive and the installer.

The archive must hold exactly herdcaller-<version>/ with the program, a 64-bit
Windows GUI executable (PE32+, x86-64), and the player's guide, LICENSE, the
notices and the two guide pages, each the same bytes as in the repository (the
developers' README is not for players and stays out). The guide must cover
what a new player needs, and every page it links to must be in the archive.
Beside the archive, herdcaller-<version>-installer.exe must be a 64-bit
Windows GUI program made by NSIS. The .sha256 file beside each must name its
digest. (What the installer does is tried under Wine by tests/e2e.)

Usage: check_release.py ARCHIVE.zip
"""

import hashlib
import os
import re
import struct
import sys
import zipfile

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
# In the archive, flat under the top folder -> in the repository.
DOCUMENTS = {
    "guide.html": "docs/site/guide.html",
    "LICENSE": "LICENSE",
    "THIRD-PARTY-NOTICES.md": "THIRD-PARTY-NOTICES.md",
    "troubleshooting.html": "docs/site/troubleshooting.html",
    "gaming.html": "docs/site/gaming.html",
}
IMAGE_FILE_MACHINE_AMD64 = 0x8664
PE32_PLUS = 0x20B
IMAGE_SUBSYSTEM_WINDOWS_GUI = 2
# The sections of the player's guide, by their ids, and words it must say.
GUIDE_SECTIONS = ["game-rules", "start", "main-window", "windows", "pause", "tray", "settings"]
GUIDE_WORDS = ["herdcaller.exe", "Window layout...", "Several PCs...", "triuiScreen", "WoW instances found",
               "Start with Windows", "Close to the tray", "remove my settings",
               "HKEY_CURRENT_USER\\Software\\HerdCaller\\OrganizationDefaults"]
# Every NSIS installer carries this in its first header.
NSIS_SIGNATURE = b"NullsoftInst"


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


def guide_problems(guide, names_beside):
    """What the player's guide lacks, and the links that lead out of the release."""
    problems = []
    text = guide.decode("utf-8")
    for section in GUIDE_SECTIONS:
        if f'id="{section}"' not in text:
            problems.append(f"guide.html has no section id=\"{section}\"")
    for word in GUIDE_WORDS:
        if word not in text.replace("&lt;", "<").replace("&gt;", ">"):
            problems.append(f"guide.html never says {word!r}")
    for link in re.findall(r'(?:href|src)="([^"]*)"', text):
        if re.match(r"[a-z]+:", link) or link.startswith("#"):
            continue
        if link.split("#")[0] not in names_beside:
            problems.append(f"guide.html links to {link}, which the release does not hold")
    return problems


def digest_problems(path):
    with open(path, "rb") as file:
        digest = hashlib.sha256(file.read()).hexdigest()
    try:
        with open(path + ".sha256", encoding="ascii") as file:
            recorded = file.read().split()
    except OSError as error:
        return [f"no digest file: {error}"]
    if recorded != [digest, os.path.basename(path)]:
        return [f"{path}.sha256 says {' '.join(recorded)}; the SHA-256 is {digest}"]
    return []


def installer_problems(installer):
    try:
        with open(installer, "rb") as file:
            data = file.read()
    except OSError as error:
        return [f"no installer: {error}"]
    problems = [f"the installer: {problem}" for problem in pe_problems(data)]
    if NSIS_SIGNATURE not in data:
        problems.append("the installer carries no NSIS header")
    return problems + digest_problems(installer)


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
        if f"{top}/guide.html" in names:
            beside = {name[len(top) + 1:] for name in names}
            failures += guide_problems(zip_file.read(f"{top}/guide.html"), beside)

    failures += digest_problems(archive)
    failures += installer_problems(os.path.join(os.path.dirname(archive), f"{top}-installer.exe"))
    return failures


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    failures = check(sys.argv[1])
    for failure in failures:
        print(f"check_release: {failure}", file=sys.stderr)
    if failures:
        sys.exit(1)
    print(f"check_release: {os.path.basename(sys.argv[1])} and the installer beside it hold what a release should")


if __name__ == "__main__":
    main()
