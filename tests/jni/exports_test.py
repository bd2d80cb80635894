#!/usr/bin/env python3
"""libtessarinth.so shows the JVM exactly its entry points: the host bridge's
(named by the host's class), the promotion helper's two, JNI_OnLoad, and the
natives NativeGame.java declares. Nothing of the game itself is exported.

usage: exports_test.py LIBTESSARINTH NATIVEGAME_JAVA
"""
import re
import subprocess
import sys

lib, java = sys.argv[1], sys.argv[2]
expected = {"JNI_OnLoad"}
expected |= {"Java_com_plovtek_utils_JNIManager_" + n for n in (
    "receive", "receiveInt", "receiveChar", "receiveByte", "gameStart", "callbackAchievement", "getStr",
    "getWinCount", "getLoseCount", "getMapLevel", "getMode")}
expected |= {"Java_com_plovtek_util_MoreManager_NativeMoreSet", "Java_com_plovtek_util_MoreManager_NativeInstallPackage"}
with open(java) as f:
    natives = re.findall(r"\bnative\s+\w+\s+(\w+)\s*\(", f.read())
expected |= {"Java_com_plovtek_tessarinth_NativeGame_" + n for n in natives}

out = subprocess.run(["nm", "-D", "--defined-only", lib], capture_output=True, text=True, check=True).stdout
exported = {line.split()[-1].split("@")[0] for line in out.splitlines() if line.strip()}
extra, missing = sorted(exported - expected), sorted(expected - exported)
for name in extra[:20]:
    print("FAIL exported but not an entry point:", name)
if len(extra) > 20:
    print("FAIL ... and %d more" % (len(extra) - 20))
for name in missing:
    print("FAIL entry point not exported:", name)
print("exports: %d symbols, %d entry points expected" % (len(exported), len(expected)))
sys.exit(1 if extra or missing else 0)
