#!/usr/bin/env python3
"""A peer for the HTTP request tests: serves TCP on 127.0.0.1 at a port of the
system's choosing, writes that port into PORT_FILE once it listens, and logs
the first line of every request into LOG_FILE, an HTTP request's with its Host
header ("GET /a HTTP/1.1 | Host: 127.0.0.1"). An HTTP request gets its target
back as the body, one line; any other client gets "hello " and its line. Each
reply leaves corked with the close, so the client reads both in one go. Ends
after LIFETIME seconds.

usage: requestLogServer.py PORT_FILE LOG_FILE LIFETIME
"""
import os
import socket
import sys
import threading
import time


def read_request(connection):
    """The request's lines up to its blank line (HTTP) or its first line."""
    data = b""
    while True:
        chunk = connection.recv(4096)
        if not chunk:
            break
        data += chunk
        first = data.split(b"\n", 1)[0]
        if not first.startswith((b"GET ", b"POST ")) and b"\n" in data:
            break
        if b"\r\n\r\n" in data:
            break
    return data.decode("latin-1").split("\n")


def serve(connection, log, lock):
    connection.settimeout(10)
    try:
        lines = [line.rstrip("\r") for line in read_request(connection)]
        first = lines[0] if lines else ""
        if first.startswith(("GET ", "POST ")):
            host = next((line for line in lines[1:] if line.lower().startswith("host:")), "no Host")
            entry = first + " | " + host
            target = first.split(" ")[1] if len(first.split(" ")) > 2 else ""
            body = (target + "\n").encode("latin-1")
            reply = b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % len(body) + body
        else:
            entry = first
            reply = ("hello " + first + "\n").encode("latin-1")
        with lock:
            log.write(entry + "\n")
            log.flush()
        connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_CORK, 1)
        connection.sendall(reply)
    except OSError:
        pass
    finally:
        connection.close()


def main():
    port_file, log_file, lifetime = sys.argv[1], sys.argv[2], float(sys.argv[3])
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    listener.settimeout(0.2)
    with open(port_file + ".part", "w") as f:
        f.write(str(listener.getsockname()[1]))
    # Renamed into place: the reader never sees half a number.
    os.replace(port_file + ".part", port_file)
    lock = threading.Lock()
    end = time.monotonic() + lifetime
    with open(log_file, "a") as log:
        while time.monotonic() < end:
            try:
                connection, _ = listener.accept()
            except socket.timeout:
                continue
            threading.Thread(target=serve, args=(connection, log, lock), daemon=True).start()


if __name__ == "__main__":
    main()
