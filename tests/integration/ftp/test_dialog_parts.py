#!/usr/bin/env python3
"""The upload dialog's settings test and the FTP browser against real servers.

vsftpd on 127.0.0.1 with lighttpd publishing its upload folder, and
lighttpd with php-cgi running server/upload.php, driven through
`kliptool settings-test` and `kliptool ftp-browse`. Checked: a correct setup
says so and leaves no test file, each wrong setting gets its own sentence
(wrong password, a domain that does not publish the folder, a directory
that may not be written), an incomplete form connects nowhere; the browser
lists directories first, enters, goes up, creates and removes directories,
starts in the login directory when the start directory is missing, and
shows the server's refusal of a wrong password. Over FTPS with a
self-signed certificate the settings test asks whether to trust it and
keeps the answer; in script mode over HTTPS the test passes with a
certificate from a trusted CA.
"""
import argparse
import os
import subprocess
import sys
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import ftp_servers  # noqa: E402
from ftp_servers import Vsftpd, check, stop  # noqa: E402
from test_upload_engine import BANNED_PASSWORD, ControlRelay  # noqa: E402
from test_certificates import TestCertificates, fingerprint  # noqa: E402
from webserver import StaticWebServer, UploadWebServer  # noqa: E402

CORRECT = ("information", "Klipora", "Die Einstellungen sind korrekt.")
CHECK_LOGIN = "FTP-Servername, FTP-Benutzername, FTP-Passwort und FTP-Upload-Verzeichnis prüfen."
UPLOAD_FAILED = ("Upload der Datei gescheitert, prüfen Sie ob in das Verzeichnis geschrieben "
                 "werden darf.")
CHECK_ADDRESS = "Prüfen Sie den HTTP-Aufruf (HTTP-Domain inkl. Verzeichnis)"


def run(tool, *args, env=None, lines=None):
    result = subprocess.run([tool, *args], capture_output=True, text=True, timeout=180, env=env)
    messages, blocks = [], []
    for line in result.stdout.splitlines():
        if lines is not None:
            lines.append(line)
        fields = line.split("\t")
        if fields[0] == "message":
            text = fields[3].replace("\\r", "\r").replace("\\n", "\n").replace("\\\\", "\\")
            messages.append((fields[1], fields[2], text))
        elif fields[0] == "path":
            blocks.append({"path": fields[1], "failed": len(fields) > 2, "entries": []})
        elif fields[0] == "entry":
            blocks[-1]["entries"].append((fields[1], fields[2]))
    return result.returncode, messages, blocks, result.stderr


def ftp_url(server, directory, password=None, port=None):
    return "ftp://%s:%s@127.0.0.1:%d/%s" % (server.user, password or server.password,
                                            port or server.port, directory)


def check_settings_test(server, tool, web, script_web):
    for mode in ([], ["--active"]):
        code, messages, _, err = run(tool, "settings-test", "--ftp", ftp_url(server, "upload"),
                                     *mode, "--domain", web.url("/"))
        check(code == 0 and messages == [CORRECT], "correct %r: %r %s" % (mode, messages, err))
        check(not os.path.exists(os.path.join(server.directory, "kliptest.test")),
              "kliptest.test left on the FTP server")

    code, messages, _, _ = run(tool, "settings-test", "--script", script_web.url(),
                               "--domain", script_web.url("/"))
    check(code == 0 and messages == [CORRECT], "script transport: %r" % messages)
    check(script_web.stored("kliptest.test") is None, "kliptest.test left by the script")

    code, messages, _, _ = run(tool, "settings-test", "--ftp",
                               ftp_url(server, "upload", password=BANNED_PASSWORD.replace("@", "%40")),
                               "--domain", web.url("/"))
    check(code == 1 and len(messages) == 1, "wrong password: %r" % messages)
    kind, caption, text = messages[0]
    check((kind, caption) == ("error", "Klipora") and text.endswith("\r\n\r\n" + CHECK_LOGIN)
          and text.startswith("Login incorrect."), "wrong password: %r" % messages)

    code, messages, _, _ = run(tool, "settings-test", "--ftp", ftp_url(server, "upload"),
                               "--domain", web.url("/nicht/da/"))
    check(code == 1 and len(messages) == 1 and messages[0][2].startswith("HTTP/1.1 404")
          and CHECK_ADDRESS in messages[0][2], "domain without the folder: %r" % messages)
    os.remove(os.path.join(server.directory, "kliptest.test"))

    readonly = os.path.join(server.directory, "nurlesen")
    os.makedirs(readonly, exist_ok=True)
    os.chmod(readonly, 0o555)
    code, messages, _, _ = run(tool, "settings-test", "--ftp", ftp_url(server, "upload/nurlesen"),
                               "--domain", web.url("/nurlesen/"))
    check(code == 1 and len(messages) == 3, "read-only directory: %r" % messages)
    check(messages[0][:2] == ("error", "") and messages[0][2].startswith(
        'Beim Upload der Datei "kliptest.test" trat ein Fehler auf:\r\r'), "%r" % messages)
    check(messages[1] == ("error", "Klipora", UPLOAD_FAILED), "%r" % messages)
    check(CHECK_ADDRESS in messages[2][2], "%r" % messages)

    relay = ControlRelay(server.port)
    try:
        code, messages, _, _ = run(tool, "settings-test", "--ftp", ftp_url(server, "", port=relay.port),
                                   "--domain", web.url("/"))
        check(code == 1 and len(messages) == 1 and messages[0][2].startswith("Füllen Sie zuerst"),
              "incomplete: %r" % messages)
        check(relay.sent() == [], "incomplete form connected: %r" % relay.sent())
    finally:
        relay.close()


def check_browser(server, tool):
    base = server.directory
    for folder in ("sub", "zweites", "leer"):
        os.makedirs(os.path.join(base, folder), exist_ok=True)
        os.chmod(os.path.join(base, folder), 0o777)
    for name in ("a.png", "sub/drin.png", "b.png"):
        with open(os.path.join(base, name), "wb") as f:
            f.write(b"x")
    code, messages, blocks, err = run(tool, "ftp-browse", ftp_url(server, "upload"), "enter:sub",
                                      "up", "mkdir:neu er ordner", "rmdir:leer", "enter:zweites")
    check(code == 0 and not messages, "browse: %r %s" % (messages, err))
    paths = [block["path"] for block in blocks]
    check(paths == ["/upload", "/upload/sub", "/upload", "/upload", "/upload", "/upload/zweites"],
          "paths %r" % paths)
    kinds = [kind for kind, _ in blocks[0]["entries"]]
    check(kinds == sorted(kinds, key=lambda k: k != "Directory") and "File" in kinds,
          "directories first: %r" % blocks[0]["entries"])
    check(("File", "drin.png") in blocks[1]["entries"], "%r" % blocks[1])
    check(("Directory", "neuerordner") in blocks[3]["entries"]
          and os.path.isdir(os.path.join(base, "neuerordner")), "mkdir: %r" % blocks[3])
    check(("Directory", "leer") not in blocks[4]["entries"]
          and not os.path.exists(os.path.join(base, "leer")), "rmdir: %r" % blocks[4])

    code, messages, blocks, _ = run(tool, "ftp-browse", ftp_url(server, "upload/gibtsnicht"))
    check(code == 0 and not messages and blocks[0]["path"] == "/"
          and ("Directory", "upload") in blocks[0]["entries"], "missing start: %r" % blocks)

    code, messages, blocks, _ = run(tool, "ftp-browse", ftp_url(
        server, "upload", password=BANNED_PASSWORD.replace("@", "%40")))
    check(code == 1 and messages == [("error", "", "Fehler beim FTP-Zugriff: Login incorrect.\r\n")]
          and blocks[0]["path"] == "ERROR" and blocks[0]["failed"], "wrong password: %r %r" %
          (messages, blocks))


def check_trust_question(tool, work):
    certs = TestCertificates(os.path.join(work, "certs"))
    cert, key = certs.self_signed
    server = Vsftpd()
    tls = ["ssl_enable=YES", "allow_anon_ssl=YES", "force_anon_logins_ssl=YES",
           "force_anon_data_ssl=YES", "require_ssl_reuse=YES", "ssl_ciphers=HIGH",
           "rsa_cert_file=" + cert, "rsa_private_key_file=" + key]
    check(server.start(os.path.join(work, "ftps"), tls), "vsftpd with TLS did not start")
    web = StaticWebServer(server.directory)
    env = dict(os.environ, SSL_CERT_FILE=certs.ca_file, SSL_CERT_DIR=os.path.join(work, "none"))
    base = ["settings-test", "--ftp", ftp_url(server, "upload"), "--domain", web.url("/")]
    try:
        lines = []
        code, messages, _, _ = run(tool, *base, env=env, lines=lines)
        check(code == 1 and any(line.startswith("question\t") for line in lines)
              and len(messages) == 1 and messages[0][2].endswith(CHECK_LOGIN),
              "untrusted, refused: %r %r" % (lines, messages))
        lines = []
        code, messages, _, _ = run(tool, *base, "--accept-trust", env=env, lines=lines)
        trusted = "trusted 127.0.0.1=%s" % fingerprint(cert)
        check(code == 0 and messages == [CORRECT] and trusted in lines,
              "trusted when asked: %r %r" % (lines, messages))
        lines = []
        code, messages, _, _ = run(tool, *base, "--trust", trusted.split(" ", 1)[1], env=env,
                                   lines=lines)
        check(code == 0 and messages == [CORRECT]
              and not any(line.startswith("question") for line in lines),
              "kept trust: %r %r" % (lines, messages))
    finally:
        web.stop()
        stop(server.process)


def check_script_over_https(tool, work):
    certs = TestCertificates(os.path.join(work, "https-certs"))
    script_web = UploadWebServer(tls=certs.good)
    env = dict(os.environ, SSL_CERT_FILE=certs.ca_file, SSL_CERT_DIR=os.path.join(work, "none"))
    try:
        check(script_web.url().startswith("https://"), "not over HTTPS: %s" % script_web.url())
        code, messages, _, err = run(tool, "settings-test", "--script", script_web.url(),
                                     "--domain", script_web.url("/"), env=env)
        check(code == 0 and messages == [CORRECT], "script over HTTPS: %r %s" % (messages, err))
        check(script_web.stored("kliptest.test") is None, "kliptest.test left by the script")
    finally:
        script_web.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kliptool", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    if os.geteuid() != 0:
        print("needs root to run the FTP server; skipped")
        return ftp_servers.SKIP
    os.makedirs(args.work, exist_ok=True)
    os.chmod(args.work, 0o755)
    banned = os.path.join(args.work, "banned")
    with open(banned, "w") as f:
        f.write(BANNED_PASSWORD + "\n")
    server = Vsftpd()
    if not server.start(os.path.join(args.work, "v"),
                        ["deny_email_enable=YES", "banned_email_file=" + banned]):
        print("vsftpd is not available")
        return 1
    web = StaticWebServer(server.directory)
    script_web = UploadWebServer()
    failures = 0
    try:
        for what, action in (("settings test", lambda: check_settings_test(
                server, args.kliptool, web, script_web)),
                             ("browser", lambda: check_browser(server, args.kliptool)),
                             ("trusting a certificate", lambda: check_trust_question(
                                 args.kliptool, args.work)),
                             ("script over HTTPS", lambda: check_script_over_https(
                                 args.kliptool, args.work))):
            try:
                action()
                print("%s: ok" % what)
            except Exception:
                failures += 1
                print("FAIL %s" % what)
                traceback.print_exc()
    finally:
        web.stop()
        script_web.stop()
        stop(server.process)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
