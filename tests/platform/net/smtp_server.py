#!/usr/bin/env python3
"""A loopback SMTP server for the mail sender's tests.

    smtp_server.py --mode ok|refuse|hang --out FILE [--cert PEM --key PEM]
                   [--user NAME --password TEXT]

Prints its port on the first line of stdout, then serves until killed.
  ok      aiosmtpd with STARTTLS required (the certificate given) and a required login
          that must match --user/--password; each accepted message is written
          to FILE as one JSON line: {"from", "to", "data", "tls"}
  refuse  the same, but every recipient is refused (550)
  hang    accepts connections and never says a word
"""
import argparse
import json
import socket
import ssl
import sys
import threading
import time


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def hang():
    server = socket.socket()
    server.bind(("127.0.0.1", 0))
    server.listen(8)
    print(server.getsockname()[1], flush=True)
    held = []
    while True:
        conn, _ = server.accept()
        held.append(conn)  # kept open, never answered


def serve(args):
    from aiosmtpd.controller import Controller
    from aiosmtpd.smtp import AuthResult, LoginPassword

    class Handler:
        async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
            if args.mode == "refuse":
                return "550 5.7.1 Recipient refused"
            envelope.rcpt_tos.append(address)
            return "250 OK"

        async def handle_DATA(self, server, session, envelope):
            record = {"from": envelope.mail_from, "to": envelope.rcpt_tos,
                      "data": envelope.original_content.decode("utf-8", "replace"),
                      "tls": session.ssl is not None}
            with open(args.out, "a", encoding="utf-8") as out:
                out.write(json.dumps(record) + "\n")
            return "250 Message accepted"

    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login.decode() == args.user
              and auth_data.password.decode() == args.password)
        # handled=False: aiosmtpd then answers a refused login with 535 itself.
        return AuthResult(success=ok, handled=False)

    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(args.cert, args.key)
    port = free_port()
    controller = Controller(Handler(), hostname="127.0.0.1", port=port, tls_context=context,
                            require_starttls=True, auth_require_tls=True, auth_required=True, authenticator=authenticate,
                            auth_exclude_mechanism=["CRAM-MD5"])
    controller.start()
    print(port, flush=True)
    try:
        while True:
            time.sleep(3600)
    finally:
        controller.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", choices=["ok", "refuse", "hang"], required=True)
    parser.add_argument("--out", default="/dev/null")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--user", default="")
    parser.add_argument("--password", default="")
    args = parser.parse_args()
    if args.mode == "hang":
        hang()
    else:
        serve(args)


if __name__ == "__main__":
    sys.exit(main())
