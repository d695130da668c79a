#include "DtModCaja.h"

#include "ConsultaSQL.h"
#include "FiltroSis.h"
#include "TesoreriaSQL.h"
#include "TiposComprobantes.h"
#include "Usuarios.h"
#include "qmkFecha.h"
#include "qmkNumero.h"
#include "qmkString.h"

#include <functional>

using namespace Tesoreria;

namespace {

const QString kPropietario = QStringLiteral("DtModCaja");
const QString kScript = QStringLiteral("MySptCaja");
const SentenciasSQL kSql(kPropietario);
constexpr quint8 kEstadoActivo = 20;
constexpr quint8 kTipoFinanciacion = 40;
constexpr quint8 kTipoDepositoBancario = 106;
constexpr quint8 kTipoVentaCheques = 110;

QString Letra(QChar rubro)
{
    return rubro.isNull() || rubro.isSpace() ? QString() : QString(rubro);
}

// The pattern the three builders share: the movement filled from the document, its concept as
// description, the kind, the amount with the sign of its direction and the extras of the means.
bool InsertaMovimiento(const TRComprobante& c, QChar rubro, quint8 tipoMov, double importe, bool sale,
    const std::function<void(TRMovCaja&)>& completar)
{
    TRMovCaja mov;
    if (!InicMovCajaDeComprobante(c, rubro, mov))
        return false;
    mov.Detalle = c.Concepto.left(80);
    mov.TipoMovCaja = tipoMov;
    mov.Importe = sale ? NegativoDe(importe) : importe;
    mov.Estado = kEstadoActivo;
    completar(mov);
    return InsertaCaja(mov);
}

bool BorrarDe(const QString& tabla, int idComprobante, bool borrar, quint8 estado)
{
    if (idComprobante <= 0)
        return false;
    const QString sql = borrar
        ? QStringLiteral("DELETE FROM %1\nWHERE (Id_Comprobante = %2);").arg(tabla).arg(idComprobante)
        : QStringLiteral("UPDATE %1\n  SET Estado:= %2\nWHERE (Id_Comprobante = %3)")
              .arg(tabla)
              .arg(estado)
              .arg(idComprobante);
    return Escribir(kPropietario, kScript, { sql }, true);
}

} // namespace

void LimpiaRMovCaja(TRMovCaja& mov)
{
    mov = {};
}

void LimpiaRCajaGas(TRCajaGas& gas)
{
    gas = {};
}

bool InsertaCaja(const TRMovCaja& mov)
{
    const int idUsuario = mov.IdUsuario != 0 ? mov.IdUsuario : GetIdUsuarioActivo();
    const QStringList valores { SqlInt64(mov.IdEntidad), SqlInt(mov.IdSucursal), SqlInt(mov.IdPtoVta),
        SqlInt(mov.IdPtoVtaCaja), FechaSQL(mov.Fecha), HoraSQL(mov.Hora), SqlStr(mov.TipoRubroCaja.left(1)),
        SqlStr(mov.Detalle.left(80)), SqlImporte(mov.Importe), SqlLetra(mov.Divisa), SqlTasa(mov.Cotizacion),
        SqlInt(mov.TipoMovCaja), SqlInt(mov.IdComprobante), SqlInt(mov.TipoCompOri), SqlInt(mov.IdEmpreOri),
        SqlInt(mov.IdTarjeta), SqlStr(mov.NroCupon.left(10)), SqlStr(mov.NroIntTarjeta.left(12)),
        SqlInt(mov.IdBanco), SqlInt(mov.IdCheque), SqlInt(mov.IdCjaRubGas), SqlInt(mov.IdCierre),
        SqlInt(mov.IdUsuarioAlta), SqlInt(idUsuario), QString::number(kEstadoActivo) };
    const QString sql
        = QStringLiteral(
              "INSERT INTO Caja(Id_Caja, Id_Entidad, Id_Sucursal, Id_PtoVta, Id_PtoVtaCaja, Fecha, Hora, "
              "TipoRubroCaja, Detalle,\n"
              "Importe, Divisa, Cotizacion, TipoMovCaja, Id_Comprobante, TipoCompOri,\n"
              "Id_EmpreOri, Id_Tarjeta, NroCupon, NroIntTarjeta, Id_Banco,\n"
              "Id_Cheque, Id_CjaRubGas, Id_Cierre, Id_UsuarioAlta, Id_Usuario, Estado)VALUES\n(NULL,\n")
        + valores.join(QStringLiteral(",\n")) + QStringLiteral(");");
    return Escribir(kPropietario, kScript, { sql });
}

bool InicMovCajaDeComprobante(const TRComprobante& c, QChar rubro, TRMovCaja& mov)
{
    LimpiaRMovCaja(mov);
    mov.IdEntidad = c.IdEntidad;
    mov.IdSucursal = c.IdSucursal;
    mov.IdPtoVta = c.IdPtoVta;
    mov.IdComprobante = c.IdComprobante;
    mov.TipoCompOri = c.TipoComprobante;
    mov.Fecha = c.Fecha;
    mov.Hora = c.Hora;
    mov.IdEmpreOri = c.IdEmpresa;
    mov.IdUsuarioAlta = c.IdUsuario;
    mov.IdUsuario = c.IdUsuario;
    mov.TipoRubroCaja = Letra(rubro);
    return c.IdComprobante != 0;
}

bool InsertaCajaEfectivo(const TRComprobante& c, QChar divisa, double importe, double cotizacion)
{
    const quint8 tipo = c.TipoComprobante;
    QChar rubro;
    if (SCCobros.contiene(tipo))
        rubro = u'J';
    else if (SCPagos.contiene(tipo))
        rubro = u'E';
    else if (tipo == kTipoDepositoBancario)
        // The cash of a bank deposit carries the deposit's letter, as its cheques do.
        rubro = u'D';
    const bool sale = SCPagos.contiene(tipo) || tipo == kTipoFinanciacion || tipo == kTipoDepositoBancario;
    return InsertaMovimiento(c, rubro, kMovCajaEfectivo, importe, sale, [&](TRMovCaja& mov) {
        mov.Divisa = divisa;
        mov.Cotizacion = cotizacion;
        mov.IdUsuarioAlta = GetIdUsuarioActivo();
    });
}

bool InsertaCajaCheque(const TRComprobante& c, const TRCheque& cheque)
{
    const quint8 tipo = c.TipoComprobante;
    QChar rubro;
    if (SCCobros.contiene(tipo))
        rubro = u'J';
    if (SCPagos.contiene(tipo))
        rubro = u'E';
    if (tipo == kTipoDepositoBancario)
        rubro = u'D';
    if (tipo == kTipoVentaCheques)
        rubro = u'L';
    const bool sale = SCPagos.contiene(tipo) || tipo == kTipoDepositoBancario || tipo == kTipoVentaCheques;
    return InsertaMovimiento(c, rubro, kMovCajaCheque, cheque.Importe, sale, [&](TRMovCaja& mov) {
        mov.Divisa = cheque.Divisa;
        mov.Cotizacion = cheque.Cotizacion;
        mov.IdBanco = cheque.Id_BancoPropio;
        mov.IdCheque = cheque.Id_Cheque;
    });
}

bool InsertaCajaTransferencia(const TRComprobante& c, const TRComprobante& transferencia)
{
    const quint8 tipo = c.TipoComprobante;
    QChar rubro;
    if (SCCobros.contiene(tipo))
        rubro = u'J';
    else if (SCPagos.contiene(tipo))
        rubro = u'E';
    return InsertaMovimiento(
        c, rubro, kMovCajaTransferencia, transferencia.Total, SCPagos.contiene(tipo), [&](TRMovCaja& mov) {
            mov.Divisa = transferencia.Divisa;
            mov.IdBanco = transferencia.IdCodigoEntregado;
        });
}

bool BorrarCajaDeComprobante(int idComprobante, bool borrar, quint8 estado)
{
    return BorrarDe(QStringLiteral("Caja"), idComprobante, borrar, estado);
}

bool BorrarCajaGasDeComprobante(int idComprobante, bool borrar, quint8 estado)
{
    return BorrarDe(QStringLiteral("CajaGas"), idComprobante, borrar, estado);
}

bool InicGastoDeComprobante(const TRComprobante& c, int idCajaRub, TRCajaGas& gas)
{
    LimpiaRCajaGas(gas);
    gas.IdCajaRub = idCajaRub;
    gas.IdEntidad = c.IdEntidad;
    gas.IdSucursal = c.IdSucursal;
    gas.IdPtoVta = c.IdPtoVta;
    gas.IdComprobante = c.IdComprobante;
    gas.CompTipo = c.TipoComprobante;
    gas.CompPtoVta = c.NroPtoVta.left(4);
    gas.CompNro = c.NroComprobante.left(10);
    gas.Fecha = c.Fecha;
    return c.IdComprobante != 0;
}

bool InsertaCajaGas(const TRCajaGas& gas)
{
    const quint8 estado = gas.Estado == 0 ? kEstadoActivo : gas.Estado;
    const QStringList valores { SqlInt64(gas.IdEntidad), SqlInt(gas.IdSucursal), SqlInt(gas.IdPtoVta),
        SqlInt(gas.IdComprobante), SqlInt(gas.CompTipo), SqlStr(gas.CompPtoVta.left(4)),
        SqlStr(gas.CompNro.left(10)), SqlInt(gas.IdCjaRubGas), SqlInt(gas.Codigo), FechaSQL(gas.Fecha),
        SqlStr(gas.Descripcion.left(40)), SqlImporte(gas.Importe), SqlLetra(gas.Divisa),
        SqlTasa(gas.ValDivisa), QString::number(estado) };
    const QString sql
        = QStringLiteral(
              "INSERT INTO CajaGas(Id_CajaGas, Id_Entidad, Id_Sucursal, Id_PtoVta, Id_Comprobante, CompTipo, "
              "CompPtoVta, CompNro,\n"
              "            Id_CjaRubGas, Codigo, Fecha, Descripcion, Importe, Divisa, ValDivisa, Estado)\n"
              "            ValueS(NULL,\n")
        + valores.join(QStringLiteral(",\n")) + QStringLiteral(");");
    return Escribir(kPropietario, kScript, { sql });
}

double GetTotalGastosRubro(int codigo, const QDate& desde, const QDate& hasta)
{
    // Only what still stands, of the own company and branch at work: an annulled withdrawal, or a
    // category of the same code elsewhere, spends nothing of this category's limit.
    return kSql
        .valor(QStringLiteral("MyQReal"),
            { QStringLiteral("SELECT IFNULL(SUM(Importe), 0) AS Result"), QStringLiteral("FROM CajaGas"),
                QStringLiteral("WHERE (Codigo = %1)").arg(codigo),
                QStringLiteral("      AND(Fecha >= %1)AND(Fecha <= %2)")
                    .arg(FechaSQL(desde), FechaSQL(hasta)),
                QStringLiteral("      AND") + GetFiltroSis(0x63, QString()) })
        .toDouble();
}

double GetSaldoEfectivoCaja(
    int idUsuario, QChar divisa, bool soloCajaActiva, const QDate& desde, const QDate& hasta)
{
    QString entidades;
    QString sucursales;
    GetListaEntidadesUsuario(idUsuario, entidades);
    GetListaSucursalesUsuario(idUsuario, sucursales);
    const bool sinFechas = EsFechaNula(desde) && EsFechaNula(hasta);
    const QString fDesde = sinFechas ? QStringLiteral("'2000-01-01'") : FechaSQL(desde);
    const QString fHasta = sinFechas ? QStringLiteral("'2200-01-01'") : FechaSQL(hasta);
    const QStringList argumentos { SqlStrODefecto(entidades, QStringLiteral("''")),
        SqlStrODefecto(sucursales, QStringLiteral("''")), SqlInt(idUsuario), QStringLiteral("'1,3'"), fDesde,
        fHasta, SqlLetra(divisa), SqlBool(soloCajaActiva) };
    return kSql
        .valor(QStringLiteral("MyQReal"),
            { QStringLiteral("SELECT GetCajaSaldoTotal(") + argumentos.join(QStringLiteral(", "))
                + QStringLiteral(", 0)AS Result") })
        .toDouble();
}
