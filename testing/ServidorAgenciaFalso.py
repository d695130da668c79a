#!/usr/bin/env python3
"""A stand-in for the tax agency's login (WSAA), invoicing (WSFEv1), export invoicing (WSFEXv1),
taxpayer registry (persona service A5) and verification (WSCDC) services, and for the provincial
agency's transport-document upload (presentarRemitos.do, a form with user, password and file), for
the tests.

Runs on loopback with TLS; its certificate comes from the test-time authority. It checks the CMS
signature of every login against the authority of the client certificates, keeps the last number
of each point of sale and type, and answers like the real services. Faults on demand through
GET /ctl/modo?op=OPERATION&modo=MODE&veces=N; GET /ctl/contadores gives the requests counted.
Usage: ServidorAgenciaFalso.py CERT KEY CLIENT_CA — prints the port on the first line.
"""
import base64, datetime, email.parser, email.policy, html, json, os, re, ssl, subprocess, sys, tempfile, threading, time
import http.server, urllib.parse
import xml.etree.ElementTree as ET

CERT, KEY, CA_CLIENTES = sys.argv[1], sys.argv[2], sys.argv[3]
NS = "http://ar.gov.afip.dif.FEV1/"
lock = threading.Lock()
estado = {"ultimos": {}, "comprobantes": {}, "tokens": {}, "contadores": {}, "modos": {},
          "ttl": 12 * 3600, "cae": 70000000000000, "pedidos": {}, "fex_ultimos": {}, "fex_comprobantes": {},
          "personas": {}, "validos": set()}
NS_FEX = "http://ar.gov.afip.dif.fexv1/"
NS_A5 = "http://a5.soap.ws.server.puc.sr/"
NS_CDC = "http://servicios1.afip.gob.ar/wscdc/"
SERVICIOS = {"wsfe", "wsfex", "wscdc", "ws_sr_constancia_inscripcion"}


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
    servicio = txt(tra, "service")
    if servicio not in SERVICIOS:
        return 500, fault("ns1:coe.notAuthorized", "Computador no autorizado a acceder al servicio")
    if modo("LoginCms") == "yaAutenticado":
        return 500, fault("ns1:coe.alreadyAuthenticated", "El CEE ya posee un TA valido para el acceso al WSN solicitado")
    with lock:
        n = len(estado["tokens"]) + 1
        token, sign = "TOKEN-%d-%s" % (n, txt(tra, "uniqueId")), "SIGN-%d" % n
        estado["tokens"][token] = servicio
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
        valido = estado["tokens"].get(token) == "wsfe"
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
                          '<CbteFch>%s</CbteFch><ImpTotal>%s</ImpTotal><ImpTotConc>%s</ImpTotConc><ImpNeto>%s</ImpNeto>'
                          '<ImpOpEx>0.00</ImpOpEx><ImpTrib>0.00</ImpTrib><ImpIVA>%s</ImpIVA><MonId>%s</MonId><MonCotiz>%s</MonCotiz>'
                          '<Resultado>A</Resultado><CodAutorizacion>%s</CodAutorizacion>'
                          '<EmisionTipo>CAE</EmisionTipo><FchVto>%s</FchVto><FchProceso>20261214</FchProceso>'
                          '<PtoVta>%d</PtoVta><CbteTipo>%d</CbteTipo>'
                          '</ResultGet></FECompConsultarResult></FECompConsultarResponse>'
                          % (NS, c["DocTipo"], c["DocNro"], nro, nro, c["CbteFch"], c["ImpTotal"], c.get("ImpTotConc", "0"),
                             c.get("ImpNeto", "0"), c.get("ImpIVA", "0"), c.get("MonId", "PES"), c.get("MonCotiz", "1"),
                             c["CAE"], c["FchVto"], pto, tipo))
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
                                                         "ImpTotConc": txt(det, "ImpTotConc"), "ImpNeto": txt(det, "ImpNeto"),
                                                         "ImpIVA": txt(det, "ImpIVA"), "MonId": txt(det, "MonId"),
                                                         "MonCotiz": txt(det, "MonCotiz"), "CAE": cae, "FchVto": vto}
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


def fex_err(op, codigo, msg):
    return 200, sobre('<%sResponse xmlns="%s"><%sResult><FEXErr><ErrCode>%d</ErrCode><ErrMsg>%s</ErrMsg></FEXErr>'
                      '</%sResult></%sResponse>' % (op, NS_FEX, op, codigo, html.escape(msg), op, op))


def fexv1(op, raiz):
    with lock:
        valido = estado["tokens"].get(txt(raiz, "Token")) == "wsfex"
    if not valido:
        return fex_err(op, 1000, "Usuarios: token no valido")
    if op == "FEXGetLast_CMP":
        pto, tipo = int(txt(raiz, "Pto_venta")), int(txt(raiz, "Cbte_Tipo"))
        with lock:
            n = estado["fex_ultimos"].get((pto, tipo), 0)
        return 200, sobre('<FEXGetLast_CMPResponse xmlns="%s"><FEXGetLast_CMPResult><FEXResult_LastCMP><Cbte_nro>%d</Cbte_nro>'
                          '<Cbte_fecha>20261201</Cbte_fecha></FEXResult_LastCMP><FEXErr><ErrCode>0</ErrCode><ErrMsg>OK</ErrMsg>'
                          '</FEXErr></FEXGetLast_CMPResult></FEXGetLast_CMPResponse>' % (NS_FEX, n))
    if op == "FEXGetCMP":
        cmp = hijo(raiz, "Cmp")
        pto, tipo, nro = int(txt(cmp, "Punto_vta")), int(txt(cmp, "Cbte_tipo")), int(txt(cmp, "Cbte_nro"))
        with lock:
            c = estado["fex_comprobantes"].get((pto, tipo, nro))
        if not c:
            return fex_err(op, 1020, "No existe el comprobante solicitado")
        return 200, sobre('<FEXGetCMPResponse xmlns="%s"><FEXGetCMPResult><FEXResultGet><Id>%s</Id><Fecha_cbte>%s</Fecha_cbte>'
                          '<Cbte_tipo>%d</Cbte_tipo><Punto_vta>%d</Punto_vta><Cbte_nro>%d</Cbte_nro><Imp_total>%s</Imp_total>'
                          '<Cuit_pais_cliente>%s</Cuit_pais_cliente><Cae>%s</Cae><Fch_venc_Cae>%s</Fch_venc_Cae>'
                          '<Resultado>A</Resultado></FEXResultGet><FEXErr><ErrCode>0</ErrCode><ErrMsg>OK</ErrMsg></FEXErr>'
                          '</FEXGetCMPResult></FEXGetCMPResponse>'
                          % (NS_FEX, c["Id"], c["Fecha_cbte"], tipo, pto, nro, c["Imp_total"], c["Cuit_pais_cliente"],
                             c["Cae"], c["Fch_venc_Cae"]))
    if op == "FEXAuthorize":
        cmp = hijo(raiz, "Cmp")
        pto, tipo, n = int(txt(cmp, "Punto_vta")), int(txt(cmp, "Cbte_Tipo")), int(txt(cmp, "Cbte_nro"))
        obs = []
        with lock:
            ultimo = estado["fex_ultimos"].get((pto, tipo), 0)
        if n != ultimo + 1:
            obs.append("El numero de comprobante debe ser el siguiente al ultimo autorizado (%d)" % ultimo)
        suma = 0.0
        items = hijo(cmp, "Items")
        for it in (list(items) if items is not None else []):
            g = lambda k: float(txt(it, k, "0"))
            suma += g("Pro_total_item")
            if abs(g("Pro_qty") * g("Pro_precio_uni") - g("Pro_bonificacion") - g("Pro_total_item")) > 0.01:
                obs.append("Pro_total_item de %s no es Pro_qty * Pro_precio_uni - Pro_bonificacion" % txt(it, "Pro_codigo"))
        if items is not None and len(items) and abs(suma - float(txt(cmp, "Imp_total", "0"))) > 0.01:
            obs.append("Imp_total no coincide con la suma de los items")
        resultado, cae, vto = "R", "", ""
        if not obs:
            with lock:
                estado["cae"] += 1
                cae = str(estado["cae"])
                vto = (datetime.date.today() + datetime.timedelta(days=10)).strftime("%Y%m%d")
                estado["fex_ultimos"][(pto, tipo)] = n
                estado["fex_comprobantes"][(pto, tipo, n)] = {
                    "Id": txt(cmp, "Id"), "Fecha_cbte": txt(cmp, "Fecha_cbte"), "Imp_total": txt(cmp, "Imp_total"),
                    "Cuit_pais_cliente": txt(cmp, "Cuit_pais_cliente"), "Cae": cae, "Fch_venc_Cae": vto}
            resultado = "A"
        return 200, sobre('<FEXAuthorizeResponse xmlns="%s"><FEXAuthorizeResult><FEXResultAuth><Id>%s</Id><Cuit>%s</Cuit>'
                          '<Cae>%s</Cae><Fch_venc_Cae>%s</Fch_venc_Cae><Fch_cbte>%s</Fch_cbte><Resultado>%s</Resultado>'
                          '<Reproceso>N</Reproceso><Motivos_Obs>%s</Motivos_Obs><Punto_vta>%d</Punto_vta><Cbte_tipo>%d</Cbte_tipo>'
                          '<Cbte_nro>%d</Cbte_nro></FEXResultAuth><FEXErr><ErrCode>0</ErrCode><ErrMsg>OK</ErrMsg></FEXErr>'
                          '</FEXAuthorizeResult></FEXAuthorizeResponse>'
                          % (NS_FEX, txt(cmp, "Id"), txt(raiz, "Cuit"), cae, vto, txt(cmp, "Fecha_cbte"), resultado,
                             html.escape("; ".join(obs)), pto, tipo, n))
    return 500, fault("soap:Client", "Operacion desconocida " + op)


def padron(op, raiz):
    with lock:
        valido = estado["tokens"].get(txt(raiz, "token")) == "ws_sr_constancia_inscripcion"
        p = estado["personas"].get(txt(raiz, "idPersona"))
    if not valido:
        return 500, fault("ns2:Server", "token invalido")
    if p is None:
        return 500, fault("ns2:Server", "No existe persona con ese Id")
    e = lambda k: html.escape(str(p.get(k, "")))
    nombre = ("<razonSocial>%s</razonSocial>" % e("razonSocial")) if p.get("razonSocial") else \
        "<apellido>%s</apellido><nombre>%s</nombre>" % (e("apellido"), e("nombre"))
    impuestos = "".join("<impuesto><idImpuesto>%d</idImpuesto><descripcionImpuesto>X</descripcionImpuesto></impuesto>"
                        % i for i in p.get("impuestos", []))
    general = ("<datosRegimenGeneral>%s</datosRegimenGeneral>" % impuestos) if impuestos else ""
    mono = ("<datosMonotributo><impuesto><idImpuesto>20</idImpuesto></impuesto><categoriaMonotributo>"
            "<descripcionCategoria>A LOCACIONES DE SERVICIOS</descripcionCategoria></categoriaMonotributo>"
            "</datosMonotributo>") if p.get("monotributo") else ""
    return 200, sobre('<ns2:getPersona_v2Response xmlns:ns2="%s"><personaReturn><datosGenerales>%s<domicilioFiscal>'
                      '<codPostal>%s</codPostal><descripcionProvincia>%s</descripcionProvincia><direccion>%s</direccion>'
                      '<idProvincia>%s</idProvincia><localidad>%s</localidad><tipoDomicilio>FISCAL</tipoDomicilio>'
                      '</domicilioFiscal><estadoClave>%s</estadoClave><idPersona>%s</idPersona><tipoPersona>%s</tipoPersona>'
                      '</datosGenerales>%s%s</personaReturn></ns2:getPersona_v2Response>'
                      % (NS_A5, nombre, e("codPostal"), e("provincia"), e("direccion"), e("idProvincia"), e("localidad"),
                         e("estadoClave"), html.escape(txt(raiz, "idPersona")),
                         "JURIDICA" if p.get("razonSocial") else "FISICA", general, mono))


def cdc(op, raiz):
    with lock:
        valido = estado["tokens"].get(txt(raiz, "Token")) == "wscdc"
    if not valido:
        return 200, sobre('<ComprobanteConstatarResponse xmlns="%s"><ComprobanteConstatarResult>%s'
                          '</ComprobanteConstatarResult></ComprobanteConstatarResponse>'
                          % (NS_CDC, errores([(600, "ValidacionDeToken: token no valido")])))
    req = hijo(raiz, "CmpReq")
    clave = (txt(req, "CuitEmisor"), int(txt(req, "PtoVta")), int(txt(req, "CbteTipo")), int(txt(req, "CbteNro")),
             txt(req, "CodAutorizacion"))
    with lock:
        ok = clave in estado["validos"]
    obs = "" if ok else ("<Observaciones><Obs><Code>102</Code><Msg>No existe en la base de datos de AFIP un comprobante"
                         " con los datos informados</Msg></Obs></Observaciones>")
    return 200, sobre('<ComprobanteConstatarResponse xmlns="%s"><ComprobanteConstatarResult><CmpResp><CbteModo>CAE</CbteModo>'
                      '<CuitEmisor>%s</CuitEmisor></CmpResp><Resultado>%s</Resultado>%s<FchProceso>20261215</FchProceso>'
                      '</ComprobanteConstatarResult></ComprobanteConstatarResponse>'
                      % (NS_CDC, clave[0], "A" if ok else "R", obs))


def cot(tipo, cuerpo):
    """The provincial agency's transport-document upload: a form with user, password and file."""
    op = "presentarRemitos"
    contar(op)
    partes = {}
    msg = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
        b"Content-Type: " + tipo.encode() + b"\r\n\r\n" + cuerpo)
    for parte in msg.iter_parts():
        nombre = parte.get_param("name", header="content-disposition")
        datos = parte.get_payload(decode=True) or b""
        if nombre == "file":
            partes["filename"] = parte.get_filename() or ""
            partes["file"] = base64.b64encode(datos).decode()
        elif nombre:
            partes[nombre] = datos.decode("utf-8", "replace")
    with lock:
        estado["pedidos"][op] = ("", json.dumps(partes).encode())
    m = modo(op)
    if m == "demora":
        time.sleep(5)
    if not partes.get("password") or not partes.get("file") \
            or not partes.get("filename", "").startswith("TB_" + partes.get("user", "?") + "_"):
        return ("<?xml version='1.0' encoding='ISO-8859-1'?><TBError><tipoError>GENERAL</tipoError>"
                "<codigoError>1</codigoError><mensajeError>Datos de acceso incompletos</mensajeError></TBError>").encode("latin-1")
    if m == "error":
        return ("<?xml version='1.0' encoding='ISO-8859-1'?><TBError><tipoError>VALIDACION</tipoError>"
                "<codigoError>2.15</codigoError><mensajeError>CUIT del transportista inválido</mensajeError></TBError>"
                ).encode("latin-1")
    with lock:
        estado["cot"] = estado.get("cot", 2026121500000) + 1
        numero = estado["cot"]
    remitos = [l.split("|")[2] for l in base64.b64decode(partes["file"]).decode("cp1252").split("\r\n")
               if l.startswith("02|")]
    return ("<?xml version='1.0' encoding='ISO-8859-1'?><TBCOT><cuitEmpresa>%s</cuitEmpresa>"
            "<numeroComprobante>%d</numeroComprobante><nombreArchivo>%s</nombreArchivo>"
            "<codigoIntegridad>ABC123</codigoIntegridad><validacionesRemitos class='list'>%s</validacionesRemitos></TBCOT>"
            % (partes["user"], numero, partes["filename"],
               "".join("<remito><numeroUnico>%s</numeroUnico><procesado>SI</procesado></remito>" % r for r in remitos))
            ).encode("latin-1")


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
        elif u.path == "/ctl/persona":
            with lock:
                estado["personas"][q["id"]] = json.loads(q["datos"])
        elif u.path == "/ctl/valido":
            with lock:
                estado["validos"].add((q["cuit"], int(q["pto"]), int(q["tipo"]), int(q["nro"]), q["cae"]))
        elif u.path == "/ctl/comprobante":
            # A document the agency holds that the firm's database may lack.
            with lock:
                c = json.loads(q["datos"])
                estado["cae"] += 1
                c.setdefault("CAE", str(estado["cae"]))
                c.setdefault("FchVto", (datetime.date.today() + datetime.timedelta(days=10)).strftime("%Y%m%d"))
                clave = (int(q["pto"]), int(q["tipo"]), int(q["nro"]))
                estado["comprobantes"][clave] = c
                estado["ultimos"][clave[:2]] = max(estado["ultimos"].get(clave[:2], 0), clave[2])
        elif u.path == "/ctl/ultimofex":
            with lock:
                estado["fex_ultimos"][(int(q["pto"]), int(q["tipo"]))] = int(q["nro"])
        elif u.path == "/ctl/reiniciar":
            with lock:
                estado["contadores"].clear()
                estado["modos"].clear()
        elif u.path == "/ctl/pedido":
            # The last request of the operation as it arrived, and the path it was sent to.
            with lock:
                ruta, cuerpo = estado["pedidos"].get(q["op"], ("", b""))
            return self.responder(200, json.dumps({"ruta": ruta, "cuerpo": cuerpo.decode("utf-8", "replace")}).encode(),
                                  "application/json")
        elif u.path != "/ctl/contadores":
            return self.responder(404, b"")
        with lock:
            datos = json.dumps(estado["contadores"]).encode()
        self.responder(200, datos, "application/json")

    def do_POST(self):
        cuerpo = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        if self.path.endswith("/presentarRemitos.do"):
            return self.responder(200, cot(self.headers.get("Content-Type", ""), cuerpo), "text/xml; charset=ISO-8859-1")
        try:
            raiz = ET.fromstring(cuerpo)
        except ET.ParseError:
            return self.responder(500, fault("soap:Client", "XML mal formado"))
        body = hijo(raiz, "Body")
        op = list(body)[0].tag.split('}')[-1] if body is not None and len(body) else ""
        if op == "loginCms":
            op = "LoginCms"
        contar(op)
        with lock:
            estado["pedidos"][op] = (self.path, cuerpo)
        m = modo(op) if op != "LoginCms" else None
        if m == "fault500":
            return self.responder(500, fault("soap:Server", "Error interno del servidor"))
        if m == "demora":
            time.sleep(5)
        if op == "LoginCms":
            codigo, respuesta = login(raiz)
        elif op.startswith("FEX"):
            codigo, respuesta = fexv1(op, raiz)
        elif op == "getPersona_v2":
            codigo, respuesta = padron(op, raiz)
        elif op == "ComprobanteConstatar":
            codigo, respuesta = cdc(op, raiz)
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
