#pragma once
// The writes of the cash-box workstations, shared by the single-server test (two or three
// workstations on one server) and the cluster test (one per node). Session user 7 closes his own
// box; the box, the users and the numerators are the test's fixture.
//
// Tasks:
//   "caja"    seeds 1 and 2 close user 7's box at 2024-06-10 leaving nothing; seed 3 collects 10.00
//             in cash into that box, each a unit of its own. Prints "cierre ID" per closing.
//   "cerrar"  one closing at 2024-06-10 leaving 200.00; prints "cierre ID".
//   "mover"   one move of 60.00 from user 7's box to user 8's; prints "movido" or "sin fondos".

#include "CajaOperaciones.h"
#include "ConsultaSQL.h"
#include "DtModCaja.h"
#include "Empresas.h"
#include "NvClusterPrueba.h"
#include "RegistrarTesoreria.h"
#include "TiposComprobantes.h"

#include <cstdio>

inline const QDate kFechaCierreCaja(2024, 6, 10);

inline bool CierraCaja(double deja)
{
    TRCierreCaja d;
    d.Fecha = kFechaCierreCaja;
    d.DejaContado = deja;
    TRComprobante c;
    TRTotalesCaja t;
    if (!RegistrarCierreCaja(d, c, t))
        return false;
    std::printf("cierre %d\n", c.IdComprobante);
    return true;
}

inline bool CobraEnCaja()
{
    return EjecutaTransaccion(QStringLiteral("Puesto"), [] {
        TRMovCaja m;
        m.IdEntidad = 1;
        m.IdSucursal = 1;
        m.Fecha = kFechaCierreCaja;
        m.Hora = QTime(12, 0);
        m.TipoMovCaja = 3;
        m.TipoRubroCaja = QStringLiteral("J");
        m.Detalle = QStringLiteral("Cobro");
        m.Importe = 10;
        m.Divisa = u'P';
        m.Cotizacion = 1;
        m.IdUsuario = 7;
        return InsertaCaja(m);
    });
}

inline bool MueveDeCaja()
{
    TRMovimientoCajas m;
    m.IdUsuarioOrigen = 7;
    m.UsuarioOrigen = QStringLiteral("cajero");
    m.IdUsuarioDestino = 8;
    m.UsuarioDestino = QStringLiteral("otro");
    m.Fecha = kFechaCierreCaja;
    m.Importe = 60;
    m.Divisa = u'P';
    m.Cotizacion = 1;
    int r = 0;
    int a = 0;
    std::printf("%s\n", RegistrarMovimientoCajas(m, r, a) ? "movido" : "sin fondos");
    return true;
}

inline NvEscrituraCluster TareasCaja(const NvPuestoCluster& p)
{
    CreaDtModEmpresas();
    LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});
    RegistrarTesoreria();
    if (p.tarea == QLatin1String("caja")) {
        if (p.semilla == 3)
            return [](int) { return CobraEnCaja(); };
        return [](int) { return CierraCaja(0); };
    }
    if (p.tarea == QLatin1String("cerrar"))
        return [](int) { return CierraCaja(200); };
    if (p.tarea == QLatin1String("mover"))
        return [](int) { return MueveDeCaja(); };
    return {};
}

// Every closing's payment detail in pesos equals what it stamped (opening and cash, live rows),
// its withdrawal takes that balance out, and no cash is lost or counted twice: the closings' cash
// plus the open cash is all that entered. Empty when it holds, else what differs.
inline QString DesvioCierresCaja(const std::function<QVariant(const QString&)>& valor, double entrado)
{
    const QString desvios = valor(QStringLiteral(
        "SELECT GROUP_CONCAT(CONCAT_WS(' ', X.Id, X.Cierre, X.Sellado, X.Detalle, X.Retiro)) FROM (SELECT "
        "F.Id_Comprobante AS Id, ROUND(F.TotalCierreContado, 2) AS Cierre, "
        "ROUND(IFNULL((SELECT SUM(C.Importe) FROM Caja AS C WHERE C.Id_Cierre = F.Id_Comprobante AND C.TipoMovCaja "
        "IN (1, 3) AND C.Divisa = 'P' AND C.Estado = 20), 0), 2) AS Sellado, "
        "ROUND(IFNULL((SELECT SUM(D.Importe) FROM ComprobantesFormaPagoDetalle AS D WHERE D.Id_Comprobante = "
        "F.Id_Comprobante AND D.TipoMovCaja = 3 AND D.Divisa = 'P'), 0), 2) AS Detalle, "
        "-ROUND(IFNULL((SELECT SUM(C.Importe) FROM Caja AS C WHERE C.Id_Cierre = F.Id_Comprobante AND C.TipoMovCaja "
        "= 100 AND C.Divisa = 'P'), 0), 2) AS Retiro FROM Facturas AS F WHERE F.TipoComprobante = 101) AS X "
        "WHERE NOT(X.Cierre = X.Sellado AND X.Cierre = X.Detalle AND X.Cierre = X.Retiro)"))
                                .toString();
    if (!desvios.isEmpty())
        return QStringLiteral("closings differ from what they stamped (id, closed, stamped, detail, withdrawn): ")
            + desvios;
    const double cerrado = valor(QStringLiteral("SELECT IFNULL(SUM(TotalCierreContado), 0) + 0e0 FROM Facturas WHERE "
                                                "TipoComprobante = 101"))
                               .toDouble();
    const double abierto = valor(QStringLiteral("SELECT IFNULL(SUM(Importe), 0) + 0e0 FROM Caja WHERE Id_Cierre IS NULL "
                                                "AND TipoMovCaja IN (1, 3) AND Id_Usuario = 7 AND Estado = 20"))
                               .toDouble();
    if (qRound64((cerrado + abierto) * 100) != qRound64(entrado * 100))
        return QStringLiteral("closed %1 + open %2 is not %3").arg(cerrado).arg(abierto).arg(entrado);
    return QString();
}
