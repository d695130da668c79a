#include "DtModComprobantes.h"

#include "ConsultaSQL.h"
#include "Empresas.h"
#include "TiposComprobantes.h"
#include "ZtWinReg.h"
#include "qmkFecha.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QHash>
#include <QSqlRecord>
#include <QStringList>

namespace {

const QString kPropietario = QStringLiteral("DtModComprobantes");
const QString kTablaLog = QStringLiteral("COMPROBANTES");
constexpr int kLargoAccionLog = 80;
constexpr int kLargoNroComprobante = 20;
constexpr quint8 kEstadoPago = 1;
constexpr quint8 kTipoRetencionIVA = 52;

// Column order of the insert; the update names the same columns in its own order.
const QStringList kColumnasInsert = {
    QStringLiteral("Id_Entidad"),
    QStringLiteral("Id_Sucursal"),
    QStringLiteral("Id_PtoVta"),
    QStringLiteral("TipoComprobante"),
    QStringLiteral("NroPtoVta"),
    QStringLiteral("NroComprobante"),
    QStringLiteral("Fecha"),
    QStringLiteral("FechaLibroIVA"),
    QStringLiteral("FechaPago"),
    QStringLiteral("Vence"),
    QStringLiteral("Vence2"),
    QStringLiteral("Id_Emisor"),
    QStringLiteral("CodigoEmisor"),
    QStringLiteral("Id_Empresa"),
    QStringLiteral("CodigoEmpresa"),
    QStringLiteral("NombreEmpresa"),
    QStringLiteral("CodCondIva"),
    QStringLiteral("Id_CondicionPago"),
    QStringLiteral("TipoDocumento"),
    QStringLiteral("NroCUIT"),
    QStringLiteral("DireccionEmpresa"),
    QStringLiteral("LocalidadEmpresa"),
    QStringLiteral("CodigoProvincia"),
    QStringLiteral("ProvinciaEmpresa"),
    QStringLiteral("PaisEmpresa"),
    QStringLiteral("Id_Vendedor"),
    QStringLiteral("CodigoVendedor"),
    QStringLiteral("SubTotal"),
    QStringLiteral("IVA"),
    QStringLiteral("Total"),
    QStringLiteral("TotalVto"),
    QStringLiteral("Total2Vto"),
    QStringLiteral("Saldo"),
    QStringLiteral("SaldoCtaCte"),
    QStringLiteral("Divisa"),
    QStringLiteral("CotizacionDivisa"),
    QStringLiteral("PorcComisionVendedor"),
    QStringLiteral("ImporteComisionVendedor"),
    QStringLiteral("PorTipoComprobante"),
    QStringLiteral("PorNroComprobante"),
    QStringLiteral("NetoGravado"),
    QStringLiteral("NetoNoGravado"),
    QStringLiteral("Id_Garante"),
    QStringLiteral("CodigoGarante"),
    QStringLiteral("ImpRetPercImpInternos"),
    QStringLiteral("ImpRetPercunitaria"),
    QStringLiteral("ImpRetPercIngBrutos"),
    QStringLiteral("ImpRetPercGanancias"),
    QStringLiteral("ImpRetPercIVA"),
    QStringLiteral("TotalOtrosTributos"),
    QStringLiteral("NroCompHasta"),
    QStringLiteral("Descuentos"),
    QStringLiteral("Id_CodigoEntregado"),
    QStringLiteral("CodigoEntregado"),
    QStringLiteral("NombreEntregado"),
    QStringLiteral("FechaRecibido"),
    QStringLiteral("Id_CodigoRecibido"),
    QStringLiteral("CodigoRecibido"),
    QStringLiteral("NombreRecibido"),
    QStringLiteral("Concepto"),
    QStringLiteral("Responsable"),
    QStringLiteral("Hora"),
    QStringLiteral("CostoGravadoTotal"),
    QStringLiteral("CostoNoGravadoTotal"),
    QStringLiteral("TotalCierreTarjetas"),
    QStringLiteral("TotalCierreContado"),
    QStringLiteral("TotalCierreDivisa"),
    QStringLiteral("TotalCierreCheques"),
    QStringLiteral("AfectoStock"),
    QStringLiteral("CAIE"),
    QStringLiteral("CAIEVto"),
    QStringLiteral("Id_Usuario"),
    QStringLiteral("Estado"),
};

const QStringList kColumnasUpdate = {
    QStringLiteral("TipoComprobante"),
    QStringLiteral("Id_Entidad"),
    QStringLiteral("Id_Sucursal"),
    QStringLiteral("Id_PtoVta"),
    QStringLiteral("NroPtoVta"),
    QStringLiteral("NroComprobante"),
    QStringLiteral("Fecha"),
    QStringLiteral("Id_Vendedor"),
    QStringLiteral("CodigoVendedor"),
    QStringLiteral("Estado"),
    QStringLiteral("Id_Empresa"),
    QStringLiteral("CodigoEmpresa"),
    QStringLiteral("NombreEmpresa"),
    QStringLiteral("CodCondIva"),
    QStringLiteral("Id_CondicionPago"),
    QStringLiteral("TipoDocumento"),
    QStringLiteral("NroCUIT"),
    QStringLiteral("FechaPago"),
    QStringLiteral("FechaLibroIVA"),
    QStringLiteral("SubTotal"),
    QStringLiteral("IVA"),
    QStringLiteral("Total"),
    QStringLiteral("TotalVto"),
    QStringLiteral("Total2Vto"),
    QStringLiteral("Saldo"),
    QStringLiteral("SaldoCtaCte"),
    QStringLiteral("PorcComisionVendedor"),
    QStringLiteral("ImporteComisionVendedor"),
    QStringLiteral("Id_Usuario"),
    QStringLiteral("Vence"),
    QStringLiteral("Vence2"),
    QStringLiteral("PorTipoComprobante"),
    QStringLiteral("PorNroComprobante"),
    QStringLiteral("CodigoProvincia"),
    QStringLiteral("Id_Emisor"),
    QStringLiteral("CodigoEmisor"),
    QStringLiteral("NetoGravado"),
    QStringLiteral("NetoNoGravado"),
    QStringLiteral("Divisa"),
    QStringLiteral("Id_Garante"),
    QStringLiteral("CodigoGarante"),
    QStringLiteral("ImpRetPercImpInternos"),
    QStringLiteral("ImpRetPercunitaria"),
    QStringLiteral("ImpRetPercIngBrutos"),
    QStringLiteral("ImpRetPercGanancias"),
    QStringLiteral("ImpRetPercIVA"),
    QStringLiteral("TotalOtrosTributos"),
    QStringLiteral("DireccionEmpresa"),
    QStringLiteral("LocalidadEmpresa"),
    QStringLiteral("ProvinciaEmpresa"),
    QStringLiteral("NroCompHasta"),
    QStringLiteral("Descuentos"),
    QStringLiteral("Id_CodigoEntregado"),
    QStringLiteral("CodigoEntregado"),
    QStringLiteral("NombreEntregado"),
    QStringLiteral("Id_CodigoRecibido"),
    QStringLiteral("CodigoRecibido"),
    QStringLiteral("NombreRecibido"),
    QStringLiteral("FechaRecibido"),
    QStringLiteral("Concepto"),
    QStringLiteral("Responsable"),
    QStringLiteral("Hora"),
    QStringLiteral("PaisEmpresa"),
    QStringLiteral("CostoGravadoTotal"),
    QStringLiteral("CostoNoGravadoTotal"),
    QStringLiteral("CotizacionDivisa"),
    QStringLiteral("TotalCierreTarjetas"),
    QStringLiteral("TotalCierreContado"),
    QStringLiteral("TotalCierreDivisa"),
    QStringLiteral("TotalCierreCheques"),
    QStringLiteral("AfectoStock"),
    QStringLiteral("CAIE"),
    QStringLiteral("CAIEVto"),
};

QString Importe(double valor)
{
    return SqlFloat(valor, 9);
}

// The SQL literal of every mapped column, texts already cut to their lengths.
QHash<QString, QString> ValoresSQL(const TRComprobante& c)
{
    QHash<QString, QString> v;
    v.insert(QStringLiteral("Id_Entidad"), SqlInt64(c.IdEntidad));
    v.insert(QStringLiteral("Id_Sucursal"), SqlInt(c.IdSucursal));
    v.insert(QStringLiteral("Id_PtoVta"), SqlInt(c.IdPtoVta));
    v.insert(QStringLiteral("TipoComprobante"), SqlInt(c.TipoComprobante));
    v.insert(QStringLiteral("NroPtoVta"), SqlStr(c.NroPtoVta));
    v.insert(QStringLiteral("NroComprobante"), SqlStr(c.NroComprobante));
    v.insert(QStringLiteral("Fecha"), FechaSQL(c.Fecha));
    v.insert(QStringLiteral("FechaLibroIVA"), FechaSQL(c.FechaLibroIVA));
    v.insert(QStringLiteral("FechaPago"), FechaSQL(c.FechaPago));
    v.insert(QStringLiteral("Vence"), FechaSQL(c.Vence));
    v.insert(QStringLiteral("Vence2"), FechaSQL(c.Vence2));
    v.insert(QStringLiteral("Id_Emisor"), SqlInt(c.IdEmisor));
    // Purchases are looked up by issuer code; an empty code must still compare equal to ''.
    v.insert(QStringLiteral("CodigoEmisor"), SqlStrODefecto(c.CodigoEmisor, QStringLiteral("''")));
    v.insert(QStringLiteral("Id_Empresa"), SqlInt(c.IdEmpresa));
    v.insert(QStringLiteral("CodigoEmpresa"), SqlStr(c.CodigoEmpresa));
    v.insert(QStringLiteral("NombreEmpresa"), SqlStr(c.NombreEmpresa));
    v.insert(QStringLiteral("CodCondIva"), SqlInt(c.CodCondIva));
    v.insert(QStringLiteral("Id_CondicionPago"), SqlInt(c.IdCondPago));
    v.insert(QStringLiteral("TipoDocumento"), SqlInt(c.TipoDoc));
    v.insert(QStringLiteral("NroCUIT"), SqlStr(c.NroCUIT));
    v.insert(QStringLiteral("DireccionEmpresa"), SqlStr(c.DireccionEmpresa));
    v.insert(QStringLiteral("LocalidadEmpresa"), SqlStr(c.LocalidadEmpresa));
    v.insert(QStringLiteral("CodigoProvincia"), SqlInt(c.CodigoProvincia));
    v.insert(QStringLiteral("ProvinciaEmpresa"), SqlStr(c.ProvinciaEmpresa));
    v.insert(QStringLiteral("PaisEmpresa"), SqlStr(c.PaisEmpresa));
    v.insert(QStringLiteral("Id_Vendedor"), SqlInt(c.IdVendedor));
    v.insert(QStringLiteral("CodigoVendedor"), SqlStr(c.CodigoVendedor));
    v.insert(QStringLiteral("SubTotal"), Importe(c.SubTotal));
    v.insert(QStringLiteral("IVA"), Importe(c.IVA));
    v.insert(QStringLiteral("Total"), Importe(c.Total));
    v.insert(QStringLiteral("TotalVto"), Importe(c.TotalVto));
    v.insert(QStringLiteral("Total2Vto"), Importe(c.Total2Vto));
    v.insert(QStringLiteral("Saldo"), Importe(c.Saldo));
    v.insert(QStringLiteral("SaldoCtaCte"), Importe(c.SaldoCtaCte));
    v.insert(QStringLiteral("Divisa"), SqlStr(QString(c.Divisa)));
    v.insert(QStringLiteral("CotizacionDivisa"), Importe(c.CotizacionDivisa));
    v.insert(QStringLiteral("PorcComisionVendedor"), Importe(c.PorcComisionVendedor));
    v.insert(QStringLiteral("ImporteComisionVendedor"), Importe(c.ImporteComisionVendedor));
    v.insert(QStringLiteral("PorTipoComprobante"), SqlInt(c.PorTipoComprobante));
    v.insert(QStringLiteral("PorNroComprobante"), SqlStr(c.PorNroComprobante));
    v.insert(QStringLiteral("NetoGravado"), Importe(c.NetoGravado));
    v.insert(QStringLiteral("NetoNoGravado"), Importe(c.NetoNoGravado));
    v.insert(QStringLiteral("Id_Garante"), SqlInt(c.IdGarante));
    v.insert(QStringLiteral("CodigoGarante"), SqlStr(c.CodigoGarante));
    v.insert(QStringLiteral("ImpRetPercImpInternos"), Importe(c.ImpRetPercImpInternos));
    v.insert(QStringLiteral("ImpRetPercunitaria"), Importe(c.ImpRetPercUnitaria));
    v.insert(QStringLiteral("ImpRetPercIngBrutos"), Importe(c.ImpRetPercIngBrutos));
    v.insert(QStringLiteral("ImpRetPercGanancias"), Importe(c.ImpRetPercGanancias));
    v.insert(QStringLiteral("ImpRetPercIVA"), Importe(c.ImpRetPercIVA));
    v.insert(QStringLiteral("TotalOtrosTributos"), Importe(c.TotalOtrosTributos));
    v.insert(QStringLiteral("NroCompHasta"), SqlStr(c.NroCompHasta));
    v.insert(QStringLiteral("Descuentos"), SqlStr(c.Descuentos));
    v.insert(QStringLiteral("Id_CodigoEntregado"), SqlInt(c.IdCodigoEntregado));
    v.insert(QStringLiteral("CodigoEntregado"), SqlStr(c.CodigoEntregado));
    v.insert(QStringLiteral("NombreEntregado"), SqlStr(c.NombreEntregado));
    v.insert(QStringLiteral("FechaRecibido"), FechaSQL(c.FechaRecibido));
    v.insert(QStringLiteral("Id_CodigoRecibido"), SqlInt(c.IdCodigoRecibido));
    v.insert(QStringLiteral("CodigoRecibido"), SqlStr(c.CodigoRecibido));
    v.insert(QStringLiteral("NombreRecibido"), SqlStr(c.NombreRecibido));
    v.insert(QStringLiteral("Concepto"), SqlStr(c.Concepto));
    v.insert(QStringLiteral("Responsable"), SqlStr(c.Responsable));
    v.insert(QStringLiteral("Hora"), HoraSQL(c.Hora));
    v.insert(QStringLiteral("CostoGravadoTotal"), Importe(c.CostoGravadoTotal));
    v.insert(QStringLiteral("CostoNoGravadoTotal"), Importe(c.CostoNoGravadoTotal));
    v.insert(QStringLiteral("TotalCierreTarjetas"), Importe(c.TotalCierreTarjetas));
    v.insert(QStringLiteral("TotalCierreContado"), Importe(c.TotalCierreContado));
    v.insert(QStringLiteral("TotalCierreDivisa"), Importe(c.TotalCierreDivisa));
    v.insert(QStringLiteral("TotalCierreCheques"), Importe(c.TotalCierreCheques));
    v.insert(QStringLiteral("AfectoStock"), BoolATexto(c.AfectoStock));
    v.insert(QStringLiteral("CAIE"), SqlStr(c.CAIE));
    v.insert(QStringLiteral("CAIEVto"), FechaSQL(c.CAIEVto));
    v.insert(QStringLiteral("Id_Usuario"), SqlInt(c.IdUsuario));
    v.insert(QStringLiteral("Estado"), SqlInt(c.Estado));
    return v;
}

QString TextoCortado(const QSqlRecord& r, const char* columna, int largo)
{
    return r.value(QLatin1String(columna)).toString().left(largo);
}

void CopiaRegistro(const QSqlRecord& r, TRComprobante& c)
{
    auto entero = [&r](const char* columna) { return r.value(QLatin1String(columna)).toInt(); };
    auto byte = [&r](const char* columna) { return quint8(r.value(QLatin1String(columna)).toUInt()); };
    auto real = [&r](const char* columna) { return r.value(QLatin1String(columna)).toDouble(); };
    auto fecha = [&r](const char* columna) { return r.value(QLatin1String(columna)).toDate(); };

    c.IdComprobante = entero("Id_Comprobante");
    c.IdEntidad = r.value(QStringLiteral("Id_Entidad")).toLongLong();
    c.IdSucursal = byte("Id_Sucursal");
    c.IdPtoVta = entero("Id_PtoVta");
    c.TipoComprobante = byte("TipoComprobante");
    c.NroPtoVta = TextoCortado(r, "NroPtoVta", 4);
    c.NroComprobante = TextoCortado(r, "NroComprobante", 20);
    c.Fecha = fecha("Fecha");
    c.FechaLibroIVA = fecha("FechaLibroIVA");
    c.FechaPago = fecha("FechaPago");
    c.Vence = fecha("Vence");
    c.Vence2 = fecha("Vence2");
    c.FechaRecibido = fecha("FechaRecibido");
    c.IdEmisor = entero("Id_Emisor");
    c.CodigoEmisor = TextoCortado(r, "CodigoEmisor", 10);
    c.IdEmpresa = entero("Id_Empresa");
    c.CodigoEmpresa = TextoCortado(r, "CodigoEmpresa", 10);
    c.NombreEmpresa = TextoCortado(r, "NombreEmpresa", 40);
    c.CodCondIva = byte("CodCondIva");
    c.IdCondPago = byte("Id_CondicionPago");
    c.TipoDoc = byte("TipoDocumento");
    c.NroCUIT = TextoCortado(r, "NroCUIT", 20);
    c.DireccionEmpresa = TextoCortado(r, "DireccionEmpresa", 40);
    c.LocalidadEmpresa = TextoCortado(r, "LocalidadEmpresa", 20);
    c.CodigoProvincia = byte("CodigoProvincia");
    c.ProvinciaEmpresa = TextoCortado(r, "ProvinciaEmpresa", 20);
    c.PaisEmpresa = TextoCortado(r, "PaisEmpresa", 20);
    c.IdVendedor = entero("Id_Vendedor");
    c.CodigoVendedor = TextoCortado(r, "CodigoVendedor", 10);
    c.SubTotal = real("SubTotal");
    c.IVA = real("IVA");
    c.Total = real("Total");
    c.TotalVto = real("TotalVto");
    c.Total2Vto = real("Total2Vto");
    c.Saldo = real("Saldo");
    c.SaldoCtaCte = real("SaldoCtaCte");
    const QString divisa = r.value(QStringLiteral("Divisa")).toString();
    c.Divisa = divisa.isEmpty() ? QChar() : divisa.at(0);
    c.CotizacionDivisa = real("CotizacionDivisa");
    c.PorcComisionVendedor = real("PorcComisionVendedor");
    c.ImporteComisionVendedor = real("ImporteComisionVendedor");
    c.PorTipoComprobante = byte("PorTipoComprobante");
    c.PorNroComprobante = TextoCortado(r, "PorNroComprobante", 10);
    c.NetoGravado = real("NetoGravado");
    c.NetoNoGravado = real("NetoNoGravado");
    c.IdGarante = entero("Id_Garante");
    c.CodigoGarante = TextoCortado(r, "CodigoGarante", 10);
    c.ImpRetPercImpInternos = real("ImpRetPercImpInternos");
    c.ImpRetPercUnitaria = real("ImpRetPercunitaria");
    c.ImpRetPercIngBrutos = real("ImpRetPercIngBrutos");
    c.ImpRetPercGanancias = real("ImpRetPercGanancias");
    c.ImpRetPercIVA = real("ImpRetPercIVA");
    c.TotalOtrosTributos = real("TotalOtrosTributos");
    c.NroCompHasta = TextoCortado(r, "NroCompHasta", 10);
    c.Descuentos = TextoCortado(r, "Descuentos", 10);
    c.IdCodigoEntregado = entero("Id_CodigoEntregado");
    c.CodigoEntregado = TextoCortado(r, "CodigoEntregado", 10);
    c.NombreEntregado = TextoCortado(r, "NombreEntregado", 40);
    c.IdCodigoRecibido = entero("Id_CodigoRecibido");
    c.CodigoRecibido = TextoCortado(r, "CodigoRecibido", 10);
    c.NombreRecibido = TextoCortado(r, "NombreRecibido", 40);
    c.Concepto = TextoCortado(r, "Concepto", 80);
    c.Responsable = TextoCortado(r, "Responsable", 20);
    c.Hora = r.value(QStringLiteral("Hora")).toTime();
    c.CostoGravadoTotal = real("CostoGravadoTotal");
    c.CostoNoGravadoTotal = real("CostoNoGravadoTotal");
    c.TotalCierreTarjetas = real("TotalCierreTarjetas");
    c.TotalCierreContado = real("TotalCierreContado");
    c.TotalCierreDivisa = real("TotalCierreDivisa");
    c.TotalCierreCheques = real("TotalCierreCheques");
    c.AfectoStock = r.value(QStringLiteral("AfectoStock")).toBool();
    c.CAIE = TextoCortado(r, "CAIE", 20);
    c.CAIEVto = fecha("CAIEVto");
    c.IdUsuario = entero("Id_Usuario");
    c.Estado = byte("Estado");
}

const SentenciasSQL kSql(kPropietario);

// The log row of an action on a document, its id given as an expression; empty when the log is off.
QString SQLLogComprobante(const QString& accion, const QString& idComprobante, quint8 estado)
{
    if (accion.isEmpty() || LeerIniSI(SeccionIni(), QStringLiteral("NoUsersLog")))
        return {};
    return QStringLiteral("INSERT INTO UsuariosLog(Id_Usuario, Accion, Tabla, Id_KeyTabla, EstadoTabla)"
                          "VALUES(%1, %2, %3, %4, %5);")
        .arg(SqlInt(GetIdUsuarioActivo()), SqlStr(accion.left(kLargoAccionLog)), SqlStr(kTablaLog),
            idComprobante, QString::number(estado));
}

QString SQLLogComprobante(const QString& accion, int idComprobante, quint8 estado)
{
    return SQLLogComprobante(accion, QString::number(idComprobante), estado);
}

// One row of the user log for a document, on the same connection so that it belongs to the
// caller's transaction.
bool RegistraLogComprobante(const QString& accion, int idComprobante, quint8 estado, bool silenciosa = false)
{
    const QString sql = SQLLogComprobante(accion, idComprobante, estado);
    return sql.isEmpty() || kSql.ejecuta(QStringLiteral("MySctComp"), sql, silenciosa);
}

QString WhereId(int idComprobante)
{
    return QStringLiteral("WHERE (Id_Comprobante = %1);").arg(idComprobante);
}

bool ActualizaEstado(int idComprobante, quint8 estado, bool conFechaPago)
{
    QString set = QStringLiteral("  SET Estado:= %1").arg(estado);
    if (conFechaPago && estado == kEstadoPago)
        set += QStringLiteral(",FechaPago:= CURDATE()");
    return kSql.ejecuta(QStringLiteral("MySctComp"),
        QStringList { QStringLiteral("UPDATE Facturas"), set, WhereId(idComprobante) });
}

} // namespace

// ---- Records ------------------------------------------------------------------------------------

void InicRComprobante(TRComprobante& c)
{
    LimpiaRComprobante(c);
}

bool RComprobanteConDatos(const TRComprobante& c)
{
    QString texto = QString::number(c.IdComprobante) + c.NroPtoVta + QString::number(c.TipoComprobante)
        + QString::number(c.IdEmpresa);
    texto.remove(u'0');
    return !texto.isEmpty();
}

void AgregaComprobanteArray(TARComprobante& lista, const TRComprobante& c)
{
    for (TRComprobante& slot : lista) {
        if (!RComprobanteConDatos(slot)) {
            slot = c;
            return;
        }
    }
}

void CopiaEmpresaAComprobante(const TREmpresa& empresa, TRComprobante& c)
{
    c.IdEmpresa = empresa.IdEmpresa;
    c.CodigoEmpresa = empresa.Codigo.left(10);
    c.NombreEmpresa = empresa.Nombre.left(40);
    c.DireccionEmpresa = empresa.Direccion.left(40);
    c.LocalidadEmpresa = empresa.Localidad.left(20);
    c.ProvinciaEmpresa = empresa.Provincia.left(20);
    c.CodigoProvincia = empresa.CodigoProvincia;
    c.CodCondIva = empresa.CodCondIVA;
    c.IdCondPago = empresa.IdCondPago;
    c.NroCUIT = empresa.CUIT.left(20);
    c.IdVendedor = empresa.Id_Vendedor;
    c.CodigoVendedor = empresa.CodigoVendedor.left(10);
    c.IdGarante = empresa.Id_Garante;
    c.CodigoGarante = empresa.Cod_Garante.left(10);
}

// ---- Header rows --------------------------------------------------------------------------------

bool LeerComprobante(int idComprobante, TRComprobante& c)
{
    InicRComprobante(c);
    if (idComprobante == 0 || !HayConexionPrograma())
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQGetRComp"));
    if (!q.ejecutar(QStringList { QStringLiteral("SELECT *"), QStringLiteral("FROM Facturas"),
            QStringLiteral("WHERE (Id_Comprobante = %1)").arg(idComprobante), QStringLiteral("LIMIT 1") })
        || !q.siguiente())
        return false;
    CopiaRegistro(q.registro(), c);
    return true;
}

bool InsertaComprobante(TRComprobante& c)
{
    c.IdComprobante = 0;
    if (!HayConexionPrograma())
        return false;
    CortaTextos(c);

    const QHash<QString, QString> valores = ValoresSQL(c);
    QStringList lista;
    lista.reserve(kColumnasInsert.size() + 1);
    for (const QString& columna : kColumnasInsert)
        lista << valores.value(columna);
    lista << QStringLiteral("False");

    qint64 nuevoId = 0;
    const bool ok = EjecutaTransaccion(kPropietario, [&] {
        // The header, its index row, the company's last operation and the log row in one request.
        // The new key is the one this connection just created (the highest id of the table may
        // already belong to another workstation's insert): the rows after the header take it from
        // a session variable, since the index row's own insert creates another.
        const QString columnaIVA
            = c.TipoComprobante == kTipoRetencionIVA ? QStringLiteral("Total") : QStringLiteral("IVA");
        QStringList sql { QStringLiteral("INSERT INTO Facturas(%1, CompletoMySql)\nVALUES(%2);")
                              .arg(kColumnasInsert.join(QStringLiteral(", ")), lista.join(QStringLiteral(", "))),
            QStringLiteral("SET @nvIdComprobante:= LAST_INSERT_ID();"),
            QStringLiteral("INSERT INTO ComprobantesINX(Id_Comp, Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComp, "
                           "Id_Empresa, Id_Vendedor, CodDivisa, CotDivisa, Fecha, FechaLIVA, SubTotal, Saldo, IVA, "
                           "Total, EsFE, Estado)\n"
                           "SELECT Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComprobante, Id_Empresa, "
                           "Id_Vendedor, Divisa, CotizacionDivisa, Fecha, FechaLibroIVA, SubTotal, Saldo, %1, Total, "
                           "%2, Estado\n"
                           "FROM Facturas WHERE (Id_Comprobante = @nvIdComprobante);")
                .arg(columnaIVA, BoolATexto(c.EsFE)) };
        if ((SCFacturasCompra + SCFacturasVenta).contiene(c.TipoComprobante))
            sql << SQLFechaUltimaOperEmpresa(c.IdEmpresa, c.Fecha);
        sql << SQLLogComprobante(QStringLiteral("Alta Comprobante"), QStringLiteral("@nvIdComprobante"), c.Estado);
        sql.removeAll(QString());
        ConsultaSQL q(kPropietario, QStringLiteral("MySctComp"));
        if (!q.ejecutar(sql.join(u'\n')))
            return false;
        nuevoId = q.idInsertado();
        if (!q.terminarResultados())
            return false;
        if (nuevoId <= 0) {
            MsjError(
                QStringLiteral("Error obteniendo ultimo Id de Comprobante. Comuniquese al servicio técnico."));
            return false;
        }
        return true;
    });
    if (ok)
        c.IdComprobante = int(nuevoId);
    return ok;
}

bool ActualizaComprobante(const TRComprobante& registro)
{
    if (registro.IdComprobante == 0) {
        MsjError(QStringLiteral("Parametro debe tener cargado el campo Id"));
        return false;
    }
    if (!HayConexionPrograma())
        return false;
    TRComprobante c = registro;
    CortaTextos(c);
    const QHash<QString, QString> valores = ValoresSQL(c);
    QStringList lineas { QStringLiteral("UPDATE Facturas"), QStringLiteral("SET") };
    for (qsizetype i = 0; i < kColumnasUpdate.size(); ++i) {
        const QString& columna = kColumnasUpdate.at(i);
        lineas << QStringLiteral("    %1:= %2%3")
                      .arg(columna, valores.value(columna),
                          i + 1 < kColumnasUpdate.size() ? QStringLiteral(",") : QString());
    }
    lineas << QStringLiteral("WHERE(Id_Comprobante = %1);").arg(c.IdComprobante);
    return kSql.ejecuta(QStringLiteral("MySctComp"), lineas);
}

int GetUltimoIdComprobante()
{
    if (!HayConexionPrograma())
        return 0;
    qint64 porFuncion = 0;
    qint64 porTabla = 0;
    {
        ConsultaSQL q(kPropietario, QStringLiteral("MyQInt"));
        if (q.ejecutar(QStringLiteral("SELECT GetUltIdComprobante()AS Result")) && q.siguiente())
            porFuncion = q.valor(0).toLongLong();
    }
    {
        ConsultaSQL q(kPropietario, QStringLiteral("MyQInt"));
        if (q.ejecutar(QStringList { QStringLiteral("SELECT Id_Comprobante AS Result"),
                QStringLiteral("FROM Facturas"), QStringLiteral("ORDER BY Id_Comprobante DESC LIMIT 1;") })
            && q.siguiente())
            porTabla = q.valor(0).toLongLong();
    }
    const int resultado = porFuncion == porTabla ? int(porTabla) : 0;
    if (resultado == 0)
        MsjError(
            QStringLiteral("Error obteniendo ultimo Id de Comprobante. Comuniquese al servicio técnico."));
    return resultado;
}

bool BorraComprobante(int idComprobante, bool borrar, bool preguntar, quint8 estado)
{
    if (idComprobante <= 0)
        return true;
    if (preguntar && !ConfirmaSiNo(QStringLiteral("Borrar Comprobante?")))
        return false;
    if (!HayConexionPrograma())
        return false;
    const QStringList sql = borrar
        ? QStringList { QStringLiteral("DELETE FROM Facturas"), WhereId(idComprobante) }
        : QStringList { QStringLiteral("UPDATE Facturas"), QStringLiteral("  SET Estado:= %1").arg(estado),
              WhereId(idComprobante) };
    return EjecutaTransaccion(kPropietario, [&] {
        return kSql.ejecuta(QStringLiteral("MySctComp"), sql, true)
            && RegistraLogComprobante(QStringLiteral("Eliminó Comprobante"), idComprobante, estado, true);
    });
}

// ---- Single columns -----------------------------------------------------------------------------

bool SetEstadoComprobante(int idComprobante, quint8 estado)
{
    if (!HayConexionPrograma())
        return false;
    return EjecutaTransaccion(kPropietario, [&] {
        return ActualizaEstado(idComprobante, estado, true)
            && RegistraLogComprobante(QStringLiteral("Cambió Estado Comprobante"), idComprobante, estado);
    });
}

bool SetEstadoComprobanteSinLog(int idComprobante, quint8 estado)
{
    return HayConexionPrograma() && ActualizaEstado(idComprobante, estado, false);
}

bool SetSaldoComprobante(int idComprobante, double saldo)
{
    if (!HayConexionPrograma())
        return false;
    return EjecutaTransaccion(kPropietario, [&] {
        return kSql.ejecuta(QStringLiteral("MySctComp"),
                   QStringList { QStringLiteral("UPDATE Facturas"),
                       QStringLiteral("  SET Saldo:= %1").arg(SqlFloat(saldo, 2)), WhereId(idComprobante) })
            && RegistraLogComprobante(QStringLiteral("Cambió Saldo Comprobante"), idComprobante, 0);
    });
}

bool SetFechaComprobante(int idComprobante, const QDate& fecha)
{
    return HayConexionPrograma()
        && kSql.ejecuta(QStringLiteral("MySctComp"),
            QStringList { QStringLiteral("UPDATE Facturas"),
                QStringLiteral("  SET Fecha:= %1").arg(FechaSQL(fecha)), WhereId(idComprobante) });
}

bool SetFechaLibroIVAComprobante(int idComprobante, const QDate& fecha)
{
    return HayConexionPrograma()
        && kSql.ejecuta(QStringLiteral("MySctComp"),
            QStringList { QStringLiteral("UPDATE Facturas"),
                QStringLiteral("  SET FechaLibroIVA:= %1").arg(FechaSQL(fecha)), WhereId(idComprobante) });
}

bool SetEfectivoRecibido(int idComprobante, double importe)
{
    if (idComprobante == 0 || importe == 0)
        return true;
    return HayConexionPrograma()
        && kSql.ejecuta(QStringLiteral("MySctComp"),
            QStringList { QStringLiteral("UPDATE ComprobantesCalc"),
                QStringLiteral("  SET EfectivoRecibido:= %1").arg(SqlFloat(importe, 2)),
                QStringLiteral("WHERE (Id_Comp = %1);").arg(idComprobante) });
}

bool CambiaNroComprobante(int idComprobante, const QString& nroComprobante)
{
    const QString nro = nroComprobante.trimmed().left(kLargoNroComprobante);
    if (idComprobante == 0 || nro.isEmpty() || !HayConexionPrograma())
        return false;
    const QString literal = SqlStr(nro);
    const QString componente = QStringLiteral("MySctComp");
    return EjecutaTransaccion(kPropietario, [&] {
        return kSql.ejecuta(componente,
                   QStringList { QStringLiteral("UPDATE Facturas"),
                       QStringLiteral("  SET NroComprobante:= %1").arg(literal), WhereId(idComprobante) },
                   true)
            && kSql.ejecuta(componente,
                QStringList { QStringLiteral("UPDATE ComprobantesCalc"),
                    QStringLiteral("  SET Numero:= %1").arg(literal),
                    QStringLiteral("WHERE (Id_Comp = %1);").arg(idComprobante) },
                true)
            && kSql.ejecuta(componente,
                QStringList { QStringLiteral("UPDATE CCEmpre"),
                    QStringLiteral("  SET NroComprobante:= %1,").arg(literal),
                    QStringLiteral("      Concepto      := GetNombreAbrevYNroLegalComprobante(%1)")
                        .arg(idComprobante),
                    WhereId(idComprobante) },
                true);
    });
}

QString SQLReiniciaPendientesComprobante(int idComprobante)
{
    return QStringList { QStringLiteral("UPDATE CompDetallesCalc"), QStringLiteral("SET Entregado:= 0,"),
        QStringLiteral("    Pendiente:= Cantidad"), QStringLiteral("WHERE (Id_Comp = %1);").arg(idComprobante) }
        .join(u'\n');
}

bool ReiniciaPendientesComprobante(int idComprobante)
{
    if (idComprobante == 0 || !HayConexionPrograma())
        return false;
    return kSql.ejecuta(QStringLiteral("MySctComp"), SQLReiniciaPendientesComprobante(idComprobante), true);
}

bool SincronizaCalcConComprobante(int idComprobante)
{
    if (idComprobante == 0)
        return true;
    if (!HayConexionPrograma())
        return false;
    // The snapshot's concept column is shorter than the header's.
    return kSql.ejecuta(QStringLiteral("MySctComp"),
        QStringList { QStringLiteral("UPDATE ComprobantesCalc AS C"),
            QStringLiteral("INNER JOIN Facturas AS F ON (C.Id_Comp = F.Id_Comprobante)"),
            QStringLiteral("SET C.Fecha:= F.Fecha, C.FECHA_y_Hora:= F.Fecha, C.VENCE:= F.Vence,"),
            QStringLiteral("    C.Id_Empresa:= F.Id_Empresa, C.CodEmpresa:= F.CodigoEmpresa,"),
            QStringLiteral("    C.EmpresaNombre:= F.NombreEmpresa, C.TipoDocEmpresa:= F.TipoDocumento,"),
            QStringLiteral(
                "    C.CUIT:= F.NroCUIT, C.CodCondIVA:= F.CodCondIva, C.DIRECCION:= F.DireccionEmpresa,"),
            QStringLiteral("    C.Localidad:= F.LocalidadEmpresa, C.PROVINCIA:= F.ProvinciaEmpresa,"),
            QStringLiteral("    C.CodPROV:= F.CodigoProvincia, C.CONCEPTO:= LEFT(F.Concepto, 60)"),
            QStringLiteral("WHERE (F.Id_Comprobante = %1);").arg(idComprobante) });
}
