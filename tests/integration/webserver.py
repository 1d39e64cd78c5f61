"""lighttpd on 127.0.0.1: with php-cgi serving the reference upload script,
or serving a folder as it is (the public address of an FTP upload folder).

The document root holds upload.php opened for anonymous use and, behind HTTP
Basic authentication (user "klip", password "geheim"), secure/upload.php;
closed/upload.php is the script as shipped (no login set) and
login/upload.php asks for its own login klip/geheim. Uploads land next to the
script that stored them and are served back as static files. With `tls`
(a certificate file and its key) the server speaks HTTPS only.
"""
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(ROOT, "server", "upload.php")
USER, PASSWORD = "klip", "geheim"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def start_lighttpd(conf, port):
    proc = subprocess.Popen(["lighttpd", "-D", "-f", conf], start_new_session=True,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.time() + 10
    while time.time() < deadline:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
            return proc
        except OSError:
            time.sleep(0.05)
    stop_lighttpd(proc)
    raise RuntimeError("lighttpd did not start")


def stop_lighttpd(proc):
    if proc.poll() is None:
        os.killpg(proc.pid, signal.SIGTERM)
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()


class LighttpdServer:
    """lighttpd on 127.0.0.1 on a free port, with a folder of its own for its
    configuration and log, removed by stop()."""

    def __init__(self, prefix):
        self.dir = tempfile.mkdtemp(prefix=prefix)
        self.port = free_port()
        self.proc = None

    def start(self, root, extra="", tls=None):
        """`tls`: (certificate chain file, key file) to serve HTTPS only."""
        if tls:
            extra += f"""
server.modules += ("mod_openssl")
ssl.engine = "enable"
ssl.pemfile = "{tls[0]}"
ssl.privkey = "{tls[1]}"
"""
        self.scheme = "https" if tls else "http"
        conf = os.path.join(self.dir, "lighttpd.conf")
        with open(conf, "w") as f:
            f.write(f"""
server.document-root = "{root}"
server.bind = "127.0.0.1"
server.port = {self.port}
server.errorlog = "{self.dir}/error.log"
# Probes right after a change must see the folder as it is now.
server.stat-cache-engine = "disable"
{extra}""")
        self.proc = start_lighttpd(conf, self.port)

    def stop(self):
        if self.proc:
            stop_lighttpd(self.proc)
        shutil.rmtree(self.dir, ignore_errors=True)


class StaticWebServer(LighttpdServer):
    """Serves an existing folder as it is: the public address of an FTP
    upload directory, which Klipora probes for free numbers."""

    def __init__(self, folder, tls=None):
        super().__init__("klipora-web-")
        self.start(folder, tls=tls)

    def url(self, path="/"):
        return f"{self.scheme}://127.0.0.1:{self.port}{path}"


def script_source(max_bytes, anonymous=False, login=False):
    with open(SCRIPT) as f:
        source = f.read()
    source = source.replace("$maxBytes = 32 * 1024 * 1024;", f"$maxBytes = {max_bytes};")
    if anonymous:
        source = source.replace("$allowAnonymous = false;", "$allowAnonymous = true;")
    if login:
        digest = subprocess.run(["php", "-r", f'echo password_hash("{PASSWORD}", PASSWORD_DEFAULT);'],
                                capture_output=True, text=True, check=True).stdout
        source = source.replace("$requiredUser = '';", f"$requiredUser = '{USER}';")
        source = source.replace("$requiredPasswordHash = '';", f"$requiredPasswordHash = '{digest}';")
        source = source.replace("$failedLoginDelay = 2;", "$failedLoginDelay = 1;")
    return source


class UploadWebServer(LighttpdServer):
    def __init__(self, max_bytes=1024 * 1024, tls=None, extra=""):
        super().__init__("klipora-upload-")
        self.www = os.path.join(self.dir, "www")
        scripts = {"": script_source(max_bytes, anonymous=True),
                   "secure": script_source(max_bytes, anonymous=True),
                   "closed": script_source(max_bytes),
                   "login": script_source(max_bytes, login=True)}
        for sub, source in scripts.items():
            os.makedirs(os.path.join(self.www, sub), exist_ok=True)
            with open(os.path.join(self.www, sub, "upload.php"), "w") as f:
                f.write(source)
        with open(os.path.join(self.dir, "users"), "w") as f:
            f.write(f"{USER}:{PASSWORD}\n")
        limit = max(8, (max_bytes >> 20) + 2)
        self.start(self.www, f"""server.modules = ("mod_auth", "mod_authn_file", "mod_fastcgi")
mimetype.assign = (".gif" => "image/gif", ".test" => "text/plain")
auth.backend = "plain"
auth.backend.plain.userfile = "{self.dir}/users"
auth.require = ("/secure/" => ("method" => "basic", "realm" => "k", "require" => "valid-user"))
fastcgi.server = (".php" => ((
  "bin-path" => "/usr/bin/php-cgi -d upload_max_filesize={limit}M -d post_max_size={limit}M",
  "socket" => "{self.dir}/php.sock",
  "max-procs" => 1,
  "bin-environment" => ("PHP_FCGI_CHILDREN" => "1", "PHP_FCGI_MAX_REQUESTS" => "1000")
)))
{extra}""", tls=tls)

    def url(self, path="/upload.php", credentials="", host="127.0.0.1"):
        return f"{self.scheme}://{credentials}{host}:{self.port}{path}"

    def stored(self, name, sub=""):
        path = os.path.join(self.www, sub, name)
        if not os.path.exists(path):
            return None
        with open(path, "rb") as f:
            return f.read()

