#!/usr/bin/env python3
"""Stand-in for the three element services, for the download tests.

Serves HTTP and HTTPS (with a certificate made here by openssl) on free loopback ports and prints
"PORTS <http> <https> <proxy>" once it listens; stops when its standard input closes. Every request is appended to the log file as
"<port kind> <method> <path> cookie=<Cookie header>".
While the file "element-fault" in the work directory names a fault route ("404", "stall", ...),
the CelesTrak and Tolvane element paths answer as that route does ("<route>@<text>": only the paths
holding the text); "endless@login" makes the login's answer endless.
"""
import gzip
import io
import os
import socket
import ssl
import subprocess
import sys
import threading
import time
import zipfile
import zlib
from email import policy
from email.parser import BytesParser
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

WORK_DIR, LOG_PATH, FIXTURE, USER, PASSWORD = sys.argv[1:6]
SESSION = "st_session=7f3a9c"
LOG_LOCK = threading.Lock()

with open(FIXTURE, "rb") as f:
    FIXTURE_BYTES = f.read()
# The magnitude and name file lies beside the element file.
with open(os.path.join(os.path.dirname(FIXTURE), "tolvanenames.txt"), "rb") as f:
    NAMES_BYTES = f.read()


def payload(path):
    """The file served for a path (the magnitude file for its archive, else an element file); the
    tests build the same bytes."""
    data = NAMES_BYTES if "tolvanenames" in path else FIXTURE_BYTES
    return b"# " + path.encode() + b"\n" + data


def element_fault(path):
    """The fault route for an element path: the file's "<mode>" for every such path, or
    "<mode>@<text>" only for the paths that hold the text."""
    try:
        with open(os.path.join(WORK_DIR, "element-fault")) as f:
            mode, _, only = f.read().strip().partition("@")
    except OSError:
        return ""
    return mode if not only or only in path else ""


def log(line):
    with LOG_LOCK:
        with open(LOG_PATH, "a") as f:
            f.write(line + "\n")


def zip_bytes(entries, method=zipfile.ZIP_DEFLATED):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", method) as z:
        for name, data in entries:
            z.writestr(name, data)
    return buf.getvalue()


def bad_crc_zip(path):
    data = payload(path)
    raw = bytearray(zip_bytes([("data.txt", data)], zipfile.ZIP_STORED))
    at = bytes(raw).find(data)
    raw[at + 5] ^= 0x20  # one flipped bit inside the stored entry
    return bytes(raw)


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, fmt, *args):
        pass

    def record(self):
        kind = "https" if isinstance(self.connection, ssl.SSLSocket) else "http"
        if self.server.is_proxy:
            kind = "proxy"
        log("%s %s %s cookie=%s" % (kind, self.command, self.path, self.headers.get("Cookie", "")))

    def reply(self, code, body, headers=()):
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def endless(self, path):
        """A reply of status 200 without a length whose body never ends, until the client goes."""
        self.send_response(200)
        self.end_headers()
        chunk = payload(path) * 64
        try:
            while True:
                self.wfile.write(chunk)
        except OSError:
            pass
        self.close_connection = True

    def do_POST(self):
        self.record()
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        if self.path != "/perl/login.pl":
            return self.reply(404, b"Not found")
        if element_fault(self.path) == "endless":
            return self.endless(self.path)
        msg = BytesParser(policy=policy.default).parsebytes(
            b"Content-Type: " + self.headers["Content-Type"].encode() + b"\r\n\r\n" + body)
        fields = {}
        for part in msg.iter_parts():
            fields[part.get_param("name", header="content-disposition")] = part.get_payload(decode=True)
        ok = (fields.get("_submitted") == b"1" and fields.get("username") == USER.encode()
              and fields.get("password") == PASSWORD.encode())
        if ok:
            self.reply(200, b"<html>Logged in. If your browser does not support automatic redirects, "
                            b"follow this link.</html>",
                       [("Set-Cookie", SESSION + "; Path=/")])
        else:
            self.reply(200, b"<html>Login failed: wrong user name or password.</html>")

    def do_GET(self):
        if self.server.is_proxy:
            return self.proxy_get()
        self.record()
        path = self.path
        fault = element_fault(path)
        if fault and (path.startswith("/NORAD/elements/") or path.startswith("/~tolvane/tles/")):
            path = "/fault/" + fault
        if path.startswith("/perl/dl.pl?ID="):
            if SESSION not in self.headers.get("Cookie", ""):
                return self.reply(403, b"Not logged in")
            ident = int(path.split("=", 1)[1])
            data = payload(path)
            body = zlib.compress(data) if ident % 4 == 0 else gzip.compress(data)
            return self.reply(200, body)
        if path.startswith("/NORAD/elements/"):
            return self.reply(200, payload(path))
        if path.startswith("/~tolvane/tles/"):
            return self.reply(200, zip_bytes([("data.txt", payload(path)),
                                              ("second.txt", b"not the first entry\n")]))
        if path == "/fault/404":
            return self.reply(404, b"<html>Not found</html>")
        if path == "/fault/302":
            return self.reply(302, b"<html>Moved</html>", [("Location", "/NORAD/elements/visual.txt")])
        if path == "/fault/cutgzip":
            data = gzip.compress(payload(path))
            return self.reply(200, data[: len(data) // 2])
        if path == "/fault/trailinggzip":
            return self.reply(200, gzip.compress(payload(path)) + b"<html>Service unavailable</html>")
        if path == "/fault/endless":
            return self.endless(path)
        if path == "/fault/hugelength":
            # A length far past any file's, announced before a body that is not sent.
            self.send_response(200)
            self.send_header("Content-Length", str(10 * 2 ** 30))
            self.end_headers()
            try:
                self.wfile.write(payload(path))
            except OSError:
                pass
            self.close_connection = True
            return
        if path == "/fault/garbagegzip":
            return self.reply(200, b"<html>Service unavailable</html>")
        if path == "/fault/shortbody":
            data = gzip.compress(payload(path))
            self.send_response(200)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data[: len(data) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        if path == "/fault/htmlpage":
            return self.reply(200, b"<!DOCTYPE html>\n<html><head><title>Maintenance</title></head>\n"
                                   b"<body>Back soon.</body></html>\n")
        if path in ("/fault/cutplain", "/fault/cutname"):
            # No length: the body ends where the connection does, here inside the second set (in
            # its first line, or right after its name line).
            data = payload(path)
            lines = data.split(b"\n")
            head = b"\n".join(lines[:5]) + b"\n"
            cut = head + lines[5][:30] if path == "/fault/cutplain" else head
            self.send_response(200)
            self.end_headers()
            self.wfile.write(cut)
            self.wfile.flush()
            self.close_connection = True
            return
        if path == "/fault/mostlybroken":
            # The good file, then sets that the load refuses: the right ascension of the node is no
            # number. Saved, as the good sets load; the list says how many do not.
            lines = FIXTURE_BYTES.split(b"\n")
            broken = b"BROKEN\n" + lines[4] + b"\n" + lines[5][:17] + b"2x7.6513" + lines[5][25:] + b"\n"
            return self.reply(200, payload(path) + broken * 8)
        if path == "/fault/badbytes":
            # One set whose epoch holds a NUL and a byte that is no UTF-8.
            return self.reply(200, b"BROKEN\n"
                                   b"1 25544U 98067A   18\x00\xff0.89808844  .00002078  00000-0  38550-4 0  9992\n"
                                   b"2 25544  51.6424  32.9776 0003646  28.7227  39.5332 15.54190080 95614\n")
        if path == "/fault/htmlzip":
            # A whole, valid archive whose entry is a page of the server's.
            return self.reply(200, zip_bytes([("index.html", b"<!DOCTYPE html>\n<html><body>Moved</body></html>\n")]))
        if path == "/fault/emptyzip":
            return self.reply(200, zip_bytes([]))
        if path == "/fault/cutzip":
            data = zip_bytes([("data.txt", payload(path) * 50)])
            return self.reply(200, data[: len(data) // 2])
        if path == "/fault/badcrczip":
            return self.reply(200, bad_crc_zip(path))
        if path == "/fault/stall":
            self.send_response(200)
            self.send_header("Content-Length", "100000")
            self.end_headers()
            self.wfile.write(b"x" * 100)
            self.wfile.flush()
            time.sleep(60)
            return
        return self.reply(404, b"Not found")

    def proxy_get(self):
        """A forwarding proxy for plain HTTP: absolute URLs only."""
        self.record()
        if not self.path.startswith("http://"):
            return self.reply(400, b"Proxy needs an absolute URL")
        rest = self.path[len("http://"):]
        hostport, _, path = rest.partition("/")
        host, _, port = hostport.partition(":")
        with socket.create_connection((host, int(port or 80)), timeout=10) as s:
            s.sendall(("GET /%s HTTP/1.0\r\nHost: %s\r\n\r\n" % (path, hostport)).encode())
            chunks = []
            while True:
                chunk = s.recv(65536)
                if not chunk:
                    break
                chunks.append(chunk)
        self.wfile.write(b"".join(chunks))


def make_certificate(name):
    key = os.path.join(WORK_DIR, name + "-key.pem")
    cert = os.path.join(WORK_DIR, name + ".pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                    "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key, "-out", cert,
                    "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


def serve(server):
    threading.Thread(target=server.serve_forever, daemon=True).start()


def main():
    cert, key = make_certificate("server")
    make_certificate("stranger")  # a certificate nobody trusts, for the tests' CA file

    http = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    https = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    proxy = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    for s in (http, https, proxy):
        s.daemon_threads = True
        s.is_proxy = s is proxy
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    https.socket = context.wrap_socket(https.socket, server_side=True)
    for s in (http, https, proxy):
        serve(s)
    print("PORTS %d %d %d" % (http.server_address[1], https.server_address[1],
                              proxy.server_address[1]), flush=True)
    # The test keeps our standard input open; its end (the test ended, even by a crash) ends us.
    sys.stdin.buffer.read()
    os._exit(0)


if __name__ == "__main__":
    main()
