#include "ChequesInformes.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModCheques.h"
#include "Empresas.h"
#include "FiltroSis.h"
#include "TesoreriaSQL.h"
#include "qmkFecha.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QSqlQueryModel>

using namespace Tesoreria;

namespace {

const QString kPropietario = QStringLiteral("FrmChequeraABM");
constexpr quint8 kEstadoAnulado = 3;
constexpr quint8 kEstadoEliminado = 22;
constexpr quint8 kEstadoConciliado = 34;
constexpr quint8 kEstadoVencido = 50;

QString Fecha(const QDate& d) { return FechaSQL(d); }

// Both ends included, in the shape the listings write it.
QString Entre(const QString& columna, const QDate& desde, const QDate& hasta)
{
    return QStringLiteral("    AND(%1 >= %2)AND(%1<= %3)").arg(columna, Fecha(desde), Fecha(hasta));
}

QString FechaCorta(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

} // namespace

// ---- Cheque books ----

bool AbrirChequerasModelo(QSqlQueryModel* modelo, bool soloDisponibles)
{
    QStringList sql { QStringLiteral("SELECT *,"), QStringLiteral("       GetNombreEstado(Estado)AS EstadoStr"),
        QStringLiteral("FROM Chequeras"), QStringLiteral("WHERE ") + GetFiltroSis(0x61, QString()) };
    if (soloDisponibles)
        sql << QStringLiteral("  AND (Estado = %1)").arg(kEstadoChequeraDisponible);
    sql << QStringLiteral("ORDER BY NroChequera, Id_Chequera");
    return DtMod->AbrirModelo(modelo, sql.join(u'\n'), QStringLiteral("MyQChequeras"));
}

int ProximoNroChequera()
{
    return ValorSQL(QStringLiteral("SELECT NroChequera AS Result\nFROM Chequeras\nORDER BY NroChequera DESC\nLIMIT 1"),
               kPropietario, QStringLiteral("MyQInt"))
               .toInt()
        + 1;
}

bool ValidaNumerosChequera(const TDatosChequera& d)
{
    if (d.nroHasta < d.nroDesde) {
        MsjError(QStringLiteral("El nro. del primer cheque no puede ser superior al último."));
        return false;
    }
    return true;
}

bool InsertaChequera(TDatosChequera& d)
{
    if (!ValidaNumerosChequera(d))
        return false;
    const QString sql
        = QStringLiteral("INSERT INTO Chequeras (Id_Entidad, Id_Sucursal, Id_PtoVta, NroChequera, FechaCreacion, "
                         "NroChqDesde, NroChqHasta, CantidadChq, Estado, Id_BancoPropio, CodigoBanco, Divisa, "
                         "EsECheque, Id_Usuario) VALUES (%1, %2, %3, %4, CURDATE(), %5, %6, %7, %8, %9, %10, %11, "
                         "%12, %13)")
              .arg(SqlInt64(GetIdEntidadActiva()), SqlInt(GetIdSucursalActiva()), SqlInt(GetIdPtoVtaDefault()),
                  SqlInt(d.nroChequera), SqlInt64(d.nroDesde), SqlInt64(d.nroHasta), SqlInt64(d.nroHasta - d.nroDesde),
                  SqlInt(kEstadoChequeraDisponible), SqlInt(d.banco.IdEmpresa))
              .arg(SqlStr(d.banco.Codigo.left(10)), SqlLetra(d.banco.Divisa.isNull() ? QChar(u'P') : d.banco.Divisa),
                  SqlBool(d.esECheque), SqlInt(UsuarioActivo.IdUsuario));
    qint64 id = 0;
    if (!Escribir(kPropietario, QStringLiteral("MyQChequeras"), { sql }, false, nullptr, &id))
        return false;
    d.idChequera = int(id);
    return true;
}

bool ActualizarChequera(const TDatosChequera& d)
{
    if (!ValidaNumerosChequera(d))
        return false;
    const QString sql = QStringLiteral("UPDATE Chequeras SET NroChequera = %1, NroChqDesde = %2, NroChqHasta = %3, "
                                       "CantidadChq = %4, Id_BancoPropio = %5, CodigoBanco = %6, Divisa = %7, "
                                       "Id_Usuario = %8 WHERE (Id_Chequera = %9)")
                            .arg(SqlInt(d.nroChequera), SqlInt64(d.nroDesde), SqlInt64(d.nroHasta),
                                SqlInt64(d.nroHasta - d.nroDesde), SqlInt(d.banco.IdEmpresa),
                                SqlStr(d.banco.Codigo.left(10)),
                                SqlLetra(d.banco.Divisa.isNull() ? QChar(u'P') : d.banco.Divisa),
                                SqlInt(UsuarioActivo.IdUsuario), SqlInt(d.idChequera));
    return Escribir(kPropietario, QStringLiteral("MyQChequeras"), { sql });
}

bool LeerChequera(int idChequera, TDatosChequera& d)
{
    ConsultaSQL q(kPropietario, QStringLiteral("MyQChequeras"));
    if (!q.ejecutar(QStringLiteral("SELECT NroChequera, NroChqDesde, NroChqHasta, Id_BancoPropio, EsECheque "
                                   "FROM Chequeras WHERE (Id_Chequera = %1)")
                        .arg(SqlInt(idChequera)))
        || !q.siguiente())
        return false;
    d.idChequera = idChequera;
    d.nroChequera = q.valor(0).toInt();
    d.nroDesde = q.valor(1).toLongLong();
    d.nroHasta = q.valor(2).toLongLong();
    d.esECheque = q.valor(4).toBool();
    const int idBanco = q.valor(3).toInt();
    if (idBanco == 0 || !LeerEmpresa(LeerEmpXId, idBanco, d.banco))
        d.banco = TREmpresa {};
    return true;
}

bool ChequeraTieneCheques(int idChequera) { return GetCantChequesChequera(idChequera, Conjunto256 {}) > 0; }

bool EliminarChequera(int idChequera)
{
    return Escribir(kPropietario, QStringLiteral("MyQChequeras"),
        { QStringLiteral("UPDATE Chequeras\n  SET Estado:= %1\nWHERE (Id_Chequera = %2)")
                .arg(kEstadoEliminado)
                .arg(SqlInt(idChequera)) });
}

bool AbrirNumerosChequeraModelo(QSqlQueryModel* modelo, int idChequera)
{
    if (!CargaTMPChqChequera(idChequera)) {
        modelo->clear();
        return false;
    }
    return DtMod->AbrirModelo(modelo,
        QStringLiteral("SELECT *\nFROM TMPChqChequera\nORDER BY CompletarCodigo(NroCheque);"),
        QStringLiteral("MyQChequesChequera"));
}

bool AnularNroChequera(int idChequera, const QString& nroCheque)
{
    const bool tiene = ValorSQL(QStringLiteral("SELECT COUNT(*) FROM Cheques WHERE (Id_Chequera = %1)AND(NroCheque = %2)"
                                               "AND NOT(Estado = %3)")
                                    .arg(SqlInt(idChequera), SqlStr(nroCheque))
                                    .arg(kEstadoEliminado),
                           kPropietario, QStringLiteral("MyQInt"))
                           .toInt()
        > 0;
    if (tiene) {
        MsjInfo(QStringLiteral("El Cheque : ") + nroCheque
            + QStringLiteral(", se encuentra afectado por otro/s comprobantes, \n"
                             "              anule/elimine estos, e intentelo nuevamente."));
        return false;
    }
    TDatosChequera libro;
    if (!LeerChequera(idChequera, libro))
        return false;
    TRCheque c;
    if (!NuevoCheque(c))
        return false;
    c.Id_Chequera = idChequera;
    c.NroCheque = nroCheque;
    c.Id_RecibidoDe = libro.banco.IdEmpresa;
    c.CodigoRecibidoDe = libro.banco.Codigo;
    c.RecibidoDe = libro.banco.Nombre;
    c.ConceptoIngreso = QStringLiteral("Analución Manual");
    c.ConceptoEgreso = QStringLiteral("Analución Manual");
    c.EnCartera = false;
    c.ResponsableIngreso = GetUsuarioActivo().left(20);
    c.ResponsableEgreso = c.ResponsableIngreso;
    c.Estado = kEstadoAnulado;
    if (!EnTransaccion(kPropietario, [&] {
            c.Id_Cheque = 0;
            return InsertaCheque(c);
        }))
        return false;
    // Answers false for a book with numbers still free, which is no failure of the voiding.
    FinalizarChequeraCompleta(idChequera);
    return true;
}

bool VencerCheque(int idCheque, const QDateTime& ahora)
{
    TRCheque c;
    if (!LeerCheque(c, idCheque))
        return false;
    if (ahora <= QDateTime(c.FechaDeposito, QTime(0, 0))) {
        MsjError(QStringLiteral("El cheque todavia esta en el periodo posible de deposito."));
        return false;
    }
    c.FechaConciliacion = ahora.date();
    c.ResponsableConciliacion = GetUsuarioActivo().left(20);
    c.Estado = kEstadoVencido;
    return ActualizarCheque(c);
}

bool ConciliarCheque(int idCheque, const QDate& fecha)
{
    TRCheque c;
    if (!LeerCheque(c, idCheque))
        return false;
    if (c.FechaEgreso.isValid() && fecha < c.FechaEgreso) {
        MsjError(QStringLiteral("Fecha de Conciliacion no puedo ser inferior a la Fecha de Egreso."));
        return false;
    }
    c.FechaConciliacion = fecha;
    c.ResponsableConciliacion = GetUsuarioActivo().left(20);
    c.Estado = kEstadoConciliado;
    return ActualizarCheque(c);
}

// ---- Listings ----

QString SqlChequesRpt(const TParamChequesRpt& p)
{
    const quint8 t = p.tipo;
    const QString filtro = GetFiltroSis(0x61, QStringLiteral("CH"));
    QStringList sql {
        QStringLiteral("SELECT CH.Id_Cheque, CH.NroInterno, CH.FechaRecibido, CH.FechaDeposito, CH.FechaEgreso, "
                       "CH.NroCheque, CH.Clase, CH.NoALaOrden,"),
        QStringLiteral("       CH.CodigoBanco, CH.Banco, CH.CodigoRecibidoDe, CH.RecibidoDe, CH.EntregadoA, CH.Importe,"),
        QStringLiteral("       GetNombreAbrevComprobante(CH.CompIngresoTipo)AS ComprobanteIngresoTipo,"),
        QStringLiteral("       zttables.GetNroComprobanteLegalQel(CH.CompIngresoSuc,CH.CompIngresoNro)AS "
                       "ComprobanteIngresoNro,"),
        QStringLiteral("       GetNombreAbrevComprobante(CH.CompEgresoTipo)AS ComprobanteEgresoTipo,"),
        QStringLiteral("       zttables.GetNroComprobanteLegalQel(CH.CompEgresoSuc,CH.CompEgresoNro)AS "
                       "ComprobanteEgresoNro,"),
        QStringLiteral("       CH.EnCartera,"),
    };
    if (t == 1) {
        // Today's deposits: the cheques in portfolio payable in the 30 days up to the server's date,
        // counted and summed in the same statement.
        const QString hoy = QStringLiteral("FROM Cheques AS H WHERE ") + GetFiltroSis(0x61, QStringLiteral("H"))
            + QStringLiteral(" AND H.EnCartera AND (H.FechaDeposito >= (DATE_SUB(CURDATE(), INTERVAL 30 DAY))) "
                             "AND (H.FechaDeposito <= CURDATE())");
        sql << QStringLiteral("       CAST((SELECT COUNT(*) %1) AS SIGNED INTEGER)AS CantDepoHoy,").arg(hoy)
            << QStringLiteral("       CAST(IFNULL((SELECT SUM(H.Importe) %1), 0) AS DECIMAL(20,2))AS TotalDepoHoy,").arg(hoy);
    } else {
        sql << QStringLiteral("       CAST('0' AS SIGNED INTEGER)AS CantDepoHoy, CAST('0.00' AS Decimal)AS TotalDepoHoy,");
    }
    if (t >= 6 && t <= 9)
        sql << QStringLiteral("       IF((SELECT COUNT(*) FROM CCEmpre AS CC WHERE (CC.CodigoEmpresa = CH.CodigoBanco)"
                              "AND(CC.TipoComprobante = 96)AND(CC.Fecha = CH.FechaDeposito)AND(CC.Importe = "
                              "-CH.Importe)AND(CC.NroComprobante = CH.NroInterno)) = 1, ' ', '*')AS EnCtaBco");
    else
        sql << QStringLiteral("       ''AS EnCtaBco");
    sql << QStringLiteral("FROM CHEQUES AS CH") << QStringLiteral("WHERE ") + filtro;

    const QString bancoId = SqlInt(p.banco.IdEmpresa);
    switch (t) {
    case 0:
        sql << Entre(QStringLiteral("CH.FechaRecibido"), p.desde, p.hasta)
            << QStringLiteral("ORDER BY CH.FechaDeposito, CH.NroInterno");
        break;
    case 1:
        sql << QStringLiteral("      AND CH.EnCartera") << QStringLiteral("ORDER BY CH.FechaDeposito, CH.NroInterno");
        break;
    case 2: {
        // Held at the date: received on or before it, and delivered after it or still in
        // portfolio, all of it under the scope condition.
        const QString d = Fecha(p.desde);
        sql << QStringLiteral("      AND (((CH.FechaRecibido <= %1) AND (CH.FechaEgreso > %1))").arg(d)
            << QStringLiteral("      OR ((CH.FechaRecibido <= %1) AND CH.EnCartera))").arg(d)
            << QStringLiteral("ORDER BY CH.FechaDeposito, CH.NroInterno");
        break;
    }
    case 3:
    case 4:
        sql << Entre(p.porFechaDeposito ? QStringLiteral("CH.FechaDeposito") : QStringLiteral("CH.FechaRecibido"),
                   p.desde, p.hasta)
            << QStringLiteral("       AND(CH.%1 = %2)")
                   .arg(t == 3 ? QStringLiteral("Id_RecibidoDe") : QStringLiteral("Id_EntregadoA"),
                       SqlInt(p.empresa.IdEmpresa))
            << QStringLiteral("ORDER BY CH.FechaDeposito, CH.NroInterno");
        break;
    case 5:
        sql << Entre(QStringLiteral("CH.FechaRecibido"), p.desde, p.hasta)
            << QStringLiteral("      AND(CH.Id_RecibidoDe = %1)").arg(bancoId)
            << QStringLiteral("ORDER BY CH.FechaRecibido");
        break;
    case 6:
        sql << Entre(QStringLiteral("CH.FechaRecibido"), p.desde, p.hasta)
            << QStringLiteral("      AND(CH.FechaDeposito > %1)").arg(Fecha(p.hasta));
        break;
    case 7:
        sql << Entre(QStringLiteral("CH.FechaRecibido"), p.desde, p.hasta)
            << Entre(QStringLiteral("CH.FechaDeposito"), p.desde, p.hasta);
        break;
    case 8:
        sql << QStringLiteral("      AND(CH.FechaRecibido < %1)").arg(Fecha(p.desde))
            << Entre(QStringLiteral("CH.FechaDeposito"), p.desde, p.hasta);
        break;
    case 9:
        sql << Entre(QStringLiteral("CH.FechaDeposito"), p.desde, p.hasta);
        break;
    default:
        break;
    }
    if (t >= 6 && t <= 9)
        sql << QStringLiteral("      AND(CH.Id_RecibidoDe = %1)").arg(bancoId) << QStringLiteral("ORDER BY CH.FechaDeposito");
    return sql.join(u'\n');
}

void TitulosChequesRpt(const TParamChequesRpt& p, QString& tituloReporte, QString& tituloPagina)
{
    tituloReporte = QStringLiteral("Reporte Histórico de Cheques");
    tituloPagina = QStringLiteral("Histórico de Cheques");
    const QString banco = p.banco.Codigo + u')' + p.banco.Nombre;
    QString agregado;
    switch (p.tipo) {
    case 1:
        tituloReporte = tituloPagina = QStringLiteral("Cheques en Cartera");
        return;
    case 2:
        agregado = QStringLiteral(" en Cartera a Fecha ") + FechaCorta(p.desde);
        break;
    case 3:
        agregado = (p.porFechaDeposito ? QStringLiteral(" por Depósito de la Empresa (")
                                       : QStringLiteral(" recibidos de la Empresa ("))
            + p.empresa.Codigo + QStringLiteral(") ") + p.empresa.Nombre;
        break;
    case 4:
        agregado = (p.porFechaDeposito ? QStringLiteral(" por Depósito a la Empresa (")
                                       : QStringLiteral(" entregados a la Empresa ("))
            + p.empresa.Codigo + QStringLiteral(") ") + p.empresa.Nombre;
        break;
    case 6:
        agregado = QStringLiteral(" Diferidos Propios a Fut. del Banco(") + banco;
        break;
    case 7:
        agregado = QStringLiteral(" Diferidos Propios en Período del Banco(") + banco;
        break;
    case 8:
        agregado = QStringLiteral(" Diferidos Ppios Ant. a Deb del Banco(") + banco;
        break;
    case 9:
        agregado = QStringLiteral(" Diferidos Ppios a Deb del Banco(") + banco;
        break;
    default:
        break;
    }
    if (p.tipo != 2)
        agregado += QStringLiteral(" entre el ") + FechaCorta(p.desde) + QStringLiteral(" y ") + FechaCorta(p.hasta);
    tituloReporte += agregado;
    tituloPagina += agregado;
}

// ---- Risk by issuer ----

QString SqlChequesRiesgoFinanciero(const QDate& desde, const QDate& hasta, int idBancoReceptor)
{
    const QString e = GetFiltroSis(0x21, QStringLiteral("e"));
    const auto sub = [&e](const QString& valor, const QString& extra) {
        return QStringLiteral("(select %1 from cheques as e where e.Id_RecibidoDe=ch.Id_RecibidoDe%2 and %3 limit 1)")
            .arg(valor, extra, e);
    };
    const QString enCartera = QStringLiteral(" and e.Encartera");
    const QString entregados
        = QStringLiteral(" and not e.Encartera and e.FechaDeposito>=DATE_Sub(CurDate(), INTERVAL 2 DAY)");
    QStringList sql {
        QStringLiteral("SELECT Ch.Id_RecibidoDe, Ch.CodigoRecibidoDe, Ch.RecibidoDe,"),
        QStringLiteral("       ") + sub(QStringLiteral("count(*)"), QString()) + QStringLiteral(" AS CantTotChq,"),
        QStringLiteral("       SUM(Ch.Importe) AS TotImpCheques,"),
        QStringLiteral("       ") + sub(QStringLiteral("count(*)"), enCartera) + QStringLiteral(" AS CantEnCartera,"),
        QStringLiteral("       IFNULL(") + sub(QStringLiteral("sum(e.Importe)"), enCartera)
            + QStringLiteral(", 0) AS TotEnCartera,"),
        QStringLiteral("       ") + sub(QStringLiteral("count(*)"), entregados) + QStringLiteral(" AS CantEntregados,"),
        QStringLiteral("       IFNULL(") + sub(QStringLiteral("sum(e.Importe)"), entregados)
            + QStringLiteral(", 0) AS ImpEntregados"),
        QStringLiteral("FROM Cheques AS Ch"),
        QStringLiteral("WHERE(Ch.FechaDeposito >= %1)AND(Ch.FechaDeposito <= %2)").arg(Fecha(desde), Fecha(hasta)),
        QStringLiteral("      AND GetTipoClaseEmpresa(CH.CodigoRecibidoDe)<>'B'"),
    };
    if (idBancoReceptor != 0)
        sql << QStringLiteral("      AND Id_EntregadoA=") + SqlInt(idBancoReceptor);
    sql << QStringLiteral("      AND ") + GetFiltroSis(0x61, QStringLiteral("CH"))
        << QStringLiteral("GROUP By ch.Id_RecibidoDe") << QStringLiteral("ORDER BY Ch.CodigoRecibidoDe");
    return sql.join(u'\n');
}

// ---- Issued cheques calendar ----

QString SqlChqEmitidosXFechaBco(const QDate& desde, const QDate& hasta)
{
    const QString fecha = desde == hasta
        ? QStringLiteral("AND (FechaDeposito = %1)").arg(Fecha(desde))
        : QStringLiteral("AND (FechaDeposito >= %1)AND(FechaDeposito <= %2)").arg(Fecha(desde), Fecha(hasta));
    return QStringList { QStringLiteral("SELECT FechaDeposito,CodigoRecibidoDe,FechaConciliacion,SUM(Importe) AS TotDiaBco "
                                        "FROM Cheques"),
        QStringLiteral("WHERE ") + GetFiltroSis(0x61, QString()), fecha,
        QStringLiteral("AND (GetTipoClaseEmpresa(CodigoRecibidoDe) = 'B')"),
        QStringLiteral("GROUP BY FechaDeposito,CodigoRecibidoDe"), QStringLiteral("ORDER BY FechaDeposito,CodigoRecibidoDe") }
        .join(u'\n');
}

namespace {
const QString kColumnasCalendario
    = QStringLiteral("SELECT  Id_Cheque, NroInterno, CAST(NroInterno AS Unsigned) AS NroInternoNumerico,\n"
                     "CodigoRecibidoDe,RecibidoDe, CodigoEntregadoA,EntregadoA, FechaDeposito, Importe,\n"
                     "CodigoBanco, NroCheque, FechaRecibido,\n"
                     "IF(EnCartera,'Sí',Null)AS EnCarteraSTR,\n"
                     "EnCartera\n"
                     "FROM CHEQUES");
}

QString SqlChequesCalendarioEmitidos(const QDate& fecha, const QString& codigoBanco)
{
    return kColumnasCalendario + QStringLiteral("\nWHERE ") + GetFiltroSis(0x61, QString())
        + QStringLiteral("\n  AND (FechaDeposito = %1)AND(CodigoRecibidoDe = %2)\nORDER BY NroInternoNumerico")
              .arg(Fecha(fecha), SqlStr(codigoBanco));
}

QString SqlChqNoConciliados(const QString& codigoBanco, bool porBanco)
{
    // Every state; the company condition only for a user bound to the active own company.
    QString empresa = GetFiltroPtoVtaDenegados(0x01, QString()).trimmed();
    if (!empresa.isEmpty())
        empresa = QStringLiteral("AND ") + empresa;
    const QString condiciones = QStringLiteral("WHERE GetTipoClaseEmpresa(CodigoRecibidoDe)='B'\n"
                                               "AND (FechaConciliacion IS NULL)\n"
                                               "AND (FECHADEPOSITO>=DATE_SUB(CURDATE(), INTERVAL 30 DAY) AND "
                                               "FECHADEPOSITO<=CURDATE())\n")
        + empresa;
    if (porBanco)
        return QStringLiteral("SELECT FechaDeposito,CodigoRecibidoDe,FechaConciliacion,Sum(Importe) AS TotalBco\n"
                              "FROM Cheques\n")
            + condiciones + QStringLiteral("\nGROUP BY CodigoRecibidoDe\nORDER BY CodigoRecibidoDe");
    return kColumnasCalendario + u'\n' + condiciones
        + QStringLiteral("\nAND (CodigoRecibidoDe = %1)\nORDER BY FechaDeposito, NroInternoNumerico").arg(SqlStr(codigoBanco));
}
