#!/usr/bin/env python3
"""A stand-in for the tax agency's login (WSAA) and invoicing (WSFEv1) services, for the tests.

Runs on loopback with TLS; its certificate comes from the test-time authority. It checks the CMS
signature of every login against the authority of the client certificates, keeps the last number
of each point of sale and type, and answers like the real services. Faults on demand through
GET /ctl/modo?op=OPERATION&modo=MODE&veces=N; GET /ctl/contadores gives the requests counted.
Usage: ServidorAgenciaFalso.py CERT KEY CLIENT_CA — prints the port on the first line.
"""
import base64, datetime, html, json, os, re, ssl, subprocess, sys, tempfile, threading, time
import http.server, urllib.parse
import xml.etree.ElementTree as ET

CERT, KEY, CA_CLIENTES = sys.argv[1], sys.argv[2], sys.argv[3]
NS = "http://ar.gov.afip.dif.FEV1/"
lock = threading.Lock()
estado = {"ultimos": {}, "comprobantes": {}, "tokens": set(), "contadores": {}, "modos": {},
          "ttl": 12 * 3600, "cae": 70000000000000}


def sobre(cuerpo):
    return ('<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/">'
            '<soap:Body>' + cuerpo + '</soap:Body></soap:Envelope>').encode()


def fault(codigo, texto):
    return sobre('<soap:Fault><faultcode>%s</faultcode><faultstring>%s</faultstring></soap:Fault>'
                 % (codigo, html.escape(texto)))


def hijo(e, nombre):
    for x in e.iter():
        if x.tag.split('}')[-1] == nombre:
            return x
    return None


def txt(e, nombre, defecto=""):
    x = hijo(e, nombre)
    return x.text.strip() if x is not None and x.text else defecto


def modo(op):
    with lock:
        m = estado["modos"].get(op)
        if not m:
            return None
        nombre, veces = m
        if veces <= 1:
            del estado["modos"][op]
        else:
            estado["modos"][op] = (nombre, veces - 1)
        return nombre


def contar(op):
    with lock:
        estado["contadores"][op] = estado["contadores"].get(op, 0) + 1


def login(raiz):
    cms = base64.b64decode(txt(raiz, "in0"))
    with tempfile.NamedTemporaryFile(delete=False) as f:
        f.write(cms)
        nombre = f.name
    try:
        p = subprocess.run(["openssl", "cms", "-verify", "-inform", "DER", "-in", nombre, "-CAfile", CA_CLIENTES,
                            "-purpose", "any"], capture_output=True)
    finally:
        os.unlink(nombre)
    if p.returncode != 0:
        return 500, fault("ns1:cms.bad", "CMS no es valido")
    tra = ET.fromstring(p.stdout)
    if txt(tra, "service") != "wsfe":
        return 500, fault("ns1:coe.notAuthorized", "Computador no autorizado a acceder al servicio")
    if modo("LoginCms") == "yaAutenticado":
        return 500, fault("ns1:coe.alreadyAuthenticated", "El CEE ya posee un TA valido para el acceso al WSN solicitado")
    with lock:
        n = len(estado["tokens"]) + 1
        token, sign = "TOKEN-%d-%s" % (n, txt(tra, "uniqueId")), "SIGN-%d" % n
        estado["tokens"].add(token)
        ttl = estado["ttl"]
    ahora = datetime.datetime.now().astimezone()
    ticket = ('<?xml version="1.0" encoding="UTF-8"?><loginTicketResponse version="1.0"><header>'
              '<source>CN=wsaahomo</source><destination>SERIALNUMBER=CUIT 20000000001</destination>'
              '<uniqueId>%d</uniqueId><generationTime>%s</generationTime><expirationTime>%s</expirationTime>'
              '</header><credentials><token>%s</token><sign>%s</sign></credentials></loginTicketResponse>'
              % (n, ahora.isoformat(timespec="milliseconds"),
                 (ahora + datetime.timedelta(seconds=ttl)).isoformat(timespec="milliseconds"), token, sign))
    return 200, sobre('<loginCmsResponse xmlns="http://wsaa.view.sua.dvadac.desein.afip.gov"><loginCmsReturn>%s'
                      '</loginCmsReturn></loginCmsResponse>' % html.escape(ticket))


def errores(lista):
    return "<Errors>" + "".join("<Err><Code>%d</Code><Msg>%s</Msg></Err>" % (c, html.escape(m)) for c, m in lista) + "</Errors>"


def fev1(op, raiz):
    token = txt(raiz, "Token")
    with lock:
        valido = token in estado["tokens"]
    if op == "FEDummy":
        return 200, sobre('<FEDummyResponse xmlns="%s"><FEDummyResult><AppServer>OK</AppServer><DbServer>OK</DbServer>'
                          '<AuthServer>OK</AuthServer></FEDummyResult></FEDummyResponse>' % NS)
    if not valido:
        return 200, sobre('<%sResponse xmlns="%s"><%sResult>%s</%sResult></%sResponse>'
                          % (op, NS, op, errores([(600, "ValidacionDeToken: No aparecio CUIT en lista de relaciones")]), op, op))
    if op == "FECompUltimoAutorizado":
        pto, tipo = int(txt(raiz, "PtoVta")), int(txt(raiz, "CbteTipo"))
        with lock:
            n = estado["ultimos"].get((pto, tipo), 0)
        return 200, sobre('<FECompUltimoAutorizadoResponse xmlns="%s"><FECompUltimoAutorizadoResult><PtoVta>%d</PtoVta>'
                          '<CbteTipo>%d</CbteTipo><CbteNro>%d</CbteNro></FECompUltimoAutorizadoResult>'
                          '</FECompUltimoAutorizadoResponse>' % (NS, pto, tipo, n))
    if op == "FECompConsultar":
        pto, tipo, nro = int(txt(raiz, "PtoVta")), int(txt(raiz, "CbteTipo")), int(txt(raiz, "CbteNro"))
        with lock:
            c = estado["comprobantes"].get((pto, tipo, nro))
        if not c:
            return 200, sobre('<FECompConsultarResponse xmlns="%s"><FECompConsultarResult>%s</FECompConsultarResult>'
                              '</FECompConsultarResponse>' % (NS, errores([(602, "No existen datos en nuestros registros para los parametros ingresados.")])))
        return 200, sobre('<FECompConsultarResponse xmlns="%s"><FECompConsultarResult><ResultGet><Concepto>1</Concepto>'
                          '<DocTipo>%s</DocTipo><DocNro>%s</DocNro><CbteDesde>%d</CbteDesde><CbteHasta>%d</CbteHasta>'
                          '<CbteFch>%s</CbteFch><ImpTotal>%s</ImpTotal><Resultado>A</Resultado><CodAutorizacion>%s</CodAutorizacion>'
                          '<EmisionTipo>CAE</EmisionTipo><FchVto>%s</FchVto><PtoVta>%d</PtoVta><CbteTipo>%d</CbteTipo>'
                          '</ResultGet></FECompConsultarResult></FECompConsultarResponse>'
                          % (NS, c["DocTipo"], c["DocNro"], nro, nro, c["CbteFch"], c["ImpTotal"], c["CAE"], c["FchVto"], pto, tipo))
    if op == "FEParamGetCondicionIvaReceptor":
        conds = [(1, "IVA Responsable Inscripto"), (4, "IVA Sujeto Exento"), (5, "Consumidor Final"),
                 (6, "Responsable Monotributo")]
        return 200, sobre('<FEParamGetCondicionIvaReceptorResponse xmlns="%s"><FEParamGetCondicionIvaReceptorResult><ResultGet>%s'
                          '</ResultGet></FEParamGetCondicionIvaReceptorResult></FEParamGetCondicionIvaReceptorResponse>'
                          % (NS, "".join("<CondicionIvaReceptor><Id>%d</Id><Desc>%s</Desc></CondicionIvaReceptor>" % c for c in conds)))
    if op == "FECAESolicitar":
        pto, tipo = int(txt(raiz, "PtoVta")), int(txt(raiz, "CbteTipo"))
        det = hijo(raiz, "FECAEDetRequest")
        n = int(txt(det, "CbteDesde"))
        f = lambda k: float(txt(det, k, "0"))
        obs = []
        with lock:
            ultimo = estado["ultimos"].get((pto, tipo), 0)
        if txt(hijo(raiz, "FeCabReq"), "CantReg") != "1":
            obs.append((10001, "CantReg distinto de 1"))
        if n != ultimo + 1:
            obs.append((10016, "El numero de comprobante informado debe ser el siguiente al ultimo autorizado (%d)" % ultimo))
        partes = f("ImpTotConc") + f("ImpNeto") + f("ImpOpEx") + f("ImpTrib") + f("ImpIVA")
        if abs(f("ImpTotal") - partes) > 0.005:
            obs.append((10048, "ImpTotal debe ser igual a la suma de ImpTotConc + ImpNeto + ImpOpEx + ImpTrib + ImpIVA"))
        if f("ImpTotal") == 0:
            obs.append((10051, "ImpTotal no puede ser cero"))
        if txt(det, "CondicionIVAReceptorId") in ("", "0"):
            obs.append((10242, "El campo Condicion Frente al IVA del receptor es obligatorio"))
        resultado, cae, vto = "R", "", ""
        if not obs:
            with lock:
                estado["cae"] += 1
                cae = str(estado["cae"])
                estado["ultimos"][(pto, tipo)] = n
                vto = (datetime.date.today() + datetime.timedelta(days=10)).strftime("%Y%m%d")
                estado["comprobantes"][(pto, tipo, n)] = {"DocTipo": txt(det, "DocTipo"), "DocNro": txt(det, "DocNro"),
                                                         "CbteFch": txt(det, "CbteFch"), "ImpTotal": txt(det, "ImpTotal"),
                                                         "CAE": cae, "FchVto": vto}
            resultado = "A"
        obsxml = ("<Observaciones>" + "".join("<Obs><Code>%d</Code><Msg>%s</Msg></Obs>" % (c, html.escape(m)) for c, m in obs)
                  + "</Observaciones>") if obs else ""
        return 200, sobre('<FECAESolicitarResponse xmlns="%s"><FECAESolicitarResult><FeCabResp><Cuit>%s</Cuit><PtoVta>%d</PtoVta>'
                          '<CbteTipo>%d</CbteTipo><FchProceso>20261214</FchProceso><CantReg>1</CantReg><Resultado>%s</Resultado>'
                          '<Reproceso>N</Reproceso></FeCabResp><FeDetResp><FECAEDetResponse><Concepto>%s</Concepto>'
                          '<DocTipo>%s</DocTipo><DocNro>%s</DocNro><CbteDesde>%d</CbteDesde><CbteHasta>%d</CbteHasta>'
                          '<CbteFch>%s</CbteFch><Resultado>%s</Resultado>%s<CAE>%s</CAE><CAEFchVto>%s</CAEFchVto>'
                          '</FECAEDetResponse></FeDetResp></FECAESolicitarResult></FECAESolicitarResponse>'
                          % (NS, txt(raiz, "Cuit"), pto, tipo, resultado, txt(det, "Concepto"), txt(det, "DocTipo"),
                             txt(det, "DocNro"), n, n, txt(det, "CbteFch"), resultado, obsxml, cae, vto))
    return 500, fault("soap:Client", "Operacion desconocida " + op)


class Manejador(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *a):
        pass

    def responder(self, codigo, cuerpo, tipo="text/xml; charset=utf-8"):
        self.send_response(codigo)
        self.send_header("Content-Type", tipo)
        self.send_header("Content-Length", str(len(cuerpo)))
        self.end_headers()
        self.wfile.write(cuerpo)

    def do_GET(self):
        u = urllib.parse.urlparse(self.path)
        q = dict(urllib.parse.parse_qsl(u.query))
        if u.path == "/ctl/modo":
            with lock:
                estado["modos"][q["op"]] = (q["modo"], int(q.get("veces", "1")))
        elif u.path == "/ctl/ttl":
            with lock:
                estado["ttl"] = int(q["segundos"])
        elif u.path == "/ctl/ultimo":
            with lock:
                estado["ultimos"][(int(q["pto"]), int(q["tipo"]))] = int(q["nro"])
        elif u.path == "/ctl/reiniciar":
            with lock:
                estado["contadores"].clear()
                estado["modos"].clear()
        elif u.path != "/ctl/contadores":
            return self.responder(404, b"")
        with lock:
            datos = json.dumps(estado["contadores"]).encode()
        self.responder(200, datos, "application/json")

    def do_POST(self):
        cuerpo = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        try:
            raiz = ET.fromstring(cuerpo)
        except ET.ParseError:
            return self.responder(500, fault("soap:Client", "XML mal formado"))
        body = hijo(raiz, "Body")
        op = list(body)[0].tag.split('}')[-1] if body is not None and len(body) else ""
        if op == "loginCms":
            op = "LoginCms"
        contar(op)
        m = modo(op) if op != "LoginCms" else None
        if m == "fault500":
            return self.responder(500, fault("soap:Server", "Error interno del servidor"))
        if m == "demora":
            time.sleep(5)
        if op == "LoginCms":
            codigo, respuesta = login(raiz)
        else:
            codigo, respuesta = fev1(op, raiz)
        if m == "cortar":
            # The work is done but the answer never leaves.
            self.close_connection = True
            self.connection.shutdown(2)
            return
        self.responder(codigo, respuesta)


servidor = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Manejador)
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.load_cert_chain(CERT, KEY)
servidor.socket = ctx.wrap_socket(servidor.socket, server_side=True)
print(servidor.server_address[1], flush=True)
servidor.serve_forever()
