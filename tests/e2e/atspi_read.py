#!/usr/bin/python3
"""atspi_read.py: reads the program's accessible widgets over AT-SPI, as a screen
reader does.

  read <name>             prints {"role", "text", "caret"} of the widget so named
  watch <name> <seconds>  prints the caret offsets the widget announces meanwhile
"""
import json
import sys
import time

import pyatspi
from gi.repository import GLib


def find(name, limit=15):
    end = time.time() + limit
    while time.time() < end:
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.name != "Vantolo":
                continue
            node = pyatspi.findDescendant(app, lambda a: a is not None and a.name == name)
            if node is not None:
                return node
        time.sleep(0.3)
    sys.exit(f"no accessible named {name!r} in the program")


def read(name):
    node = find(name)
    text = node.queryText()
    print(json.dumps({"role": node.getRoleName(), "text": text.getText(0, -1), "caret": text.caretOffset},
                     ensure_ascii=False))


def watch(name, seconds):
    find(name)
    carets = []

    def moved(event):
        if event.source is not None and event.source.name == name:
            carets.append(event.detail1)

    pyatspi.Registry.registerEventListener(moved, "object:text-caret-moved")
    print("watching", flush=True)
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop())
    pyatspi.Registry.start()
    print(json.dumps(carets))


if __name__ == "__main__":
    if sys.argv[1] == "read":
        read(sys.argv[2])
    else:
        watch(sys.argv[2], float(sys.argv[3]))
