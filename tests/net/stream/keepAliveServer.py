#!/usr/bin/env python3
"""Python's standard HTTP server, speaking HTTP/1.1, for the HTTP tests: serves
the files of FOLDER on 127.0.0.1 at a port of the system's choosing and writes
that port into PORT_FILE once it listens. As HTTP/1.1 has it, a connection
stays open for the next request after each reply unless the request asked for
"Connection: close". Ends after LIFETIME seconds.

usage: keepAliveServer.py PORT_FILE FOLDER LIFETIME
"""
import functools
import http.server
import os
import sys
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass


def main():
    port_file, folder, lifetime = sys.argv[1], sys.argv[2], float(sys.argv[3])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=folder))
    server.daemon_threads = True
    with open(port_file + ".part", "w") as f:
        f.write(str(server.server_address[1]))
    # Renamed into place: the reader never sees half a number.
    os.replace(port_file + ".part", port_file)
    threading.Timer(lifetime, server.shutdown).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
