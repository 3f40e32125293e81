#!/usr/bin/python3
"""The program as a screen reader meets it: on a virtual display, with the
accessibility bus, the main window and every window it opens, read through
AT-SPI as Orca reads them. Fails on a window that is not presented as a
window or dialog, on a control or list entry without a name, on a list whose
current entry does not follow the keys, and on names that differ from those
expected, word for word.

    accessibility_tree.py TRAMROK TRBDAT [--dump FILE]

Starts its own Xvfb, session bus and accessibility bus; exits 77 (skipped)
when one of them, or the Python AT-SPI bindings, is missing. --dump writes
the tree of every window it opens to FILE.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77
STALLED = 75
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"

# Roles a rider acts on or reads from, and pictures: each needs a name. Containers (panels,
# fillers, scroll bars, menus, whose item names them) may go without.
NAMED_ROLES = {
    "push button", "toggle button", "check box", "radio button", "combo box", "spin button",
    "list", "list item", "page tab", "menu item", "check menu item", "text", "entry",
    "table", "table cell", "tree", "tree item", "slider", "password text", "image",
}

# The test network: one line "4" of three variants over four stops.
#   route:     Dworzec  Rynek Główny  Borki Leśne  Zajezdnia
#   variant a:    0          2            9            -      (ends before the route's end)
#   variant b:    0          2            9           12
# Working days 6:30 a with mark n, 7:00 b; Saturdays 8:00 a.
NETWORK = {
    "version": "1.0",
    "date": "2024-09-02",
    "notes": ["Rozkład testowy"],
    "marks": [{"letter": "n", "text": "kurs wykonywany autobusem niskopodłogowym"}],
    "stops": [
        {"number": 1, "name": "Dworzec"},
        {"number": 2, "name": "Rynek Główny"},
        {"number": 3, "name": "Borki Leśne"},
        {"number": 4, "name": "Zajezdnia"},
    ],
    "lines": [{
        "number": 4,
        "name": "4",
        "endStops": "Dworzec - Zajezdnia",
        "routeDescription": "Rynek Główny",
        "notes": "Uwagi do linii",
        "route": [
            ["Dworzec", 0, 0],
            ["Rynek Główny", 2, 2],
            ["Borki Leśne", 9, 9],
            ["Zajezdnia", None, 12],
        ],
        "departures": {"workdays": ["6:30 a n", "7:00 b"], "saturdays": ["8:00"]},
    }],
}


def outer(tramrok, trbdat, dump):
    for tool in ("Xvfb", "dbus-run-session"):
        if shutil.which(tool) is None:
            print(f"skipped: {tool} is not installed")
            return SKIP
    if not os.access(BUS_LAUNCHER, os.X_OK):
        print("skipped: at-spi2-core is not installed")
        return SKIP
    if subprocess.run([sys.executable, "-c", "import pyatspi"], capture_output=True).returncode != 0:
        print("skipped: python3-pyatspi is not installed")
        return SKIP
    work = tempfile.mkdtemp(prefix="trb-a11y-")
    try:
        xvfb, display = start_xvfb()
        if xvfb is None:
            print("Xvfb did not start")
            return 1
        try:
            env = dict(os.environ, DISPLAY=":" + display, TRB_A11Y_WORK=work, HOME=work,
                       XDG_CONFIG_HOME=os.path.join(work, "config"), XDG_RUNTIME_DIR=work,
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
            # Under AddressSanitizer the strict check of string calls trips in
            # libxkbcommon, which reads the X server's keymap with strndup over
            # a reply without a terminating NUL: a system library's, on the X
            # platform only. Every other test keeps the check.
            if env.get("ASAN_OPTIONS"):
                env["ASAN_OPTIONS"] += ":strict_string_checks=0"
            env.pop("QT_QPA_PLATFORMTHEME", None)
            env.pop("QT_SCALE_FACTOR", None)
            command = ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__), tramrok, trbdat]
            if dump:
                command += ["--dump", dump]
            code = subprocess.run(command, env=env, timeout=150).returncode
            if code == STALLED:
                print("The run stalled: once more, on fresh buses.")
                code = subprocess.run(command, env=env, timeout=150).returncode
            return code
        finally:
            xvfb.terminate()
            xvfb.wait()
    finally:
        shutil.rmtree(work, ignore_errors=True)


def start_xvfb():
    """A display of the test's own, away from the low numbers that desktops and other runs take."""
    first = 100 + os.getpid() % 800
    for number in range(first, first + 40):
        if os.path.exists(f"/tmp/.X{number}-lock") or os.path.exists(f"/tmp/.X11-unix/X{number}"):
            continue
        read, write = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", f":{number}", "-displayfd", str(write), "-screen", "0", "1366x768x24",
                                 # No reset when the last client leaves: the accessibility bus's
                                 # launcher connects and leaves before the program comes.
                                 "-noreset", "-nolisten", "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as pipe:
            display = pipe.readline().strip()
        if display:
            return xvfb, display
        xvfb.wait()
    return None, None


class Failures:
    def __init__(self):
        self.items = []

    def add(self, text):
        print("FAIL: " + text)
        self.items.append(text)


def inner(tramrok, trbdat, dump):
    import faulthandler

    import pyatspi
    from gi.repository import GLib

    # A run that stalls (the bus stack has been seen to, once, on a machine
    # loaded many times over) says where it stood and ends, for one more run.
    def stalled():
        print("stalled here:", flush=True)
        faulthandler.dump_traceback(all_threads=True)
        os._exit(STALLED)

    watchdog = threading.Timer(90, stalled)
    watchdog.daemon = True
    watchdog.start()
    started = time.monotonic()

    def step(text):
        print(f"{time.monotonic() - started:6.2f} s  {text}", flush=True)

    work = os.environ["TRB_A11Y_WORK"]
    bus = subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    # Qt looks for the accessibility bus once, as the program starts: it must be there by then.
    from gi.repository import Gio
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def bus_is_up():
        reply = session.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                  "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)), None,
                                  Gio.DBusCallFlags.NONE, -1, None)
        return reply.unpack()[0]

    deadline = time.monotonic() + 30
    while not bus_is_up():
        if time.monotonic() > deadline:
            print("FAIL: the accessibility bus did not come up")
            return 1
        time.sleep(0.05)
    data = os.path.join(work, "network")
    os.makedirs(data)
    with open(os.path.join(work, "network.json"), "w", encoding="utf-8") as f:
        json.dump(NETWORK, f, ensure_ascii=False)
    subprocess.run([trbdat, "build", os.path.join(work, "network.json"), "-o", data], check=True)
    log = open(os.path.join(work, "program.log"), "w+", encoding="utf-8")
    program = subprocess.Popen([tramrok], cwd=data, stdout=log, stderr=subprocess.STDOUT)
    failures = Failures()
    dump_file = open(dump, "w", encoding="utf-8") if dump else None

    def wait(what, find, timeout=30.0):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            try:
                found = find()
            except GLib.Error:
                # An object that went away while it was read (a window closing).
                found = None
            if found is not None:
                return found
            time.sleep(0.05)
        raise RuntimeError("not found in time: " + what)

    def application():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            child = desktop.getChildAtIndex(i)
            if child is not None and child.name == "Tramrok":
                return child
        return None

    def children(node):
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                yield child

    def showing(node):
        return node.getState().contains(pyatspi.STATE_SHOWING)

    def find(node, role, name=None):
        for child in children(node):
            if child.getRoleName() == role and (name is None or child.name == name):
                return child
            if child.getRoleName() != "list":
                found = find(child, role, name)
                if found is not None:
                    return found
        return None

    def windows():
        return [w for w in children(app) if w.getRoleName() not in ("popup menu", "push button") and showing(w)]

    def window_named(name):
        step("waiting for " + name)
        return wait("window " + name, lambda: next((w for w in windows() if w.name == name), None))

    def write_tree(node, depth=0):
        line = "  " * depth + f"[{node.getRoleName()}] name={node.name!r}"
        if node.description:
            line += f" desc={node.description!r}"
        dump_file.write(line + "\n")
        for child in children(node):
            if showing(child) or child.getRoleName() == "list item":
                write_tree(child, depth + 1)

    def check_names(window, where):
        if window.getRoleName() not in ("frame", "dialog"):
            failures.add(f"{where}: presented as a {window.getRoleName()}, not as a window")
        if not window.name.strip():
            failures.add(f"{where}: a window without a name")
        if dump_file:
            dump_file.write(f"\n# {where}\n")
            write_tree(window)

        def walk(node, path):
            role = node.getRoleName()
            if role in NAMED_ROLES and not node.name.strip():
                failures.add(f"{where}: a {role} without a name at {path}")
            for i, child in enumerate(children(node)):
                # Every entry of a list counts, shown or scrolled off.
                if showing(child) or role == "list":
                    walk(child, f"{path}/{child.getRoleName()}[{i}]")

        walk(window, window.getRoleName())

    def press(window, role, name):
        """Clicks a control as the mouse does (an action of the bus would wait for a modal window to end)."""
        control = wait(f"{role} {name!r}",
                       lambda: (lambda c: c if c is not None and showing(c) else None)(find(window, role, name)))
        click(control)

    def choose(window, menu, item):
        press(window, "menu item", menu)
        press(window, "menu item", item)

    def click(node):
        x, y, w, h = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        pyatspi.Registry.generateMouseEvent(x + w // 2, y + h // 2, "b1c")

    def names_of(lst):
        return [child.name for child in children(lst)]

    def expect_names(where, lst, expected):
        actual = names_of(lst)
        if actual != expected:
            failures.add(f"{where}: {actual!r}, expected {expected!r}")

    def key_events(keysym, count):
        """Presses a key and gathers the focus events that follow."""
        events = []

        def on_event(event):
            if event.detail1 == 1:
                events.append((event.source.getRoleName(), event.source.name))

        pyatspi.Registry.registerEventListener(on_event, "object:state-changed:focused")

        def send():
            for _ in range(count):
                pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)
                time.sleep(0.1)
            GLib.timeout_add(400, lambda: pyatspi.Registry.stop())
            return False

        GLib.timeout_add(50, send)
        pyatspi.Registry.start()
        pyatspi.Registry.deregisterEventListener(on_event, "object:state-changed:focused")
        return events

    try:
        app = wait("the program on the accessibility bus", application, timeout=60)
        main = window_named("Trambor Komunikacji Miejskiej v.2.1")
        stops = wait("the stop list", lambda: find(main, "list", "Przystanki"))
        expect_names("the stop list", stops, ["Borki Leśne", "Dworzec", "Rynek Główny", "Zajezdnia"])

        # The keys move the current entry, and the screen reader hears of each.
        click(stops.getChildAtIndex(0))
        events = key_events(0xFF54, 2)  # Down, twice
        heard = [name for role, name in events if role == "list item"]
        if heard[-2:] != ["Dworzec", "Rynek Główny"]:
            failures.add(f"moving down the stop list was heard as {events!r}")

        lines = wait("the lines at Rynek Główny",
                     lambda: (lambda l: l if l is not None and l.childCount == 1 else None)(find(main, "list", "Linie")))
        expect_names("the lines at the stop", lines, ["4 - Dworzec - Zajezdnia"])
        click(lines.getChildAtIndex(0))
        departures = wait("the departures", lambda: find(main, "list", "Odjazdy – Dni robocze"))
        wait("two departures", lambda: departures if departures.childCount == 2 else None)
        expect_names("the departures", departures, [
            "6:32, wariant a, kurs do: Borki Leśne, n: kurs wykonywany autobusem niskopodłogowym",
            "7:02, wariant b",
        ])
        route = wait("the route", lambda: find(main, "list", "Trasa przejazdu – wariant A"))
        expect_names("the route", route, [
            "Dworzec, 2 minuty wcześniej",
            "Rynek Główny, przystanek wybrany",
            "Borki Leśne, 7 minut później, przystanek końcowy",
        ])
        check_names(main, "the main window")

        # Each window the main window opens, and those they open.
        press(main, "push button", "Szukaj połączenia")
        search = window_named("Szukaj połączenia bezpośredniego")
        check_names(search, "the search window")
        press(search, "push button", "Zamknij")

        press(main, "push button", "Drukuj rozkład")
        printing = window_named("Drukowanie rozkładu jazdy")
        check_names(printing, "the print window")
        press(printing, "push button", "Wybierz godziny do drukowania")
        hours = window_named("Wybór godzin do drukowania - TRBOS Tarnel 2002")
        check_names(hours, "the hour chooser")
        press(hours, "push button", "Anuluj")
        press(printing, "push button", "Zamknij")

        press(main, "push button", "Ustawienia kolorów")
        colours = window_named("T.R.B.O.S. - TARNEL")
        check_names(colours, "the colour window")
        press(colours, "push button", "Anuluj")

        press(main, "push button", "O programie")
        about = window_named("T.R.B.O.S. TARNEL")
        check_names(about, "the about box")
        press(about, "push button", "Dodatkowa informacja o rozkładzie jazdy")
        notes = window_named("Dodatkowe uwagi odnośnie rozkładu jazdy")
        check_names(notes, "the notes window")
        press(notes, "push button", "OK")
        press(about, "push button", "OK")

        choose(main, "Ulubione przystanki", "Dodaj do ulubionych")
        choose(main, "Ulubione przystanki", "Usuń z ulubionych...")
        favourites = window_named("Usuń z ulubionych")
        check_names(favourites, "the favourites window")
        press(favourites, "push button", "Anuluj")

        choose(main, "Przystanek", "Plakat przystanku…")
        poster = window_named("Plakat przystanku Rynek Główny")
        check_names(poster, "the poster window")
        press(poster, "push button", "Zamknij")

        choose(main, "Przystanek", "Odjazdy z przystanku…")
        board = window_named("Odjazdy z przystanku")
        check_names(board, "the departure board")
        press(board, "push button", "Zamknij")

        # The journey window, with whatever a search from Rynek Główny to
        # Borki Leśne finds now (every entry named, or the answer said).
        choose(main, "Podróż", "Zaplanuj podróż…")
        journey = window_named("Podróż")
        destinations = wait("the destination list", lambda: find(journey, "list", "Przystanek docelowy"))
        click(wait("the destinations", lambda: destinations.getChildAtIndex(0) if destinations.childCount else None))
        press(journey, "push button", "Szukaj połączeń")
        time.sleep(1.0)
        check_names(journey, "the journey window")
        press(journey, "push button", "Zamknij")

        # The windows that stay open beside the main window.
        choose(main, "Podróż", "Zaplanuj podróż…")
        check_names(window_named("Podróż"), "the journey window")
        choose(main, "Przystanek", "Odjazdy z przystanku…")
        check_names(window_named("Odjazdy z przystanku"), "the departure board")

        press(main, "push button", "Pomoc do programu")
        help_window = wait("the help window",
                           lambda: next((w for w in windows() if find(w, "push button", "Spis treści")), None))
        check_names(help_window, "the help window")
    except Exception as error:  # a window that did not come is a failure like any other
        failures.add(f"{type(error).__name__}: {error}")
    finally:
        program.terminate()
        try:
            program.wait(timeout=10)
        except subprocess.TimeoutExpired:
            program.kill()
        bus.terminate()
        if dump_file:
            dump_file.close()
        if failures.items:
            log.seek(0)
            print("The program's output:\n" + log.read())
        log.close()

    print(f"{0 if failures.items else 1} passed, {1 if failures.items else 0} failed")
    return 1 if failures.items else 0


def main():
    args = sys.argv[1:]
    dump = None
    if "--dump" in args:
        at = args.index("--dump")
        dump = os.path.abspath(args[at + 1])
        del args[at:at + 2]
    if len(args) != 2:
        print(__doc__)
        return 2
    tramrok, trbdat = (os.path.abspath(a) for a in args)
    if "TRB_A11Y_WORK" in os.environ:
        return inner(tramrok, trbdat, dump)
    return outer(tramrok, trbdat, dump)


if __name__ == "__main__":
    sys.exit(main())
