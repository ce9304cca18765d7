#!/usr/bin/env python3
"""An HTTP/1.1 server on 127.0.0.1 that misbehaves on request, for the download engine's tests.

GET /<behaviour>/<size>[?query] serves `size` bytes of a fixed pattern (byte i is
((i * 31) ^ (i >> 8) ^ (i >> 16)) & 0xFF). The query option rate=<bytes per second> throttles
each response. State is kept per request target (path and query, never the Range), so a test
that adds a unique query parameter gets fresh state without resetting the server.

Behaviours:
  ranges     honours a single Range: bytes=a-b or bytes=a- (206, or 416 past the end)
  noranges   ignores Range: always 200 with the whole body
  nolength   ignores Range: 200 without Content-Length, Connection: close
  redirect   302 to /ranges/<size> with the same query
  missing    404; gone 410; forbidden 403
  cut        as ranges, but the first response holding the middle byte (size // 2) stops
             before it and resets the connection
  error500   as ranges, but the first request for each range start gets 500
  stall      as ranges, but the first response holding the middle byte stops before it and
             then sends nothing, keeping the connection open
  short      as ranges, but the first response holding the middle byte promises the whole
             Content-Length, stops before the middle byte and closes the connection cleanly
  wrongstart as ranges, but a range that starts past byte 0 is answered from byte 0, as its
             Content-Range says
  longbody   as ranges, but the Content-Range of each ranged answer names only the first half
             of the range asked for (at least one byte); without Content-Length, the body then
             runs on with 0xFF bytes to the end of the range asked for and the connection closes

GET /_requests?key=<path and query> lists, one per line in arrival order, the Range header of
each request for that state key ("-" for none); GET /_connections?key=<path and query> lists the
client port of each, so that requests over one connection show the same port.
"""

import argparse
import fcntl
import functools
import http.server
import os
import re
import signal
import socket
import socketserver
import struct
import sys
import termios
import threading
import time
import urllib.parse

CHUNK = 64 * 1024
RATE_PIECE = 4 * 1024
RANGE = re.compile(r"bytes=(\d+)-(\d*)")
ERRORS = {"missing": 404, "gone": 410, "forbidden": 403}
BREAKING = {"cut", "stall", "short"}
BEHAVIOURS = (
    {"ranges", "noranges", "nolength", "redirect", "error500", "wrongstart", "longbody"}
    | BREAKING
    | set(ERRORS)
)


# Within an aligned run of 256 bytes, (i >> 8) ^ (i >> 16) is one constant: every run is the
# first run XORed with that constant's low byte.
RUNS = [bytes(((j * 31) ^ constant) & 0xFF for j in range(256)) for constant in range(256)]


@functools.lru_cache(maxsize=256)
def aligned_chunk(mixer):
    """The 64 KiB of the pattern from an offset that is a multiple of 64 KiB, for the mixer
    (offset >> 16) & 0xFF."""
    return b"".join(RUNS[run ^ mixer] for run in range(256))


def pattern(start, end):
    """Yields the pattern's bytes [start, end) in pieces of at most 64 KiB."""
    while start < end:
        base = start - start % CHUNK
        stop = min(end, base + CHUNK)
        yield memoryview(aligned_chunk((base >> 16) & 0xFF))[start - base : stop - base]
        start = stop


class State:
    """What the server remembers per state key."""

    def __init__(self):
        self.ranges = []
        self.ports = []
        self.broken = False
        self.failed_starts = set()


class FaultServer(http.server.ThreadingHTTPServer):
    daemon_threads = True
    # Several parallel connections per download arrive at once.
    request_queue_size = 128

    def __init__(self, port, verbose):
        self.verbose = verbose
        self.lock = threading.Lock()
        self.states = {}
        super().__init__(("127.0.0.1", port), Handler)

    def server_bind(self):
        # HTTPServer.server_bind looks the host name up; loopback needs no name service.
        socketserver.TCPServer.server_bind(self)
        self.server_name, self.server_port = self.server_address[:2]

    def state(self, key):
        return self.states.setdefault(key, State())

    def handle_error(self, request, client_address):
        if self.verbose:
            super().handle_error(request, client_address)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # Headers and body go out in separate writes; Nagle would hold the body back.
    disable_nagle_algorithm = True

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)

    def do_HEAD(self):
        self.serve(with_body=False)

    def do_GET(self):
        self.serve(with_body=True)

    def serve(self, with_body):
        path, _, query = self.path.partition("?")
        if path in ("/_requests", "/_connections"):
            self.list_requests(path, query, with_body)
            return
        match = re.fullmatch(r"/([a-z0-9]+)/(\d+)", path)
        if not match or match.group(1) not in BEHAVIOURS:
            self.send_simple(400, "text/plain", b"unknown behaviour\n", with_body)
            return
        behaviour, size = match.group(1), int(match.group(2))
        options = urllib.parse.parse_qs(query)
        rate = int(options["rate"][0]) if "rate" in options else 0
        with self.server.lock:
            state = self.server.state(self.path)
            state.ranges.append(self.headers.get("Range", "-"))
            state.ports.append(str(self.client_address[1]))

        if behaviour in ERRORS:
            body = b"<html><body><h1>%d</h1></body></html>\n" % ERRORS[behaviour]
            self.send_simple(ERRORS[behaviour], "text/html", body, with_body)
            return
        if behaviour == "redirect":
            self.send_response(302)
            self.send_header("Location", "/ranges/%d" % size + ("?" + query if query else ""))
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if behaviour in ("noranges", "nolength"):
            self.send_response(200)
            if behaviour == "nolength":
                self.send_header("Connection", "close")
            else:
                self.send_header("Content-Length", str(size))
            self.end_headers()
            if with_body:
                self.send_body(0, size, rate)
            return
        self.serve_ranges(behaviour, size, rate, state, with_body)

    def serve_ranges(self, behaviour, size, rate, state, with_body):
        """Serves what honours ranges: ranges itself and the faults built on it."""
        requested = RANGE.fullmatch(self.headers.get("Range", ""))
        if requested and requested.group(2) and int(requested.group(2)) < int(requested.group(1)):
            # A range that ends before it starts is invalid, and an invalid Range is ignored.
            requested = None
        start = int(requested.group(1)) if requested else 0
        last = size - 1
        if requested and requested.group(2):
            last = min(int(requested.group(2)), size - 1)
        if behaviour == "wrongstart":
            start = 0
        # A HEAD carries no body to break, so the faults leave it alone.
        if behaviour == "error500" and with_body:
            with self.server.lock:
                first_for_start = start not in state.failed_starts
                state.failed_starts.add(start)
            if first_for_start:
                self.send_simple(500, "text/plain", b"internal error\n", with_body)
                return
        if requested and start >= size:
            self.send_response(416)
            self.send_header("Content-Range", "bytes */%d" % size)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return

        if behaviour == "longbody" and requested:
            self.serve_long_body(start, last, size, rate, with_body)
            return
        breaks_at = None
        if behaviour in BREAKING and with_body and start <= size // 2 <= last:
            with self.server.lock:
                if not state.broken:
                    state.broken = True
                    breaks_at = size // 2
        self.send_response(206 if requested else 200)
        self.send_header("Accept-Ranges", "bytes")
        if requested:
            self.send_header("Content-Range", "bytes %d-%d/%d" % (start, last, size))
        self.send_header("Content-Length", str(last + 1 - start))
        self.end_headers()
        if not with_body:
            return
        if breaks_at is None:
            self.send_body(start, last + 1, rate)
        elif self.send_body(start, breaks_at, rate):
            getattr(self, "break_" + behaviour)()

    def serve_long_body(self, start, last, size, rate, with_body):
        """Serves longbody: a body that runs past the range its Content-Range names."""
        named_last = start + (last - start) // 2
        self.send_response(206)
        self.send_header("Accept-Ranges", "bytes")
        self.send_header("Content-Range", "bytes %d-%d/%d" % (start, named_last, size))
        self.send_header("Connection", "close")
        self.end_headers()
        self.close_connection = True
        if with_body and self.send_body(start, named_last + 1, rate):
            try:
                self.wfile.write(b"\xff" * (last - named_last))
            except OSError:
                pass

    def send_body(self, start, end, rate):
        """Sends bytes [start, end) of the pattern; False when the client went away."""
        try:
            if not rate:
                for piece in pattern(start, end):
                    self.wfile.write(piece)
                return True
            piece_size = max(1, min(RATE_PIECE, rate // 10))
            began = time.monotonic()
            sent = 0
            for chunk in pattern(start, end):
                for at in range(0, len(chunk), piece_size):
                    piece = chunk[at : at + piece_size]
                    sent += len(piece)
                    time.sleep(max(0.0, began + sent / rate - time.monotonic()))
                    self.wfile.write(piece)
            return True
        except OSError:
            self.close_connection = True
            return False

    def break_cut(self):
        # With a zero linger the close throws away whatever is still queued for sending, so
        # first wait until the client has taken every byte that was promised to arrive.
        deadline = time.monotonic() + 10
        while self.unacknowledged() and time.monotonic() < deadline:
            time.sleep(0.001)
        self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        # The socket closes only when its reader is closed too.
        self.rfile.close()
        self.connection.close()
        self.close_connection = True

    def unacknowledged(self):
        queue = fcntl.ioctl(self.connection, termios.TIOCOUTQ, struct.pack("i", 0))
        return struct.unpack("i", queue)[0]

    def break_stall(self):
        # Waits for the client to give up; the thread is a daemon, so the server still stops.
        try:
            while self.connection.recv(4096):
                pass
        except OSError:
            pass
        self.close_connection = True

    def break_short(self):
        self.close_connection = True

    def send_simple(self, code, content_type, body, with_body):
        self.send_response(code)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if with_body:
            self.wfile.write(body)

    def list_requests(self, path, query, with_body):
        key = urllib.parse.unquote(query[len("key=") :]) if query.startswith("key=") else ""
        with self.server.lock:
            state = self.server.states.get(key, State())
            lines = list(state.ranges if path == "/_requests" else state.ports)
        self.send_simple(200, "text/plain", "".join(r + "\n" for r in lines).encode(), with_body)


def main():
    parser = argparse.ArgumentParser(description=__doc__.partition("\n")[0])
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--verbose", action="store_true", help="log every request to stderr")
    parser.add_argument(
        "--exit-with-stdin",
        action="store_true",
        help="stop when stdin ends: a launcher that dies then takes its server along",
    )
    arguments = parser.parse_args()

    def stop(signum, frame):
        raise SystemExit(0)

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    try:
        server = FaultServer(arguments.port, arguments.verbose)
    except OSError as error:
        sys.exit("cannot listen on 127.0.0.1:%d: %s" % (arguments.port, error))
    if arguments.exit_with_stdin:

        def watch_stdin():
            # Unbuffered: a buffered reader's lock, held at exit, aborts the interpreter.
            while os.read(sys.stdin.fileno(), 4096):
                pass
            server.shutdown()

        threading.Thread(target=watch_stdin, daemon=True).start()
    try:
        server.serve_forever()
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
