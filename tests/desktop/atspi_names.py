#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader hears: the program's windows read through AT-SPI.

Starts tavimo with Qt's accessibility bridge on, finds it on the AT-SPI
desktop, and checks that every text box and progress bar has its name and
the boxes beside their label are labelled by it; then opens the calculator
through its button's action and checks its boxes too. Then starts the
practice window alone (tavimo --practice, with a scratch settings folder),
checks its cards, operators and labels, plays the day's hand by the
buttons' actions, checks that the chosen card and operator are checked and
that the verdict and the statistics reach the screen reader as the labels'
descriptions, the verdict also as the window's alert.

Run on a display with a window manager; without a D-Bus session bus it
starts one with dbus-run-session:
  with-window-manager.sh atspi_names.py TAVIMO
Exits 77 (a skip) with the reason when AT-SPI cannot run here.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77


def skip(why):
    print(f"SKIPPED: {why}", file=sys.stderr)
    sys.exit(SKIP)


try:
    import pyatspi
except ImportError:
    skip("pyatspi is not installed (Debian python3-pyatspi)")

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"

# Main window: (role, name, label that names it or None).
MAIN = [
    ("text", "第一个数", None),
    ("text", "第二个数", None),
    ("text", "第三个数", None),
    ("text", "第四个数", None),
    ("text", "所要求的解", "输入所要求的解"),
    ("text", "找解过程", None),
    ("text", "所有可能解", None),
    ("progress bar", "找解进度", None),
    # Spaced out with blanks on screen, named without them.
    ("push button", "开始", None),
    ("push button", "例子", None),
    ("push button", "说明", None),
]
PRACTICE = [
    ("text", "目标", "目标"),
    ("text", "你的算式", "你的算式"),
    ("push button", "牌1", None),
    ("push button", "牌4", None),
    # The operators by their names, not their signs.
    ("push button", "加", None),
    ("push button", "减", None),
    ("push button", "乘", None),
    ("push button", "除", None),
    ("push button", "撤销", None),
    ("push button", "重来", None),
    ("label", "结果", None),
    ("label", "用时", None),
    ("label", "统计", None),
    ("text", "提示和答案", None),
]
CALCULATOR = [
    ("text", "表达式", None),
    ("text", "结果", None),
]


def nodes(root):
    """Every accessible below root, depth first."""
    stack = [root]
    while stack:
        node = stack.pop()
        yield node
        try:
            count = node.childCount
        except Exception:
            continue
        for i in reversed(range(count)):
            child = node.getChildAtIndex(i)
            if child is not None:
                stack.append(child)


def labels_of(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names.extend(relation.getTarget(i).name for i in range(relation.getNTargets()))
    return names


def wait_for(find, what, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.2)
    raise AssertionError(f"no {what} on the AT-SPI desktop within {seconds} s")


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "Tavimo" and app.childCount > 0:
            return app
    return None


def window(app, title):
    for node in nodes(app):
        if node.getRoleName() in ("frame", "filler", "dialog", "window") and node.name == title:
            return node
    return None


def check(root, expected, where):
    failures = []
    # A top-level window, not a client area ("filler").
    if root.getRoleName() != "frame":
        failures.append(f"{where}: the role is {root.getRoleName()!r}, not a window's ('frame')")
    present = {(n.getRoleName(), n.name): n for n in nodes(root)}
    for role, name, label in expected:
        node = present.get((role, name))
        if node is None:
            failures.append(f"{where}: no {role} named {name!r}")
            continue
        if label is not None and label not in labels_of(node):
            failures.append(f"{where}: {name!r} is not labelled by {label!r}")
    # Nothing a screen reader would call only "text".
    for node in nodes(root):
        if node.getRoleName() in ("text", "progress bar") and not node.name.strip():
            failures.append(f"{where}: a {node.getRoleName()} without a name")
    return failures


def check_practice(program):
    """The practice window alone: its names, then a hand played by the
    buttons' actions, whose verdict and statistics a screen reader reads."""
    settings = tempfile.mkdtemp()
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", XDG_CONFIG_HOME=settings)
    practice = subprocess.Popen([program, "--practice"], env=env)
    try:
        def practice_window():
            app = application()
            try:
                return window(app, "24点练习") if app is not None else None
            except Exception:  # the main window's program, going away
                return None

        win = wait_for(practice_window, "practice window")
        failures = check(win, PRACTICE, "practice window")

        def press(prefix):
            button = wait_for(lambda: next((n for n in nodes(win) if n.getRoleName() == "push button"
                                            and n.name.startswith(prefix)), None), prefix)
            button.queryAction().doAction(0)
            time.sleep(0.2)

        def checked(prefix):
            button = next(n for n in nodes(win) if n.getRoleName() == "push button" and n.name.startswith(prefix))
            return button.getState().contains(pyatspi.STATE_CHECKED)

        press("今日一题")
        # Cards 1 and 2 into place 2, then 2 and 3 into 3, then 3 and 4.
        for first, second in (("牌1: ", "牌2: "), ("牌2: ", "牌3: "), ("牌3: ", "牌4: ")):
            press(first)
            # The chosen card and operator are checked, the others not.
            if not checked(first) or checked(second):
                failures.append(f"practice window: {first!r} chosen is not the one checked")
            press("加")
            if not checked("加"):
                failures.append("practice window: the chosen operator is not checked")
            press(second)
        verdict = next(n for n in nodes(win) if n.getRoleName() == "label" and n.name == "结果")
        said = wait_for(lambda: verdict.description or None, "verdict")
        # Right, or what the presses built and its value: "((9+10)+1)+12 等于 32，不是 24。"
        if not (said.startswith("正确") or " 等于 " in said):
            failures.append(f"practice window: the verdict reads {said!r}")
        # Said by the window's alert, which a screen reader speaks as it comes.
        alert = next((n for n in nodes(win) if n.getRoleName() == "alert"), None)
        if alert is None or alert.name != said:
            failures.append(f"practice window: the alert says {alert.name if alert else None!r}, not {said!r}")
        stats = next(n for n in nodes(win) if n.getRoleName() == "label" and n.name == "统计")
        if not stats.description.startswith("已解 "):
            failures.append(f"practice window: the statistics read {stats.description!r}")
        return failures
    finally:
        practice.terminate()
        practice.wait(timeout=10)
        shutil.rmtree(settings, ignore_errors=True)


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    if not os.access(LAUNCHER, os.X_OK):
        skip(f"{LAUNCHER} is missing (Debian at-spi2-core)")
    if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        runner = shutil.which("dbus-run-session")
        if runner is None:
            skip("no D-Bus session bus, and no dbus-run-session to start one (Debian dbus)")
        os.execv(runner, [runner, "--", sys.executable, os.path.abspath(__file__), sys.argv[1]])
    bus = subprocess.Popen([LAUNCHER, "--launch-immediately"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    program = subprocess.Popen([sys.argv[1]], env=env)
    try:
        try:
            app = wait_for(application, "Tavimo")
        except AssertionError as error:
            skip(f"the AT-SPI registry shows no application here ({error})")
        main_window = wait_for(lambda: window(app, "Tavimo1.0"), "main window")
        failures = check(main_window, MAIN, "main window")

        button = next((n for n in nodes(main_window)
                       if n.getRoleName() == "push button" and n.name == "附：自制小计算器"), None)
        if button is None:
            failures.append("main window: no calculator button")
        else:
            button.queryAction().doAction(0)
            calculator = wait_for(lambda: window(app, "Form2"), "calculator")
            failures += check(calculator, CALCULATOR, "calculator")
        program.terminate()
        program.wait(timeout=10)
        failures += check_practice(sys.argv[1])

        for failure in failures:
            print(f"FAIL: {failure}", file=sys.stderr)
        if not failures:
            print("every box and bar has its name")
        return 1 if failures else 0
    finally:
        program.terminate()
        program.wait(timeout=10)
        bus.terminate()


if __name__ == "__main__":
    sys.exit(main())
