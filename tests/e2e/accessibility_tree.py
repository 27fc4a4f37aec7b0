#!/usr/bin/python3
"""Reads a window of the running program as a screen reader does, through
AT-SPI on the accessibility bus of the session.

  accessibility_tree.py tree TITLE
      one line per element of the window TITLE (a regular expression):
      role | name | description | value, the elements shown, in the tree's
      order; the name is the labels' where there are any, a combo box's own
      list is left out, and its value is its edit box's text.
  accessibility_tree.py events TITLE UNTIL KEYS...
      sends KEYS with xdotool once listening, and prints each event of the
      window's elements, one a line: event | role | name | detail, until a
      line containing UNTIL has been printed (exit 0) or 30 s have passed
      (exit 1). The texts are the element's when the event is read.
"""

import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

DEADLINE = 30.0


def one_line(text):
    return " ".join((text or "").split())


def value_of(element):
    try:
        return "%g" % element.queryValue().currentValue
    except NotImplementedError:
        pass
    try:
        text = element.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return ""


def name_of(element):
    """As a screen reader names it: by its labels where it has any."""
    for relation in element.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            labels = [relation.getTarget(i) for i in range(relation.getNTargets())]
            return " ".join(label.name for label in labels if label is not None)
    return element.name


def find_window(title):
    pattern = re.compile(title)
    start = time.monotonic()
    while time.monotonic() - start < DEADLINE:
        desktop = pyatspi.Registry.getDesktop(0)
        for application in desktop:
            if application is None:
                continue
            for window in application:
                if window is not None and pattern.search(window.name or ""):
                    return window
        time.sleep(0.2)
    sys.exit("no window '%s' in the accessibility tree" % title)


def rows(element, out):
    for child in element:
        if child is None or not child.getState().contains(pyatspi.STATE_SHOWING):
            continue
        role = child.getRoleName()
        value = value_of(child)
        if role == "combo box":
            edits = [c for c in child if c is not None and c.getRoleName() in ("text", "entry")]
            if edits:
                value = value_of(edits[0])
        parts = (role, name_of(child), child.description, value)
        out.append(" | ".join(one_line(part) for part in parts).rstrip())
        if role != "combo box":
            rows(child, out)


def tree(title):
    out = []
    rows(find_window(title), out)
    print("\n".join(out))


def events(title, until, keys):
    window = find_window(title)
    app = window.getApplication()
    seen = {"done": False}
    loop = GLib.MainLoop()

    def heard(event):
        source = event.source
        try:
            if source is None or source.getApplication() != app:
                return
            # Qt sends no new text with a change: the element as it is now.
            if event.type.endswith("accessible-name"):
                detail = ""
            elif event.type.endswith("accessible-description"):
                detail = source.description
            else:
                detail = value_of(source)
            parts = (event.type, source.getRoleName(), name_of(source), detail)
            line = " | ".join(one_line(part) for part in parts).rstrip()
        except Exception:  # an element gone while the event travelled
            return
        print(line, flush=True)
        if until in line:
            seen["done"] = True
            loop.quit()

    kinds = ["object:property-change:accessible-name", "object:property-change:accessible-description",
             "object:property-change:accessible-value", "object:value-changed",
             "object:state-changed:focused"]
    pyatspi.Registry.registerEventListener(heard, *kinds)

    def press():
        subprocess.run(["xdotool", "key"] + keys, check=True)
        return False

    GLib.idle_add(press)
    GLib.timeout_add(int(DEADLINE * 1000), loop.quit)
    loop.run()
    pyatspi.Registry.deregisterEventListener(heard, *kinds)
    if not seen["done"]:
        sys.exit("no event with '%s' within %d s" % (until, DEADLINE))


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "tree":
        tree(sys.argv[2])
    elif len(sys.argv) >= 5 and sys.argv[1] == "events":
        events(sys.argv[2], sys.argv[3], sys.argv[4:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
