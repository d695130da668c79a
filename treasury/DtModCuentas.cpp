#include "DtModCuentas.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModCheques.h"
#include "DtModComprobantesConsultas.h"
#include "DtModDivisas.h"
#include "Empresas.h"
#include "FiltroSis.h"
#include "LiteralSQL.h"
#include "TesoreriaSQL.h"
#include "TiposComprobantes.h"
#include "ZtWinReg.h"
#include "qmkFecha.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkString.h"

#include <QSqlRecord>

using namespace Tesoreria;

namespace {

const QString kPropietario = QStringLiteral("DtModCuentas");
const QString kErrorGuardar
    = QStringLiteral("Error al guardar Cta.Cte, Comuniquese con el Dpto. de Soporte.");
const QString kFaltaId = QStringLiteral("Parametro debe tener cargo el campo Id");
constexpr quint8 kEstadoActivo = 20;
constexpr quint8 kEstadoNoFacturado = 8;
// Column lengths of CCEmpre where they are shorter than the record's.
constexpr int kLargoConcepto = 80;
constexpr int kLargoNombreEmpresa = 40;

const SentenciasSQL kSql(kPropietario);

// The row as the ledger stores it for a document: company currency and rate, texts cut.
struct FilaDocumento {
    QChar divisa;
    double cotizacion = 0;
    QString nroPtoVta;
    QString nroComprobante;
    QString nombreEmpresa;
};

// The rate is read only when asked for: a row in the document's own currency takes it from the
// server as the row is written.
FilaDocumento FilaDe(const TRComprobante& c, bool conCotizacion = true)
{
    FilaDocumento f;
    f.divisa = GetDivisaDeEmpresa(c.IdEmpresa);
    if (SinLetraDivisa(f.divisa))
        f.divisa = u'P';
    if (conCotizacion)
        f.cotizacion = CotizacionDivisa(f.divisa);
    f.nroPtoVta = c.NroPtoVta.left(4);
    f.nroComprobante = c.NroComprobante.left(10);
    f.nombreEmpresa = c.NombreEmpresa.left(kLargoNombreEmpresa);
    return f;
}

double ConSigno(quint8 tipo, double importe)
{
    return EsTipoCCEmpreInvertido(tipo) ? InvertirSigno(importe) : importe;
}

QString SqlFecha(const QDate& fecha)
{
    return FechaSQL(fecha);
}

bool Leer(const QString& condicion, TRCCEmpre& r)
{
    LimpiaRCCEmpre(r);
    if (!HayConexionPrograma())
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQGen"));
    if (!q.ejecutar(QStringList { QStringLiteral("SELECT *"), QStringLiteral("FROM CCEmpre"),
            QStringLiteral("WHERE ") + condicion, QStringLiteral("LIMIT 1") })
        || !q.siguiente())
        return false;
    r.Id_CCEmpre = q.valor(QStringLiteral("Id_CCEmpre")).toInt();
    r.Id_Entidad = q.valor(QStringLiteral("Id_Entidad")).toLongLong();
    r.Id_Sucursal = quint8(q.valor(QStringLiteral("Id_Sucursal")).toUInt());
    r.Id_PtoVta = q.valor(QStringLiteral("Id_PtoVta")).toInt();
    r.Id_Comprobante = q.valor(QStringLiteral("Id_Comprobante")).toInt();
    r.Id_SubComprobante = q.valor(QStringLiteral("Id_SubComprobante")).toInt();
    r.TipoComprobante = quint8(q.valor(QStringLiteral("TipoComprobante")).toUInt());
    r.NroPtoVta = q.valor(QStringLiteral("NroPtoVta")).toString();
    r.NroComprobante = q.valor(QStringLiteral("NroComprobante")).toString();
    r.Fecha = q.valor(QStringLiteral("Fecha")).toDate();
    r.Id_Empresa = q.valor(QStringLiteral("Id_Empresa")).toInt();
    r.CodigoEmpresa = q.valor(QStringLiteral("CodigoEmpresa")).toString();
    r.NombreEmpresa = q.valor(QStringLiteral("NombreEmpresa")).toString();
    const QString divisa = q.valor(QStringLiteral("Divisa")).toString();
    r.Divisa = divisa.isEmpty() ? QChar(u' ') : divisa.at(0);
    r.Cotizacion = q.valor(QStringLiteral("Cotizacion")).toDouble();
    r.Concepto = q.valor(QStringLiteral("Concepto")).toString();
    r.Importe = q.valor(QStringLiteral("Importe")).toDouble();
    r.Conciliado = q.valor(QStringLiteral("Conciliado")).toBool();
    r.Id_Usuario = q.valor(QStringLiteral("Id_Usuario")).toInt();
    r.Estado = quint8(q.valor(QStringLiteral("Estado")).toUInt());
    CortaTextos(r);
    return true;
}

// The session user's scope on the ledger: neither annulled nor deleted, the active own company
// when the user is bound to it, not a denied point of sale.
QString Alcance()
{
    const QString filtro = GetFiltroPtoVtaDenegados(0x61, QString());
    return filtro.trimmed().isEmpty() ? QString() : QStringLiteral("AND") + filtro;
}

double Suma(int idEmpresa, const QString& condicionFecha)
{
    return kSql
        .valor(QStringLiteral("MyQReal"),
            { QStringLiteral("SELECT IFNULL(SUM(Importe), 0) AS Result"), QStringLiteral("FROM CCEmpre"),
                QStringLiteral("WHERE (Id_Empresa = %1)").arg(idEmpresa) + condicionFecha, Alcance() })
        .toDouble();
}

int Cantidad(int idEmpresa, const QString& condicionFecha)
{
    return kSql
        .valor(QStringLiteral("MyQInt"),
            { QStringLiteral("SELECT COUNT(Id_CCEmpre) AS Result"), QStringLiteral("FROM CCEmpre"),
                QStringLiteral("WHERE (Id_Empresa = %1)").arg(idEmpresa) + condicionFecha, Alcance() })
        .toInt();
}

bool Borrar(const QString& condicion, bool borrar, quint8 estado)
{
    const QString sql = borrar
        ? QStringLiteral("DELETE FROM CCEmpre\nWHERE ") + condicion
        : QStringLiteral("UPDATE CCEmpre\n  SET Estado:= %1\nWHERE ").arg(estado) + condicion;
    return Escribir(kPropietario, QStringLiteral("MySptCtaCte"), { sql }, true);
}

bool InsertaUnaVez(const TRComprobante& c, qint64& id)
{
    const QChar divisaComp = SinLetraDivisa(c.Divisa) ? DivisaSucursal() : c.Divisa;
    FilaDocumento f = FilaDe(c, false);
    const bool mismaDivisa = f.divisa == divisaComp;
    QString cotizacion;
    double importe = c.Total;
    if (mismaDivisa) {
        // The currency's rate as stored, 0 when the currency has no row.
        cotizacion = QStringLiteral("IFNULL((SELECT D.Valor FROM Divisas AS D WHERE (D.Codigo = %1) LIMIT 1), 0)")
                         .arg(SqlLetra(f.divisa));
    } else {
        f.cotizacion = CotizacionDivisa(f.divisa);
        cotizacion = SqlTasa(f.cotizacion);
        importe = ConvertirPorCotizacion(c.Total, c.CotizacionDivisa, f.cotizacion);
    }
    importe = Importe2(ConSigno(c.TipoComprobante, Importe2(importe)));
    // Without a concept of its own, the row says which document it is: the type's short name (read
    // as the row is written) and its number, cut and cleaned as any text written here.
    const QString concepto = c.Concepto.trimmed().isEmpty()
        ? QStringLiteral("NULLIF(TRIM(REPLACE(REPLACE(LEFT(CONCAT(IFNULL((SELECT T.NombreAbreviado FROM "
                         "TiposComprobantes AS T WHERE (T.Tipo = %1)), ''), ' ', %2), %3), '''', %4), '\\\\', '/')), '')")
              .arg(SqlInt(c.TipoComprobante),
                  LiteralSQL(FormatoNumeroComprobanteStr(c.NroPtoVta, c.NroComprobante)))
              .arg(kLargoConcepto)
              .arg(LiteralSQL(QString(QChar(180))))
        : SqlStr(c.Concepto.left(kLargoConcepto));

    const QStringList valores { SqlInt64(c.IdEntidad), SqlInt(c.IdSucursal), SqlInt(c.IdPtoVta),
        SqlInt(c.IdComprobante), SqlInt(c.IdSubComprobante), SqlInt(c.TipoComprobante), SqlStr(f.nroPtoVta),
        SqlStr(f.nroComprobante), SqlFecha(c.Fecha), SqlInt(c.IdEmpresa), SqlStr(c.CodigoEmpresa.left(10)),
        SqlStr(f.nombreEmpresa), SqlLetra(f.divisa), cotizacion, concepto, SqlImporte(importe), SqlBool(false),
        QString::number(kEstadoActivo), SqlInt(GetIdUsuarioActivo()) };
    const QString sql
        = QStringLiteral(
              "INSERT INTO CCEmpre(Id_Entidad, Id_Sucursal, Id_PtoVta, Id_Comprobante, Id_SubComprobante,\n"
              "  TipoComprobante, NroPtoVta, NroComprobante, Fecha, Id_Empresa, CodigoEmpresa, "
              "NombreEmpresa,\n"
              "  Divisa, Cotizacion, Concepto, Importe, Conciliado, Estado, Id_Usuario)\nVALUES(")
        + valores.join(QStringLiteral(",\n  ")) + QStringLiteral(");");
    return Escribir(kPropietario, QStringLiteral("MySptCtaCte"), { sql }, true, nullptr, &id);
}

} // namespace

bool EsTipoCCEmpreInvertido(quint8 tipo)
{
    switch (tipo) {
    case 96:
    case 99:
    case 102:
    case 107:
    case 112:
    case 127:
        return true;
    default:
        return (SCCompras + SCRecibos).contiene(tipo);
    }
}

bool InsertaCCEmpre(const TRComprobante& c)
{
    // With the INI switch the row is read back and, when it is not there, written once more.
    const bool comprobar = LeerIniSI(SeccionIni(), QStringLiteral("ChkInsertCtaCte"));
    for (int intento = 0; intento < 2; ++intento) {
        qint64 id = 0;
        if (!InsertaUnaVez(c, id)) {
            MsjError(kErrorGuardar);
            return false;
        }
        if (!comprobar)
            return true;
        TRCCEmpre leido;
        if (id != 0 && LeerCCEmpre(int(id), leido))
            return true;
        MsjError(kErrorGuardar + QStringLiteral("Cod.INI"));
    }
    return false;
}

bool ActualizarCCEmpre(const TRComprobante& c)
{
    if (c.IdComprobante == 0) {
        MsjError(kFaltaId);
        return false;
    }
    const FilaDocumento f = FilaDe(c);
    const double importe = ConSigno(c.TipoComprobante, ConvertirDivisa(c.Divisa, f.divisa, c.Total));
    const QString sql = QStringList { QStringLiteral("UPDATE CCEmpre"),
        QStringLiteral("  SET TipoComprobante:= %1,").arg(SqlInt(c.TipoComprobante)),
        QStringLiteral("      Id_Entidad:= %1,").arg(SqlInt64(c.IdEntidad)),
        QStringLiteral("      Id_Sucursal:= %1,").arg(SqlInt(c.IdSucursal)),
        QStringLiteral("      Id_PtoVta:= %1,").arg(SqlInt(c.IdPtoVta)),
        QStringLiteral("      NroPtoVta:= %1,").arg(SqlStr(f.nroPtoVta)),
        QStringLiteral("      NroComprobante:= %1,").arg(SqlStr(f.nroComprobante)),
        QStringLiteral("      Fecha:= %1,").arg(SqlFecha(c.Fecha)),
        QStringLiteral("      Id_Empresa:= %1,").arg(SqlInt(c.IdEmpresa)),
        QStringLiteral("      CodigoEmpresa:= %1,").arg(SqlStr(c.CodigoEmpresa.left(10))),
        QStringLiteral("      NombreEmpresa:= %1,").arg(SqlStr(f.nombreEmpresa)),
        QStringLiteral("      Divisa:= %1,").arg(SqlLetra(f.divisa)),
        QStringLiteral("      Cotizacion:= %1,").arg(SqlTasa(f.cotizacion)),
        QStringLiteral("      Concepto:= %1,").arg(SqlStr(c.Concepto.left(kLargoConcepto))),
        QStringLiteral("      Importe:= %1,").arg(SqlImporte(importe)),
        QStringLiteral("      Conciliado:= False,"),
        QStringLiteral("      Id_Usuario:= %1").arg(SqlInt(GetIdUsuarioActivo())),
        QStringLiteral("WHERE (Id_Comprobante = %1);").arg(c.IdComprobante) }
                            .join(u'\n');
    return Escribir(kPropietario, QStringLiteral("MySptCtaCte"), { sql });
}

bool ModificarCCEmpre(const TRCCEmpre& r)
{
    if (r.Id_CCEmpre == 0) {
        MsjError(kFaltaId);
        return false;
    }
    const QString sql = QStringList { QStringLiteral("UPDATE CCEmpre"),
        QStringLiteral("  SET Id_Entidad:= %1,").arg(SqlInt64(r.Id_Entidad)),
        QStringLiteral("      Id_Sucursal:= %1,").arg(SqlInt(r.Id_Sucursal)),
        QStringLiteral("      Id_PtoVta:= %1,").arg(SqlInt(r.Id_PtoVta)),
        QStringLiteral("      Id_Comprobante:= %1,").arg(SqlInt(r.Id_Comprobante)),
        QStringLiteral("      Id_SubComprobante:= %1,").arg(SqlInt(r.Id_SubComprobante)),
        QStringLiteral("      TipoComprobante:= %1,").arg(SqlInt(r.TipoComprobante)),
        QStringLiteral("      NroPtoVta:= %1,").arg(SqlStr(r.NroPtoVta.left(4))),
        QStringLiteral("      NroComprobante:= %1,").arg(SqlStr(r.NroComprobante.left(10))),
        QStringLiteral("      Id_Empresa:= %1,").arg(SqlInt(r.Id_Empresa)),
        QStringLiteral("      CodigoEmpresa:= %1,").arg(SqlStr(r.CodigoEmpresa.left(10))),
        QStringLiteral("      Fecha:= %1,").arg(SqlFecha(r.Fecha)),
        QStringLiteral("      Concepto:= %1,").arg(SqlStr(r.Concepto.left(kLargoConcepto))),
        QStringLiteral("      NombreEmpresa:= %1,").arg(SqlStr(r.NombreEmpresa.left(kLargoNombreEmpresa))),
        QStringLiteral("      Divisa:= %1,")
            .arg(SqlStrODefecto(
                SinLetraDivisa(r.Divisa) ? QString() : QString(r.Divisa), QStringLiteral("'P'"))),
        QStringLiteral("      Cotizacion:= %1,").arg(SqlTasa(r.Cotizacion)),
        QStringLiteral("      Importe:= %1,").arg(SqlImporte(r.Importe)),
        QStringLiteral("      Conciliado:= %1,").arg(SqlBool(r.Conciliado)),
        QStringLiteral("      Estado:= %1,").arg(SqlInt(r.Estado)),
        QStringLiteral("      Id_Usuario:= %1").arg(SqlInt(r.Id_Usuario)),
        QStringLiteral("WHERE (Id_CCEmpre = %1);").arg(r.Id_CCEmpre) }
                            .join(u'\n');
    return Escribir(kPropietario, QStringLiteral("MySptCtaCte"), { sql });
}

bool ActualizarConceptoCCEmpre(int idComprobante, const QString& concepto)
{
    return Escribir(kPropietario, QStringLiteral("MySptCtaCte"),
        { QStringLiteral("UPDATE CCEmpre\n  SET Concepto:= %1\nWHERE (Id_Comprobante = %2);")
                .arg(SqlStr(concepto.left(kLargoConcepto)), QString::number(idComprobante)) });
}

bool BorrarCCEmpreDeComprobante(int idComprobante, bool borrar, quint8 estado)
{
    if (idComprobante <= 0)
        return false;
    return Borrar(QStringLiteral("(Id_Comprobante = %1);").arg(idComprobante), borrar, estado);
}

bool BorrarCCEmpreDeSubComprobante(int idSubComprobante, bool borrar, quint8 estado)
{
    if (idSubComprobante <= 0)
        return false;
    return Borrar(QStringLiteral("(Id_SubComprobante = %1);").arg(idSubComprobante), borrar, estado);
}

bool BorrarCCEmpreDeEmpresa(int idEmpresa, bool borrar, quint8 estado, const QDate& hasta)
{
    if (idEmpresa <= 0)
        return false;
    QString condicion = QStringLiteral("(Id_Empresa = %1)").arg(idEmpresa);
    if (!EsFechaNula(hasta))
        condicion += QStringLiteral("AND(Fecha <= %1)").arg(SqlFecha(hasta));
    return Borrar(condicion + u';', borrar, estado);
}

bool LeerCCEmpreDeComprobante(int idComprobante, TRCCEmpre& r)
{
    if (idComprobante == 0)
        return false;
    return Leer(QStringLiteral("(Id_Comprobante = %1)").arg(idComprobante), r);
}

bool LeerCCEmpre(int idCCEmpre, TRCCEmpre& r)
{
    if (idCCEmpre == 0)
        return false;
    return Leer(QStringLiteral("(Id_CCEmpre = %1)").arg(idCCEmpre), r);
}

bool LeerCCEmpreDeSubComprobante(int idSubComprobante, TRCCEmpre& r)
{
    if (idSubComprobante == 0)
        return false;
    return Leer(QStringLiteral("(Id_SubComprobante = %1)").arg(idSubComprobante), r);
}

bool GetUltComprobanteCCEmpre(int idEmpresa, TRCCEmpre& r)
{
    if (idEmpresa == 0)
        return false;
    const int id
        = kSql.valor(QStringLiteral("MyQInt"),
                  { QStringLiteral("SELECT Id_Comprobante AS Result"), QStringLiteral("FROM CCEmpre"),
                      QStringLiteral("WHERE (Id_Empresa = %1) AND").arg(idEmpresa)
                          + GetFiltroSis(0x61, QString()),
                      QStringLiteral("ORDER BY Fecha DESC LIMIT 1;") })
              .toInt();
    return id != 0 && LeerCCEmpreDeComprobante(id, r);
}

QString SQLSaldoCtaCte(int idEmpresa)
{
    const QString filtro = GetFiltroPtoVtaDenegados(0x01, QString());
    return QStringLiteral("SELECT IFNULL(SUM(Saldo), 0) AS Result\nFROM CCEmpreInxSaldos\nWHERE (Id_Emp = %1)")
               .arg(idEmpresa)
        + (filtro.trimmed().isEmpty() ? QString() : QStringLiteral("\nAND") + filtro);
}

double GetSaldoCtaCte(int idEmpresa)
{
    return kSql.valor(QStringLiteral("MyQReal"), SQLSaldoCtaCte(idEmpresa)).toDouble();
}

double GetSumaCCEmpreHastaFecha(int idEmpresa, const QDate& fecha)
{
    return Suma(idEmpresa, QStringLiteral("AND(Fecha <= %1)").arg(SqlFecha(fecha)));
}

double GetSumaCCEmpreAntesDeFecha(int idEmpresa, const QDate& fecha)
{
    return Suma(idEmpresa, QStringLiteral("AND(Fecha < %1)").arg(SqlFecha(fecha)));
}

double GetSumaCCEmpreDespuesDeFecha(int idEmpresa, const QDate& fecha)
{
    return Suma(idEmpresa, QStringLiteral("AND(Fecha > %1)").arg(SqlFecha(fecha)));
}

double GetSumaCCEmpreEntreFechas(int idEmpresa, const QDate& desde, const QDate& hasta)
{
    return Suma(
        idEmpresa, QStringLiteral("AND(Fecha >= %1)AND(Fecha <= %2)").arg(SqlFecha(desde), SqlFecha(hasta)));
}

int GetCantCCEmpreEntreFechas(int idEmpresa, const QDate& desde, const QDate& hasta)
{
    return Cantidad(
        idEmpresa, QStringLiteral("AND(Fecha >= %1)AND(Fecha <= %2)").arg(SqlFecha(desde), SqlFecha(hasta)));
}

int GetCantCCEmpre(int idEmpresa)
{
    return Cantidad(idEmpresa, QString());
}

bool EsCtaCteSinMovimientos(int idEmpresa)
{
    return GetCantCCEmpre(idEmpresa) == 0;
}

double GetSaldoCCEmpreCategoria(int idCategoria)
{
    return kSql
        .valor(QStringLiteral("MyQReal"),
            { QStringLiteral("SELECT IFNULL(SUM(Importe), 0) AS Result"), QStringLiteral("FROM CCEmpre"),
                QStringLiteral("WHERE (GetIdCategoriaEmpresa(Id_Empresa) = %1)").arg(idCategoria),
                Alcance() })
        .toDouble();
}

bool CalcularRiesgoFinanciero(int idEmpresa, QChar divisa, double importe, TRRiesgoFinanciero& r)
{
    r = TRRiesgoFinanciero {};
    if (idEmpresa == 0 || !TieneCuentaCC(idEmpresa))
        return false;
    TREmpresa empresa;
    if (!LeerEmpresa(LeerEmpXId, idEmpresa, empresa))
        return false;
    const auto opcion = [](const char* campo) { return DtMod && DtMod->SucursalBool(QLatin1String(campo)); };

    r.IdEmpresa = idEmpresa;
    r.LimiteCtaCte = empresa.LimiteCtaCte;
    if (r.LimiteCtaCte <= 0)
        r.LimiteCtaCte = DtMod ? DtMod->SucursalReal(QStringLiteral("LimiteCtaCte")) : 0;
    r.SaldoCtaCte = GetSaldoCtaCte(idEmpresa);
    if (opcion("ChequearLimiteCtaCteCChqCartera"))
        r.ChequesEnCartera = GetImporteChequesEnCartera(idEmpresa);
    if (opcion("ChequearLimiteCtaCteCChqEntregado"))
        r.ChequesEntregados = GetImporteChequesEntregadosAVencer(idEmpresa);
    if (opcion("ChequearLimiteCtaCteCRemitosNF"))
        r.RemitosNoFacturados = GetTotalesXTipoEmpresa(
            true, idEmpresa, SCRemitos, SetOfEstadoComprobante { kEstadoNoFacturado }, QDate(), QDate());
    const QChar divisaEmpresa = GetDivisaDeEmpresa(idEmpresa);
    r.ImporteOperacion = divisa == divisaEmpresa ? importe : ConvertirDivisa(divisa, divisaEmpresa, importe);
    const double comprometido = r.SaldoCtaCte + r.ChequesEnCartera + r.ChequesEntregados
        + r.RemitosNoFacturados + r.ImporteOperacion;
    r.CreditoDisponible = r.LimiteCtaCte - comprometido;
    return comprometido < r.LimiteCtaCte;
}
