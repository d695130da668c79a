#include "ChequesDatos.h"

#include "ArchivosServidor.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModCheques.h"
#include "DtModCuentas.h"
#include "DtModDivisas.h"
#include "Empresas.h"
#include "FiltroSis.h"
#include "TesoreriaSQL.h"
#include "qmkFecha.h"
#include "qmkString.h"

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTimeZone>
#include <cstdlib>
#include <stdexcept>

using namespace Tesoreria;

namespace {

const QString kPropietario = QStringLiteral("FrmChequesABM");
const SentenciasSQL kSql(kPropietario);
constexpr quint8 kEstadoRechazado = 44;
constexpr quint8 kEstadoEliminado = 22;
constexpr qint64 kSegundosDia = 24 * 60 * 60;

QString ListaExcluidos(const QList<qint64>& excluir)
{
    QStringList ids;
    for (qint64 id : excluir) {
        if (id != 0)
            ids << QString::number(id);
    }
    return ids.join(u',');
}

const QString kSelectMuestra
    = QStringLiteral("SELECT  Id_Cheque, NroInterno, IF(NroInterno IS NULL,0, CAST(NroInterno AS "
                     "Unsigned))AS NroInternoNumerico, "
                     "NroCheque,\n"
                     "RecibidoDe, FechaDeposito, Importe, CodigoBanco, FechaRecibido,  Estado,\n"
                     "IF(NoALaOrden,'X',' ')AS NoALaOrdenSTR,\n"
                     "IF(EnCartera,'Sí',' ')AS EnCarteraSTR,\n"
                     "IF(EsElectronico,'Sí',' ')AS EsElectronicoSTR,\n"
                     "EsElectronico,\n"
                     "EnCartera\n"
                     "FROM Cheques");

} // namespace

TAvisoFechaCobro AvisoFechaCobro(const TRCheque& c, const QDateTime& ahora)
{
    if (c.Estado == kEstadoRechazado)
        return { QStringLiteral("Rechazado"), TColorAviso::Rojo };
    if (!c.EnCartera || !c.FechaDeposito.isValid())
        return {};
    const QDateTime cobro(c.FechaDeposito, QTime(0, 0), ahora.timeZone());
    const qint64 dias = std::llabs(ahora.secsTo(cobro)) / kSegundosDia;
    if (cobro > ahora)
        return { QStringLiteral("Faltan ") + QString::number(dias) + QStringLiteral(" dias para Fecha Cobro"),
            TColorAviso::Normal };
    if (dias <= kDiasMaxDeposito)
        return { QStringLiteral("Restan ") + QString::number(kDiasMaxDeposito - dias)
                + QStringLiteral(" dias para Fecha Max. Depósito"),
            TColorAviso::Azul };
    return { QStringLiteral("Cheque VENCIDO por ") + QString::number(dias - kDiasMaxDeposito)
            + QStringLiteral(" dias de Fecha Max. Depósito"),
        TColorAviso::Rojo };
}

bool AbrirIndiceCheques(QSqlQueryModel* modelo)
{
    const QStringList sql {
        QStringLiteral("SELECT Id_Cheque, NroInterno,"),
        QStringLiteral("CAST(NroInterno AS Unsigned) AS NroInternoNumerico"),
        QStringLiteral("FROM Cheques"),
        QStringLiteral("WHERE ") + GetFiltroSis(0x63, QString()),
        QStringLiteral("ORDER BY NroInternoNumerico, Id_Cheque"),
    };
    return DtMod->AbrirModelo(modelo, sql.join(u'\n'), QStringLiteral("MyQChequesIndice"));
}

QString TipoYNroComprobanteCheque(quint8 tipo, const QString& sucursal, const QString& numero)
{
    if (tipo == 0)
        return {};
    return kSql
        .valor(QStringLiteral("MyQCheques"),
            QStringLiteral("SELECT CONCAT(IFNULL(GetNombreAbrevComprobante(%1),''),' ',"
                           "IFNULL(zttables.GetNroComprobanteLegalQel(%2, %3),'')) AS Result")
                .arg(tipo)
                .arg(SqlStr(sucursal), SqlStr(numero)))
        .toString();
}

bool ChequeAfectadoPorComprobantes(const TRCheque& c)
{
    return c.Id_Comprobante_Ingreso != 0 || c.Id_Comprobante_Egreso != 0;
}

QString AvisoChequeAfectado(const TRCheque& c)
{
    return QStringLiteral("El Cheque : ") + c.NroInterno
        + QStringLiteral(", se encuentra afectado por otro/s comprobante/s, \n"
                         "              anule/elimine estos, e intentelo nuevamente.");
}

TResultadoFechaDeposito CambiarFechaDepositoCheque(int idCheque, const QDate& fecha, bool moverAsiento)
{
    TResultadoFechaDeposito resultado = TResultadoFechaDeposito::Fallo;
    const bool ok = EnTransaccion(kPropietario, [&] {
        resultado = TResultadoFechaDeposito::Fallo;
        TRCCEmpre asiento;
        if (moverAsiento && !LeerCCEmpreDeSubComprobante(idCheque, asiento)) {
            resultado = TResultadoFechaDeposito::SinAsiento;
            return false;
        }
        if (!Escribir(kPropietario, QStringLiteral("MySptTMP"),
                { QStringLiteral("UPDATE Cheques\n  SET FechaDeposito:= %1\nWHERE (Id_Cheque = %2)")
                        .arg(FechaSQL(fecha))
                        .arg(idCheque) }))
            return false;
        if (moverAsiento) {
            asiento.Fecha = fecha;
            if (!ModificarCCEmpre(asiento))
                return false;
        }
        resultado = TResultadoFechaDeposito::Hecho;
        return true;
    });
    return ok ? TResultadoFechaDeposito::Hecho : resultado;
}

bool AbrirImagenesCheque(QSqlQueryModel* modelo, int idCheque)
{
    return DtMod->AbrirModelo(modelo,
        QStringLiteral("SELECT Id_ChqImagenes, FechaHoraAlta, Frente, FileNameServer\n"
                       "FROM Cheques_Imagenes\n"
                       "WHERE (Id_Cheque = %1) AND NOT(IFNULL(Estado, 20) IN (3, 22))\n"
                       "ORDER BY Id_ChqImagenes")
            .arg(idCheque),
        QStringLiteral("MyQChqImg"));
}

bool LeerImagenCheque(const QString& fileNameServer, QByteArray& imagen)
{
    bool existe = false;
    imagen.clear();
    return LeerArchivoServidor(fileNameServer, imagen, existe, kPropietario) && existe;
}

QString NombreLocalImagenCheque(const TRCheque& c)
{
    QString nombre;
    try {
        nombre = NombreArchivoValido(QStringLiteral("Cheque NroInt ") + c.NroInterno + QStringLiteral("_Nro")
            + c.NroCheque + QStringLiteral(" de ") + c.RecibidoDe);
    } catch (const std::runtime_error&) {
        nombre = QStringLiteral("Cheque");
    }
    return nombre + QStringLiteral(".jpg");
}

bool EliminarImagenCheque(int idChqImagen)
{
    return Escribir(kPropietario, QStringLiteral("MyQChqImg"),
        { QStringLiteral("UPDATE Cheques_Imagenes\n  SET Estado:= %1\nWHERE (Id_ChqImagenes = %2);")
                .arg(kEstadoEliminado)
                .arg(idChqImagen) });
}

bool AbrirBancosPropios(QSqlQueryModel* modelo)
{
    const QStringList sql {
        QStringLiteral("SELECT Id_Empresa AS Id_BancoPropio,"),
        QStringLiteral("       CONCAT(Codigo,' - ', Nombre)AS CodNom"),
        QStringLiteral("FROM Empresas"),
        QStringLiteral("WHERE (Clase = 'B')AND") + GetFiltroSis(0x61, QString()),
        QStringLiteral("ORDER BY Nombre"),
    };
    return DtMod->AbrirModelo(modelo, sql.join(u'\n'), QStringLiteral("MyQBancos"));
}

bool AbrirChequerasBanco(QSqlQueryModel* modelo, int idBanco)
{
    const QStringList sql {
        QStringLiteral("SELECT *"),
        QStringLiteral("FROM Chequeras"),
        QStringLiteral("WHERE(Id_BancoPropio = %1)").arg(idBanco),
        QStringLiteral("  AND ") + GetFiltroSis(0x61, QString()),
        QStringLiteral("ORDER BY NroChequera, Id_Chequera"),
    };
    return DtMod->AbrirModelo(modelo, sql.join(u'\n'), QStringLiteral("MyQChequeras"));
}

bool AbrirNumerosDisponibles(
    QSqlQueryModel* modelo, int idChequera, const QString& notIdChequeraIN, const QString& notNroChequesIN)
{
    if (!CargaTMPChqChequera(idChequera)) {
        modelo->clear();
        return false;
    }
    QStringList sql {
        QStringLiteral("SELECT *"),
        QStringLiteral("FROM TMPChqChequera"),
        QStringLiteral("WHERE (EstadoStr = 'Disponible')"),
        QStringLiteral("  AND (Id_Chequera = %1)").arg(idChequera),
    };
    // The caller's lists reach the statement only as lists of integers; with either one empty no
    // number can be both in a listed book and listed, so nothing is excluded.
    const QString chequeras = ListaIds(notIdChequeraIN);
    const QString numeros = ListaIds(notNroChequesIN);
    if (!chequeras.isEmpty() && !numeros.isEmpty())
        sql << QStringLiteral("   AND NOT( (Id_Chequera IN(%1)) AND (NroCheque IN(%2)))")
                   .arg(chequeras, numeros);
    sql << QStringLiteral("ORDER BY CompletarCodigo(NroCheque);");
    return DtMod->AbrirModelo(modelo, sql.join(u'\n'), QStringLiteral("MyQChqDisponibles"));
}

QString NormalizaNroCheque(const QString& numero)
{
    return QuitarCaracterInicial(u'0', numero.trimmed());
}

void CompletaChequeNuevo(const TDatosChequeNuevo& d, TRCheque& c)
{
    c.Id_Entidad = GetIdEntidadActiva();
    c.Id_Sucursal = quint8(GetIdSucursalActiva());
    c.Id_PtoVta = GetIdPtoVtaDefault();
    c.NroPtoVta = GetNroPtoVta(c.Id_PtoVta);
    c.Id_RecibidoDe = d.banco.IdEmpresa;
    c.Id_BancoPropio = d.banco.IdEmpresa;
    c.RecibidoDe = d.banco.Nombre;
    c.CodigoBanco = d.banco.Codigo;
    c.Banco = d.banco.Nombre;
    c.FirmanteCUIT1 = GetNroCUITEntidad(c.Id_Entidad);
    c.FirmanteNombre1 = DtMod ? DtMod->SucursalTexto(QStringLiteral("Nombre")) : QString();
    c.Id_Chequera = d.idChequera;
    c.NroCheque = NormalizaNroCheque(d.nroCheque);
    c.FechaRecibido = d.fechaCobro;
    c.FechaDeposito = d.fechaCobro;
    c.Divisa = d.banco.Divisa;
    c.Cotizacion = CotizacionDivisa(d.banco.Divisa);
    c.Clase = 1;
    c.EsPropio = true;
    c.EsElectronico = d.esElectronico;
    c.Importe = d.importe;
}

QList<TRCCEmpre> ChequesDiferidosBanco(int idBanco, int limite)
{
    QList<TRCCEmpre> lista;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQCCEmpre"));
    const QStringList sql {
        QStringLiteral("SELECT Id_CCEmpre"),
        QStringLiteral("FROM CCEmpre"),
        QStringLiteral("WHERE (Id_Empresa = %1)").arg(idBanco),
        QStringLiteral("      AND (TipoComprobante = %1)AND").arg(kTipoComprobanteCheque)
            + GetFiltroSis(0x61, QString()),
        QStringLiteral("      AND (Fecha >= CURDATE())"),
        QStringLiteral("ORDER BY Fecha, Id_CCEmpre"),
        QStringLiteral("LIMIT %1").arg(limite),
    };
    if (!q.ejecutar(sql))
        return lista;
    QList<int> ids;
    while (q.siguiente())
        ids << q.valor(0).toInt();
    for (int id : ids) {
        TRCCEmpre r;
        if (LeerCCEmpre(id, r))
            lista << r;
    }
    return lista;
}

QString SqlChequesMuestra(const TOpcionesChequesMuestra& o, QString& titulo)
{
    QStringList sql { kSelectMuestra, QStringLiteral("WHERE ") + GetFiltroSis(0x61, QString()) };
    titulo = QStringLiteral("Cheques");
    const QString empresa = o.empresa.Codigo + QStringLiteral(" - ") + o.empresa.Nombre;
    if (o.soloEnCartera) {
        titulo = QStringLiteral("Cheques en Cartera");
        sql << QStringLiteral("AND EnCartera");
    }
    if (o.deEmpresa) {
        sql << QStringLiteral("AND((Id_RecibidoDe = %1)OR").arg(o.empresa.IdEmpresa)
            << QStringLiteral("(Id_EntregadoA = %1))").arg(o.empresa.IdEmpresa);
        titulo = QStringLiteral("Cheques de la Empresa ") + empresa;
    }
    if (o.entregadosAVencer) {
        sql << QStringLiteral(" AND NOT EnCartera AND (FechaDeposito >= CURDATE())AND (Id_RecibidoDe = %1)")
                   .arg(o.empresa.IdEmpresa);
        titulo = QStringLiteral("Cheques de la Empresa ") + empresa + QStringLiteral(" Entregados a 3ros.");
    }
    const auto periodo = [&](const QString& campo, const QString& texto) {
        sql << QStringLiteral("AND (%1 >= %2)AND(%1 <= %3)").arg(campo, FechaSQL(o.desde), FechaSQL(o.hasta));
        titulo += texto + o.desde.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" al ")
            + o.hasta.toString(QStringLiteral("dd/MM/yyyy"));
    };
    if (o.porFechaRecibido)
        periodo(QStringLiteral("FechaRecibido"), QStringLiteral(" Recibidos del "));
    if (o.porFechaDeposito)
        periodo(QStringLiteral("FechaDeposito"), QStringLiteral(" Fecha Deposito del "));
    if (o.soloEnCartera || o.deEmpresa || o.porFechaRecibido || o.entregadosAVencer)
        sql << QStringLiteral("ORDER BY FechaDeposito");
    else
        sql << QStringLiteral("ORDER BY NroInternoNumerico");
    return sql.join(u'\n');
}

QString SqlChequesEnCartera(const QList<qint64>& excluir)
{
    QStringList sql { kSelectMuestra, QStringLiteral("WHERE EnCartera") };
    const QString ids = ListaExcluidos(excluir);
    if (!ids.isEmpty())
        sql << QStringLiteral("      AND NOT(Id_Cheque IN (%1))").arg(ids);
    sql << QStringLiteral("      AND ") + GetFiltroSis(0x61, QString())
        << QStringLiteral("ORDER BY FechaDeposito");
    return sql.join(u'\n');
}

QString SqlChequesEmpresa(bool recibidos, int idEmpresa, const QList<qint64>& excluir)
{
    QStringList sql { kSelectMuestra, QStringLiteral("WHERE ") + GetFiltroSis(0x61, QString()),
        QStringLiteral("      AND(")
            + (recibidos ? QStringLiteral("Id_RecibidoDe = ") : QStringLiteral("Id_EntregadoA = "))
            + QString::number(idEmpresa) + u')' };
    const QString ids = ListaExcluidos(excluir);
    if (!ids.isEmpty())
        sql << QStringLiteral("      AND NOT(Id_Cheque IN (%1))").arg(ids);
    sql << QStringLiteral("ORDER BY ")
            + (recibidos ? QStringLiteral("FechaRecibido") : QStringLiteral("FechaEgreso"));
    return sql.join(u'\n');
}

bool AbrirChequesMuestraModelo(QSqlQueryModel* modelo, const QString& sql)
{
    return DtMod->AbrirModelo(modelo, sql, QStringLiteral("MyQChequesMuestra"));
}

bool EnVentanaADepositar(const QDate& fechaDeposito, const QDateTime& ahora)
{
    if (!fechaDeposito.isValid())
        return false;
    const QDateTime fecha(fechaDeposito, QTime(0, 0), ahora.timeZone());
    return fecha >= ahora.addDays(-30) && fecha <= ahora;
}

TTotalesCartera CalcularTotalesCartera(const QSqlQueryModel* modelo, const QDateTime& ahora)
{
    TTotalesCartera t;
    for (int fila = 0; fila < modelo->rowCount(); ++fila) {
        const QSqlRecord r = modelo->record(fila);
        if (!r.value(QStringLiteral("EnCartera")).toBool())
            continue;
        ++t.enCarteraCant;
        if (r.value(QStringLiteral("Estado")).toInt() == kEstadoRechazado)
            continue;
        const double importe = r.value(QStringLiteral("Importe")).toDouble();
        t.enCarteraImporte += importe;
        if (EnVentanaADepositar(r.value(QStringLiteral("FechaDeposito")).toDate(), ahora)) {
            ++t.aDepositarHoyCant;
            t.aDepositarHoyImporte += importe;
        }
    }
    return t;
}
