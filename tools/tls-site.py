#!/usr/bin/env python3
"""A product list served over HTTPS on 127.0.0.1, for the test of the program's fetch over TLS.

    tools/tls-site.py CERT.pem KEY.pem PORT-FILE

Listens on a free port, writes the port to PORT-FILE, and answers every GET with status 200 and a
small list, until it is killed.
"""
import http.server
import ssl
import sys

BODY = b"[img]\r\ns1=1\r\n[title]\r\nN1=Over TLS\r\n"


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(BODY)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(BODY)

    def log_message(self, *args):
        pass


cert, key, port_file = sys.argv[1:4]
server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
with open(port_file, "w") as f:
    f.write(str(server.server_address[1]))
server.serve_forever()
