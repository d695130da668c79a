#include "DtModComprobantesDetalle.h"

#include "ConsultaSQL.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesConsultas.h"
#include "FiltroSis.h"
#include "StockArticulos.h"
#include "TiposComprobantes.h"
#include "qmkFecha.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QSqlRecord>
#include <QStringList>
#include <QVector>
#include <cmath>
#include <map>
#include <tuple>

namespace {

const QString kPropietario = QStringLiteral("DtModComprobantesDetalle");
const QString kTabla = QStringLiteral("Ventas");
constexpr quint8 kEstadoAnulado = 3;
constexpr quint8 kEstadoEliminado = 22;
constexpr quint8 kEstadoFinalizado = 42;
constexpr int kArticuloCompuesto = 8;

const SentenciasSQL kSql(kPropietario);
const QString kScript = QStringLiteral("MySctCompDet");

QString Importe(double valor)
{
    return SqlFloat(valor, 9);
}

QString Caracter(QChar c)
{
    return SqlStr(c.isNull() ? QString() : QString(c));
}

struct Columna {
    const char* nombre;
    QString (*valor)(const TRCompDetalle&);
};

// Every mapped column with its literal, in the insert's order; the update uses its own order.
const Columna kColumnas[] = {
    { "Id_Entidad", [](const TRCompDetalle& d) { return SqlInt64(d.IdEntidad); } },
    { "Id_Sucursal", [](const TRCompDetalle& d) { return SqlInt(d.IdSucursal); } },
    { "Id_PtoVta", [](const TRCompDetalle& d) { return SqlInt(d.IdPtoVta); } },
    { "Id_Comprobante", [](const TRCompDetalle& d) { return SqlInt(d.IdComprobante); } },
    { "CodigoEmisor",
        [](const TRCompDetalle& d) { return SqlStrODefecto(d.CodigoEmisor, QStringLiteral("''")); } },
    { "TipoComprobante", [](const TRCompDetalle& d) { return SqlInt(d.TipoComprobante); } },
    { "NroDeRenglon", [](const TRCompDetalle& d) { return SqlInt(d.NroDeRenglon); } },
    { "Id_Empresa", [](const TRCompDetalle& d) { return SqlInt(d.IdEmpresa); } },
    { "Id_Articulo", [](const TRCompDetalle& d) { return SqlInt(d.IdArticulo); } },
    { "CodigoArticulo", [](const TRCompDetalle& d) { return SqlStr(d.CodigoArticulo); } },
    { "Id_ArtBase", [](const TRCompDetalle& d) { return SqlInt(d.IdArtBase); } },
    { "Fecha", [](const TRCompDetalle& d) { return FechaSQL(d.Fecha); } },
    { "Id_Proveedor", [](const TRCompDetalle& d) { return SqlInt(d.IdProveedor); } },
    { "CodigoArticuloExtenso", [](const TRCompDetalle& d) { return SqlStr(d.CodigoArticuloExtenso); } },
    { "DescripcionArticulo", [](const TRCompDetalle& d) { return SqlStr(d.DescripcionArticulo); } },
    { "Cantidad", [](const TRCompDetalle& d) { return Importe(d.Cantidad); } },
    { "Precio", [](const TRCompDetalle& d) { return Importe(d.Precio); } },
    { "PrecioCosto", [](const TRCompDetalle& d) { return Importe(d.PrecioCosto); } },
    { "Id_Vendedor", [](const TRCompDetalle& d) { return SqlInt(d.IdVendedor); } },
    { "Rubro", [](const TRCompDetalle& d) { return QString::number(d.Rubro); } },
    { "Divisa", [](const TRCompDetalle& d) { return Caracter(d.Divisa); } },
    { "DivisaArticulo", [](const TRCompDetalle& d) { return Caracter(d.DivisaArticulo); } },
    { "ComisionVendedor", [](const TRCompDetalle& d) { return Importe(d.ComisionVendedor); } },
    { "Id_Despacho", [](const TRCompDetalle& d) { return SqlInt(d.IdDespacho); } },
    { "Despacho", [](const TRCompDetalle& d) { return SqlStr(d.Despacho); } },
    { "Origen", [](const TRCompDetalle& d) { return SqlStr(d.Origen); } },
    { "Aduana", [](const TRCompDetalle& d) { return SqlStr(d.Aduana); } },
    { "Descuento", [](const TRCompDetalle& d) { return Importe(d.Descuento); } },
    { "PorcDescuentoStr", [](const TRCompDetalle& d) { return SqlStr(d.DescuentoStr); } },
    { "PrecioBruto", [](const TRCompDetalle& d) { return Importe(d.PrecioBruto); } },
    { "Piezas", [](const TRCompDetalle& d) { return Importe(d.Piezas); } },
    { "FechaDesde", [](const TRCompDetalle& d) { return FechaSQL(d.FechaDesde); } },
    { "FechaHasta", [](const TRCompDetalle& d) { return FechaSQL(d.FechaHasta); } },
    { "FechaVence", [](const TRCompDetalle& d) { return FechaSQL(d.FechaVence); } },
    { "NetoGravado", [](const TRCompDetalle& d) { return Importe(d.NetoGravado); } },
    { "NetoNoGravado", [](const TRCompDetalle& d) { return Importe(d.NetoNoGravado); } },
    { "Id_TasaIVA", [](const TRCompDetalle& d) { return SqlInt(d.IdTasaIva); } },
    { "PorcIVA", [](const TRCompDetalle& d) { return Importe(d.PorcIVA); } },
    { "ImporteIVA", [](const TRCompDetalle& d) { return Importe(d.ImporteIVA); } },
    { "ImpInternoFijoImporte", [](const TRCompDetalle& d) { return Importe(d.ImpInternoFijoImporte); } },
    { "ImpInternoPorc", [](const TRCompDetalle& d) { return Importe(d.ImpInternoPorc); } },
    { "ImpInternoPorcImporte", [](const TRCompDetalle& d) { return Importe(d.ImpInternoPorcImporte); } },
    { "NetoComputable", [](const TRCompDetalle& d) { return Importe(d.NetoComputable); } },
    { "NetoNoComputable", [](const TRCompDetalle& d) { return Importe(d.NetoNoComputable); } },
    { "DescuentoTotal", [](const TRCompDetalle& d) { return Importe(d.DescuentoTotal); } },
    { "NroSerie", [](const TRCompDetalle& d) { return SqlStr(d.NroSerie); } },
    { "CotizacionDivisa", [](const TRCompDetalle& d) { return Importe(d.CotizacionDivisa); } },
    { "Id_TipoPrecio", [](const TRCompDetalle& d) { return SqlInt(d.IdTipoPrecio); } },
    { "CostoNoGravado", [](const TRCompDetalle& d) { return Importe(d.CostoNoGravado); } },
    { "RecargoPublico", [](const TRCompDetalle& d) { return Importe(d.RecargoPublico); } },
    { "Peso", [](const TRCompDetalle& d) { return Importe(d.Peso); } },
    { "AfectoStock", [](const TRCompDetalle& d) { return BoolATexto(d.AfectoStock); } },
    { "Id_Deposito", [](const TRCompDetalle& d) { return SqlInt(d.IdDeposito); } },
    { "Estado", [](const TRCompDetalle& d) { return SqlInt(d.Estado); } },
    // Not written by the insert (Hora stays NULL there).
    { "Hora", [](const TRCompDetalle& d) { return HoraSQL(d.Hora); } },
    { "ImpuestosFijos", [](const TRCompDetalle& d) { return Importe(d.ImpInternoFijoImporte); } },
};
constexpr int kColumnasInsert = int(std::size(kColumnas)) - 2;

const char* const kOrdenUpdate[] = { "Id_Sucursal", "Id_PtoVta", "Id_Comprobante", "CodigoEmisor", "Fecha",
    "Hora", "FechaDesde", "FechaHasta", "FechaVence", "TipoComprobante", "NroDeRenglon", "Id_Empresa",
    "Id_Articulo", "CodigoArticulo", "CodigoArticuloExtenso", "Id_ArtBase", "DescripcionArticulo", "Cantidad",
    "Id_Proveedor", "Id_TipoPrecio", "Precio", "PrecioCosto", "Id_Vendedor", "ComisionVendedor", "Rubro",
    "Divisa", "DivisaArticulo", "CotizacionDivisa", "Id_Despacho", "Despacho", "Origen", "Aduana",
    "Descuento", "PorcDescuentoStr", "PrecioBruto", "Piezas", "NetoGravado", "NetoNoGravado", "Id_TasaIVA",
    "PorcIVA", "ImporteIVA", "ImpInternoFijoImporte", "ImpInternoPorc", "ImpInternoPorcImporte",
    "NetoComputable", "NetoNoComputable", "DescuentoTotal", "NroSerie", "ImpuestosFijos", "CostoNoGravado",
    "RecargoPublico", "Peso", "AfectoStock", "Id_Deposito", "Estado" };

QString ValorDe(const char* columna, const TRCompDetalle& d)
{
    for (const Columna& c : kColumnas) {
        if (qstrcmp(c.nombre, columna) == 0)
            return c.valor(d);
    }
    return QStringLiteral("NULL");
}

QString Texto(const QSqlRecord& r, const char* columna, int largo)
{
    return r.value(QLatin1String(columna)).toString().left(largo);
}

QChar PrimerCaracter(const QSqlRecord& r, const char* columna)
{
    const QString t = r.value(QLatin1String(columna)).toString();
    return t.isEmpty() ? QChar() : t.at(0);
}

void CopiaRegistro(const QSqlRecord& r, TRCompDetalle& d)
{
    auto entero = [&r](const char* c) { return r.value(QLatin1String(c)).toInt(); };
    auto real = [&r](const char* c) { return r.value(QLatin1String(c)).toDouble(); };
    auto fecha = [&r](const char* c) { return r.value(QLatin1String(c)).toDate(); };

    d.IdVenta = entero("Id_Venta");
    d.IdEntidad = r.value(QStringLiteral("Id_Entidad")).toLongLong();
    d.IdSucursal = quint16(entero("Id_Sucursal"));
    d.IdPtoVta = entero("Id_PtoVta");
    d.IdComprobante = entero("Id_Comprobante");
    d.CodigoEmisor = Texto(r, "CodigoEmisor", 10);
    d.TipoComprobante = quint8(entero("TipoComprobante"));
    d.NroDeRenglon = quint16(entero("NroDeRenglon"));
    d.IdEmpresa = entero("Id_Empresa");
    d.IdArticulo = entero("Id_Articulo");
    d.CodigoArticulo = Texto(r, "CodigoArticulo", 20);
    d.IdArtBase = entero("Id_ArtBase");
    d.Fecha = fecha("Fecha");
    d.Hora = r.value(QStringLiteral("Hora")).toTime();
    d.IdProveedor = entero("Id_Proveedor");
    d.IdTipoPrecio = quint16(entero("Id_TipoPrecio"));
    d.CodigoArticuloExtenso = Texto(r, "CodigoArticuloExtenso", 20);
    d.DescripcionArticulo = Texto(r, "DescripcionArticulo", 120);
    d.Cantidad = real("Cantidad");
    d.Precio = real("Precio");
    d.PrecioCosto = real("PrecioCosto");
    d.IdVendedor = entero("Id_Vendedor");
    d.ComisionVendedor = real("ComisionVendedor");
    d.Rubro = quint16(entero("Rubro"));
    d.Divisa = PrimerCaracter(r, "Divisa");
    d.DivisaArticulo = PrimerCaracter(r, "DivisaArticulo");
    d.CotizacionDivisa = real("CotizacionDivisa");
    d.IdDespacho = entero("Id_Despacho");
    d.Despacho = Texto(r, "Despacho", 20);
    d.Origen = Texto(r, "Origen", 20);
    d.Aduana = Texto(r, "Aduana", 10);
    d.Descuento = real("Descuento");
    d.DescuentoStr = Texto(r, "PorcDescuentoStr", 20);
    d.PrecioBruto = real("PrecioBruto");
    d.Piezas = real("Piezas");
    d.FechaDesde = fecha("FechaDesde");
    d.FechaHasta = fecha("FechaHasta");
    d.FechaVence = fecha("FechaVence");
    d.NetoGravado = real("NetoGravado");
    d.NetoNoGravado = real("NetoNoGravado");
    d.IdTasaIva = quint8(entero("Id_TasaIVA"));
    d.PorcIVA = real("PorcIVA");
    d.ImporteIVA = real("ImporteIVA");
    d.ImpInternoFijoImporte = real("ImpInternoFijoImporte");
    d.ImpInternoPorc = real("ImpInternoPorc");
    d.ImpInternoPorcImporte = real("ImpInternoPorcImporte");
    d.NetoComputable = real("NetoComputable");
    d.NetoNoComputable = real("NetoNoComputable");
    d.DescuentoTotal = real("DescuentoTotal");
    d.NroSerie = Texto(r, "NroSerie", 20);
    d.CostoNoGravado = real("CostoNoGravado");
    d.RecargoPublico = real("RecargoPublico");
    d.Peso = real("Peso");
    d.AfectoStock = r.value(QStringLiteral("AfectoStock")).toBool();
    d.IdDeposito = quint16(entero("Id_Deposito"));
    d.Estado = quint8(entero("Estado"));
}

QString ListaColumnasInsert()
{
    QStringList nombres;
    for (int i = 0; i < kColumnasInsert; ++i)
        nombres << QLatin1String(kColumnas[i].nombre);
    return nombres.join(QStringLiteral(", "));
}

QString ValoresInsert(const TRCompDetalle& d)
{
    QStringList valores;
    for (int i = 0; i < kColumnasInsert; ++i)
        valores << kColumnas[i].valor(d);
    return u'(' + valores.join(u',') + u')';
}

// A change of the document's lines, or of one line, together with its snapshot rows.
bool BorraConCalc(const QString& whereVentas, const QString& whereCalc, bool borrar, quint8 estado)
{
    if (!HayConexionPrograma())
        return false;
    const QString set = QStringLiteral("  SET Estado:= %1").arg(estado);
    return EjecutaTransaccion(kPropietario, [&] {
        return borrar ? kSql.ejecuta(kScript, { QStringLiteral("DELETE FROM ") + kTabla, whereVentas }, true)
                && kSql.ejecuta(kScript, { QStringLiteral("DELETE FROM CompDetallesCalc"), whereCalc }, true)
                      : kSql.ejecuta(kScript, { QStringLiteral("UPDATE ") + kTabla, set, whereVentas }, true)
                && kSql.ejecuta(kScript, { QStringLiteral("UPDATE CompDetallesCalc"), set, whereCalc }, true);
    });
}

} // namespace

// ---- Records ------------------------------------------------------------------------------------

void InicRCompDetalle(TRCompDetalle& d)
{
    LimpiaRCompDetalle(d);
}

void InicACompDetalle(TARCompDetalle& a)
{
    LimpiaACompDetalle(a);
}

void CopiaComprobanteADetalle(const TRComprobante& c, TRCompDetalle& d)
{
    InicRCompDetalle(d);
    d.IdEntidad = c.IdEntidad;
    d.IdSucursal = c.IdSucursal;
    d.IdPtoVta = c.IdPtoVta;
    d.IdComprobante = c.IdComprobante;
    d.CodigoEmisor = c.CodigoEmisor.left(10);
    d.TipoComprobante = c.TipoComprobante;
    d.Divisa = c.Divisa;
    d.CotizacionDivisa = c.CotizacionDivisa;
    d.IdEmpresa = c.IdEmpresa;
    d.Fecha = c.Fecha;
    d.IdVendedor = c.IdVendedor;
    d.CodigoVendedor = c.CodigoVendedor.left(10);
    d.Estado = c.Estado;
    d.Hora = kSql.valor(QStringLiteral("MyQTime"), { QStringLiteral("SELECT CURTIME()AS Result") }).toTime();
    d.AfectoStock = false;
    d.IdDeposito = 0;
}

// ---- Lines --------------------------------------------------------------------------------------

bool LeerVenta(int idVenta, TRCompDetalle& d)
{
    InicRCompDetalle(d);
    if (idVenta == 0 || !HayConexionPrograma())
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQCompDet"));
    if (!q.ejecutar(QStringList { QStringLiteral("SELECT *"), QStringLiteral("FROM ") + kTabla,
            QStringLiteral("WHERE (Id_Venta = %1)").arg(idVenta), QStringLiteral("LIMIT 1") })
        || !q.siguiente())
        return false;
    CopiaRegistro(q.registro(), d);
    return true;
}

bool LeerComprobanteCompleto(int idComprobante, TRComprobanteConDetalle& c)
{
    c = TRComprobanteConDetalle {};
    if (!LeerComprobante(idComprobante, c.Comprobante) || !HayConexionPrograma())
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQCompDet"));
    if (!q.ejecutar(QStringList { QStringLiteral("SELECT *"), QStringLiteral("FROM ") + kTabla,
            QStringLiteral("WHERE (Id_Comprobante = %1)").arg(idComprobante),
            QStringLiteral("ORDER BY Id_Venta") }))
        return false;
    std::size_t leidas = 0;
    while (q.siguiente()) {
        if (leidas == c.Detalle.size())
            return false;
        CopiaRegistro(q.registro(), c.Detalle[leidas++]);
    }
    return leidas > 0;
}

bool InsertaVentasDeComprobante(const TRComprobante& cabecera, TARCompDetalle& lineas)
{
    for (TRCompDetalle& d : lineas) {
        if (d.IdArticulo == 0)
            continue;
        const TRCompDetalle articulo = d;
        CopiaComprobanteADetalle(cabecera, d);
        d.IdArticulo = articulo.IdArticulo;
        d.CodigoArticulo = articulo.CodigoArticulo;
        d.DescripcionArticulo = articulo.DescripcionArticulo;
        d.Cantidad = articulo.Cantidad;
        d.Estado = articulo.Estado;
    }
    return InsertaVentas(lineas);
}

bool InsertaVentas(TARCompDetalle& lineas)
{
    QStringList filas;
    QVector<int> posiciones;
    QStringList documentos;
    for (int i = 0; i < int(lineas.size()); ++i) {
        TRCompDetalle& d = lineas[std::size_t(i)];
        if (!TieneDatosRCompDetalle(d))
            continue;
        CortaTextos(d);
        filas << ValoresInsert(d);
        posiciones << i;
        const QString doc = QString::number(d.IdComprobante);
        if (!documentos.contains(doc))
            documentos << doc;
    }
    if (filas.isEmpty())
        return true;
    if (!HayConexionPrograma())
        return false;

    // One statement for all the lines: the server gives its rows ascending keys from the first one
    // (not always consecutive ones: a cluster interleaves them), so the k-th new row of these
    // documents is the k-th line inserted.
    QVector<int> nuevos;
    const bool ok = EjecutaTransaccion(kPropietario, [&] {
        nuevos.clear();
        ConsultaSQL insert(kPropietario, QStringLiteral("MySctCompDet"));
        insert.silenciar();
        if (!insert.ejecutar(QStringLiteral("INSERT INTO %1(%2)\nVALUES\n%3;")
                                 .arg(kTabla, ListaColumnasInsert(), filas.join(QStringLiteral(",\n")))))
            return false;
        const qint64 primero = insert.idInsertado();

        ConsultaSQL ids(kPropietario, QStringLiteral("MyQCompDet"));
        ids.silenciar();
        const QString condicionDoc
            = QStringLiteral("(IFNULL(Id_Comprobante, 0) IN (%1))").arg(documentos.join(u','));
        if (!ids.ejecutar(QStringList { QStringLiteral("SELECT Id_Venta FROM ") + kTabla,
                QStringLiteral("WHERE (Id_Venta >= %1)AND%2").arg(primero).arg(condicionDoc),
                QStringLiteral("ORDER BY Id_Venta LIMIT %1").arg(filas.size()) }))
            return false;
        while (ids.siguiente())
            nuevos << ids.valor(0).toInt();
        return nuevos.size() == posiciones.size();
    });
    if (!ok)
        return false;
    for (int k = 0; k < posiciones.size(); ++k)
        lineas[std::size_t(posiciones.at(k))].IdVenta = nuevos.at(k);
    return true;
}

bool ActualizaVenta(const TRCompDetalle& linea)
{
    if (linea.IdVenta == 0) {
        MsjError(QStringLiteral("Parametro debe tener cargo el campo Id"));
        return false;
    }
    TRCompDetalle d = linea;
    CortaTextos(d);
    QStringList sql { QStringLiteral("UPDATE ") + kTabla,
        QStringLiteral("  SET Id_Entidad           := ") + ValorDe("Id_Entidad", d) };
    for (const char* columna : kOrdenUpdate)
        sql << QStringLiteral("     ,%1:= %2").arg(QLatin1String(columna), -22).arg(ValorDe(columna, d));
    sql << QStringLiteral("WHERE(Id_Venta = %1);").arg(d.IdVenta);
    return kSql.ejecuta(kScript, sql, true);
}

QString SqlInsertaVentaEn(const QString& tabla, const TRCompDetalle& linea)
{
    TRCompDetalle d = linea;
    CortaTextos(d);
    const QString valores = ValoresInsert(d);
    return QStringLiteral("INSERT INTO %1(Id_Venta, %2)\nVALUES\n(%3, %4;")
        .arg(tabla, ListaColumnasInsert(), SqlInt(d.IdVenta), valores.mid(1));
}

QStringList SqlActualizaVentaEn(const QString& tabla, const TRCompDetalle& linea)
{
    TRCompDetalle d = linea;
    CortaTextos(d);
    QStringList sql { QStringLiteral("UPDATE ") + tabla,
        QStringLiteral("  SET Id_Entidad           := ") + ValorDe("Id_Entidad", d) };
    for (const char* columna : kOrdenUpdate)
        sql << QStringLiteral("     ,%1:= %2").arg(QLatin1String(columna), -22).arg(ValorDe(columna, d));
    return sql;
}

void CopiaRegistroVenta(const QSqlRecord& r, TRCompDetalle& d)
{
    LimpiaRCompDetalle(d);
    CopiaRegistro(r, d);
}

bool BorraVentasComprobante(int idComprobante, bool borrar, quint8 estado)
{
    if (idComprobante == 0)
        return false;
    const QString where = QStringLiteral("WHERE (Id_Comprobante = %1);").arg(idComprobante);
    return borrar
        ? kSql.ejecuta(kScript, { QStringLiteral("DELETE FROM ") + kTabla, where }, true)
        : kSql.ejecuta(kScript,
            { QStringLiteral("UPDATE ") + kTabla, QStringLiteral("  SET Estado:= %1").arg(estado), where },
            true);
}

bool BorraVenta(int idVenta, bool borrar, quint8 estado)
{
    if (idVenta == 0)
        return false;
    return BorraConCalc(QStringLiteral("WHERE (Id_Venta = %1);").arg(idVenta),
        QStringLiteral("WHERE (Id_CompDetalle = %1);").arg(idVenta), borrar, estado);
}

bool BorraRenglonesArticulo(int idComprobante, int idArticulo, bool borrar, quint8 estado)
{
    if (idComprobante == 0 || idArticulo == 0)
        return false;
    const QString articulo = QStringLiteral("      AND (Id_Articulo = %1);").arg(idArticulo);
    return BorraConCalc(QStringLiteral("WHERE (Id_Comprobante = %1)\n").arg(idComprobante) + articulo,
        QStringLiteral("WHERE (Id_Comp = %1)\n").arg(idComprobante) + articulo, borrar, estado);
}

// ---- Stock --------------------------------------------------------------------------------------

bool RevierteStockComprobante(int idComprobante)
{
    if (idComprobante == 0 || !HayConexionPrograma())
        return false;
    if (!GetAfectoStockComprobante(idComprobante) || GetEstadoComprobante(idComprobante) == kEstadoAnulado)
        return true;

    return EjecutaTransaccion(kPropietario, [&] {
        // Two reversals of one document wait for each other here, and the second finds the first's
        // movements.
        if (!kSql.ejecuta(kScript,
                { QStringLiteral("SELECT Id_Comprobante FROM Facturas"),
                    QStringLiteral("WHERE (Id_Comprobante = %1)").arg(idComprobante),
                    QStringLiteral("FOR UPDATE;") }))
            return false;

        // What the document actually moved, net per stock key: the quantities its kind's sets would
        // give are wrong for a kind that is in both (a stock entry would be entered again), and a
        // document already reversed, or an order whose stock was already given back, has less or
        // nothing left to undo. Lines of composite articles and deleted lines stay out, as before.
        struct Clave {
            qint64 articulo, entidad, deposito, despacho, lote, serie;
            bool operator<(const Clave& o) const
            {
                return std::tie(articulo, entidad, deposito, despacho, lote, serie)
                    < std::tie(o.articulo, o.entidad, o.deposito, o.despacho, o.lote, o.serie);
            }
        };
        std::map<Clave, double> netos;
        {
            ConsultaSQL q(kPropietario, QStringLiteral("MyQGen"));
            if (!q.ejecutar(QStringList {
                    QStringLiteral("SELECT S.Id_Articulo, S.Id_Entidad, S.Id_Deposito, S.Id_Despacho, S.Id_Lote,"),
                    QStringLiteral("       S.Id_Serie, S.StkComp"),
                    QStringLiteral("FROM Stock AS S"),
                    QStringLiteral("WHERE (S.Id_Comp = %1)").arg(idComprobante),
                    QStringLiteral("  AND S.Id_Articulo IN (SELECT V.Id_Articulo FROM ") + kTabla
                        + QStringLiteral(" AS V"),
                    QStringLiteral("                        WHERE (V.Id_Comprobante = %1)AND V.AfectoStock")
                        .arg(idComprobante),
                    QStringLiteral("                          AND NOT(IFNULL(GetTipoArticulo(V.Id_Articulo), 0) = %1)")
                        .arg(kArticuloCompuesto),
                    QStringLiteral("                          AND NOT(IFNULL(V.Estado, 0) = %1))")
                        .arg(kEstadoEliminado),
                    QStringLiteral("ORDER BY S.Id_Stock"), QStringLiteral("LOCK IN SHARE MODE;") }))
                return false;
            while (q.siguiente()) {
                const Clave c { q.valor(0).toLongLong(), q.valor(1).toLongLong(), q.valor(2).toLongLong(),
                    q.valor(3).toLongLong(), q.valor(4).toLongLong(), q.valor(5).toLongLong() };
                netos[c] += q.valor(6).toDouble();
            }
        }

        QStringList filas;
        for (const auto& [c, neto] : netos) {
            const double cantidad = -std::round(neto * 1e9) / 1e9;
            if (cantidad == 0)
                continue;
            filas << QStringLiteral("SELECT %1 AS A, %2 AS E, %3 AS D, %4 AS DS, %5 AS L, %6 AS S, %7 AS Q")
                         .arg(SqlInt64(c.articulo), SqlInt64(c.entidad), SqlInt64(c.deposito),
                             SqlInt64(c.despacho), SqlInt64(c.lote), SqlInt64(c.serie), SqlFloat(cantidad, 9));
        }
        if (!filas.isEmpty()) {
            ConsultaSQL q(kPropietario, QStringLiteral("MyQGen"));
            if (!q.ejecutar(QStringList {
                    QStringLiteral("SELECT InsertStockFunc(M.A, M.E, M.D, M.DS, M.L, M.S, %1, M.Q)").arg(idComprobante),
                    QStringLiteral("FROM (") + filas.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") AS M;") }))
                return false;
            // Every row has to be fetched for its movement to be sure to have been written.
            while (q.siguiente()) { }
        }
        return true;
    });
}

bool CambiarEstadoPedido(int idComprobante, quint8 estado)
{
    if (idComprobante == 0 || !HayConexionPrograma())
        return false;
    if (!GetAfectoStockComprobante(idComprobante))
        return SetEstadoComprobante(idComprobante, kEstadoFinalizado);
    const quint8 actual = GetEstadoComprobante(idComprobante);
    if (actual == kEstadoAnulado || actual == kEstadoEliminado)
        return true;

    struct Pendiente {
        int idVenta;
        int idArticulo;
        qint64 idEntidad;
        int idDespacho;
        int idDeposito;
        quint8 tipo;
        double cantidad;
        bool afectoStock;
    };
    QVector<Pendiente> pendientes;
    {
        ConsultaSQL q(kPropietario, QStringLiteral("MyQCompDet"));
        if (!q.ejecutar(QStringList { QStringLiteral("SELECT *"), QStringLiteral("FROM ") + kTabla,
                QStringLiteral("WHERE (Id_Comprobante = %1)").arg(idComprobante),
                QStringLiteral("  AND (Estado IN(5, 8))"), QStringLiteral("ORDER BY Id_Venta") }))
            return false;
        while (q.siguiente()) {
            TRCompDetalle d;
            CopiaRegistro(q.registro(), d);
            pendientes.append({ d.IdVenta, d.IdArticulo, d.IdEntidad, d.IdDespacho, d.IdDeposito, d.TipoComprobante,
                d.Cantidad, d.AfectoStock });
        }
    }
    if (pendientes.isEmpty()) {
        SetEstadoComprobante(idComprobante, estado);
        return false;
    }

    const bool ok = EjecutaTransaccion(kPropietario, [&] {
        for (const Pendiente& p : std::as_const(pendientes)) {
            if (!kSql.ejecuta(kScript,
                    { QStringLiteral("UPDATE ") + kTabla, QStringLiteral("  SET Estado:= %1").arg(estado),
                        QStringLiteral("WHERE (Id_Venta = %1);").arg(p.idVenta) },
                    true))
                return false;
            if (!p.afectoStock || p.idArticulo == 0)
                continue;
            double cantidad = 0;
            if (SCIngresanStock.contiene(p.tipo))
                cantidad = -std::fabs(p.cantidad);
            if (SCEgresanStock.contiene(p.tipo))
                cantidad = std::fabs(p.cantidad);
            // The stock goes back to the warehouse the line took it from.
            if (!InsertarStock(p.idDeposito, idComprobante, p.idArticulo, p.idEntidad, p.idDespacho, 0, cantidad))
                return false;
        }
        return SetEstadoComprobante(idComprobante, estado);
    });
    if (!ok)
        MsjError(QStringLiteral("Error al devolver Stock del Pedido."));
    return ok;
}

// ---- Questions ----------------------------------------------------------------------------------

double GetCantTotalComprobante(int idComprobante)
{
    if (idComprobante == 0)
        return 0;
    return kSql
        .valor(QStringLiteral("MyQReal"),
            { QStringLiteral("SELECT CAST(SUM(Cantidad) AS CHAR(20))AS RESULT"),
                QStringLiteral("FROM ") + kTabla,
                QStringLiteral("WHERE (Id_Comprobante = %1)").arg(idComprobante),
                QStringLiteral("GROUP BY Id_Comprobante;") },
            true)
        .toString()
        .toDouble();
}

double GetCantVendidaArticulo(
    int idArticulo, int idEmpresa, int idVendedor, int idPtoVta, const QDate& desde, const QDate& hasta)
{
    if (idArticulo == 0 || EsFechaNula(desde) || EsFechaNula(hasta))
        return 0;
    QStringList sql { QStringLiteral("SELECT SUM(Cantidad)AS RESULT"), QStringLiteral("FROM ") + kTabla,
        QStringLiteral("WHERE (Id_Articulo = %1)").arg(idArticulo) };
    if (idEmpresa != 0)
        sql << QStringLiteral("      AND (Id_Empresa = %1)").arg(idEmpresa);
    if (idVendedor != 0)
        sql << QStringLiteral("      AND (Id_Vendedor = %1)").arg(idVendedor);
    if (idPtoVta != 0)
        sql << QStringLiteral("      AND (Id_PtoVta = %1)").arg(idPtoVta);
    const QString ventas = ConjuntoBytesATexto(SCVentas);
    sql << QStringLiteral("      AND(TipoComprobante IN (%1))")
               .arg(ventas.isEmpty() ? QStringLiteral("NULL") : ventas)
        << QStringLiteral("      AND(Fecha >= %1)AND(Fecha <= %2)").arg(FechaSQL(desde), FechaSQL(hasta))
        << QStringLiteral("      AND") + GetFiltroSis(0x20, QString())
        << QStringLiteral("GROUP BY Id_Articulo;");
    return kSql.valor(QStringLiteral("MyQReal"), sql, true).toDouble();
}

double GetImporteVendidoArticulo(
    int idArticulo, int idEmpresa, int idVendedor, const QDate& desde, const QDate& hasta)
{
    if (EsFechaNula(desde) || EsFechaNula(hasta))
        return 0;
    QStringList sql { QStringLiteral("SELECT SUM(Precio * Cantidad)AS RESULT"),
        QStringLiteral("FROM ") + kTabla,
        QStringLiteral("WHERE (Fecha >= %1)AND(Fecha <= %2)").arg(FechaSQL(desde), FechaSQL(hasta)) };
    if (idArticulo != 0)
        sql << QStringLiteral("      AND (Id_Articulo = %1)").arg(idArticulo);
    if (idEmpresa != 0)
        sql << QStringLiteral("      AND (Id_Empresa = %1)").arg(idEmpresa);
    if (idVendedor != 0)
        sql << QStringLiteral("      AND (Id_Vendedor = %1)").arg(idVendedor);
    sql << QStringLiteral("      AND") + GetFiltroSis(0x20, QString());
    return kSql.valor(QStringLiteral("MyQReal"), sql, true).toDouble();
}

int GetCantVehiculosRenglon(int idVenta)
{
    if (idVenta == 0)
        return 0;
    return kSql
        .valor(QStringLiteral("MyQInt"),
            { QStringLiteral("SELECT COUNT(*)AS Result"), QStringLiteral("FROM VehiculosComprobantes"),
                QStringLiteral("WHERE (Id_CompDetalle = %1);").arg(idVenta) })
        .toInt();
}

bool LeerLoteRenglon(
    int idVenta, int& idLote, QString& lote, QDate& vtoLote, QString& partida, QDate& vtoPartida)
{
    idLote = 0;
    lote.clear();
    vtoLote = QDate();
    partida.clear();
    vtoPartida = QDate();
    if (idVenta == 0 || !HayConexionPrograma())
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQGen"));
    if (!q.ejecutar(QStringList { QStringLiteral("SELECT Id_Lote, Lote, FVtoLote, Partida, FVtoPartida"),
            QStringLiteral("FROM CompDetalleCalcLotes"),
            QStringLiteral("WHERE (Id_CompDetalle = %1);").arg(idVenta) })
        || !q.siguiente())
        return false;
    idLote = q.valor(0).toInt();
    lote = q.valor(1).toString();
    vtoLote = q.valor(2).toDate();
    partida = q.valor(3).toString();
    vtoPartida = q.valor(4).toDate();
    return true;
}

int GetIdDepositoComprobante(int idComprobante)
{
    if (idComprobante == 0)
        return 0;
    return kSql
        .valor(QStringLiteral("MyQString"),
            { QStringLiteral("SELECT CAST(Id_Deposito AS CHAR(10))AS RESULT"),
                QStringLiteral("FROM ") + kTabla,
                QStringLiteral("WHERE (Id_Comprobante = %1)LIMIT 1").arg(idComprobante) })
        .toString()
        .toInt();
}
