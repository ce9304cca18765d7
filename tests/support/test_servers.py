#!/usr/bin/env python3
"""Runs the tests' web servers on the host for test programs that cannot start them themselves.

A Windows test program under Wine cannot start or stop the host's nginx or the fault server
(fault_http_server.py). The tests' fixture starts this launcher in the background before the
first test and stops it after the last; a test program asks it over loopback HTTP for a server
of its own, and for its end:

  GET /fault              starts a fault server; answers its address, "http://127.0.0.1:PORT"
  GET /nginx?root=PATH    starts nginx serving PATH with the demo site's configuration
                          (site/nginx.conf.in); answers its address, or 500 with nginx's log.
                          A Windows path (C:\\...) is found through the Wine prefix's drives.
  GET /stop?address=ADDR  stops the server at that address

Usage:
  test_servers.py start STATE_DIR   starts the launcher, which writes its address to
                                    STATE_DIR/address; a launcher left there by an interrupted
                                    run is stopped first
  test_servers.py stop STATE_DIR    stops the launcher and every server it started
"""

import argparse
import http.server
import os
import pathlib
import re
import shutil
import signal
import socket
import socketserver
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

import fault_http_server

NGINX = "/usr/sbin/nginx"
SITE_CONFIG = pathlib.Path(__file__).resolve().parents[2] / "site" / "nginx.conf.in"
# Another process may take the free port between the look-up and nginx's bind.
START_ATTEMPTS = 5
START_TIMEOUT = 10
STOP_TIMEOUT = 10
POLL_INTERVAL = 0.02


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def accepts(port):
    try:
        socket.create_connection(("127.0.0.1", port), timeout=1).close()
        return True
    except OSError:
        return False


def host_path(path):
    """The host's path of a path that a test program gave, Windows paths included."""
    drive = re.fullmatch(r"([A-Za-z]):[\\/]*(.*)", path, re.DOTALL)
    if not drive:
        return os.path.realpath(path)
    prefix = os.environ.get("WINEPREFIX", os.path.expanduser("~/.wine"))
    rest = drive.group(2).replace("\\", "/")
    return os.path.realpath(os.path.join(prefix, "dosdevices", drive.group(1).lower() + ":", rest))


class Nginx:
    """nginx with the demo site's configuration, in a private folder for its pid file and logs."""

    def __init__(self, root):
        self.root = root
        self.folder = tempfile.mkdtemp(prefix="hangar-nginx-")
        self.process = None
        self.address = None

    def start(self):
        for _ in range(START_ATTEMPTS):
            port = free_port()
            self.spawn(port)
            if self.wait_until_serving(port):
                self.address = "http://127.0.0.1:%d" % port
                return True
            self.stop_process()
        return False

    def spawn(self, port):
        config = SITE_CONFIG.read_text()
        for placeholder, value in (("@PORT@", str(port)), ("@ROOT@", self.root),
                                   ("@PREFIX@", self.folder)):
            config = config.replace(placeholder, value)
        config_path = os.path.join(self.folder, "nginx.conf")
        with open(config_path, "w") as out:
            out.write(config)
        with open(os.path.join(self.folder, "output.log"), "wb") as output:
            self.process = subprocess.Popen(
                [NGINX, "-p", self.folder, "-e", os.path.join(self.folder, "error.log"),
                 "-c", config_path, "-g", "daemon off;"],
                stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.STDOUT)

    def wait_until_serving(self, port):
        # nginx writes its pid file only after it has bound the port, so a connection before
        # that may reach whoever took the port in the meantime.
        pid_file = os.path.join(self.folder, "nginx.pid")
        deadline = time.monotonic() + START_TIMEOUT
        while time.monotonic() < deadline and self.process.poll() is None:
            try:
                with open(pid_file) as pid:
                    if pid.read().strip() == str(self.process.pid) and accepts(port):
                        return True
            except OSError:
                pass
            time.sleep(POLL_INTERVAL)
        return False

    def log(self):
        text = ""
        for name in ("error.log", "output.log"):
            try:
                with open(os.path.join(self.folder, name), errors="replace") as log:
                    text += log.read()
            except OSError:
                pass
        return text

    def stop_process(self):
        if self.process is None:
            return
        self.process.terminate()
        try:
            self.process.wait(STOP_TIMEOUT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.process = None

    def stop(self):
        self.stop_process()
        shutil.rmtree(self.folder, ignore_errors=True)


class Fault:
    """A fault server on a port of its own, served by a thread of the launcher."""

    def __init__(self):
        self.server = fault_http_server.FaultServer(0, verbose=False)
        self.address = "http://127.0.0.1:%d" % self.server.server_address[1]
        # A stop waits for the serving loop to look up, which it does this often.
        serve = threading.Thread(target=self.server.serve_forever, args=(POLL_INTERVAL,))
        serve.daemon = True
        serve.start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


class Launcher(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self):
        self.lock = threading.Lock()
        self.servers = {}
        super().__init__(("127.0.0.1", 0), Handler)

    def server_bind(self):
        # HTTPServer.server_bind looks the host name up; loopback needs no name service.
        socketserver.TCPServer.server_bind(self)
        self.server_name, self.server_port = self.server_address[:2]

    def keep(self, server):
        with self.lock:
            self.servers[server.address] = server
        return server.address

    def stop(self, address):
        with self.lock:
            server = self.servers.pop(address, None)
        if server:
            server.stop()

    def stop_all(self):
        with self.lock:
            servers, self.servers = list(self.servers.values()), {}
        for server in servers:
            server.stop()


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, format, *args):
        pass

    def do_GET(self):
        path, _, query = self.path.partition("?")
        options = {key: values[0] for key, values in urllib.parse.parse_qs(query).items()}
        if path == "/fault":
            self.answer(200, self.server.keep(Fault()))
        elif path == "/nginx" and "root" in options:
            nginx = Nginx(host_path(options["root"]))
            if nginx.start():
                self.answer(200, self.server.keep(nginx))
            else:
                self.answer(500, "nginx did not start:\n" + nginx.log())
                nginx.stop()
        elif path == "/stop" and "address" in options:
            self.server.stop(options["address"])
            self.answer(200, "")
        else:
            self.answer(404, "unknown request: " + self.path)

    def answer(self, code, text):
        body = text.encode()
        self.send_response(code)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


def serve(state_dir):
    def stop(signum, frame):
        raise SystemExit(0)

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    launcher = Launcher()
    address_file = os.path.join(state_dir, "address")
    with open(address_file + ".new", "w") as out:
        out.write("http://127.0.0.1:%d\n" % launcher.server_port)
    os.replace(address_file + ".new", address_file)
    try:
        launcher.serve_forever(POLL_INTERVAL)
    finally:
        launcher.stop_all()
        launcher.server_close()


def launcher_pid(state_dir):
    """The pid of the launcher that runs for `state_dir`, if one does."""
    try:
        with open(os.path.join(state_dir, "launcher.pid")) as pid_file:
            pid = int(pid_file.read())
        with open("/proc/%d/cmdline" % pid, "rb") as cmdline:
            arguments = cmdline.read().split(b"\0")
    except (OSError, ValueError):
        return None
    if os.fsencode(os.path.abspath(__file__)) in arguments and b"serve" in arguments:
        return pid
    return None


def stop_launcher(state_dir):
    pid = launcher_pid(state_dir)
    if pid:
        os.kill(pid, signal.SIGTERM)
        deadline = time.monotonic() + STOP_TIMEOUT
        while launcher_pid(state_dir) and time.monotonic() < deadline:
            time.sleep(POLL_INTERVAL)
        if launcher_pid(state_dir):
            os.kill(pid, signal.SIGKILL)
    for name in ("address", "launcher.pid"):
        try:
            os.remove(os.path.join(state_dir, name))
        except FileNotFoundError:
            pass


def start_launcher(state_dir):
    stop_launcher(state_dir)
    os.makedirs(state_dir, exist_ok=True)
    address_file = os.path.join(state_dir, "address")
    log_path = os.path.join(state_dir, "launcher.log")
    # In a session of its own and off the caller's output, which ctest waits on until every
    # holder has closed it.
    with open(log_path, "wb") as log:
        process = subprocess.Popen(
            [sys.executable, os.path.abspath(__file__), "serve", state_dir],
            stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
            start_new_session=True)
    with open(os.path.join(state_dir, "launcher.pid"), "w") as pid_file:
        pid_file.write(str(process.pid))
    deadline = time.monotonic() + START_TIMEOUT
    while time.monotonic() < deadline and process.poll() is None:
        if os.path.exists(address_file):
            with open(address_file) as address:
                print("test servers: " + address.read().strip())
            return 0
        time.sleep(POLL_INTERVAL)
    with open(log_path, errors="replace") as log:
        sys.stderr.write("the test servers' launcher did not start:\n" + log.read())
    return 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.partition("\n")[0])
    parser.add_argument("action", choices=("start", "stop", "serve"))
    parser.add_argument("state_dir")
    arguments = parser.parse_args()
    state_dir = os.path.abspath(arguments.state_dir)
    if arguments.action == "serve":
        serve(state_dir)
    elif arguments.action == "start":
        sys.exit(start_launcher(state_dir))
    else:
        stop_launcher(state_dir)


if __name__ == "__main__":
    main()
