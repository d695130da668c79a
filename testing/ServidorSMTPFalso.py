#!/usr/bin/python3
"""A mail server for the tests, on loopback, built on Debian's aiosmtpd.

Three listeners share one store: one that offers STARTTLS and requires it before anything else,
one that speaks TLS from the first byte (as port 465 does), and one that offers no TLS at all.
AUTH is accepted only over TLS and only for the user and password given. Every message received is
written whole, as the client sent it after the DATA command, to FOLDER/NNN.eml, with its envelope
(sender and recipients) in FOLDER/NNN.json.
Usage: ServidorSMTPFalso.py CERT KEY FOLDER USER PASSWORD — prints the three ports on the first
line: STARTTLS, implicit TLS, plain.
"""
import asyncio, json, os, socket, ssl, sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

CERT, KEY, CARPETA, USUARIO, CLAVE = sys.argv[1:6]
USUARIO, CLAVE = USUARIO.encode(), CLAVE.encode()


class Guardar:
    async def handle_DATA(self, server, session, envelope):
        n = len([f for f in os.listdir(CARPETA) if f.endswith(".eml")]) + 1
        base = os.path.join(CARPETA, "%03d" % n)
        datos = envelope.original_content if envelope.original_content is not None else envelope.content
        with open(base + ".json", "w") as f:
            json.dump({"de": envelope.mail_from, "para": envelope.rcpt_tos}, f)
        # The message last: the tests wait for the .eml file.
        with open(base + ".tmp", "wb") as f:
            f.write(datos)
        os.rename(base + ".tmp", base + ".eml")
        return "250 OK"


def autenticar(server, session, envelope, mecanismo, datos):
    ok = isinstance(datos, LoginPassword) and datos.login == USUARIO and datos.password == CLAVE
    return AuthResult(success=ok, handled=False)


def enchufe():
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("127.0.0.1", 0))
    return s


async def principal():
    contexto = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    contexto.load_cert_chain(CERT, KEY)
    manejador = Guardar()
    loop = asyncio.get_running_loop()

    def smtp(tls):
        return SMTP(manejador, hostname="prueba.local", tls_context=tls, require_starttls=tls is not None,
                    authenticator=autenticar, auth_require_tls=True, loop=loop)

    # The implicit-TLS listener: TLS is already on when the session starts, so AUTH is offered at once.
    def smtp_tls():
        s = SMTP(manejador, hostname="prueba.local", authenticator=autenticar, auth_require_tls=False, loop=loop)
        return s

    socks = [enchufe(), enchufe(), enchufe()]
    await loop.create_server(lambda: smtp(contexto), sock=socks[0])
    await loop.create_server(smtp_tls, sock=socks[1], ssl=contexto)
    await loop.create_server(lambda: smtp(None), sock=socks[2])
    print(" ".join(str(s.getsockname()[1]) for s in socks), flush=True)
    await asyncio.Event().wait()


asyncio.run(principal())
