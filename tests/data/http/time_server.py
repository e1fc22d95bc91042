# A loopback web server for the internet-time tests. Prints its port on the first line of stdout,
# then answers GET by path:
#   /date       200 with the current Date
#   /fixed      200 with "Date: Sun, 06 Nov 1994 08:49:37 GMT"
#   /at/<text>  200 with "Date: <text>" (URL-decoded), for any instant a test needs
#   /nodate     200 without a Date header
#   /nocomma    200 with "Date: 06 Nov 1994 08:49:37 GMT"
#   /garbage    200 with "Date: Sun, not a date at all"
#   /slow       waits 3 seconds, then answers like /date
# It runs until it is killed.
import sys
import time
import urllib.parse
from email.utils import formatdate
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def answer(self, date):
        body = b"ok\n"
        self.send_response_only(200)
        self.send_header("Server", "okey-time-test")
        if date is not None:
            self.send_header("Date", date)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = self.path
        if path.startswith("/at/"):
            self.answer(urllib.parse.unquote(path[4:]))
        elif path == "/fixed":
            self.answer("Sun, 06 Nov 1994 08:49:37 GMT")
        elif path == "/nodate":
            self.answer(None)
        elif path == "/nocomma":
            self.answer("06 Nov 1994 08:49:37 GMT")
        elif path == "/garbage":
            self.answer("Sun, not a date at all")
        elif path == "/slow":
            time.sleep(3)
            self.answer(formatdate(usegmt=True))
        else:
            self.answer(formatdate(usegmt=True))


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A client that stopped listening (a timed-out request) is expected here.
        pass


server = Server(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
