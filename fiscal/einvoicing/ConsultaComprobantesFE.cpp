#include "ConsultaComprobantesFE.h"

#include "CertificadosFE.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModWsFE.h"
#include "FiltroSis.h"
#include "TiposComprobantes.h"
#include "Txt.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QDir>

namespace {

const QString kPropietario = QStringLiteral("FrmComprobantesFEConsulta");

QList<TRItemLista> lista(const QString& consulta, const QString& sql)
{
    QList<TRItemLista> r;
    ConsultaSQL q(ConexionDtMod(), kPropietario, consulta);
    if (q.ejecutar(sql))
        while (q.siguiente())
            r.append({ q.valor(0).toLongLong(), q.valor(1).toString() });
    return r;
}

} // namespace

QList<TRItemLista> PuntosDeVentaConsultaFE()
{
    return lista(QStringLiteral("MyQPtoVts"),
        QStringLiteral("SELECT P.Id_PtoVta, P.Descripcion FROM PuntosDeVentas AS P WHERE %1 AND (P.Id_PtoVtaClase = 4)"
                       " ORDER BY P.NroPtoVta")
            .arg(GetFiltroSis(0x21, QStringLiteral("P."))));
}

QList<TRItemLista> TiposConsultaFE()
{
    QStringList tipos;
    for (int t = 0; t < 256; ++t)
        if (SCFacturasNotasVenta.contiene(t) || SCFacturasNotasExportacion.contiene(t))
            tipos << QString::number(t);
    if (tipos.isEmpty())
        return {};
    return lista(QStringLiteral("MyQTiposComp"),
        QStringLiteral("SELECT Tipo, Nombre FROM TiposComprobantes WHERE (Tipo IN(%1)) AND Activo ORDER BY Tipo")
            .arg(tipos.join(QLatin1Char(','))));
}

QString ArchivoXmlComprobanteFE(const QString& nombreTipo, int ptoVta, qint64 numero)
{
    return NombreArchivoValido(nombreTipo + QStringLiteral("_%1-%2.xml").arg(ptoVta).arg(numero));
}

bool ConsultarComprobantesFE(int idPtoVta, int tipo, qint64 desde, qint64 hasta, const QString& carpetaXml,
    const std::function<void(const ComprobanteConsultadoFE&)>& fila)
{
    if (!ChequearCertificadoFE(idPtoVta)) {
        CertificadoFEActual().limpiar();
        return false;
    }
    const bool test = CertificadoFEActual().test;
    AplicarHostsSeguridadReducidaFE();
    wsfev1 ws;
    ws.CUIT = SoloNumeros(GetNroCUITEntidad(GetIdEntidadActiva())).toLongLong();
    ws.URL = DireccionWSFEv1(test);
    const QString urlLogin = DireccionLoginFE(test);
    const bool conectado = ws.login(
        ConexionDtMod(), CertificadoFEActual().certificado, CertificadoFEActual().clave, urlLogin, test ? 1 : 0);
    CertificadoFEActual().limpiar();
    if (!conectado) {
        MsjError(ws.Excepcion || ws.ErrorDesc.isEmpty() ? QStringLiteral("Error al logearse en ") + urlLogin : ws.ErrorDesc);
        return false;
    }
    const int tipoAFIP = GetTipoAFIP(tipo);
    const int ptoVta = GetNroPtoVta(idPtoVta).toInt();
    const QString nombre = GetNombreTipoComp(tipo);
    int reemplazar = -1; // not asked yet
    for (qint64 n = desde; n <= hasta; ++n) {
        ComprobanteConsultadoFE c;
        if (!ws.CmpConsultar(tipoAFIP, ptoVta, n, c)) {
            MsjTexto(ws.ErrorDesc);
            break;
        }
        if (!carpetaXml.isEmpty()) {
            const QString archivo = QDir(carpetaXml).filePath(ArchivoXmlComprobanteFE(nombre, ptoVta, n));
            // One question for the whole query: appending to a file of an earlier query would put
            // two documents in one XML file.
            if (reemplazar < 0 && QFile::exists(archivo))
                reemplazar = ConfirmaSiNo(QStringLiteral("Ya existen archivos XML de comprobantes consultados antes en ")
                                 + carpetaXml + QStringLiteral(".\nDesea reemplazarlos?"))
                    ? 1
                    : 0;
            EscribirArchivoBytes(archivo, ws.XMLResponse, reemplazar == 1);
        }
        fila(c);
    }
    return true;
}
