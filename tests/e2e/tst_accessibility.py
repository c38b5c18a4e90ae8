#!/usr/bin/python3
# SPDX-FileCopyrightText: The Pebblecast developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The real window as a screen reader meets it.

The window runs on an X display of its own (Xvfb) with Qt's accessibility bridge on, on a private
session bus with its own accessibility bus, in host 0 of two network namespaces joined by a veth
pair; `pebblecast` of the command line is the other device, in host 1. The test walks the
accessible tree of every screen and dialog, checks names, roles and states, and sends and
receives files through accessible actions alone: no key and no pointer reaches the window.

Run inside `unshare -n` (as ctest is run here): it makes the two namespaces itself, then runs its
inner half inside host 0 under dbus-run-session and xvfb-run.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
BUILD = os.environ.get("PEBBLECAST_BUILD_DIR", "")
WINDOW = os.path.join(BUILD, "bin", "wren_relay")
CLI = os.path.join(BUILD, "src", "cli", "pebblecast")
ADDRESSES = ("10.231.0.1", "10.231.0.2")
# How long a step of the window may take on a loaded machine; no check measures time.
PATIENCE = 60


def ip(*arguments):
    subprocess.run(("ip",) + arguments, check=True, capture_output=True)


def only_loopback_is_up():
    up = subprocess.run(["ip", "-o", "link", "show", "up"], capture_output=True, text=True)
    names = [line.split(":")[1].strip() for line in up.stdout.splitlines()]
    return up.returncode == 0 and names == ["lo"]


def outer():
    if not only_loopback_is_up():
        print("SKIP: creates network namespaces: run inside `unshare -n`")
        return SKIP
    for tool in ("dbus-run-session", "xvfb-run", "ip"):
        if shutil.which(tool) is None:
            print(f"SKIP: {tool} is missing (scripts/setup)")
            return SKIP
    tag = f"{os.getpid()}"
    hosts = (f"pebblecast-a11y-{tag}-a", f"pebblecast-a11y-{tag}-b")
    links = (f"pa{tag[-11:]}a", f"pa{tag[-11:]}b")
    made = []
    try:
        for host in hosts:
            ip("netns", "add", host)
            made.append(host)
        ip("link", "add", links[0], "netns", hosts[0], "type", "veth", "peer", "name", links[1],
           "netns", hosts[1])
        for host, link, address in zip(hosts, links, ADDRESSES):
            ip("-n", host, "addr", "add", address + "/24", "broadcast", "10.231.0.255", "dev", link)
            ip("-n", host, "link", "set", "lo", "up")
            ip("-n", host, "link", "set", link, "up")
            ip("-n", host, "route", "add", "default", "dev", link)
    except (subprocess.CalledProcessError, FileNotFoundError) as error:
        for host in made:
            ip("netns", "del", host)
        print(f"SKIP: no network namespaces here: {error}")
        return SKIP
    try:
        with tempfile.TemporaryDirectory() as runtime:
            env = dict(os.environ)
            # The accessibility bus's socket goes into a folder of this run; nothing of the
            # user's session is reachable from here.
            env["XDG_RUNTIME_DIR"] = runtime
            os.chmod(runtime, 0o700)
            for name in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "DISPLAY"):
                env.pop(name, None)
            inner = ["ip", "netns", "exec", hosts[0], "dbus-run-session", "--", "xvfb-run", "-a",
                     "-s", "-screen 0 1280x1024x24", sys.executable, os.path.abspath(__file__),
                     "--inner", hosts[1]]
            return subprocess.run(inner, env=env).returncode
    finally:
        for host in hosts:
            ip("netns", "del", host)


class Reader:
    """The window's application in the accessibility tree, and what a reader does with it."""

    def __init__(self, pyatspi, app):
        self.pyatspi = pyatspi
        self.app = app

    def nodes(self, root=None):
        """Every node under root that still exists while the walk reaches it: a screen that goes
        away takes its nodes along at any moment."""
        root = root or self.app
        root.clear_cache()
        stack = [root]
        while stack:
            node = stack.pop()
            try:
                children = [child for child in node if child is not None]
                node.getRoleName()
            except Exception:  # GLib.GError: the object is gone.
                continue
            yield node
            stack.extend(reversed(children))

    def showing(self, node):
        return node.getState().contains(self.pyatspi.STATE_SHOWING)

    def state(self, node, state):
        return node.getState().contains(state)

    def find(self, role, name=None, contains=None, root=None):
        for node in self.nodes(root):
            try:
                if node.getRoleName() != role or not self.showing(node):
                    continue
                if name is not None and node.name != name:
                    continue
                if contains is not None and not all(part in node.name for part in contains):
                    continue
            except Exception:  # GLib.GError: the object went away while it was read.
                continue
            return node
        return None

    def wait(self, role, name=None, contains=None, root=None, gone=False):
        deadline = time.monotonic() + PATIENCE
        while time.monotonic() < deadline:
            found = self.find(role, name, contains, root)
            if (found is None) == gone:
                return found
            time.sleep(0.1)
        what = f"{role} {name!r}" + (f" containing {contains}" if contains else "")
        raise AssertionError(f"{what} {'still shows' if gone else 'never showed'}:\n"
                             + self.dump(root))

    def dump(self, root=None):
        lines = []
        for node in self.nodes(root):
            try:
                if self.showing(node):
                    lines.append(f"  [{node.getRoleName()}] {node.name!r} {node.description!r}")
            except Exception:  # GLib.GError: gone meanwhile.
                continue
        return "\n".join(lines)

    def act(self, node, action="Press"):
        actions = node.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        assert action in names, f"{node.getRoleName()} {node.name!r} offers only {names}"
        actions.doAction(names.index(action))

    def press(self, role, name=None, contains=None, root=None):
        self.act(self.wait(role, name, contains, root))

    # Every control that shows says what it is for, and no glyph's name is read as text.
    def check_screen(self, root=None):
        controls = {"push button", "check box", "radio button", "page tab", "list item",
                    "text", "entry", "link", "progress bar"}
        for node in self.nodes(root):
            if not self.showing(node):
                continue
            role = node.getRoleName()
            if role in controls:
                assert node.name.strip(), f"an unnamed {role}:\n{self.dump(root)}"
            if role in ("label", "heading", "static"):
                assert not re.fullmatch(r"[a-z0-9_]+", node.name), \
                    f"a glyph read as text: {node.name!r}"


def find_app(pyatspi, name):
    deadline = time.monotonic() + PATIENCE
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    raise AssertionError(f"{name} never joined the accessibility bus")


def start_window(home):
    env = dict(os.environ)
    env.update({
        "HOME": home,
        "XDG_CONFIG_HOME": os.path.join(home, "config"),
        "XDG_DATA_HOME": os.path.join(home, "data"),
        "XDG_DOWNLOAD_DIR": os.path.join(home, "Downloads"),
        "PEBBLECAST_INSTANCE_SOCKET": os.path.join(home, "instance.socket"),
        "QT_QPA_PLATFORM": "xcb",
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        "QSG_RENDER_LOOP": "basic",
        "ASAN_OPTIONS": "detect_leaks=0",
    })
    return subprocess.Popen([WINDOW], env=env)


def cli(peer, home, *arguments):
    env = dict(os.environ)
    env.update({"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
                "XDG_DATA_HOME": os.path.join(home, ".local/share")})
    return subprocess.Popen(["ip", "netns", "exec", peer, CLI] + list(arguments), env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def finished(process):
    out, err = process.communicate(timeout=PATIENCE)
    assert process.returncode == 0, f"pebblecast ended with {process.returncode}: {err}"
    return out + err


def files_named(folder, name):
    return [os.path.join(at, name) for at, _, names in os.walk(folder) if name in names]


def write(path, text):
    with open(path, "w") as file:
        file.write(text)


def notice(reader, text):
    """A notice of the snack bar is an alert with its text, which a reader announces as it
    shows; it goes again by itself."""
    reader.wait("alert", text)
    reader.wait("alert", gone=True)


def onboarding(reader):
    for page in range(3):
        reader.wait("heading")
        reader.check_screen()
        if page < 2:
            reader.wait("push button", "Skip")
            reader.press("push button", "Next")
        else:
            reader.wait("push button", "Skip", gone=True)
            reader.press("push button", "Get Started")


def home_screen(reader):
    tabs = reader.wait("page tab list")
    # Qt Quick 6.4 reads a control's role from its type: tabs, options and switches are buttons.
    receive = reader.wait("push button", "Receive", root=tabs)
    assert reader.state(receive, reader.pyatspi.STATE_SELECTED)
    assert not reader.state(reader.wait("push button", "Send", root=tabs),
                            reader.pyatspi.STATE_SELECTED)
    reader.wait("heading", "Pebblecast")
    reader.wait("heading", "Incoming Files")
    reader.wait("label", "Waiting for files…")
    reader.wait("push button", "Settings")
    reader.check_screen()


def address_dialog(reader):
    reader.press("push button", "Send", root=reader.wait("page tab list"))
    reader.press("push button", "Send to an address…")
    dialog = reader.wait("dialog", "Send to an address")
    assert "guest Wi-Fi" in dialog.description
    reader.wait("text", "IP address or host name", root=dialog)
    reader.wait("text", "Port", root=dialog)
    # Qt Quick 6.4 tells no reader that a control is disabled, so only the name is checked.
    reader.wait("push button", "Continue", root=dialog)
    reader.check_screen(dialog)
    reader.press("push button", "Cancel", root=dialog)
    reader.wait("dialog", gone=True)


def pick_file(reader, name):
    reader.press("push button", "Select files")
    picker = reader.wait("dialog", "Select Files")
    reader.check_screen(picker)
    reader.press("list item", contains=[name], root=picker)
    reader.wait("dialog", gone=True)


def send_files(reader, sender_home, peer, sent):
    """One whole send to the command line's receiver, a file removed by its own button and by
    the one for the selected files, picked again each time, and the batch's outcome read from
    its cards."""
    out = tempfile.mkdtemp(dir=sender_home)
    receiver = cli(peer, sender_home, "receive", "--once", "--yes", "--name", "Far Receiver",
                   "--dir", out)
    reader.press("push button", "Send", root=reader.wait("page tab list"))
    reader.wait("heading", "Nearby Devices")
    reader.wait("push button", "Refresh device list")
    tile = reader.wait("push button", contains=["Far Receiver", ADDRESSES[1]])
    reader.check_screen()
    reader.act(tile)

    reader.wait("push button", "Back")
    reader.wait("push button", "Select files first")
    reader.check_screen()
    name = os.path.basename(sent)
    pick_file(reader, name)
    row = reader.wait("list item", contains=[name])
    reader.act(row)
    assert reader.state(reader.wait("list item", contains=[name]), reader.pyatspi.STATE_SELECTED)
    reader.press("push button", "Remove " + name)
    reader.wait("list item", contains=[name], gone=True)
    pick_file(reader, name)
    reader.act(reader.wait("list item", contains=[name]))
    reader.press("push button", "Remove selected")
    reader.wait("list item", contains=[name], gone=True)
    notice(reader, "1 file removed")
    pick_file(reader, name)

    reader.press("push button", "Send File to Far Receiver")
    reader.wait("push button", "Done")
    card = reader.wait("list item", contains=[name, "To Far Receiver", "Done", "100%"])
    reader.wait("progress bar", contains=["100%"])
    reader.check_screen()
    finished(receiver)
    with open(sent) as original, open(files_named(out, name)[0]) as arrived:
        assert arrived.read() == original.read()
    assert card is not None
    reader.press("push button", "Done")
    reader.wait("heading", "Nearby Devices")


def receive_files(reader, peer_home, peer, window_home, sent, saved_as):
    """One whole receive from the command line's sender: the request is read out as its dialog
    opens, accepted with a press, and the file is saved under saved_as."""
    reader.press("push button", "Receive", root=reader.wait("page tab list"))
    reader.wait("heading", "Incoming Files")
    sender = cli(peer, peer_home, "send", "--name", "Far Sender", "--to", ADDRESSES[0], sent)
    dialog = reader.wait("dialog", "Incoming File")
    for fact in ("From: Far Sender", "Total: 1 file", "Do you want to receive this file?"):
        assert fact in dialog.description, f"{fact!r} not in {dialog.description!r}"
    reader.wait("push button", "Decline", root=dialog)
    reader.check_screen(dialog)
    reader.press("push button", "Accept", root=dialog)
    reader.wait("push button", "Done")
    reader.wait("list item", contains=[saved_as, "From Far Sender", "Done"])
    reader.wait("label", "From: Far Sender")
    reader.check_screen()
    finished(sender)
    saved = files_named(window_home, saved_as)
    assert saved, f"{saved_as} was not saved in {window_home}"
    reader.press("push button", "Done")
    reader.wait("heading", "Incoming Files")


def settings_and_history(reader):
    reader.press("push button", "Settings")
    light = reader.wait("push button", "Light")
    dark = reader.wait("push button", "Dark")
    assert reader.state(light, reader.pyatspi.STATE_CHECKED) != \
        reader.state(dark, reader.pyatspi.STATE_CHECKED)
    for option in ("Dark", "Light"):
        reader.press("push button", option)
        deadline = time.monotonic() + PATIENCE
        while not reader.state(reader.find("push button", option), reader.pyatspi.STATE_CHECKED):
            assert time.monotonic() < deadline, f"{option} never became checked"
            time.sleep(0.1)
    visible = "Visible to others while Pebblecast is open"
    was = reader.state(reader.wait("push button", visible), reader.pyatspi.STATE_CHECKED)
    for _ in range(2):
        reader.press("push button", visible)
        deadline = time.monotonic() + PATIENCE
        while reader.state(reader.find("push button", visible), reader.pyatspi.STATE_CHECKED) == was:
            assert time.monotonic() < deadline, "the switch never changed"
            time.sleep(0.1)
        was = not was
    edit = reader.wait("push button", contains=["Device Name, ", ", Edit"])
    reader.wait("heading", "Advanced Options")
    reader.wait("push button", "Change Location")
    reader.check_screen()
    reader.act(edit)
    field = reader.wait("text", "Device Name")
    reader.press("push button", "Save")
    reader.wait("text", field.name, gone=True)

    reader.press("push button", "History")
    reader.wait("heading", "History")
    sent = reader.wait("push button", contains=["to:  Far Receiver", "Done"])
    reader.wait("push button", contains=["from:  Far Sender", "Done"])
    assert sent.description == "Files hidden"
    reader.act(sent)
    reader.wait("label", "report.txt")
    assert reader.find("push button", contains=["to:  Far Receiver"]).description == "Files shown"
    reader.check_screen()
    reader.press("push button", "Clear all")
    dialog = reader.wait("dialog", "Clear all history?")
    assert "cannot be undone" in dialog.description
    reader.check_screen(dialog)
    reader.press("push button", "Cancel", root=dialog)
    reader.wait("dialog", gone=True)
    reader.press("push button", "Back")
    reader.press("push button", "Back")
    reader.wait("heading", "Incoming Files")


def inner(peer):
    import pyatspi

    with tempfile.TemporaryDirectory() as root:
        window_home = os.path.join(root, "window")
        peer_home = os.path.join(root, "peer")
        for folder in (window_home, peer_home):
            os.makedirs(folder)
        sent = os.path.join(window_home, "report.txt")
        write(sent, "the quarterly report\n")
        received = os.path.join(peer_home, "notes.txt")
        write(received, "notes from afar\n")
        window = start_window(window_home)
        try:
            reader = Reader(pyatspi, find_app(pyatspi, "wren_relay"))
            reader.wait("frame", "Pebblecast")
            onboarding(reader)
            home_screen(reader)
            for _ in range(2):
                address_dialog(reader)
                send_files(reader, peer_home, peer, sent)
            # The second copy takes a name of its own beside the first.
            for saved_as in ("notes.txt", "notes(1).txt"):
                receive_files(reader, peer_home, peer, window_home, received, saved_as)
            settings_and_history(reader)
        finally:
            window.terminate()
            window.wait(PATIENCE)
    print("PASS")
    return 0


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--inner":
        sys.exit(inner(sys.argv[2]))
    sys.exit(outer())
