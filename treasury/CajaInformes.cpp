#include "CajaInformes.h"

#include "CajaOperaciones.h"
#include "ConsultaSQL.h"
#include "FiltroSis.h"
#include "TesoreriaSQL.h"

#include <QSqlRecord>

namespace {

const QString kPropietario = QStringLiteral("FrmCajaRptCierre");

QChar Caracter(const QVariant& v)
{
    const QString s = v.toString().trimmed();
    return s.isEmpty() ? QChar() : s.at(0);
}

} // namespace

const std::array<TSeccionCajaCierre, kSeccionesCajaCierre>& SeccionesCajaCierre()
{
    static const std::array<TSeccionCajaCierre, kSeccionesCajaCierre> s { {
        { "Comprobantes de Contado :", "Totales Comprobantes de Contado :", SccComprobante | SccEmpresa, u'F', 3 },
        { "Cobros :", "Totales Cobros CtaCte :", SccComprobante | SccEmpresa, u'J', 0 },
        { "Pagos :", "Total Pagos :", SccComprobante | SccEmpresa, u'E', 0 },
        { "Retiros de Efectivo de Caja :", "Total Retiros de Caja :", SccComprobante | SccRubro | SccDetalle, u'R', 0 },
        { "Retiros de Divisas de Caja :", "Totales Retiros Divisa de Caja :",
            SccComprobante | SccRubro | SccDivisa | SccDetalle, u'K', 0 },
        { "Aporte de Efectivo a Caja :", "Totales Aportes Efectivo a Caja :", SccComprobante | SccRubro | SccDetalle,
            u'A', 0 },
        { "Aporte de Divisas a Caja :", "Totales Aportes Divisa a Caja :",
            SccComprobante | SccRubro | SccDivisa | SccDetalle, u'S', 0 },
        { "Cambio de Divisas :", "Totales Cambio Divisas :", SccDetalle, u'B', 0 },
        { "Comprobantes a Cta Cte :", "Totales Comprobantes a Cta Cte :", SccComprobante | SccEmpresa, u'C', 0 },
        { "Cobros Delegados a 3ros :", "Total Cobros Delegados a 3ros :", SccComprobante | SccEmpresa, u'U', 0 },
        { "Retenciones de I.V.A. :", "Total Retenciones I.V.A. :", SccPadre, u'V', 0 },
        { "Retenciones de Ganancias :", "Total Retenciones Ganancias :", SccPadre, u'G', 0 },
        { "Retenciones Ingresos Brutos :", "Total Retenciones Ing. Brutos :", SccPadre, u'I', 0 },
        { "Retenciones Patronales S.U.S.S.", "Total Retenciones Patr. S.U.S.S. :", SccPadre, u'P', 0 },
        { "Transferencias Bancarias Recibidas :", "Total Transf. Bco Recibidas :", SccPadre, u'T', 0 },
        { "Operaciones con Cheques :", "Total  Operaciones con Cheques :", SccDetalle | SccDivisa | SccCheque, QChar(), 4 },
        { "Cobros con Tarjeta de Crédito :", "Total  Operaciones con Tarjetas :", SccDetalle, QChar(), 6 },
    } };
    return s;
}

double TRCajaCierreDatos::Rendido(int columna) const
{
    return Tesoreria::Importe2(Inicio.at(columna) + Operaciones.at(columna));
}

bool LeerCajaCierre(int idCierre, TRCajaCierreDatos& d)
{
    d = {};
    const QString cierre
        = idCierre != 0 ? QStringLiteral("C.Id_Cierre = %1").arg(idCierre) : QStringLiteral("C.Id_Cierre IS NULL");
    // One pass over the movements; the sections and the summary are taken from it. The withdrawal
    // and contribution rows carry their expense-category code, the withholdings and transfers the
    // document they belong to.
    ConsultaSQL q(kPropietario, QStringLiteral("MyQCaja"));
    if (!q.ejecutar(QStringList {
            QStringLiteral("SELECT C.Fecha, C.Hora, C.Importe, C.TipoMovCaja, C.TipoRubroCaja, C.Divisa, C.Detalle,"),
            QStringLiteral("       T.NombreAbreviado AS TipoCompOriSTR,"),
            QStringLiteral("       IF(F.Id_Comprobante IS NULL, NULL, CONCAT(IFNULL(F.NroPtoVta, ''), '-', "
                           "LPAD(IFNULL(F.NroComprobante, ''), 8, '0'))) AS NroCompOriStr,"),
            QStringLiteral("       IF(C.TipoRubroCaja IN ('R', 'K', 'A', 'S'), (SELECT G.Codigo FROM CajaGas AS G"),
            QStringLiteral("            WHERE G.Id_Comprobante = C.Id_Comprobante ORDER BY G.Id_CajaGas LIMIT 1), "
                           "NULL) AS RubGasSTR,"),
            QStringLiteral("       IF(C.TipoRubroCaja IN ('V', 'G', 'I', 'P', 'T'), "
                           "GetNombreAbrevYNroLegalComprobante((SELECT D.Id_Comprobante"),
            QStringLiteral("            FROM ComprobantesFormaPagoDetalle AS D WHERE D.Id_ComprobanteModoPago = "
                           "C.Id_Comprobante ORDER BY D.Id_CompFormaPagoDet LIMIT 1)), NULL) AS CompPadreStr,"),
            QStringLiteral("       E.Codigo AS CodEmpreOri, CH.Banco, CH.NroCheque"),
            QStringLiteral("FROM Caja AS C"),
            QStringLiteral("     LEFT JOIN Facturas AS F ON F.Id_Comprobante = C.Id_Comprobante"),
            QStringLiteral("     LEFT JOIN TiposComprobantes AS T ON T.Tipo = C.TipoCompOri"),
            QStringLiteral("     LEFT JOIN Empresas AS E ON E.Id_Empresa = C.Id_EmpreOri"),
            QStringLiteral("     LEFT JOIN Cheques AS CH ON CH.Id_Cheque = C.Id_Cheque"),
            QStringLiteral("WHERE (%1)AND").arg(cierre) + GetFiltroSis(0x63, QStringLiteral("C")),
            QStringLiteral("ORDER BY C.Fecha, C.Hora, C.Id_Caja") }))
        return false;
    const QChar m = MonedaCaja();
    const QChar e = MonedaExtranjeraCaja();
    const auto& secciones = SeccionesCajaCierre();
    while (q.siguiente()) {
        TRFilaCajaCierre f;
        f.Fecha = q.valor(0).toDate();
        f.Hora = q.valor(1).toTime();
        f.Importe = q.valor(2).toDouble();
        f.TipoMovCaja = quint8(q.valor(3).toUInt());
        f.Rubro = Caracter(q.valor(4));
        f.Divisa = Caracter(q.valor(5));
        f.Detalle = q.valor(6).toString();
        f.TipoCompOriSTR = q.valor(7).toString();
        f.NroCompOriStr = q.valor(8).toString();
        f.RubGasSTR = q.valor(9).toString();
        f.CompPadreStr = q.valor(10).toString();
        f.CodEmpreOri = q.valor(11).toString();
        f.Banco = q.valor(12).toString();
        f.NroCheque = q.valor(13).toString();

        const quint8 tipo = f.TipoMovCaja;
        if ((tipo == 1 || tipo == 2) && !d.FechaInicio.isValid()) {
            d.FechaInicio = f.Fecha;
            d.HoraInicio = f.Hora;
        }
        // Openings are taken by type: whatever text their writer gave them.
        if (tipo == 1 && f.Divisa == m)
            d.Inicio[0] += f.Importe;
        if (tipo == 1 && f.Divisa == e)
            d.Inicio[1] += f.Importe;
        if (tipo == 2 && f.Divisa == m)
            d.Inicio[2] += f.Importe;
        const auto letra = [&](const char* letras) {
            return !f.Rubro.isNull() && QByteArray(letras).contains(char(f.Rubro.toLatin1()));
        };
        if (tipo == 3 && f.Divisa == m && letra("JAER"))
            d.Operaciones[0] += f.Importe;
        if (tipo == 3 && f.Divisa == e && letra("JSKE"))
            d.Operaciones[1] += f.Importe;
        if (tipo == 4 && f.Divisa == m && letra("JE"))
            d.Operaciones[2] += f.Importe;
        if (tipo == 6 && f.Divisa == m && letra("J"))
            d.Operaciones[3] += f.Importe;

        for (int i = 0; i < kSeccionesCajaCierre; ++i) {
            const TSeccionCajaCierre& s = secciones.at(i);
            if ((!s.rubro.isNull() && s.rubro != f.Rubro) || (s.tipo != 0 && s.tipo != tipo))
                continue;
            d.Secciones[i] << f;
            d.Totales[i] += f.Importe;
        }
    }
    for (double& v : d.Inicio)
        v = Tesoreria::Importe2(v);
    for (double& v : d.Operaciones)
        v = Tesoreria::Importe2(v);
    for (double& v : d.Totales)
        v = Tesoreria::Importe2(v);
    return true;
}
