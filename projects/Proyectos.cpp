#include "Proyectos.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesAfectados.h"
#include "DtModComprobantesAnulacion.h"
#include "DtModComprobantesConsultas.h"
#include "DtModComprobantesNumeracion.h"
#include "DtModCuentas.h"
#include "Empresas.h"
#include "FiltroSis.h"
#include "TiposComprobantes.h"
#include "qmkFecha.h"
#include "qmkNumero.h"
#include "qmkRConj.h"

#include <QRegularExpression>

namespace {

const QString kPropietario = QStringLiteral("DtModProyectos");
constexpr quint8 kEstadoImpago = 2;
constexpr quint8 kEstadoEliminado = 22;

QString columnaPack(const char* nombre, int n)
{
    return QLatin1String(nombre) + QString::number(n + 1);
}

// Runs one statement with bound values; false (reported) when it failed.
bool Ejecuta(
    const QString& componente, const QString& sql, const QVariantList& valores = {}, int* filas = nullptr)
{
    ConsultaSQL q(kPropietario, componente);
    if (!q.preparar(sql))
        return false;
    for (int i = 0; i < valores.size(); ++i)
        q.enlazar(i, valores.at(i));
    if (!q.ejecutarPreparada())
        return false;
    if (filas)
        *filas = q.filasAfectadas();
    return true;
}

QVariant Valor(const QString& componente, const QString& sql, const QVariantList& valores = {})
{
    ConsultaSQL q(kPropietario, componente);
    if (!q.preparar(sql))
        return {};
    for (int i = 0; i < valores.size(); ++i)
        q.enlazar(i, valores.at(i));
    if (!q.ejecutarPreparada() || !q.siguiente())
        return {};
    return q.valor(0);
}

QVariant FechaONull(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

// The customer's row of the lock table, taken and written inside the open transaction: every
// write of a customer's projects is serialised on it (on a cluster, the write makes two such
// transactions conflict at commit).
bool BloqueaCliente(int idEmpresa)
{
    if (idEmpresa == 0)
        return false;
    return Ejecuta(QStringLiteral("MyQBloqueo"),
               QStringLiteral("INSERT IGNORE INTO ProyectosBloqueos (Id_Empresa, Usos) VALUES (?, 0)"),
               { idEmpresa })
        && Valor(QStringLiteral("MyQBloqueo"),
            QStringLiteral("SELECT Usos FROM ProyectosBloqueos WHERE Id_Empresa = ? FOR UPDATE"),
            { idEmpresa })
               .isValid()
        && Ejecuta(QStringLiteral("MyQBloqueo"),
            QStringLiteral("UPDATE ProyectosBloqueos SET Usos = Usos + 1 WHERE Id_Empresa = ?"),
            { idEmpresa });
}

QList<int> IdsDeTexto(const QString& texto)
{
    QList<int> ids;
    for (const QString& parte : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = parte.trimmed().toInt(&ok);
        if (ok && id > 0)
            ids.append(id);
    }
    return ids;
}

// The ids of the project's documents of the kinds whose links are live, in link order.
QList<int> IdsVinculados(int idComp, const QList<int>& tipos, bool soloImpagos)
{
    QStringList t;
    for (int tipo : tipos)
        t << QString::number(tipo);
    QList<int> ids;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQVinculados"));
    const QString sql
        = QStringLiteral("SELECT CAS.Id_Comprobante FROM ComprobantesAfectadosSaldos AS CAS"
                         "  JOIN Facturas AS F ON F.Id_Comprobante = CAS.Id_Comprobante"
                         " WHERE (CAS.Id_ComprobanteAfectado = ?)AND(CAS.Tipo IN (%1))"
                         "   AND (IFNULL(CAS.Estado, 0) NOT IN (3, 22))AND(F.Estado NOT IN (3, 22))%2"
                         " ORDER BY CAS.Id_Comprobante")
              .arg(t.join(QLatin1Char(',')), soloImpagos ? QStringLiteral(" AND (F.Estado = 2)") : QString());
    if (!q.preparar(sql))
        return ids;
    q.enlazar(0, idComp);
    if (!q.ejecutarPreparada())
        return ids;
    while (q.siguiente())
        ids.append(q.valor(0).toInt());
    return ids;
}

// An interest document made by a collection: it has per-period rows.
bool EsInteresDeCobro(int idComprobante)
{
    return Valor(QStringLiteral("MyQIntereses"),
               QStringLiteral("SELECT COUNT(*) FROM ComprobantesIntereses WHERE (Id_CompInteres = ?)"
                              "AND(IFNULL(Estado, 20) NOT IN (3, 22))"),
               { idComprobante })
               .toInt()
        > 0;
}

} // namespace

void LimpiaRProyecto(TRProyecto& p)
{
    p = TRProyecto();
}

// ---- Dates --------------------------------------------------------------------------------------

QDate FechaVenceCuotasProyecto(const QDate& fechaProyecto, int diaVencimiento)
{
    if (!fechaProyecto.isValid())
        return {};
    return PrimerDiaMesSiguiente(fechaProyecto).addDays(diaVencimiento - 1);
}

QDate FechaVenceAnticipoProyecto(const QDate& fechaProyecto)
{
    // QDate keeps the day where the target month has it (31 August → 28 February), and a day
    // cut in a short month in between does not stay cut.
    return fechaProyecto.addMonths(6);
}

// ---- Creation and the row -----------------------------------------------------------------------

bool InsertarProyecto(TRComprobante& Comp, TRFinanciacionParametros& Fin)
{
    if (Comp.IdComprobante == 0 || Comp.TipoComprobante != kTipoProyecto)
        return false;
    const QDate venceCuotas = FechaVenceCuotasProyecto(Comp.Fecha, Fin.DiaVencimiento);
    const QDate venceAnticipo = FechaVenceAnticipoProyecto(Comp.Fecha);
    return EjecutaTransaccion(kPropietario, [&] {
        if (!Ejecuta(QStringLiteral("MyQScript"),
                QStringLiteral(
                    "INSERT INTO Proyectos(Id_Comp, Id_Entidad, Id_Sucursal, FechaAlta, FechaVenceCuotas, "
                    "FechaVenceAnticipo, Id_Emp1, Id_Vendedor, Descripcion, Estado)VALUES"
                    "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                { Comp.IdComprobante, Comp.IdEntidad, int(Comp.IdSucursal), Comp.Fecha, venceCuotas,
                    venceAnticipo, Comp.IdEmpresa, Comp.IdVendedor, Comp.Concepto.left(80),
                    int(kEstadoProyectoActivo) }))
            return false;
        TRFinanciacionParametros p;
        if (!InicFinanciacionParametros(Comp.IdEmpresa, p, Comp.Fecha))
            return false;
        if (!InsertaFinanciacionParam(p)
            || !InsertaFinanciacionParamComprobante(Comp.IdComprobante, p.IdFinanciacionParam))
            return false;
        Fin = p;
        return true;
    });
}

bool ClienteTieneProyecto(int idEmpresa)
{
    return GetCantComprobantesTipoEmpresa(kTipoProyecto, idEmpresa) > 0;
}

QString MsjClienteConProyecto(const TREmpresa& cliente)
{
    return QString(QChar(10)) + QStringLiteral("La cuenta ") + cliente.Codigo + QStringLiteral(" - ")
        + cliente.Nombre + QStringLiteral(" , ya tiene proyecto asignado, genere una nueva cuenta.");
}

TAltaProyecto CrearProyecto(const TREmpresa& cliente, int idPtoVta, const QDate& fecha, TRComprobante& comp)
{
    bool yaTiene = false;
    TRComprobante resultado;
    const bool ok = EjecutaTransaccion(kPropietario, [&] {
        yaTiene = false;
        if (!BloqueaCliente(cliente.IdEmpresa))
            return false;
        // Read under the lock: a workstation that created the customer's project meanwhile has
        // committed it by now.
        if (ClienteTieneProyecto(cliente.IdEmpresa)) {
            yaTiene = true;
            return false;
        }
        TRComprobante c;
        InicRComprobante(c);
        c.IdPtoVta = idPtoVta;
        c.Fecha = fecha;
        if (!GetProxNroComprobante(cliente, kTipoProyecto, c))
            return false;
        c.Fecha = fecha;
        c.Concepto.clear();
        if (!InsertaComprobante(c))
            return false;
        c.Concepto = cliente.Nombre.left(80);
        TRFinanciacionParametros fin;
        if (!InicFinanciacionParametros(cliente.IdEmpresa, fin, fecha))
            return false;
        if (!InsertarProyecto(c, fin))
            return false;
        resultado = c;
        return true;
    });
    if (yaTiene)
        return TAltaProyecto::YaTieneProyecto;
    if (!ok)
        return TAltaProyecto::Error;
    comp = resultado;
    return TAltaProyecto::Creado;
}

bool LeerProyecto(int idComp, TRProyecto& p)
{
    LimpiaRProyecto(p);
    if (idComp == 0)
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQProyecto"));
    if (!q.preparar(QStringLiteral("SELECT * FROM Proyectos WHERE (Id_Comp = ?) LIMIT 1")))
        return false;
    q.enlazar(0, idComp);
    if (!q.ejecutarPreparada() || !q.siguiente())
        return false;
    p.IdProyecto = q.valor(QStringLiteral("Id_Proyecto")).toLongLong();
    p.IdEntidad = q.valor(QStringLiteral("Id_Entidad")).toLongLong();
    p.IdSucursal = q.valor(QStringLiteral("Id_Sucursal")).toInt();
    p.IdComp = q.valor(QStringLiteral("Id_Comp")).toInt();
    p.FechaAlta = q.valor(QStringLiteral("FechaAlta")).toDate();
    p.FechaVenceAnticipo = q.valor(QStringLiteral("FechaVenceAnticipo")).toDate();
    p.FechaEntrega = q.valor(QStringLiteral("FechaEntrega")).toDate();
    p.FechaVenceCuotas = q.valor(QStringLiteral("FechaVenceCuotas")).toDate();
    p.IdProyMod = q.valor(QStringLiteral("Id_ProyMod")).toInt();
    p.Modelo = q.valor(QStringLiteral("Modelo")).toString();
    p.IdCondicionPago = q.valor(QStringLiteral("Id_CondicionPago")).toInt();
    p.Descripcion = q.valor(QStringLiteral("Descripcion")).toString();
    p.IdEmp1 = q.valor(QStringLiteral("Id_Emp1")).toInt();
    p.IdVendedor = q.valor(QStringLiteral("Id_Vendedor")).toInt();
    p.IdEmpLugEntrega = q.valor(QStringLiteral("Id_EmpLugEntrega")).toLongLong();
    for (int n = 0; n < kPacksProyecto; ++n) {
        p.CantCuotas[n] = q.valor(columnaPack("CantCuotas", n)).toInt();
        p.ImpCuotas[n] = q.valor(columnaPack("ImpCuotas", n)).toDouble();
        p.IdCompINCuotas[n] = q.valor(columnaPack("IdCompINCuotas", n)).toString();
    }
    p.ImpSenia = q.valor(QStringLiteral("ImpSenia")).toDouble();
    p.Comentario = q.valor(QStringLiteral("Comentario")).toString();
    p.Estado = quint8(q.valor(QStringLiteral("Estado")).toUInt());
    return true;
}

bool ActualizaProyecto(const TRProyecto& p)
{
    if (p.IdComp == 0)
        return false;
    return Ejecuta(QStringLiteral("MyQProyecto"),
        QStringLiteral(
            "UPDATE Proyectos SET Modelo = ?, Id_CondicionPago = ?, Descripcion = ?, FechaAlta = ?, "
            "FechaEntrega = ?, FechaVenceAnticipo = ?, FechaVenceCuotas = ?, Id_EmpLugEntrega = ?, "
            "ImpSenia = ?, Comentario = ? WHERE Id_Comp = ?"),
        { p.Modelo.left(80),
            p.IdCondicionPago == 0 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(p.IdCondicionPago),
            p.Descripcion.left(80), FechaONull(p.FechaAlta), FechaONull(p.FechaEntrega),
            FechaONull(p.FechaVenceAnticipo), FechaONull(p.FechaVenceCuotas),
            p.IdEmpLugEntrega == 0 ? QVariant(QMetaType(QMetaType::LongLong)) : QVariant(p.IdEmpLugEntrega),
            RedondearStr(2, p.ImpSenia), p.Comentario, p.IdComp });
}

bool SetFechaProyecto(int idComp, const QDate& fecha)
{
    if (idComp == 0 || !fecha.isValid())
        return false;
    return EjecutaTransaccion(kPropietario, [&] {
        return Ejecuta(QStringLiteral("MyQProyecto"),
                   QStringLiteral("UPDATE Proyectos SET FechaAlta = ? WHERE Id_Comp = ?"), { fecha, idComp })
            && SetFechaComprobante(idComp, fecha);
    });
}

// ---- The holder's documents -------------------------------------------------------------------

QList<TRDocumentoProyecto> DocumentosProyecto(int idComp, quint8 tipo)
{
    QList<TRDocumentoProyecto> r;
    if (idComp == 0)
        return r;
    ConsultaSQL q(
        kPropietario, tipo == kTipoAnticipo ? QStringLiteral("MyQAnticipos") : QStringLiteral("MyQGastos"));
    const QString sql
        = QStringLiteral(
              "SELECT F.Id_Comprobante, zttables.GetNroComprobanteLegalQel(F.NroPtoVta, F.NroComprobante),"
              " F.Fecha, F.Total, F.Saldo, F.ImporteComisionVendedor, ES.Nombre"
              " FROM ComprobantesAfectadosSaldos AS CAS"
              "  JOIN Facturas AS F ON F.Id_Comprobante = CAS.Id_Comprobante"
              "  LEFT JOIN Estados AS ES ON ES.Id_Estado = F.Estado"
              " WHERE (CAS.Id_ComprobanteAfectado = ?)AND(CAS.Tipo = ?)"
              "   AND (IFNULL(CAS.Estado, 0) NOT IN (3, 22))AND ")
        + GetFiltroPtoVtaDenegados(0x2B, QStringLiteral("F."))
        + QStringLiteral(" ORDER BY F.Fecha, F.Id_Comprobante");
    if (!q.preparar(sql))
        return r;
    q.enlazar(0, idComp);
    q.enlazar(1, int(tipo));
    if (!q.ejecutarPreparada())
        return r;
    while (q.siguiente())
        r.append({ q.valor(0).toInt(), q.valor(1).toString(), q.valor(2).toDate(), q.valor(3).toDouble(),
            q.valor(4).toDouble(), q.valor(5).toDouble(), q.valor(6).toString() });
    return r;
}

TTotalesProyecto CalculaTotalesProyecto(const TRProyecto& p)
{
    TTotalesProyecto t;
    for (int n = 0; n < kPacksProyecto; ++n) {
        t.CantTtlCuotas += p.CantCuotas[n];
        t.ImporteTtlEnCuotas += p.CantCuotas[n] * p.ImpCuotas[n];
    }
    t.ImporteSaldoAnticipos = p.ImpSenia;
    const QList<TRDocumentoProyecto> anticipos = DocumentosProyecto(p.IdComp, kTipoAnticipo);
    if (!anticipos.isEmpty()) {
        t.ImporteSaldoAnticipos = 0;
        for (const TRDocumentoProyecto& d : anticipos) {
            t.ImporteTtlAnticipos += d.Total;
            t.ImporteSaldoAnticipos += d.Saldo;
        }
    }
    for (const TRDocumentoProyecto& d : DocumentosProyecto(p.IdComp, kTipoGasto))
        t.ImporteTtlGastos += d.Total;
    return t;
}

double SaldoAnticipoPactado(double impSenia, double ttlAnticipos)
{
    return RedondearStr(2, impSenia - ttlAnticipos);
}

bool AnticipoSuperaPactado(double impSenia, double ttlAnticipos, double importe)
{
    return impSenia != 0 && RedondearStr(2, importe) > SaldoAnticipoPactado(impSenia, ttlAnticipos);
}

bool PlanCuotasHabilitado(double impSenia, double ttlAnticipos)
{
    return SaldoAnticipoPactado(impSenia, ttlAnticipos) == 0;
}

int PackEditable(const TRProyecto& p)
{
    for (int n = 0; n < kPacksProyecto; ++n)
        if (p.ImpCuotas[n] == 0)
            return n;
    return -1;
}

int UltimoPack(const TRProyecto& p)
{
    for (int n = kPacksProyecto - 1; n >= 0; --n)
        if (p.CantCuotas[n] != 0)
            return n;
    return -1;
}

bool ProyectoTieneCuotas(int idComp)
{
    return GetCantAfectacionesTipo(kTipoCuotaProyecto, idComp);
}

// ---- Advances and expenses ----------------------------------------------------------------------

bool CrearAnticipoGasto(quint8 tipo, const TRComprobante& proyecto, const TREmpresa& titular,
    const QDate& fecha, double importe, int idFinanParam, TRComprobante& doc)
{
    if ((tipo != kTipoAnticipo && tipo != kTipoGasto) || proyecto.IdComprobante == 0 || importe == 0)
        return false;
    const QString prefijo = tipo == kTipoAnticipo ? QStringLiteral("Anticipo del Proyecto Nro. ")
                                                  : QStringLiteral("Gastos del Proyecto Nro. ");
    const QString concepto = (prefijo + GetNombreYNroComprobante(proyecto.IdComprobante)).left(80);
    TRComprobante resultado;
    const bool ok = EjecutaTransaccion(kPropietario, [&] {
        TRComprobante c;
        InicRComprobante(c);
        c.Fecha = fecha;
        c.Vence = fecha;
        if (!GetProxNroComprobante(titular, tipo, c))
            return false;
        c.Fecha = fecha;
        c.Vence = fecha;
        c.SubTotal = c.Total = c.Saldo = importe;
        c.Concepto = concepto;
        c.Estado = kEstadoImpago;
        if (!InsertaComprobante(c))
            return false;
        if (!InsertaComprobanteAfectadoSaldo(
                c.IdComprobante, 0, proyecto.IdComprobante, 0, 0, 0, kEstadoImpago)
            || !InsertaFinanciacionParamComprobante(c.IdComprobante, idFinanParam))
            return false;
        resultado = c;
        return true;
    });
    if (ok)
        doc = resultado;
    return ok;
}

// ---- Packs of instalments -----------------------------------------------------------------------

int GetProxNroCuota(int idEmpresa)
{
    const int id = GetIdUltComprobanteEmpresaXNro({ kTipoCuotaProyecto }, idEmpresa);
    if (id == 0)
        return 1;
    TRComprobante c;
    if (!LeerComprobante(id, c))
        return 1;
    QString digitos = c.NroComprobante;
    digitos.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    return digitos.toInt() + 1;
}

QDate VencePrimeraCuotaPack(int idComp, const QDate& fechaVenceCuotas)
{
    if (ProyectoTieneCuotas(idComp)) {
        const QDate ultima = GetVenceUltCuotaComprobante(idComp);
        if (ultima.isValid())
            return ultima.addMonths(1);
    }
    return fechaVenceCuotas;
}

bool GenerarPackCuotas(int idComp, int n, int cantidad, double importe, int idFinanParam,
    const QDate& fechaVenceCuotas, QString& ids)
{
    ids.clear();
    if (idComp == 0 || n < 0 || n >= kPacksProyecto || cantidad <= 0 || importe == 0)
        return false;
    QString generadas;
    const bool ok = EjecutaTransaccion(kPropietario, [&] {
        generadas.clear();
        TRProyecto p;
        if (!LeerProyecto(idComp, p) || !BloqueaCliente(p.IdEmp1))
            return false;
        const QDate primera = n == 0 ? fechaVenceCuotas : p.FechaVenceCuotas;
        const QDate vence = VencePrimeraCuotaPack(idComp, primera);
        if (!vence.isValid())
            return false;
        const int nro = GetProxNroCuota(p.IdEmp1);
        if (!GenerarCuotasFinanciacion(idComp, idFinanParam, nro, cantidad, PrimerDiaDelMes(vence), vence,
                vence.addDays(10), importe, generadas))
            return false;
        QString sql = QStringLiteral("UPDATE Proyectos SET %1 = ?, %2 = ?, %3 = ?")
                          .arg(columnaPack("CantCuotas", n), columnaPack("ImpCuotas", n),
                              columnaPack("IdCompINCuotas", n));
        QVariantList valores { cantidad, importe, generadas };
        if (n == 0) {
            sql += QStringLiteral(", FechaVenceCuotas = ?");
            valores << FechaONull(fechaVenceCuotas);
        }
        valores << idComp;
        return Ejecuta(QStringLiteral("MyQProyecto"), sql + QStringLiteral(" WHERE Id_Comp = ?"), valores);
    });
    if (ok)
        ids = generadas;
    return ok;
}

bool LimpiarPack(int idComp, int n)
{
    if (idComp == 0 || n < 0 || n >= kPacksProyecto)
        return false;
    return Ejecuta(QStringLiteral("MyQProyecto"),
        QStringLiteral("UPDATE Proyectos SET %1 = NULL, %2 = NULL, %3 = NULL WHERE Id_Comp = ?")
            .arg(columnaPack("CantCuotas", n), columnaPack("ImpCuotas", n), columnaPack("IdCompINCuotas", n)),
        { idComp });
}

TBajaPack EliminarUltimoPack(int idComp, QString* rechazado)
{
    TRProyecto p;
    if (!LeerProyecto(idComp, p))
        return TBajaPack::SinPack;
    const int n = UltimoPack(p);
    if (n < 0 || p.IdCompINCuotas[n].trimmed().isEmpty())
        return TBajaPack::SinPack;
    const QList<int> cuotas = IdsDeTexto(p.IdCompINCuotas[n]);
    // Asked before any write: an instalment something was applied to (a collection) stays, and so
    // does the whole pack.
    for (int id : cuotas) {
        if (ComprobanteEstaAfectado(id)) {
            if (rechazado)
                *rechazado = GetNombreYNroComprobante(id);
            return TBajaPack::Rechazado;
        }
    }
    const bool ok = EjecutaTransaccion(kPropietario, [&] {
        if (!BloqueaCliente(p.IdEmp1))
            return false;
        // Each removal gives back to the project document what the instalment's link applied to
        // it; the project document is never collected, so its balance and state stay as they were.
        ConsultaSQL q(kPropietario, QStringLiteral("MyQProyecto"));
        if (!q.preparar(
                QStringLiteral("SELECT Saldo, Estado FROM Facturas WHERE Id_Comprobante = ? FOR UPDATE")))
            return false;
        q.enlazar(0, idComp);
        if (!q.ejecutarPreparada() || !q.siguiente())
            return false;
        const QVariant saldo = q.valor(0);
        const QVariant estado = q.valor(1);
        for (int id : cuotas)
            if (!AnulaOEliminaComprobante(id, false, false, kEstadoEliminado))
                return false;
        return Ejecuta(QStringLiteral("MyQProyecto"),
                   QStringLiteral("UPDATE Facturas SET Saldo = ?, Estado = ? WHERE Id_Comprobante = ?"),
                   { saldo, estado, idComp })
            && LimpiarPack(idComp, n);
    });
    return ok ? TBajaPack::Eliminado : TBajaPack::Error;
}

// ---- Financing parameters ----------------------------------------------------------------------

int AseguraParametrosProyecto(const TRProyecto& p)
{
    const int id = GetIdFinanciacionParamDeComprobante(p.IdComp);
    if (id != 0)
        return id;
    TRFinanciacionParametros f;
    if (!InicFinanciacionParametros(p.IdEmp1, f, p.FechaAlta))
        return 0;
    const bool ok = EjecutaTransaccion(kPropietario, [&] {
        return InsertaFinanciacionParam(f)
            && InsertaFinanciacionParamComprobante(p.IdComp, f.IdFinanciacionParam);
    });
    return ok ? GetIdFinanciacionParamDeComprobante(p.IdComp) : 0;
}

bool VincularParametrosFinanciacion(int idComp, int idFinanParam)
{
    if (idComp == 0 || idFinanParam == 0)
        return false;
    const QList<int> ids = IdsVinculados(idComp, { kTipoCuotaProyecto, kTipoAnticipo, kTipoGasto }, false);
    return EjecutaTransaccion(kPropietario, [&] {
        for (int id : ids)
            if (GetIdFinanciacionParamDeComprobante(id) == 0
                && !InsertaFinanciacionParamComprobante(id, idFinanParam))
                return false;
        return true;
    });
}

bool AplicarParametrosAImpagos(int idComp, int idFinanParam)
{
    if (idComp == 0 || idFinanParam == 0)
        return false;
    const QList<int> ids = IdsVinculados(idComp, { kTipoCuotaProyecto, kTipoAnticipo, kTipoGasto }, true);
    return EjecutaTransaccion(kPropietario, [&] {
        if (!InsertaFinanciacionParamComprobante(idComp, idFinanParam))
            return false;
        for (int id : ids)
            if (!InsertaFinanciacionParamComprobante(id, idFinanParam))
                return false;
        return true;
    });
}

// ---- Collection with simulated interest ---------------------------------------------------------

QList<TRCCEmpre> ProyeccionDeudaConIntereses(
    const TREmpresa& empresa, const QDateTime& fechaCobro, bool& simulados, bool* hayImpagos)
{
    simulados = false;
    if (hayImpagos)
        *hayImpagos = false;
    QList<TRCCEmpre> filas;
    QString lista;
    const SetOfTipoComprobante tipos { kTipoCuotaProyecto, kTipoFinanciacionProyecto, kTipoInteresProyecto,
        kTipoAnticipo, kTipoGasto };
    if (GetIdsComprobantesEmpresa(empresa.IdEmpresa, tipos, { kEstadoImpago }, QDate(), QDate(), lista) == 0)
        return filas;

    struct Doc {
        int id;
        quint8 tipo;
        QDate fecha;
        QDate vence;
        double saldo;
        double total;
    };
    QList<Doc> docs;
    {
        ConsultaSQL q(kPropietario, QStringLiteral("MyQImpagos"));
        // The list comes from the ids query: digits and commas only.
        QString ids = lista;
        ids.remove(QRegularExpression(QStringLiteral("[^0-9,]")));
        if (ids.isEmpty()
            || !q.ejecutar(
                QStringLiteral("SELECT Id_Comprobante, TipoComprobante, Fecha, Vence, Saldo, Total "
                               "FROM Facturas WHERE Id_Comprobante IN (%1) ORDER BY Fecha, Id_Comprobante")
                    .arg(ids)))
            return filas;
        while (q.siguiente())
            docs.append({ q.valor(0).toInt(), quint8(q.valor(1).toUInt()), q.valor(2).toDate(),
                q.valor(3).toDate(), q.valor(4).toDouble(), q.valor(5).toDouble() });
    }
    if (hayImpagos)
        *hayImpagos = !docs.isEmpty();

    SetOfTipoComprobante cobros = SCCobros;
    cobros.incluir(kTipoCobroProyecto);
    QDate ultimoCobro;
    if (const int recibo = GetIdUltComprobanteEmpresaXFecha(cobros, empresa.IdEmpresa))
        ultimoCobro = GetFechaComprobante(recibo);
    const QString fechaTxt = fechaCobro.date().toString(QStringLiteral("dd-MM-yyyy"));

    for (const Doc& d : std::as_const(docs)) {
        // An interest document a collection made and nobody touched is removed and computed again
        // by this one; an interest charged by hand is an ordinary unpaid document.
        if (d.tipo == kTipoInteresProyecto && RedondearStr(2, d.saldo) == RedondearStr(2, d.total)
            && EsInteresDeCobro(d.id))
            continue;
        QDate desde = d.vence;
        if (d.tipo == kTipoFinanciacionProyecto) {
            const QDate base = ultimoCobro.isValid() && ultimoCobro > d.fecha ? ultimoCobro : d.fecha;
            desde = PrimerDiaMesSiguiente(base);
        }
        TRCCEmpre fila;
        if (!LeerCCEmpreDeComprobante(d.id, fila)) {
            // A document left without its entry (no payment mode chosen) is shown from its header.
            TRComprobante c;
            LeerComprobante(d.id, c);
            fila.Id_Entidad = c.IdEntidad;
            fila.Id_Sucursal = c.IdSucursal;
            fila.Id_PtoVta = c.IdPtoVta;
            fila.Id_Comprobante = d.id;
            fila.TipoComprobante = d.tipo;
            fila.NroPtoVta = c.NroPtoVta;
            fila.NroComprobante = c.NroComprobante;
            fila.Fecha = d.fecha;
            fila.Id_Empresa = empresa.IdEmpresa;
            fila.CodigoEmpresa = empresa.Codigo;
            fila.NombreEmpresa = empresa.Nombre;
            fila.Concepto = c.Concepto;
            fila.Divisa = c.Divisa;
            fila.Cotizacion = c.CotizacionDivisa;
        }
        fila.Importe = GetSaldoComprobantes(QString::number(d.id));
        filas.append(fila);

        TRFinanciacionParametros p;
        if (!LeerFinanciacionParam(GetIdFinanciacionParamDeComprobante(d.id), p))
            continue;
        if (d.tipo == kTipoInteresProyecto)
            continue;
        if (d.tipo == kTipoFinanciacionProyecto && desde.year() == fechaCobro.date().year()
            && desde.month() == fechaCobro.date().month())
            continue;
        double interes = 0;
        if (!GenerarInteresComprobante(p, d.id, 0, desde.startOfDay(), fechaCobro, d.saldo, true, interes)
            || interes == 0)
            continue;
        TRCCEmpre s;
        s.Id_Entidad = fila.Id_Entidad;
        s.Id_Sucursal = fila.Id_Sucursal;
        s.TipoComprobante = kTipoInteresProyecto;
        s.Id_Empresa = empresa.IdEmpresa;
        s.CodigoEmpresa = empresa.Codigo;
        s.NombreEmpresa = empresa.Nombre;
        s.Fecha = desde;
        s.NroComprobante = QStringLiteral("Simulado");
        s.Concepto = (QStringLiteral("Intereses calculados al ") + fechaTxt + QStringLiteral(" del ")
            + GetNombreAbrevYNroComprobante(d.id))
                         .left(80);
        s.Divisa = fila.Divisa;
        s.Cotizacion = fila.Cotizacion;
        s.Importe = interes;
        s.Estado = kEstadoImpago;
        filas.append(s);
        simulados = true;
    }
    return filas;
}

bool GenerarInteresesCobro(int idEmpresa, const QDateTime& fechaCobro)
{
    double total = 0;
    return GenerarInteresesEmpresa(
        { kTipoCuotaProyecto, kTipoFinanciacionProyecto, kTipoAnticipo, kTipoGasto }, idEmpresa, 0,
        fechaCobro, false, total);
}

bool BorrarInteresesImpagos(int idEmpresa)
{
    if (idEmpresa == 0)
        return false;
    QList<int> ids;
    {
        ConsultaSQL q(kPropietario, QStringLiteral("MyQIntereses"));
        if (!q.preparar(QStringLiteral(
                "SELECT F.Id_Comprobante FROM Facturas AS F"
                " WHERE (F.TipoComprobante = ?)AND(F.Id_Empresa = ?)AND(F.Estado = ?)"
                "   AND EXISTS (SELECT 1 FROM ComprobantesIntereses AS CI"
                "     WHERE (CI.Id_CompInteres = F.Id_Comprobante)AND(IFNULL(CI.Estado, 20) NOT IN (3, 22)))"
                " ORDER BY F.Id_Comprobante")))
            return false;
        q.enlazar(0, int(kTipoInteresProyecto));
        q.enlazar(1, idEmpresa);
        q.enlazar(2, int(kEstadoImpago));
        if (!q.ejecutarPreparada())
            return false;
        while (q.siguiente())
            ids.append(q.valor(0).toInt());
    }
    bool ok = true;
    for (int id : ids)
        ok = AnulaOEliminaComprobante(id, false, false, kEstadoEliminado) && ok;
    return ok;
}

// ---- The editor's lists ------------------------------------------------------------------------

QList<TOpcionProyecto> CondicionesPagoProyecto()
{
    QList<TOpcionProyecto> r;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQCondPago"));
    if (!q.ejecutar(QStringLiteral("SELECT Id_CondicionPago, Descripcion FROM CondicionesPago WHERE Estado = "
                                   "20 ORDER BY Descripcion")))
        return r;
    while (q.siguiente())
        r.append({ q.valor(0).toInt(), q.valor(1).toString() });
    return r;
}

QList<TRLineaProyecto> LineasProyecto(int idComp)
{
    QList<TRLineaProyecto> r;
    if (idComp == 0)
        return r;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQVentas"));
    if (!q.preparar(QStringLiteral(
                        "SELECT Id_Venta, Id_Articulo, CodigoArticulo, DescripcionArticulo, Cantidad, Precio,"
                        " (Precio * Cantidad)AS Total FROM Ventas WHERE (Id_Comprobante = ?) AND ")
            + GetFiltroSis(0x60, QString()) + QStringLiteral(" ORDER BY Id_Venta")))
        return r;
    q.enlazar(0, idComp);
    if (!q.ejecutarPreparada())
        return r;
    while (q.siguiente())
        r.append({ q.valor(0).toInt(), q.valor(1).toInt(), q.valor(2).toString().trimmed(),
            q.valor(3).toString(), q.valor(4).toDouble(), q.valor(5).toDouble(), q.valor(6).toDouble() });
    return r;
}

QString TextoLugarEntrega(qint64 idEmpLugEntrega)
{
    if (idEmpLugEntrega == 0)
        return {};
    return Valor(QStringLiteral("MyQLugarEntrega"),
        QStringLiteral("SELECT CONCAT(zttables.StrIf(Direccion IS NULL, '', CONCAT(Direccion, ' ')),"
                       " zttables.StrIf(Localidad IS NULL, '', CONCAT(Localidad, ' - ')),"
                       " zttables.StrIf(Provincia IS NULL, '', CONCAT(Provincia, ' - ')))"
                       " FROM Empresas_LugaresEntrega WHERE Id_EmpLugEntrega = ?"),
        { idEmpLugEntrega })
        .toString();
}

bool BorrarEventosCalendarioEmpresa(int idEmpresa)
{
    return Ejecuta(QStringLiteral("MyQScript"),
        QStringLiteral("DELETE FROM CalendarioEventos WHERE (Id_Empresa = ?)"), { idEmpresa });
}

bool SincronizaDescripcionProyecto(TRProyecto& p, const QString& nombreTitular)
{
    const QString nombre = nombreTitular.left(80);
    if (p.IdComp == 0 || nombre.isEmpty() || p.Descripcion == nombre)
        return false;
    if (!Ejecuta(QStringLiteral("MyQProyecto"),
            QStringLiteral("UPDATE Proyectos SET Descripcion = ? WHERE Id_Comp = ?"), { nombre, p.IdComp }))
        return false;
    p.Descripcion = nombre;
    return true;
}

QList<TRProyectoLista> ProyectosVivos()
{
    QList<TRProyectoLista> r;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQProyectos"));
    if (!q.preparar(
            QStringLiteral("SELECT P.Id_Comp, P.FechaAlta,"
                           " zttables.GetNroComprobanteLegalQel(F.NroPtoVta, F.NroComprobante), E.Codigo,"
                           " P.Descripcion"
                           " FROM Proyectos AS P"
                           "  JOIN Facturas AS F ON F.Id_Comprobante = P.Id_Comp"
                           "  LEFT JOIN Empresas AS E ON E.Id_Empresa = P.Id_Emp1"
                           " WHERE (P.Estado = ?)AND(P.Id_Entidad = ?)AND(F.Estado NOT IN (3, 22))"
                           " ORDER BY P.Descripcion, P.Id_Comp")))
        return r;
    q.enlazar(0, int(kEstadoProyectoActivo));
    q.enlazar(1, GetIdEntidadActiva());
    if (!q.ejecutarPreparada())
        return r;
    while (q.siguiente())
        r.append({ q.valor(0).toInt(), q.valor(1).toDate(), q.valor(2).toString(), q.valor(3).toString(),
            q.valor(4).toString() });
    return r;
}
