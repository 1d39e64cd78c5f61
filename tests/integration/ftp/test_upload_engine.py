#!/usr/bin/env python3
"""Klipora's long-lived upload engine against real vsftpd and pure-ftpd.

A small relay in front of each server's control port records what the
engine sends and what the server answers, per connection; the data
connections go to the server directly. Checked: several uploads share one
login, a successful delete ends the connection so the next upload logs in
again, changed settings open a new connection into the new place, a wrong
password shows the server's own reply, an idle time-out of the server costs
no upload. Then the whole upload branch through `kliptool save-capture`:
the next free number found by probing lighttpd serving the upload folder,
the capture stored by FTP under it, and nothing uploaded when that address
cannot be reached.
"""
import argparse
import os
import socket
import subprocess
import sys
import threading
import traceback
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import ftp_servers  # noqa: E402
from ftp_servers import PureFtpd, Vsftpd, check, free_port, stop  # noqa: E402
from webserver import StaticWebServer  # noqa: E402

CONNECT_FAILED = "Beim Verbinden mit dem FTP-Server trat ein Fehler auf: "
BANNED_PASSWORD = "wrong@example.org"


class ControlRelay:
    """Forwards control connections to `port`; keeps, per connection, the
    lines the client sent and the lines the server answered."""

    def __init__(self, port):
        self.target = port
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(8)
        self.port = self.listener.getsockname()[1]
        self.connections = []  # [(client lines, server lines)]
        self.lock = threading.Lock()
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            server = socket.create_connection(("127.0.0.1", self.target))
            sent, answered = [], []
            with self.lock:
                self.connections.append((sent, answered))
            for source, sink, lines in ((client, server, sent), (server, client, answered)):
                threading.Thread(target=self._pump, args=(source, sink, lines), daemon=True).start()

    def _pump(self, source, sink, lines):
        pending = b""
        while True:
            try:
                chunk = source.recv(65536)
            except OSError:
                chunk = b""
            if not chunk:
                for s in (source, sink):
                    try:
                        s.shutdown(socket.SHUT_RDWR)
                    except OSError:
                        pass
                return
            pending += chunk
            while b"\r\n" in pending:
                line, pending = pending.split(b"\r\n", 1)
                with self.lock:
                    lines.append(line.decode("latin-1"))
            try:
                sink.sendall(chunk)
            except OSError:
                return

    def sent(self):
        """The client's commands per connection (PASS arguments kept)."""
        with self.lock:
            return [list(sent) for sent, _ in self.connections]

    def answers(self):
        with self.lock:
            return [list(answered) for _, answered in self.connections]

    def close(self):
        self.listener.close()


def run_session(tool, relay, server, *ops, passive=True):
    password = urllib.parse.unquote(server.password)
    base = ["set:server=127.0.0.1", "set:port=%d" % relay.port, "set:user=" + server.user,
            "set:password=" + password, "set:dir=" + server.home,
            "set:passive=%d" % (1 if passive else 0)]
    result = subprocess.run([tool, *base, *ops], capture_output=True, text=True, timeout=120)
    check(result.returncode == 0, "upload_session failed: %s" % result.stderr)
    lines = result.stdout.splitlines()
    messages = [line.split("\t", 1)[1].replace("\\r", "\r").replace("\\n", "\n")
                .replace("\\\\", "\\") for line in lines if line.startswith("message\t")]
    results = [line for line in lines if line in ("ok", "failed")][len(base):]
    return results, messages


def commands_of(connection, verb):
    return [line for line in connection if line.split(" ")[0] == verb]


def payload(work, name, size):
    path = os.path.join(work, name)
    with open(path, "wb") as f:
        f.write(os.urandom(size))
    return path


def stored(server, name):
    path = os.path.join(server.directory, name)
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        return f.read()


def check_one_login_and_relogin_after_delete(server, tool, work, passive):
    label = "%s %s" % (server.name, "passive" if passive else "active")
    relay = ControlRelay(server.port)
    try:
        a = payload(work, "a.bin", 300000)
        c = payload(work, "c.bin", 1000)
        results, messages = run_session(tool, relay, server, "put:eng-a.png=" + a,
                                        "text:eng-b.test=<?php\r\n print \"Test\";\r\n?>\r\n",
                                        "delete:eng-b.test", "put:eng-c.png=" + c, passive=passive)
        check(results == ["ok"] * 4 and not messages, "%s: %r %r" % (label, results, messages))
        connections = relay.sent()
        check(len(connections) == 2, "%s: %d connections" % (label, len(connections)))
        first, second = connections
        check(len(commands_of(first, "USER")) == 1 and len(commands_of(second, "USER")) == 1,
              "%s: logins %r" % (label, connections))
        check(commands_of(first, "STOR") == ["STOR eng-a.png", "STOR eng-b.test"],
              "%s: two STOR on the first connection: %r" % (label, first))
        check(first[-2:] == ["DELE eng-b.test", "QUIT"], "%s: delete then QUIT: %r" % (label, first))
        check(commands_of(second, "STOR") == ["STOR eng-c.png"], "%s: %r" % (label, second))
        with open(a, "rb") as f:
            check(stored(server, "eng-a.png") == f.read(), "%s: eng-a.png differs" % label)
        check(stored(server, "eng-b.test") is None, "%s: eng-b.test not deleted" % label)
        check(stored(server, "eng-c.png") is not None, "%s: eng-c.png missing" % label)
    finally:
        relay.close()


def check_changed_settings_and_wrong_password(server, tool, work, wrong_password):
    label = server.name
    os.makedirs(os.path.join(server.directory, "sub"), exist_ok=True)
    os.chmod(os.path.join(server.directory, "sub"), 0o777)
    relay = ControlRelay(server.port)
    try:
        sub = "/".join(p for p in (server.home, "sub") if p)
        results, messages = run_session(
            tool, relay, server, "text:eng-d.gif=d", "set:dir=" + sub, "text:eng-e.gif=e",
            "set:password=" + wrong_password, "text:eng-f.gif=f")
        check(results == ["ok", "ok", "ok", "ok", "failed"], "%s: %r" % (label, results))
        check(stored(server, "eng-d.gif") == b"d", "%s: eng-d.gif" % label)
        check(stored(server, "sub/eng-e.gif") == b"e", "%s: eng-e.gif not in sub" % label)
        check(stored(server, "eng-f.gif") is None and stored(server, "sub/eng-f.gif") is None,
              "%s: uploaded despite the failed login" % label)
        connections = relay.sent()
        check(len(connections) == 3, "%s: %d connections %r" % (label, len(connections), connections))
        check(commands_of(connections[1], "CWD") == ["CWD " + sub], "%s: %r" % (label, connections))
        # The message quotes the server's own answer to the wrong password
        # (the last 530: a plain vsftpd refuses AUTH TLS with one too).
        answers = relay.answers()[2]
        refusal = [line for line in answers if line.startswith("530")][-1]
        check(messages == [CONNECT_FAILED + refusal[4:] + "\r\n"],
              "%s: %r, server said %r" % (label, messages, refusal))
    finally:
        relay.close()


def check_idle_timeout(tool, work):
    server = Vsftpd()
    if not server.start(os.path.join(work, "idle"), ["idle_session_timeout=1"]):
        return
    relay = ControlRelay(server.port)
    try:
        results, messages = run_session(tool, relay, server, "text:eng-g.gif=g", "sleep:2500",
                                        "text:eng-h.gif=h")
        check(results == ["ok"] * 3 and not messages,
              "vsftpd idle time-out: %r %r" % (results, messages))
        check(stored(server, "eng-h.gif") == b"h", "vsftpd idle time-out: eng-h.gif missing")
        check(len(relay.sent()) == 2, "vsftpd idle time-out: %r" % relay.sent())
    finally:
        relay.close()
        stop(server.process)


def ppm(path, width, height, seed):
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height))
        f.write(bytes((x * 7 + y * 3 + seed) % 256 for y in range(height) for x in range(width * 3)))
    return path


def write_ini(path, **values):
    with open(path, "w", newline="\r\n") as f:
        f.write("[Options]\n" + "".join("%s=%s\n" % item for item in values.items()))


def check_upload_branch(server, kliptool, work):
    """kliptool save-capture: the program's save pipeline with FTP upload."""
    web = StaticWebServer(server.directory)
    try:
        for taken in ("image0001.png", "image0003.png"):
            with open(os.path.join(server.directory, taken), "wb") as f:
                f.write(b"older capture")
        shots = [ppm(os.path.join(work, "shot%d.ppm" % i), 64, 48, i) for i in (1, 2)]
        ini = os.path.join(work, "upload.ini")
        settings = dict(FTP=1, SaveType=3, LocalNum=4, ShowScreenshot=1, Domain=web.url("/"),
                        FTPUpload=1, FTPServer="127.0.0.1", FTPPort=server.port,
                        FTPUserName=server.user, FTPPassword=server.password, FTPPassive=1,
                        FTPDir=server.home)
        write_ini(ini, **settings)
        result = subprocess.run([kliptool, "save-capture", ini, *shots], capture_output=True,
                                text=True, timeout=120)
        check(result.returncode == 0, "save-capture failed: %s" % result.stderr)
        check(result.stdout.splitlines() == ["window\timage0002.png\t\tsaved",
                                             "window\timage0004.png\t\tsaved"],
              "save-capture: %r" % result.stdout)
        for shot, name in zip(shots, ("image0002.png", "image0004.png")):
            expected = os.path.join(work, name)
            subprocess.run([kliptool, "encode", shot, expected, "--format", "png"], check=True)
            with open(expected, "rb") as f:
                check(stored(server, name) == f.read(), "%s: not the encoded capture" % name)
        check(stored(server, "image0001.png") == b"older capture", "image0001.png overwritten")

        # No web server under the address: nothing is uploaded, number 1
        # is not overwritten, the window opens unsaved.
        closed = "http://127.0.0.1:%d/" % free_port()
        write_ini(ini, **dict(settings, Domain=closed))
        before = sorted(os.listdir(server.directory))
        result = subprocess.run([kliptool, "save-capture", ini, shots[0]], capture_output=True,
                                text=True, timeout=120)
        check(result.returncode == 1, "unreachable address: exit %d" % result.returncode)
        check(result.stderr.startswith('Die Domain "%s" ist nicht erreichbar' % closed),
              "unreachable address: %r" % result.stderr)
        check(result.stdout == "window\t\t\tunsaved\n", "unreachable: %r" % result.stdout)
        check(sorted(os.listdir(server.directory)) == before, "uploaded without an address")
        check(stored(server, "image0001.png") == b"older capture", "image0001.png overwritten")
    finally:
        web.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--session", required=True)
    parser.add_argument("--kliptool", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    if os.geteuid() != 0:
        print("needs root to run the FTP servers; skipped")
        return ftp_servers.SKIP
    os.makedirs(args.work, exist_ok=True)
    os.chmod(args.work, 0o755)
    failures = 0
    checks = 0

    def attempt(what, action):
        nonlocal failures, checks
        checks += 1
        try:
            action()
            print("%s: ok" % what)
        except Exception:
            failures += 1
            print("FAIL %s" % what)
            traceback.print_exc()

    vsftpd = Vsftpd()
    pure = PureFtpd()
    try:
        started_vsftpd = vsftpd.start(os.path.join(args.work, "v"), [
            "deny_email_enable=YES",
            "banned_email_file=" + os.path.join(args.work, "banned")])
        with open(os.path.join(args.work, "banned"), "w") as f:
            f.write(BANNED_PASSWORD + "\n")
        started_pure = pure.start(os.path.join(args.work, "p"))
        if not started_vsftpd or not started_pure:
            print("an FTP server is not available")
            return 1
        for server, wrong in ((vsftpd, BANNED_PASSWORD), (pure, "falsch")):
            for passive in (True, False):
                attempt("%s %s: one login, relogin after delete" %
                        (server.name, "passive" if passive else "active"),
                        lambda: check_one_login_and_relogin_after_delete(
                            server, args.session, args.work, passive))
            attempt("%s: changed settings, wrong password" % server.name,
                    lambda: check_changed_settings_and_wrong_password(
                        server, args.session, args.work, wrong))
        attempt("vsftpd: idle time-out", lambda: check_idle_timeout(args.session, args.work))
        attempt("upload branch through vsftpd and lighttpd",
                lambda: check_upload_branch(vsftpd, args.kliptool, args.work))
    finally:
        stop(vsftpd.process)
        stop(pure.process)
    print("%d checks, %d failures" % (checks, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
