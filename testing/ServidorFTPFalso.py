#!/usr/bin/python3
"""An FTP server for the tests, on loopback, built on Debian's pyftpdlib.

Two listeners serve one folder to one account: one that requires explicit TLS (AUTH TLS) on the
control and the data connections, with the certificate given, and one that offers no TLS at all.
Usage: ServidorFTPFalso.py CERT KEY FOLDER USER PASSWORD — prints the two ports on the first line:
TLS, plain.
"""
import logging, sys

from OpenSSL import SSL
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer

CERT, KEY, CARPETA, USUARIO, CLAVE = sys.argv[1:6]
logging.basicConfig(level=logging.CRITICAL)

autorizador = DummyAuthorizer()
autorizador.add_user(USUARIO, CLAVE, CARPETA, perm="elradfmwMT")


class DatosTLS(TLS_DTPHandler):
    # The client may start the data connection's TLS handshake before it sends the transfer
    # command; pyftpdlib would take that early traffic for a hang-up.
    def readable(self):
        if self._ssl_requested and not self._ssl_established:
            return True
        return super().readable()


class ConTLS(TLS_FTPHandler):
    dtp_handler = DatosTLS
    certfile = CERT
    keyfile = KEY
    tls_control_required = True
    tls_data_required = True
    authorizer = autorizador


class SinTLS(FTPHandler):
    authorizer = autorizador


# The client resumes the control connection's TLS session on each data connection, which OpenSSL
# refuses unless the context names its sessions.
contexto = SSL.Context(SSL.TLS_METHOD)
contexto.use_certificate_chain_file(CERT)
contexto.use_privatekey_file(KEY)
contexto.set_session_id(b"nv-ftp-pruebas")
ConTLS.ssl_context = contexto

tls = FTPServer(("127.0.0.1", 0), ConTLS)
plano = FTPServer(("127.0.0.1", 0), SinTLS)
print(tls.address[1], plano.address[1], flush=True)
tls.serve_forever()
