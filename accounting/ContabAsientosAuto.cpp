#include "ContabAsientosAuto.h"

#include "ConsultaSQL.h"
#include "ContabImputacion.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesConsultas.h"
#include "Empresas.h"
#include "RegistroEntidad.h"
#include "Registros.h"
#include "ScriptSQL.h"
#include "TiposComprobantes.h"
#include "ZtWinReg.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cmath>

namespace GanchosAsientosAuto {
std::function<void(int)> abrirComprobantesABM;
std::function<void(int)> abrirComprobantesABMLIva;
std::function<int(const TAsientoConDetalle&, const QString&, int&)> revisarAsiento;
} // namespace GanchosAsientosAuto

namespace {

const QString kPropietario = QStringLiteral("DtModContab");
const QString kImposible = QStringLiteral("Imposible generar el Asiento.");

// One row of a part's query: the account (NULL when the rules give none), the amount and what the
// message of a missing account names.
struct TFilaParte {
    QVariant idCta;
    double importe = 0;
    QString texto;
    int idComp = 0;
    qint64 idObjeto = 0;
};

// One part of a document: its query on the listed documents (columns IdCta, Result, Texto,
// Id_Comp, Id_Obj), its side, and what a row without account does (fills the error, may open a
// screen to mend it).
struct TParte {
    QStringList sql;
    bool debe = false;
    bool sinCeros = false;
    std::function<void(const TFilaParte& fila, QString& MError)> sinCuenta;
};

void abrirVisor(int idComp)
{
    if (idComp != 0 && GanchosAsientosAuto::abrirComprobantesABM)
        GanchosAsientosAuto::abrirComprobantesABM(idComp);
}

QString doc(int idComp)
{
    return GetNombreAbrevYNroComprobante(idComp);
}

QString sinCuentaEn(const QString& inicio, const TFilaParte& f,
    const QString& fin = QStringLiteral(", no posee Cuenta asignada."))
{
    return inicio + QStringLiteral(" en el comprobante ") + u'\r' + doc(f.idComp) + fin + u'\r' + kImposible;
}

QString importeTexto(double v)
{
    return SqlFloat(std::fabs(v), 2);
}

// Where the query groups: by account ("Agrupado") or by the part's own key ("Detallado"); the
// account joins the key so that a group never mixes two accounts.
QString agrupar(bool agrupa, const QString& clave)
{
    return agrupa ? QStringLiteral("GROUP BY IdCta;") : QStringLiteral("GROUP BY %1, IdCta;").arg(clave);
}

// The common frame: every part's rows become value tuples of one script, which fills the
// connection's AsientosDetTMP; its sums by account and debit value fill the record's free lines.
bool armar(
    const QList<TParte>& partes, bool ordenDebe, bool conArchivoDebug, TAsientoConDetalle& a, QString& MError)
{
    QStringList tuplas;
    for (const TParte& p : partes) {
        ConsultaSQL q(kPropietario, QStringLiteral("MyQGen"));
        if (!q.ejecutar(p.sql)) {
            MError = QStringLiteral("No se pudieron leer los comprobantes.") + u'\r' + kImposible;
            return false;
        }
        while (q.siguiente()) {
            TFilaParte f { q.valor(0), q.valor(1).toDouble(), q.valor(2).toString(), q.valor(3).toInt(),
                q.valor(4).toLongLong() };
            if (p.sinCeros && f.importe == 0)
                continue;
            if (f.idCta.isNull() || f.idCta.toLongLong() == 0) {
                p.sinCuenta(f, MError);
                return false;
            }
            const QString imp = importeTexto(f.importe);
            tuplas << QStringLiteral("(%1, %2, %3),")
                          .arg(QString::number(f.idCta.toLongLong()), p.debe ? imp : QStringLiteral("NULL"),
                              p.debe ? QStringLiteral("NULL") : imp);
        }
    }
    QStringList script { QStringLiteral("DROP TEMPORARY TABLE IF EXISTS AsientosDetTMP;"),
        QStringLiteral(
            "CREATE TEMPORARY TABLE AsientosDetTMP(IdTmp INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY)"
            " SELECT D.Id_CuentaContab AS IdCta, D.ValorDebe, D.ValorHaber FROM ContabAsientosDetalle AS D"
            " LIMIT 0;") };
    if (!tuplas.isEmpty()) {
        script << QStringLiteral("INSERT INTO AsientosDetTMP(IdCta, ValorDebe, ValorHaber)VALUES");
        script << tuplas;
        QString& ultima = script.last();
        ultima[ultima.size() - 1] = u';';
    }
    const QString texto = script.join(u'\r');
    if (conArchivoDebug) {
        QFile f(ArchivoDebugAsientos());
        QDir().mkpath(QFileInfo(f).absolutePath());
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(texto.toUtf8());
    }
    ResultadoScript r;
    // The purchase and sale builder leaves its script in debug.sql instead of the query dump
    // (the automatic-entries screen's own switch asks for that dump).
    if (!EjecutaScriptSQL(ConexionDtMod(), texto, !conArchivoDebug && EsQueryDebug(), 0, &r)) {
        MError = r.error + u'\r' + kImposible;
        return false;
    }
    ConsultaSQL s(kPropietario, QStringLiteral("MyQGen"));
    if (!s.ejecutar({ QStringLiteral("SELECT IdCta,"), QStringLiteral("       SUM(ValorDebe) AS TtlDebe,"),
            QStringLiteral("       SUM(ValorHaber)AS TtlHaber"), QStringLiteral("FROM AsientosDetTMP"),
            QStringLiteral("GROUP BY IdCta, ValorDebe"),
            ordenDebe ? QStringLiteral("ORDER BY TtlDebe , TtlHaber ;")
                      : QStringLiteral("ORDER BY TtlHaber , TtlDebe ;") })) {
        MError = QStringLiteral("No se pudieron sumar los ítems.") + u'\r' + kImposible;
        return false;
    }
    QList<TRAsientoDetalle> lineas;
    while (s.siguiente()) {
        TRAsientoDetalle d;
        d.IdCuentaContab = s.valor(0).toInt();
        d.ValorDebe = s.valor(1).toDouble();
        d.ValorHaber = s.valor(2).toDouble();
        lineas << d;
    }
    int libres = 0;
    for (int i = 1; i <= kMaxLineasAsiento; ++i)
        if (a.AAD[i].IdCuentaContab == 0)
            ++libres;
    // The record holds 255 lines: a larger entry is refused whole rather than cut.
    if (lineas.size() > libres) {
        int usadas = kMaxLineasAsiento - libres;
        MError = MsjAsientoExcedeLineas(usadas + int(lineas.size())) + u'\r' + kImposible;
        return false;
    }
    for (const TRAsientoDetalle& d : std::as_const(lineas)) {
        for (int i = 1; i <= kMaxLineasAsiento; ++i)
            if (a.AAD[i].IdCuentaContab == 0) {
                a.AAD[i].IdCuentaContab = d.IdCuentaContab;
                a.AAD[i].ValorDebe = d.ValorDebe;
                a.AAD[i].ValorHaber = d.ValorHaber;
                break;
            }
    }
    return true;
}

QString msjEmpresa(const TFilaParte& f)
{
    return QStringLiteral("La Empresa ") + u'"' + GetCodigoNombreEmpresa(int(f.idObjeto)) + u'"'
        + QStringLiteral(" en el comprobante ") + u'\r' + doc(f.idComp)
        + QStringLiteral(", no posee Cuenta asignada para la operación correspondiente.") + u'\r'
        + kImposible;
}

void sinCuentaEmpresa(const TFilaParte& f, QString& MError)
{
    MError = msjEmpresa(f);
    MsjError(MError);
    GetIdCuentaContabEmpresa(int(f.idObjeto));
}

// The company part of a collection, payment or movement of funds (the document's company).
TParte parteEmpresa(const QString& ids, bool agrupa, bool debe, bool proveedor)
{
    return TParte { { QStringLiteral("SELECT %1(F.Id_Entidad, F.Id_Empresa) AS IdCta,")
                            .arg(proveedor ? QStringLiteral("GetIdCuentaProveedor")
                                           : QStringLiteral("GetIdCuentaCliente")),
                        QStringLiteral("       SUM(TRUNCATE(F.Total, 2)) AS Result, '' AS Texto,"),
                        QStringLiteral(
                            "       MIN(F.Id_Comprobante) AS Id_Comp, MIN(F.Id_Empresa) AS Id_Obj"),
                        QStringLiteral("FROM Facturas AS F WHERE F.Id_Comprobante IN (%1)").arg(ids),
                        agrupar(agrupa, QStringLiteral("F.Id_Empresa")) },
        debe, false, sinCuentaEmpresa };
}

// A part of the means of payment (ComprobantesFormaPagoDetalle) of the listed documents.
QStringList sqlMedios(
    const QString& ids, const QString& cuenta, const QString& tipos, const QString& clave, bool agrupa)
{
    return { QStringLiteral("SELECT %1 AS IdCta,").arg(cuenta),
        QStringLiteral("       SUM(TRUNCATE(M.Importe, 2)) AS Result, '' AS Texto,"),
        QStringLiteral("       MIN(M.Id_Comprobante) AS Id_Comp, MIN(M.TipoMovCaja) AS Id_Obj"),
        QStringLiteral("FROM ComprobantesFormaPagoDetalle AS M"),
        QStringLiteral(
            "WHERE M.Id_Comprobante IN (%1)AND(M.TipoMovCaja IN (%2))AND NOT(IFNULL(M.Estado, 20) = 22)")
            .arg(ids, tipos),
        agrupa ? QStringLiteral("GROUP BY IdCta;") : QStringLiteral("GROUP BY %1, IdCta;").arg(clave) };
}

std::function<void(const TFilaParte&, QString&)> falta(const QString& texto, bool caja, bool visor)
{
    return [texto, caja, visor](const TFilaParte& f, QString& MError) {
        MError = texto + u'\r' + kImposible;
        if (caja)
            MsjError(MError);
        if (visor)
            abrirVisor(f.idComp);
    };
}

// The means-of-payment parts: cash, transfers, cards, cheques and withholdings. pagos: the means
// are credited (payments, movements of funds); otherwise debited (collections).
QList<TParte> partesMedios(quint8 tipo, const QString& ids, bool agrupa)
{
    const bool pagos = tipo != TAAutoCobros;
    const bool fondos = tipo == TAAutoMovsFondos;
    const bool debe = !pagos;
    const QString ent = QString::number(GetIdEntidadActiva());
    QList<TParte> r;
    r << TParte { sqlMedios(ids, QStringLiteral("GetIdCuentaCaja(%1)").arg(ent), QStringLiteral("3"),
                      QStringLiteral("M.TipoMovCaja"), agrupa),
        debe, false,
        falta(QStringLiteral(
                  "La parte en Efectivo de o los Comprobante/s a procesar, no posee Cuenta asignada."),
            fondos, fondos) };
    r << TParte { sqlMedios(ids,
                      pagos ? QStringLiteral(
                          "GetIdCuentaBanco(%1, GetIdEmisorComprobante(M.Id_ComprobanteModoPago))")
                                  .arg(ent)
                            : QStringLiteral("GetIdCuentaBanco(%1, M.Id_EmpresaModoPago)").arg(ent),
                      QStringLiteral("7"), QStringLiteral("M.TipoMovCaja"), agrupa),
        debe, false,
        falta(QStringLiteral("La parte de Transferencia Bancaria no posee Cuenta asignada."), false, true) };
    if (!fondos)
        r << TParte {
            sqlMedios(ids,
                QStringLiteral(
                    "IF(M.TipoMovCaja = 15, GetIdCuentaBanco(%1, M.Id_EmpresaModoPago), "
                    "GetIdCuentaTarjetaCredito(%1, GetIdEmisorComprobante(M.Id_ComprobanteModoPago)))")
                    .arg(ent),
                QStringLiteral("6, 15"), QStringLiteral("M.TipoMovCaja"), false),
            debe, false,
            falta(QStringLiteral("La parte de Tarjeta de Credito no posee Cuenta asignada."), true, true)
        };
    r << TParte {
        sqlMedios(ids,
            pagos ? QStringLiteral(
                "IF(M.TipoMovCaja = 4, GetIdCuentaBanco(%1, GetIdBcoPropioCheque(M.Id_ComprobanteModoPago)), "
                "GetIdCuentaChequesRecibidos(%1))")
                        .arg(ent)
                  : QStringLiteral("GetIdCuentaChequesRecibidos(%1)").arg(ent),
            QStringLiteral("4, 5"), QStringLiteral("M.TipoMovCaja"), false),
        debe, false, falta(QStringLiteral("La parte de Cheques no posee Cuenta asignada."), true, true)
    };
    if (!fondos) {
        const QString fn
            = pagos ? QStringLiteral("GetIdCuentaRetPagos") : QStringLiteral("GetIdCuentaRetCobros");
        r << TParte {
            sqlMedios(ids,
                QStringLiteral(
                    "%1(%2, CASE M.TipoMovCaja WHEN 10 THEN 3 WHEN 11 THEN 4 WHEN 12 THEN 2 ELSE 5 END, "
                    "IF(M.TipoMovCaja = 12, GetIdProvinciaFromOtrosTributos(M.Id_ComprobanteModoPago), 0))")
                    .arg(fn, ent),
                QStringLiteral("10, 11, 12, 13"), QStringLiteral("M.TipoMovCaja"), false),
            debe, false,
            falta(QStringLiteral("La parte de Retenciones no posee Cuenta asignada."), true, true)
        };
    }
    return r;
}

bool inicio(QString& IdsComp, QString& MError, QString& ids, bool& listo)
{
    MError.clear();
    listo = false;
    if (IdsComp.trimmed().isEmpty()) {
        listo = true;
        return true;
    }
    ids = ListaIds(IdsComp);
    if (ids.isEmpty()) {
        MError = QStringLiteral("La lista de comprobantes no es válida.") + u'\r' + kImposible;
        return false;
    }
    return HayConexionPrograma();
}

} // namespace

QString ArchivoDebugAsientos()
{
    return QDir(CarpetaPorDefectoPuesto()).filePath(QStringLiteral("debug.sql"));
}

bool ArmaAsientoCompraVentas(quint8 TipoAsientoAuto, bool Agrupa, QString& IdsComp,
    const SetOfTipoComprobante& SoTipos, TAsientoConDetalle& AsientoConDet, QString& MError)
{
    QString ids;
    bool listo = false;
    if (!inicio(IdsComp, MError, ids, listo) || listo)
        return listo;
    const bool compra = TipoAsientoAuto == TAAutoCompras;
    const bool normal = compra ? SoTipos == SCFacturasCompra + SCNDebitoCompra
                               : SoTipos == SCFacturasVenta + SCNDebitoVenta;
    const bool debePartes = compra == normal;
    const QString ent = QString::number(GetIdEntidadActiva());

    QList<TParte> partes;
    // 1. Article lines.
    const QString ctaArt = compra ? QStringLiteral("IFNULL(GetIdCuentaCompraArticulo(V.Id_Entidad, "
                                                   "V.Id_Articulo), GetIdCtaDefCptosCompra(V.Id_Entidad))")
                                  : QStringLiteral("IFNULL(GetIdCuentaVentaArticulo(V.Id_Entidad, "
                                                   "V.Id_Articulo), GetIdCtaDefCptosVenta(V.Id_Entidad))");
    partes << TParte {
        { QStringLiteral("SELECT %1 AS IdCta,").arg(ctaArt),
            QStringLiteral(
                "       SUM(zttables.PasarAPositivo(V.Cantidad) * AplicarDescuentosVenta(V.Precio, "
                "V.Descuento, V.DescuentoTotal)) AS Result,"),
            QStringLiteral("       MIN(V.CodigoArticulo) AS Texto, MIN(V.Id_Comprobante) AS Id_Comp, "
                           "MIN(IFNULL(V.Id_Articulo, 0)) AS Id_Obj"),
            QStringLiteral(
                "FROM Ventas AS V WHERE V.Id_Comprobante IN (%1)AND NOT(IFNULL(V.Estado, 20) = 22)")
                .arg(ids),
            agrupar(Agrupa, QStringLiteral("V.Id_Articulo")) },
        debePartes, true,
        [compra](const TFilaParte& f, QString& MError) {
            MError = QStringLiteral("El Artículo/Servicio (") + f.texto.trimmed()
                + QStringLiteral(") del comprobante ") + u'\r' + doc(f.idComp)
                + QStringLiteral(", no posee Cuenta asignada.") + u'\r' + kImposible;
            MsjError(MError);
            if (f.idObjeto != 0 && ImputarCuentaArticulo(int(f.idObjeto), compra ? 1 : 2))
                return;
            if (f.idObjeto == 0 && GanchosAsientosAuto::abrirComprobantesABMLIva)
                GanchosAsientosAuto::abrirComprobantesABMLIva(f.idComp);
        }
    };
    // 2. VAT.
    partes << TParte {
        { QStringLiteral("SELECT %1(%2, T.Id_TasaIVA) AS IdCta,")
                .arg(
                    compra ? QStringLiteral("GetIdCuentaIVACredito") : QStringLiteral("GetIdCuentaIVADebito"),
                    ent),
            QStringLiteral("       SUM(TRUNCATE(zttables.PasarAPositivo(T.ImporteIVA), 2)) AS Result,"),
            QStringLiteral(
                "       '' AS Texto, MIN(T.Id_Comprobante) AS Id_Comp, MIN(T.Id_TasaIVA) AS Id_Obj"),
            QStringLiteral("FROM ComprobantesTasasIva AS T WHERE T.Id_Comprobante IN (%1)AND "
                           "NOT(IFNULL(T.Estado, 20) = 22)")
                .arg(ids),
            agrupar(Agrupa, QStringLiteral("T.Id_TasaIVA")) },
        debePartes, true,
        [](const TFilaParte& f, QString& MError) {
            const QVariant porc = ValorSQL(
                QStringLiteral("SELECT PorcIVA FROM TasasIVA WHERE (Id_Entidad = %1)AND(Id_TasaIVA = %2) "
                               "LIMIT 1;")
                    .arg(GetIdEntidadActiva())
                    .arg(f.idObjeto),
                kPropietario, QStringLiteral("MyQString"));
            MError = sinCuentaEn(
                QStringLiteral("La tasa de IVA %") + QString::number(porc.toDouble(), 'f', 2), f);
            MsjError(MError);
            abrirVisor(f.idComp);
        }
    };
    // 3. Perceptions.
    partes << TParte {
        { QStringLiteral("SELECT %1(%2, O.Id_Tributo, O.Id_Provincia) AS IdCta,")
                .arg(
                    compra ? QStringLiteral("GetIdCuentaPercCompra") : QStringLiteral("GetIdCuentaPercVenta"),
                    ent),
            QStringLiteral("       TRUNCATE(SUM(O.Importe), 2) AS Result, MIN(O.Concepto) AS Texto,"),
            QStringLiteral("       MIN(O.Id_Comprobante) AS Id_Comp, MIN(O.Id_Tributo) AS Id_Obj"),
            QStringLiteral("FROM ComprobantesFacturasOtrosTributos AS O WHERE O.Id_Comprobante IN (%1)")
                .arg(ids),
            QStringLiteral("  AND (O.Id_TipoAnticipoTributo = 1)AND NOT(O.Id_Tributo IN (1, 7))"
                           "AND NOT(IFNULL(O.Estado, 20) = 22)"),
            agrupar(Agrupa, QStringLiteral("O.Id_Tributo, O.Id_Provincia")) },
        debePartes, true,
        [](const TFilaParte& f, QString& MError) {
            MError = sinCuentaEn(QStringLiteral("El Tributo ") + u'"' + f.texto + u'"', f);
            MsjError(MError);
            abrirVisor(f.idComp);
        }
    };
    // 4. Non-taxed concepts.
    partes << TParte {
        { QStringLiteral("SELECT GetIdCuentaCptosNoGravados(%1) AS IdCta,").arg(ent),
            QStringLiteral("       TRUNCATE(SUM(O.Importe), 2) AS Result, MIN(O.Concepto) AS Texto,"),
            QStringLiteral("       MIN(O.Id_Comprobante) AS Id_Comp, MIN(O.Id_Tributo) AS Id_Obj"),
            QStringLiteral("FROM ComprobantesFacturasOtrosTributos AS O WHERE O.Id_Comprobante IN (%1)")
                .arg(ids),
            QStringLiteral("  AND (O.Id_Tributo IN (1, 7))AND NOT(IFNULL(O.Estado, 20) = 22)"),
            agrupar(Agrupa, QStringLiteral("O.Id_Tributo")) },
        debePartes, true,
        [](const TFilaParte& f, QString& MError) {
            MError = sinCuentaEn(QStringLiteral("El Concepto No Gravado ") + u'"' + f.texto + u'"', f);
            MsjError(MError);
            abrirVisor(f.idComp);
        }
    };
    // 5. The document total: the cash for a cash sale or purchase, otherwise the company.
    partes << TParte {
        { QStringLiteral("SELECT IF(F.Id_CondicionPago = 1, GetIdCuentaCaja(F.Id_Entidad), %1(F.Id_Entidad, "
                         "F.Id_Empresa)) AS IdCta,")
                .arg(compra ? QStringLiteral("GetIdCuentaProveedor") : QStringLiteral("GetIdCuentaCliente")),
            QStringLiteral(
                "       SUM(TRUNCATE(zttables.PasarAPositivo(F.Total), 2)) AS Result, '' AS Texto,"),
            QStringLiteral("       MIN(F.Id_Comprobante) AS Id_Comp, MIN(F.Id_Empresa) AS Id_Obj"),
            QStringLiteral("FROM Facturas AS F WHERE F.Id_Comprobante IN (%1)").arg(ids),
            agrupar(Agrupa, QStringLiteral("F.Id_Empresa")) },
        !debePartes, true, sinCuentaEmpresa
    };
    return armar(partes, compra, true, AsientoConDet, MError);
}

bool ArmaAsientoCobrosPagos(
    quint8 TipoAsientoAuto, bool Agrupa, QString& IdsComp, TAsientoConDetalle& AsientoConDet, QString& MError)
{
    QString ids;
    bool listo = false;
    if (!inicio(IdsComp, MError, ids, listo) || listo)
        return listo;
    const bool pagos = TipoAsientoAuto != TAAutoCobros;
    QList<TParte> partes = partesMedios(pagos ? TAAutoPagos : TAAutoCobros, ids, Agrupa);
    partes << parteEmpresa(ids, Agrupa, pagos, pagos);
    return armar(partes, pagos, false, AsientoConDet, MError);
}

bool ArmaAsientoMovsFondos(
    quint8 TipoAsientoAuto, bool Agrupa, QString& IdsComp, TAsientoConDetalle& AsientoConDet, QString& MError)
{
    Q_UNUSED(TipoAsientoAuto);
    QString ids;
    bool listo = false;
    if (!inicio(IdsComp, MError, ids, listo) || listo)
        return listo;
    QList<TParte> partes = partesMedios(TAAutoMovsFondos, ids, Agrupa);
    partes << parteEmpresa(ids, Agrupa, true, true);
    return armar(partes, true, false, AsientoConDet, MError);
}

bool AsentarComprobante(const TRComprobante& Comp)
{
    if (Comp.IdComprobante == 0)
        return false;
    CargarContabDatos();
    const QString nombre = GetNombreAbrevYNroComprobante(Comp.IdComprobante);
    if (EsComprobanteAsentado(Comp.IdComprobante)) {
        MsjError(QStringLiteral("El comprobante ") + nombre + QStringLiteral(", ya se encuentra asentado."));
        return false;
    }
    const int tipo = Comp.TipoComprobante;
    int grupo = -1;
    SetOfTipoComprobante soTipos;
    if (SCFacturasVenta.contiene(tipo) || SCNDebitoVenta.contiene(tipo) || SCNCreditoVenta.contiene(tipo)) {
        grupo = TAAutoVentas;
        soTipos = SCNCreditoVenta.contiene(tipo) ? SCNCreditoVenta : SCFacturasVenta + SCNDebitoVenta;
    }
    if (SCFacturasCompra.contiene(tipo) || SCNDebitoCompra.contiene(tipo)
        || SCNCreditoCompra.contiene(tipo)) {
        grupo = TAAutoCompras;
        soTipos = SCNCreditoCompra.contiene(tipo) ? SCNCreditoCompra : SCFacturasCompra + SCNDebitoCompra;
    }
    if (tipo == 5)
        grupo = TAAutoPagos;
    if (SCCobros.contiene(tipo))
        grupo = TAAutoCobros;

    TAsientoConDetalle a;
    LimpiaAsientoConDetalle(a);
    a.A.Fecha = Comp.Fecha;
    a.A.Concepto = nombre.left(120);
    QString idsComp = QString::number(Comp.IdComprobante);
    QString error;
    bool ok = true;
    if (grupo == TAAutoCompras || grupo == TAAutoVentas)
        ok = ArmaAsientoCompraVentas(quint8(grupo), false, idsComp, soTipos, a, error);
    else if (grupo == TAAutoPagos || grupo == TAAutoCobros)
        ok = ArmaAsientoCobrosPagos(quint8(grupo), false, idsComp, a, error);
    // A document of no posting group opens the editor on an entry without lines, for the user to
    // write them.
    if (!ok) {
        MsjError(QStringLiteral("Imposible generar Asiento : ") + error);
        return false;
    }
    if (!GanchosAsientosAuto::revisarAsiento)
        return false;
    int idAsiento = 0;
    return GanchosAsientosAuto::revisarAsiento(a, idsComp, idAsiento) == 1 && idAsiento != 0;
}

bool AsentarComprobanteId(int idComprobante)
{
    TRComprobante c;
    if (idComprobante == 0 || !LeerComprobante(idComprobante, c))
        return false;
    return AsentarComprobante(c);
}
