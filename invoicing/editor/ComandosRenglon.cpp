#include "ComandosRenglon.h"

#include "BorradorComprobante.h"
#include "CodigosCompuestos.h"
#include "ConsultaSQL.h"
#include "DescuentosRecargos.h"
#include "DespachosVehiculos.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "EditorFacturador.h"
#include "GanchosFacturacion.h"
#include "InsumosArticulos.h"
#include "PreciosArticulos.h"
#include "RenglonesFacturador.h"
#include "SentenciasFacturador.h"
#include "TiposComprobantes.h"
#include "TotalesFacturaTmp.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkString.h"

#include <QStringList>
#include <cmath>

namespace {

const QString& kPropietario = kPropietarioFacturador;
const QString kComponente = QStringLiteral("MyQTmpComprobanteDetalle");

constexpr quint8 kArticuloVehiculo = 6;
constexpr quint8 kArticuloInsumos = 8;
constexpr quint8 kEstadoDisponible = 33;
constexpr quint8 kEstadoIngresado = 36;
constexpr quint8 kEstadoEntregado = 43;

bool sucursal(const char* opcion)
{
    return HayConexionDtMod() && DtMod->SucursalBool(QLatin1String(opcion));
}

QString entreComillas(const QString& texto)
{
    return u'"' + texto + u'"';
}

// The columns of the current line the commands read.
struct TRenglon {
    qint64 IdArticulo = 0;
    QString Codigo;
    quint8 TipoArticulo = 0;
    double Cantidad = 0;
    double PorcDescuento = 0;
    double PrecioUnitarioSD = 0;
    double PorcAlicuotaIVA = 0;
    QChar DivisaArticulo;
    bool UsaLotesSeries = false;
    bool EsArticuloImportado = false;
    int IdDespacho = 0;
};

bool leerRenglon(const TEditorFacturador& ed, TRenglon& r)
{
    if (ed.IdRenglonActual == 0)
        return false;
    ConsultaSQL q(ed.conexion(), kPropietario, kComponente);
    if (!q.ejecutar(QStringLiteral("SELECT IFNULL(Id_Articulo, 0), IFNULL(CodigoArticulo, ''), IFNULL(TipoArticulo, 0),\n"
                                   "  IFNULL(Cantidad, 0), IFNULL(PorcDescuento, 0), IFNULL(ImportePantallaunitarioSD, 0),\n"
                                   "  IFNULL(PorcAlicuotaIVA, 0), IFNULL(DivisaArticulo, ''), UsaLotesSeries,\n"
                                   "  EsArticuloImportado, IFNULL(Id_Despacho, 0)\n"
                                   "FROM TMP_ComprobanteDetalle\nWHERE (Id_TmpCompDet = %1)AND(Id_TmpComp = %2);")
                        .arg(ed.IdRenglonActual)
                        .arg(ed.IdCompTmp))
        || !q.siguiente())
        return false;
    r.IdArticulo = q.valor(0).toLongLong();
    r.Codigo = q.valor(1).toString().trimmed();
    r.TipoArticulo = static_cast<quint8>(q.valor(2).toUInt());
    r.Cantidad = q.valor(3).toDouble();
    r.PorcDescuento = q.valor(4).toDouble();
    r.PrecioUnitarioSD = q.valor(5).toDouble();
    r.PorcAlicuotaIVA = q.valor(6).toDouble();
    const QString divisa = q.valor(7).toString().trimmed();
    r.DivisaArticulo = divisa.isEmpty() ? QChar() : divisa.front();
    r.UsaLotesSeries = q.valor(8).toBool();
    r.EsArticuloImportado = q.valor(9).toBool();
    r.IdDespacho = q.valor(10).toInt();
    return true;
}

bool fijar(const TEditorFacturador& ed, const TCambiosFila& c)
{
    return c.grabar(ed.conexion(), QStringLiteral("TMP_ComprobanteDetalle"), QStringLiteral("Id_TmpCompDet"),
        ed.IdRenglonActual, ed.IdCompTmp, kComponente);
}

QVariant encabezado(const TEditorFacturador& ed, const char* columna)
{
    return ValorSQL(ed.conexion(),
        QStringLiteral("SELECT %1 AS Result FROM TMP_Comprobante WHERE (Id_TmpComp = %2);")
            .arg(QLatin1String(columna))
            .arg(ed.IdCompTmp),
        kPropietario, QStringLiteral("MyQTmpComprobante"));
}

void refrescarGrilla(const TEditorFacturador& ed)
{
    if (TGrillaFacturador* g = ed.grilla())
        g->refrescar();
}

// The line recomputed from the unit price without discount, its discount held back meanwhile and
// put back afterwards, so that a new rate or price keeps the discount the line had.
void recalcularConDescuento(TEditorFacturador& ed, TCambiosFila cambios, double precioSD, double descuento)
{
    cambios.fijar(QStringLiteral("YaTieneDescuento"), false);
    cambios.fijar(QStringLiteral("PorcDescuento"), 0);
    fijar(ed, cambios);
    const bool conIVA = EsPrecioConIVAIncluido();
    RecalcularRenglon(conIVA, conIVA, precioSD);
    if (descuento != 0) {
        TCambiosFila d;
        d.fijar(QStringLiteral("PorcDescuento"), descuento);
        fijar(ed, d);
        RecalcularRenglon(conIVA, conIVA, precioSD);
        TCambiosFila marca;
        marca.fijar(QStringLiteral("YaTieneDescuento"), true);
        fijar(ed, marca);
    }
    MarcarRenglonesConDescuento();
    CalcularTotalesFactura();
    ed.CambioDBGrid = false;
    refrescarGrilla(ed);
}

// The article's price of the list as a line of this document shows it.
double precioDeLista(const TEditorFacturador& ed, const TRenglon& r, quint8 tipoPrecio)
{
    double precio = GetPrecioArticuloXTipo(int(r.IdArticulo), tipoPrecio);
    if (r.TipoArticulo == kArticuloInsumos && precio == 0)
        precio = GetCostoInsumosArticulo(int(r.IdArticulo), tipoPrecio);
    const QString divisa = encabezado(ed, "DivisaComprobante").toString().trimmed();
    const QChar hacia = divisa.isEmpty() ? ed.DivisaAlFact : divisa.front();
    const QChar desde = r.DivisaArticulo.isNull() ? ed.DivisaAlFact : r.DivisaArticulo;
    return RedondearDecimales(ed.CDP, ConvertirDivisaFacturador(desde, hacia, precio));
}

QString unirIds(const QList<qint64>& ids)
{
    QStringList r;
    for (qint64 id : ids)
        r << QString::number(id);
    return r.join(u',');
}

// The article of a scanned code: its code, its barcode, or a scale's composite code.
bool articuloEscaneado(const QString& codigo, TRArticulo& art)
{
    if (LeerArticulo(LeerArtXCodigo, codigo, art) || LeerArticulo(LeerArtXCodigoExtenso, codigo, art))
        return true;
    TRCodArtCompuesto c;
    return sucursal("UsaCodigosCompuestosEnArticulos") && DecodificaCodigoCompuesto(codigo, c)
        && LeerArticulo(LeerArtXCodigo, c.Codigo, art);
}

void noSeEncuentra(const QString& codigo)
{
    MsjError(entreComillas(codigo) + QStringLiteral(". No se encuentra.") + u'\r'
        + QStringLiteral("Debe ingresar un Articulo existente"));
}

// A new line prepared for the next entry.
void nuevoRenglon(TEditorFacturador& ed)
{
    ed.IdRenglonActual = 0;
    ed.EdicionRenglon = {};
    if (TGrillaFacturador* g = ed.grilla())
        g->agregarRenglon();
}

} // namespace

void CambiarTasaIVARenglon(quint8 idTasaIva)
{
    TEditorFacturador* ed = FacturadorConBorrador();
    TRenglon r;
    if (!ed || !leerRenglon(*ed, r))
        return;
    TCambiosFila c;
    c.fijar(QStringLiteral("Id_TasaIva"), idTasaIva);
    c.fijar(QStringLiteral("PorcAlicuotaIVA"), GetPorcIVA(idTasaIva));
    recalcularConDescuento(*ed, c, r.PrecioUnitarioSD, r.PorcDescuento);
}

void CambiarPrecioRenglon(quint8 tipoPrecio)
{
    TEditorFacturador* ed = FacturadorConBorrador();
    TRenglon r;
    if (!ed || !leerRenglon(*ed, r) || r.IdArticulo == 0)
        return;
    double precio = precioDeLista(*ed, r, tipoPrecio);
    if (EsPrecioConIVAIncluido())
        precio = SumarPorcentaje(precio, r.PorcAlicuotaIVA);
    TCambiosFila c;
    c.fijar(QStringLiteral("TipoPrecio"), tipoPrecio);
    c.fijar(QStringLiteral("TipoPrecioOriginal"), tipoPrecio);
    c.fijar(QStringLiteral("ImportePantallaunitarioSD"), precio);
    recalcularConDescuento(*ed, c, precio, r.PorcDescuento);
}

void CambioMasivoPrecios()
{
    TEditorFacturador* ed = FacturadorConBorrador();
    TInteraccionFacturador* i = ed ? ed->interaccion() : nullptr;
    quint8 tipo = 0;
    if (!i || !i->elegirTipoPrecio(tipo) || tipo == 0)
        return;
    const bool conIVA = EsPrecioConIVAIncluido();
    QList<std::pair<qint64, TRenglon>> renglones;
    {
        ConsultaSQL q(ed->conexion(), kPropietario, kComponente);
        if (!q.ejecutar(QStringLiteral("SELECT Id_TmpCompDet, Id_Articulo, IFNULL(TipoArticulo, 0), "
                                       "IFNULL(PorcAlicuotaIVA, 0)\nFROM TMP_ComprobanteDetalle\n"
                                       "WHERE (Id_TmpComp = %1)AND NOT(Estado = 22)AND(Id_Articulo > 0);")
                            .arg(ed->IdCompTmp)))
            return;
        while (q.siguiente()) {
            TRenglon r;
            r.IdArticulo = q.valor(1).toLongLong();
            r.TipoArticulo = static_cast<quint8>(q.valor(2).toUInt());
            r.PorcAlicuotaIVA = q.valor(3).toDouble();
            renglones.append({ q.valor(0).toLongLong(), r });
        }
    }
    const qint64 actual = ed->IdRenglonActual;
    for (const auto& [id, r] : renglones) {
        const double precio = GetPrecioArticuloXTipo(int(r.IdArticulo), tipo);
        TCambiosFila c;
        c.fijar(QStringLiteral("TipoPrecio"), tipo);
        c.fijar(QStringLiteral("TipoPrecioOriginal"), tipo);
        c.fijar(QStringLiteral("ImportePantallaunitarioSD"), conIVA ? SumarPorcentaje(precio, r.PorcAlicuotaIVA) : precio);
        c.fijar(QStringLiteral("PrecioBase"), precio);
        c.grabar(ed->conexion(), QStringLiteral("TMP_ComprobanteDetalle"), QStringLiteral("Id_TmpCompDet"), id,
            ed->IdCompTmp, kComponente);
    }
    ed->IdRenglonActual = actual;
    RecalcularRenglones(false);
    CalcularTotalesFactura();
    refrescarGrilla(*ed);
}

void EliminarItem()
{
    TEditorFacturador* ed = FacturadorConBorrador();
    TRenglon r;
    if (!ed || !leerRenglon(*ed, r))
        return;
    const qint64 id = ed->IdRenglonActual;
    QString texto = QStringLiteral("DELETE FROM TMP_CompDetalleLotes\nWHERE (Id_TmpComp = %1)AND(Id_TmpCompDet = %2);\n"
                                   "DELETE FROM TMP_CompDetalleLotesSeries\n"
                                   "WHERE (Id_TmpComp = %1)AND(Id_TmpCompDet = %2);\n")
                        .arg(ed->IdCompTmp)
                        .arg(id);
    // A line without article stands alone even when lines are grouped by article.
    if (sucursal("AgrupaProductosAlFacturar") && r.IdArticulo != 0)
        texto += QStringLiteral("DELETE FROM TMP_ComprobanteDetalle\nWHERE (Id_TmpComp = %1)AND(Id_Articulo = %2);")
                     .arg(ed->IdCompTmp)
                     .arg(r.IdArticulo);
    else
        texto += QStringLiteral("UPDATE TMP_ComprobanteDetalle\n  SET Estado = 22\n"
                                "WHERE (Id_TmpComp = %1)AND(Id_TmpCompDet = %2);")
                     .arg(ed->IdCompTmp)
                     .arg(id);
    if (!EjecutaTransaccion(ed->conexion(), kPropietario, [&] { return EjecutaScriptFacturador(ed->conexion(), texto); }))
        return;
    ed->IdRenglonActual = 0;
    ed->EdicionRenglon = {};
    MarcarRenglonesConDescuento();
    refrescarGrilla(*ed);
    CalcularTotalesFactura();
    ed->CambioDBGrid = false;
    nuevoRenglon(*ed);
}

void EliminarTodosLosItems()
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed || !ConfirmaSiNo(QStringLiteral("Desea eliminar todos los Ítems del comprobante?.")))
        return;
    BorrarRenglones();
    ed->IdRenglonActual = 0;
    ed->EdicionRenglon = {};
    CalcularTotalesFactura();
    ed->CambioDBGrid = false;
    refrescarGrilla(*ed);
    nuevoRenglon(*ed);
}

void SetLote()
{
    TEditorFacturador* ed = FacturadorConBorrador();
    TRenglon r;
    if (!ed || !leerRenglon(*ed, r))
        return;
    if (!r.UsaLotesSeries) {
        MsjInfo(QStringLiteral("El Artículo ") + entreComillas(r.Codigo) + QStringLiteral(" no opera con Lotes."));
        return;
    }
    QList<TRLoteRenglon> lotes;
    QList<TRSerieRenglon> series;
    AbrirLotesRenglon(lotes, series);
    TRLoteRenglon l = lotes.value(0);
    TInteraccionFacturador* i = ed->interaccion();
    if (!i || !i->pedirLotePartida(QStringLiteral("Lotes y partidas"), l.Lote, l.FVtoLote, l.Partida, l.FVtoPartida))
        return;
    const QVariantList valores { ed->IdCompTmp, ed->IdRenglonActual, r.IdArticulo, l.Lote.left(60),
        l.FVtoLote.isValid() ? QVariant(l.FVtoLote) : QVariant(QMetaType(QMetaType::QDate)), l.Partida.left(60),
        l.FVtoPartida.isValid() ? QVariant(l.FVtoPartida) : QVariant(QMetaType(QMetaType::QDate)) };
    const bool ok = EjecutaTransaccion(ed->conexion(), kPropietario, [&] {
        QVariantList v = valores;
        const bool escrito = l.Id != 0
            ? EjecutaSQLConValores(ed->conexion(),
                QStringLiteral("UPDATE TMP_CompDetalleLotes\n  SET Id_TmpComp = ?, Id_TmpCompDet = ?, Id_Articulo = ?, "
                               "Lote = ?, FVtoLote = ?, Partida = ?, FVtoPartida = ?\nWHERE (Id_TMPCompDetLotes = ?);"),
                v << l.Id, kPropietario, QStringLiteral("MyQTmpCompDetalleLotes"))
            : EjecutaSQLConValores(ed->conexion(),
                QStringLiteral("INSERT INTO TMP_CompDetalleLotes (Id_TmpComp, Id_TmpCompDet, Id_Articulo, Lote, "
                               "FVtoLote, Partida, FVtoPartida)\nVALUES (?, ?, ?, ?, ?, ?, ?);"),
                v, kPropietario, QStringLiteral("MyQTmpCompDetalleLotes"));
        if (!escrito)
            return false;
        TCambiosFila c;
        c.fijar(QStringLiteral("TieneLote"), QStringLiteral("Ok"));
        return fijar(*ed, c);
    });
    if (ok)
        refrescarGrilla(*ed);
}

void SetVehiculo()
{
    TEditorFacturador* ed = FacturadorConBorrador();
    TRenglon r;
    if (!ed || !leerRenglon(*ed, r))
        return;
    if (r.TipoArticulo != kArticuloVehiculo) {
        MsjInfo(QStringLiteral("El Artículo ") + entreComillas(r.Codigo) + QStringLiteral(" no es un Vehículo"));
        return;
    }
    Conjunto256 estados;
    switch (ed->TipoFacturador) {
    case TFFactArticulos:
    case TFRemitoArticulos:
    case TFNPedidoArticulos:
        estados = Conjunto256 { kEstadoDisponible };
        break;
    case TFNCreArticulos:
        estados = Conjunto256 { kEstadoEntregado };
        break;
    case TFRemitoCompraArticulos:
        estados = Conjunto256 { kEstadoIngresado };
        break;
    default:
        break;
    }
    QStringList actuales;
    {
        ConsultaSQL q(ed->conexion(), kPropietario, QStringLiteral("MyQTmpCompDetalleVehiculos"));
        if (q.ejecutar(QStringLiteral("SELECT Id_Vehiculo FROM TMP_CompDetalleVehiculos\n"
                                      "WHERE (Id_TmpComp = %1)AND(Id_TmpCompDet = %2)\nORDER BY Id_TMPDetVehiculos;")
                           .arg(ed->IdCompTmp)
                           .arg(ed->IdRenglonActual)))
            while (q.siguiente())
                actuales << q.valor(0).toString();
    }
    QString ids = actuales.join(u',');
    TInteraccionFacturador* i = ed->interaccion();
    if (!i || !i->elegirVehiculos(int(r.IdArticulo), ed->TipoFacturador == TFRemitoCompraArticulos, estados, ids))
        return;
    QList<qint64> elegidos;
    // The ids come from the picker as text: only whole numbers reach the statement.
    if (!ParsearListaIds(ids, elegidos)) {
        MsjError(QStringLiteral("La lista de Vehiculos seleccionados no es válida."));
        return;
    }
    if (elegidos.size() != r.Cantidad) {
        MsjError(QStringLiteral("La cantidad de Vehiculos seleccionados, difiere de la cantidad indicada para ") + r.Codigo);
        return;
    }
    const qint64 det = ed->IdRenglonActual;
    const QString texto
        = QStringLiteral("DELETE FROM TMP_CompDetalleVehiculos\nWHERE (Id_TmpComp = %1)AND(Id_TmpCompDet = %2);\n"
                         "INSERT INTO TMP_CompDetalleVehiculos (Id_TmpComp, Id_TmpCompDet, Id_Vehiculo, Id_Articulo)\n"
                         "SELECT %1, %2, Id_Vehiculo, Id_Articulo\nFROM Vehiculos\nWHERE (Id_Vehiculo IN (%3));\n"
                         "UPDATE TMP_ComprobanteDetalle\n  SET TieneVehiculo = 'Ok'\n"
                         "WHERE (Id_TmpComp = %1)AND(Id_TmpCompDet = %2);")
              .arg(ed->IdCompTmp)
              .arg(det)
              .arg(unirIds(elegidos));
    if (EjecutaTransaccion(ed->conexion(), kPropietario, [&] { return EjecutaScriptFacturador(ed->conexion(), texto); }))
        refrescarGrilla(*ed);
}

void SetDespachoRenglon()
{
    TEditorFacturador* ed = FacturadorConBorrador();
    TRenglon r;
    if (!ed || !leerRenglon(*ed, r))
        return;
    if (!r.EsArticuloImportado) {
        MsjInfo(QStringLiteral("El Articulo ") + entreComillas(r.Codigo) + QStringLiteral(" no es Importado"));
        return;
    }
    int idDespacho = r.IdDespacho;
    TInteraccionFacturador* i = ed->interaccion();
    if (!i || !i->elegirDespacho(int(r.IdArticulo), idDespacho) || idDespacho == 0)
        return;
    QString numero;
    GetNroDespacho(idDespacho, numero);
    TCambiosFila c;
    c.fijar(QStringLiteral("Id_Despacho"), idDespacho);
    c.texto(QStringLiteral("DESPACHO"), numero, 20);
    fijar(*ed, c);
    refrescarGrilla(*ed);
}

void AsignarLotesYSeries()
{
    TEditorFacturador* ed = FacturadorConBorrador();
    TRenglon r;
    if (!ed || !leerRenglon(*ed, r) || ed->EsConcepto || !ed->accion(QStringLiteral("ActArticulosUsaLotesSerie")))
        return;
    const quint8 tipo = static_cast<quint8>(encabezado(*ed, "Tipo").toUInt());
    Conjunto256 estados;
    bool alta = false;
    if (SCIngresanStock.contiene(tipo)) {
        estados = Conjunto256 { kEstadoIngresado };
        alta = true;
    } else if (SCEgresanStock.contiene(tipo)) {
        estados = Conjunto256 { kEstadoDisponible };
    } else {
        return;
    }
    QString idsLotes;
    QString idsSeries;
    TInteraccionFacturador* i = ed->interaccion();
    if (!i || !i->elegirLotesSeries(int(r.IdArticulo), int(std::trunc(r.Cantidad)), estados, alta, idsLotes, idsSeries))
        return;
    AsignarLotesRenglon(idsLotes, idsSeries);
    refrescarGrilla(*ed);
}

void EliminarLote()
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed || ed->IdRenglonActual == 0)
        return;
    TCambiosFila c;
    c.fijar(QStringLiteral("TieneLote"), QStringLiteral(""));
    fijar(*ed, c);
    refrescarGrilla(*ed);
}

void EliminarVehiculo()
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed || ed->IdRenglonActual == 0)
        return;
    TCambiosFila c;
    c.fijar(QStringLiteral("TieneVehiculo"), QStringLiteral(""));
    fijar(*ed, c);
    refrescarGrilla(*ed);
}

void SetDtoGralEnDetalle()
{
    TEditorFacturador* ed = FacturadorConBorrador();
    TInteraccionFacturador* i = ed ? ed->interaccion() : nullptr;
    double valor = 0;
    if (!i || !i->pedirNumero(QStringLiteral("Dto"), 2, valor))
        return;
    const QString sinDescuento
        = valor != 0 ? QStringLiteral("\n      AND((PorcDescuento = 0)OR(PorcDescuento IS NULL))") : QString();
    if (!EjecutaSQL(ed->conexion(), kPropietario, kComponente,
            QStringLiteral("UPDATE TMP_ComprobanteDetalle\n  SET PorcDescuento = %1, YaTieneDescuento = FALSE\n"
                           "WHERE (Id_TmpComp = %2)\n      AND((Id_DirectivaVenta = 0)OR(Id_DirectivaVenta IS NULL))%3;")
                .arg(SqlFloat(valor, 2))
                .arg(ed->IdCompTmp)
                .arg(sinDescuento)))
        return;
    RecalcularRenglones(false);
    CalcularTotalesFactura();
    MarcarRenglonesConDescuento();
    ed->CambioDBGrid = false;
    refrescarGrilla(*ed);
    ed->procesarColumnaRenglon();
}

void InsertArtsByLoop()
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed)
        return;
    switch (ed->TipoFacturador) {
    case TFFactArticulos:
    case TFRemitoArticulos:
    case TFNPedidoArticulos:
    case TFNPedidoArticulosExpress:
        break;
    default:
        return;
    }
    TInteraccionFacturador* i = ed->interaccion();
    if (!i)
        return;
    const bool verificando = ed->ModoEdicionFact == TMEFChkQuantity;
    ed->CantidadTmpByLoop = 0;
    QString codigo;
    double cantidad = 0;
    while (i->pedirCodigoCantidad(QStringLiteral("Ingrese el código de Artículo"), codigo, cantidad)) {
        codigo = codigo.trimmed();
        ed->EstaUsandoArtsByLoop = true;
        ed->CantidadTmpByLoop = cantidad;
        nuevoRenglon(*ed);
        if (verificando) {
            TRArticulo art;
            if (!articuloEscaneado(codigo, art))
                continue;
            // The order's line is the first of the article: lines scanned before were added after it.
            ConsultaSQL q(ed->conexion(), kPropietario, kComponente);
            if (!q.preparar(QStringLiteral("SELECT Id_TmpCompDet, SOLOAPEDIDO FROM TMP_ComprobanteDetalle\n"
                                           "WHERE (Id_TmpComp = ?)AND(CodigoArticulo = ?)AND NOT(Estado = 22)\n"
                                           "ORDER BY IFNULL(NroRenglon, 32767), Id_TmpCompDet\nLIMIT 1;")))
                continue;
            q.enlazar(0, ed->IdCompTmp);
            q.enlazar(1, art.Codigo);
            if (!q.ejecutarPreparada() || !q.siguiente()) {
                noSeEncuentra(codigo);
                continue;
            }
            if (!q.valor(1).toBool()) {
                TCambiosFila c;
                c.fijar(QStringLiteral("Cantidad"), 0);
                c.fijar(QStringLiteral("Paquetes"), 0);
                c.fijar(QStringLiteral("SOLOAPEDIDO"), true);
                c.grabar(ed->conexion(), QStringLiteral("TMP_ComprobanteDetalle"), QStringLiteral("Id_TmpCompDet"),
                    q.valor(0).toLongLong(), ed->IdCompTmp, kComponente);
            }
        }
        if (!EditarCeldaRenglon(ColumnaRenglon::Codigo, codigo))
            break;
        ed->ColumnaRenglon = ColumnaRenglon::Codigo;
        ed->CambioDBGrid = true;
        ProcesarColumnaRenglon();
        TRenglon r;
        if (ed->IdRenglonActual == 0)
            continue;
        if (!leerRenglon(*ed, r) || r.IdArticulo == 0) {
            noSeEncuentra(codigo);
            BorrarRenglonActual();
            continue;
        }
        if (cantidad != 1) {
            EditarCeldaRenglon(ColumnaRenglon::Cantidad, cantidad);
            ed->ColumnaRenglon = ColumnaRenglon::Cantidad;
            ed->CambioDBGrid = true;
            ProcesarColumnaRenglon();
        }
        if (sucursal("AgrupaProductosAlFacturar")) {
            qint64 idArticulo = 0;
            AgruparRenglonesArticulo(idArticulo);
        } else {
            CantidadOriginalIgualCantidad();
        }
        nuevoRenglon(*ed);
        ed->CambioDBGrid = false;
    }
    ed->EstaUsandoArtsByLoop = false;
    ed->CantidadTmpByLoop = 0;
    ed->ColumnaRenglon = ColumnaRenglon::Codigo;
    refrescarGrilla(*ed);
    if (verificando)
        if (TVentanaFacturador* v = ed->ventana())
            v->presionarTerminar();
}
