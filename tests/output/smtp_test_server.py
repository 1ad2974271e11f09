#!/usr/bin/python3
"""A local SMTP server for the e-mail tests (aiosmtpd), on 127.0.0.1 and a free port.

  smtp_test_server.py --out DIR [--tls CERT KEY] [--implicit-tls] [--refuse-starttls]
                      [--user LOGIN:PASSWORD] [--refuse ADDRESS]

Prints the port on the first line of stdout once it listens, then serves until killed. Every
accepted message is written to DIR/message-N.eml; DIR/events.jsonl records each step with
whether the connection was under TLS at that moment (never the password).
--tls offers STARTTLS with the given certificate; with --implicit-tls the connection is under
TLS from its start instead (port 465's way); --refuse-starttls offers STARTTLS but answers 454
to it, as a server (or a man in the middle) that will not switch; --user accepts that login
(AUTH is offered before TLS too, so a client that logs in without TLS would be seen); --refuse
answers 550 to RCPT for that address.
"""
import argparse
import asyncio
import json
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    parser.add_argument("--implicit-tls", action="store_true")
    parser.add_argument("--refuse-starttls", action="store_true")
    parser.add_argument("--user")
    parser.add_argument("--refuse", action="append", default=[])
    args = parser.parse_args()

    events_path = os.path.join(args.out, "events.jsonl")

    def record(session, step, **extra):
        # With --implicit-tls the listening socket itself is TLS: nothing reaches the handler
        # any other way.
        event = {"step": step, "tls": args.implicit_tls or session.ssl is not None}
        event.update(extra)
        with open(events_path, "a", encoding="utf-8") as f:
            f.write(json.dumps(event) + "\n")

    class Handler:
        count = 0

        async def handle_EHLO(self, server, session, envelope, hostname, responses):
            session.host_name = hostname
            record(session, "ehlo")
            return responses

        async def handle_MAIL(self, server, session, envelope, address, options):
            record(session, "mail", address=address)
            envelope.mail_from = address
            return "250 OK"

        async def handle_RCPT(self, server, session, envelope, address, options):
            if address in args.refuse:
                record(session, "rcpt-refused", address=address)
                return "550 5.1.1 <%s>: Recipient address rejected: User unknown" % address
            record(session, "rcpt", address=address)
            envelope.rcpt_tos.append(address)
            return "250 OK"

        async def handle_DATA(self, server, session, envelope):
            Handler.count += 1
            path = os.path.join(args.out, "message-%d.eml" % Handler.count)
            with open(path, "wb") as f:
                f.write(envelope.original_content or envelope.content)
            record(session, "data", rcpt=envelope.rcpt_tos)
            return "250 2.0.0 Message accepted"

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = False
        if isinstance(auth_data, LoginPassword) and args.user:
            login, _, password = args.user.partition(":")
            ok = (auth_data.login.decode() == login and auth_data.password.decode() == password)
        record(session, "auth", mechanism=mechanism, success=ok)
        return AuthResult(success=ok, handled=False)

    tls_context = None
    if args.tls:
        tls_context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls_context.load_cert_chain(args.tls[0], args.tls[1])

    class Server(SMTP):
        async def smtp_STARTTLS(self, arg):
            if args.refuse_starttls:
                record(self.session, "starttls-refused")
                await self.push("454 4.7.0 TLS not available due to temporary reason")
                return
            await super().smtp_STARTTLS(arg)

    def factory():
        return Server(Handler(), hostname="tolvar-test",
                      tls_context=None if args.implicit_tls else tls_context,
                      require_starttls=False, authenticator=authenticator if args.user else None,
                      auth_required=False, auth_require_tls=False)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(loop.create_server(
        factory, host="127.0.0.1", port=0, ssl=tls_context if args.implicit_tls else None))
    print(server.sockets[0].getsockname()[1], flush=True)
    loop.run_forever()


if __name__ == "__main__":
    sys.exit(main())
