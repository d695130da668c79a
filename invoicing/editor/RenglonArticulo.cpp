#include "RenglonArticulo.h"

#include "Acciones.h"
#include "CobroMixtoTmp.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "DtModComprobantesNumeracion.h"
#include "EditorFacturador.h"
#include "GanchosFacturacion.h"
#include "InsumosArticulos.h"
#include "LecturasEnCache.h"
#include "PreciosArticulos.h"
#include "SentenciasFacturador.h"
#include "TiposComprobantes.h"
#include "ZtWinReg.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkPermisos.h"

namespace {

const QString& kPropietario = kPropietarioFacturador;

// Article types of the lines a percentage surcharge is computed over.
const Conjunto256 kTiposBaseRecargo { 1, 2, 5, 6 };
// A price type that means "ask the user".
constexpr quint8 kPrecioAPreguntar = 127;
// Object kind of an article in the account assignments.
constexpr int kObjetoArticulo = 22;

bool leerEncabezado(const TEditorFacturador& ed, TEncabezadoRenglon& e)
{
    return LeerEncabezadoRenglon(ed, e);
}

bool esVenta(const TEditorFacturador& ed)
{
    return !ed.EsCompra;
}

void defectos(const TEditorFacturador& ed, const TEncabezadoRenglon& enc, TCambiosFila& c)
{
    c.fijar(QStringLiteral("Id_TmpComp"), ed.IdCompTmp);
    c.fijar(QStringLiteral("Id_Entidad"), enc.IdEntidad);
    c.fijar(QStringLiteral("Id_Sucursal"), enc.IdSucursal);
    c.fijar(QStringLiteral("Id_PtoVta"), enc.IdPtoVta);
    c.fijar(QStringLiteral("Tipo"), enc.Tipo);
    c.fijar(QStringLiteral("Id_Articulo"), 0);
    c.fijar(QStringLiteral("TipoArticulo"), 1);
    c.fijar(QStringLiteral("Cantidad"), 1);
    c.fijar(QStringLiteral("CantTotal"), 1);
    c.fijar(QStringLiteral("Piezas"), 0);
    c.fijar(QStringLiteral("Id_Despacho"), 0);
    c.fijar(QStringLiteral("Id_Marca"), 0);
    c.fijar(QStringLiteral("Descripcion"), QStringLiteral(""));
    c.fijar(QStringLiteral("Id_TasaIva"), 5);
    c.fijar(QStringLiteral("PorcAlicuotaIVA"), 21);
    c.fijar(QStringLiteral("PorcGravadoIVA"), 100);
    c.fijar(QStringLiteral("PorcDescuento"), 0);
    c.fijar(QStringLiteral("PorcDescuentoStr"), QStringLiteral(""));
    for (const char* col : { "CostoPantallaunitario", "CostoNeto", "PrecioOriginalArticulo", "PrecioBase",
             "RecargoPublico", "UnidadesXPaquete", "ENTREGADO", "Pendiente" })
        c.fijar(QLatin1String(col), 0);
    c.fijar(QStringLiteral("CodActividadAfip"), HayConexionDtMod() ? GetCodActividadEntidad(GetIdEntidadActiva()) : 0);
    c.fijar(QStringLiteral("DivisaArticulo"), QString(ed.DivisaAlFact));
    c.fijar(QStringLiteral("CotizacionDivisa"), enc.CotizacionDivisaComprobante);
    c.fijar(QStringLiteral("PuedeSuperarCantidad"), true);
    c.fijar(QStringLiteral("Id_Unidad"), 7);
    c.fijar(QStringLiteral("CodigoArticuloProveedor"), QStringLiteral(""));
    c.fijar(QStringLiteral("Estado"), GetEstadoInicialComprobante(enc.Tipo));
}

void cargar(TEditorFacturador& ed, const TEncabezadoRenglon& enc, const TRArticulo& art, TCambiosFila& c)
{
    // 1. Identity, tax data and brand.
    c.fijar(QStringLiteral("Id_Articulo"), art.IdArticulo);
    c.texto(QStringLiteral("CodigoArticulo"), art.Codigo, 20);
    c.texto(QStringLiteral("CodigoArticuloAnterior"), art.Codigo, 20);
    c.fijar(QStringLiteral("TipoArticulo"), art.TipoArticulo);
    c.fijar(QStringLiteral("Id_TasaIva"), art.IdTasaIva);
    c.fijar(QStringLiteral("PorcAlicuotaIVA"), art.PorcentajeAlicuotaIVA);
    c.fijar(QStringLiteral("PorcGravadoIVA"), art.GravadoIVA);
    c.fijar(QStringLiteral("Rubro"), art.Rubro);
    c.texto(QStringLiteral("RubroComision"), art.RubroComision.isNull() ? QString() : QString(art.RubroComision), 1);
    c.texto(QStringLiteral("RubroDescuento"), art.RubroDescuento.isNull() ? QString() : QString(art.RubroDescuento), 1);
    c.texto(QStringLiteral("Unidades"), art.Unidades, 10);
    c.fijar(QStringLiteral("Id_Marca"), art.IdMarca);
    QString marca;
    GetNombreMarca(art.IdMarca, marca);
    c.texto(QStringLiteral("Marca"), marca, 20);

    // 2. The text.
    if (ed.EsConcepto) {
        c.texto(QStringLiteral("Concepto"), art.Descripcion, 120);
    } else {
        QString descripcion = art.Descripcion;
        if (SCRemitos.contiene(enc.Tipo) && !art.DescripcionAdicional1.isEmpty()
            && LeerIniSI(SeccionIni(), QStringLiteral("UsaDescripcionAdicional1EnRemitos")))
            descripcion = art.DescripcionAdicional1;
        c.texto(QStringLiteral("Descripcion"), descripcion, 80);
    }

    // 3. The article's currency and its rate.
    const QChar divisaArt = art.Divisa;
    c.fijar(QStringLiteral("DivisaArticulo"), divisaArt.isNull() ? QString() : QString(divisaArt));
    const double cotizacion = ed.EsCompra && divisaArt == ed.DivisaEq ? ed.CotizacionDivisaEq
                                                                       : CotizacionDivisaFacturador(divisaArt);
    c.fijar(QStringLiteral("CotizacionDivisa"), cotizacion);

    // 4. Figures of the article; an article made of components costs what they cost.
    c.fijar(QStringLiteral("CodActividadAfip"), art.CodActividadAfip);
    c.fijar(QStringLiteral("PorcImpuestoInterno"), art.ImpIntPorc);
    c.fijar(QStringLiteral("PesoOriginal"), art.Peso);
    c.fijar(QStringLiteral("Volumen"), art.Volumen);
    c.fijar(QStringLiteral("NOFACTURAR"), art.Descriptivo);
    c.fijar(QStringLiteral("Porcentaje"), art.Porcentaje);
    c.fijar(QStringLiteral("SOLOAPEDIDO"), art.SoloAPedido);
    c.fijar(QStringLiteral("Id_Proveedor"), art.Id_UltProveedor);
    const double costo = art.TipoArticulo == 8 ? GetCostoInsumosArticulo(art.IdArticulo, 1) : art.CostoUltimaCompra;
    c.fijar(QStringLiteral("CostoPantallaunitario"), costo);
    c.fijar(QStringLiteral("CostoNeto"), costo);
    c.fijar(QStringLiteral("EsArticuloImportado"), art.EsArticuloImportado);
    c.fijar(QStringLiteral("Id_Despacho"), art.IdUltDespacho);
    c.texto(QStringLiteral("DESPACHO"), art.Despacho, 20);

    // 5, 6. The price of the document's type plus the header's surcharge.
    const quint8 tipoPrecio = enc.PrecioSeleccionado;
    c.fijar(QStringLiteral("TipoPrecio"), tipoPrecio);
    c.fijar(QStringLiteral("TipoPrecioOriginal"), tipoPrecio);
    // The article was read from its table just before: its price and stock flag come from there.
    double precioOriginal = PrecioArticuloXTipo(art, tipoPrecio);
    if (art.TipoArticulo == 8 && precioOriginal == 0)
        precioOriginal = GetCostoInsumosArticulo(art.IdArticulo, tipoPrecio);
    c.fijar(QStringLiteral("PrecioOriginalArticulo"), precioOriginal);
    double precioBase = SumarPorcentaje(precioOriginal, enc.PorcRecargo);

    // 7. A special price list of the company replaces the price on sales (the percentage of a
    // percentage surcharge).
    double porcentaje = art.Porcentaje;
    if (esVenta(ed) && UsaListasDePreciosEspeciales()) {
        double especial = 0;
        if (GetPrecioEspecialArticulo(ed.Emp.IdListaEspecial, art.IdArticulo, especial)) {
            if (art.TipoArticulo == 7)
                porcentaje = especial;
            else
                precioBase = especial;
        }
    }

    // 8. The price carries the surcharge already: the line recomputation must not add it again.
    ed.YaAplicoRecargo = precioBase != 0;

    // 9. Into the document's currency, at the branch's price decimals.
    if (!ed.EsMovIntStk) {
        if (ed.EsCompra && divisaArt == ed.DivisaEq)
            precioBase = ConvertirImporteADivisaFacturador(enc.DivisaComprobante, precioBase, cotizacion);
        else
            precioBase = ConvertirDivisaFacturador(divisaArt, enc.DivisaComprobante, precioBase);
        precioBase = RedondearDecimales(ed.CDP, precioBase);
    }

    // 10. Mark-up, units.
    c.fijar(QStringLiteral("RecargoPublico"), art.Recargos1);
    c.fijar(QStringLiteral("UnidadesXPaquete"), art.CantidadXPaquete);
    c.fijar(QStringLiteral("Id_Unidad"), art.IdUnidad);
    const QString unidad
        = LecturaRecordada(TAlcanceLectura::Corrida, QStringLiteral("Unidad %1").arg(art.IdUnidad), [&art] {
              QString u;
              GetDescAbrevUnidadMedida(art.IdUnidad, u);
              return QVariant(u);
          }).toString();
    c.texto(QStringLiteral("Unidades"), unidad, 10);

    // 11. A print form that prints the supplier's code asks which one.
    if (esVenta(ed) && GanchosFacturacion::formularioUsaVariable
        && GanchosFacturacion::formularioUsaVariable(QStringLiteral("CodArtProveedorRn"))) {
        QString codigo;
        if (TInteraccionFacturador* i = ed.interaccion(); i && i->elegirCodigoProveedor(art.IdArticulo, codigo))
            c.texto(QStringLiteral("CodigoArticuloProveedor"), codigo, 20);
    }

    // 12. A descriptive article carries no amount.
    if (art.Descriptivo) {
        c.fijar(QStringLiteral("ImporteImpInternoFijoBase"), 0);
        c.fijar(QStringLiteral("ImporteRetencionunitaria"), 0);
        precioBase = 0;
    } else {
        c.fijar(QStringLiteral("ImporteImpInternoFijoBase"), art.ImpIntFijo);
        c.fijar(QStringLiteral("ImporteRetencionunitaria"), art.RetUnitFija);
    }

    // 13. Stock, lotes, fixed discount.
    c.fijar(QStringLiteral("AfectaStock"), art.ManejaStock);
    c.fijar(QStringLiteral("UsaLotesSeries"), art.UsaLotes);
    c.fijar(QStringLiteral("PorcDescuento"), art.DescuentoFijo);
    c.fijar(QStringLiteral("YaTieneDescuento"), false);

    // 14, 15. An amount computed from the other lines.
    if (art.TipoArticulo == 7) {
        if (art.RecargoPorPorcetaje)
            precioBase = PorcentajeDe(SumaRenglones(art.RecargoSobreTotalFinal, kTiposBaseRecargo), porcentaje);
        if (HayConexionDtMod() && DtMod->SucursalBool(QStringLiteral("UsaCobroMixtoAlFacturar"))) {
            QString detalle;
            GetDetalleCobroMixto(true, detalle);
            c.texto(QStringLiteral("Descripcion"), detalle, 80);
            precioBase = GetTotalRecargoCobroMixto();
        }
    }

    // 16. A purchase takes the cascaded discount of the supplier's last purchase of the article.
    if (ed.EsCompra && ed.DescuentoCompuestoEnDetalle) {
        QString descuento;
        GetUltPorcDescuentoStrArticuloEmpresa(art.IdArticulo, ed.Emp.IdEmpresa, descuento);
        if (!descuento.isEmpty()) {
            precioBase = GetUltNetoGravadoArticuloEmpresa(art.IdArticulo, ed.Emp.IdEmpresa);
            c.fijar(QStringLiteral("PorcDescuento"), GetUltDescuentoArticuloEmpresa(art.IdArticulo, ed.Emp.IdEmpresa));
            c.texto(QStringLiteral("PorcDescuentoStr"), descuento, 20);
        }
    }
    c.fijar(QStringLiteral("PrecioBase"), precioBase);
}

bool grabar(const TEditorFacturador& ed, const TCambiosFila& c)
{
    return c.grabar(ed.conexion(), QStringLiteral("TMP_ComprobanteDetalle"), QStringLiteral("Id_TmpCompDet"),
        ed.IdRenglonActual, ed.IdCompTmp, QStringLiteral("MyQTmpComprobanteDetalle"));
}

// The editor's current line; a new one is appended to the draft when there is none.
bool asegurarRenglon(TEditorFacturador& ed)
{
    if (ed.IdRenglonActual != 0)
        return true;
    ConsultaSQL q(ed.conexion(), kPropietario, QStringLiteral("MyQTmpComprobanteDetalle"));
    if (!q.ejecutar(QStringLiteral("INSERT INTO TMP_ComprobanteDetalle (Id_TmpComp) VALUES (%1);").arg(ed.IdCompTmp)))
        return false;
    ed.IdRenglonActual = q.idInsertado();
    if (TGrillaFacturador* g = ed.grilla())
        g->refrescar();
    return ed.IdRenglonActual != 0;
}

bool hayRenglonesDeArticulos(const TEditorFacturador& ed)
{
    return ValorSQL(ed.conexion(),
               QStringLiteral("SELECT COUNT(*)AS Result\nFROM TMP_ComprobanteDetalle\n"
                              "WHERE (Id_TmpComp = %1)AND NOT(Estado = 22)AND(Id_Articulo > 0);")
                   .arg(ed.IdCompTmp),
               kPropietario, QStringLiteral("MyQInt"))
               .toInt()
        > 0;
}

} // namespace

bool LeerEncabezadoRenglon(const TEditorFacturador& ed, TEncabezadoRenglon& e, const QString& antes)
{
    ConsultaSQL q(ed.conexion(), kPropietario, QStringLiteral("MyQTmpComprobante"));
    if (!EjecutarTrasPrevias(q, antes,
            QStringLiteral("SELECT Id_Entidad, Id_Sucursal, Id_PtoVta, Tipo, PrecioSeleccionado, PorcRecargo,\n"
                           "       DivisaComprobante, CotizacionDivisaComprobante, CodCondIVA\n"
                           "FROM TMP_Comprobante\nWHERE (Id_TmpComp = %1);")
                .arg(ed.IdCompTmp))
        || !q.siguiente())
        return false;
    e.IdEntidad = q.valor(0).toLongLong();
    e.IdSucursal = q.valor(1).toInt();
    e.IdPtoVta = q.valor(2).toInt();
    e.Tipo = static_cast<quint8>(q.valor(3).toUInt());
    e.PrecioSeleccionado = static_cast<quint8>(q.valor(4).toUInt());
    e.PorcRecargo = q.valor(5).toDouble();
    const QString divisa = q.valor(6).toString().trimmed();
    e.DivisaComprobante = divisa.isEmpty() ? QChar() : divisa.front();
    e.CotizacionDivisaComprobante = q.valor(7).toDouble();
    e.CodCondIVA = q.valor(8).toInt();
    return true;
}

namespace {

TCambiosFila cambiosIniciales(TEditorFacturador& ed, const TEncabezadoRenglon& enc, const TRArticulo& art,
    const TCambiosFila* ademas)
{
    TCambiosFila c;
    defectos(ed, enc, c);
    if (art.IdArticulo != 0)
        cargar(ed, enc, art, c);
    c.fijar(QStringLiteral("Inicializo"), true);
    if (ademas)
        c.agregar(*ademas);
    return c;
}

} // namespace

void InicializarRenglon(const TRArticulo& art, const TCambiosFila* ademas, const TEncabezadoRenglon* leido)
{
    TEditorFacturador* ed = FacturadorConBorrador();
    TEncabezadoRenglon enc;
    if (leido)
        enc = *leido;
    if (!ed || (!leido && !leerEncabezado(*ed, enc)) || !asegurarRenglon(*ed))
        return;
    if (grabar(*ed, cambiosIniciales(*ed, enc, art, ademas)))
        RenglonInicializado(art);
}

QString SentenciaInicializarRenglonNuevo(
    const TRArticulo& art, const TCambiosFila& ademas, const TEncabezadoRenglon& leido)
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed)
        return {};
    return cambiosIniciales(*ed, leido, art, &ademas)
        .sentencia(QStringLiteral("TMP_ComprobanteDetalle"), QStringLiteral("Id_TmpCompDet"),
            QStringLiteral("LAST_INSERT_ID()"), ed->IdCompTmp);
}

void RenglonInicializado(const TRArticulo& art)
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed)
        return;
    if (art.IdArticulo != 0
        && LecturaRecordada(
            TAlcanceLectura::Corrida, QStringLiteral("NotasArticulo %1").arg(art.IdArticulo), [&art] {
                return QVariant(GetCantNotasArticulo(art.IdArticulo));
            }).toBool())
        if (TInteraccionFacturador* i = ed->interaccion())
            i->mostrarNotasArticulo(art.IdArticulo);

    // An installation that posts every article to the chart of accounts refuses an article that
    // has no account assigned.
    if (art.IdArticulo != 0 && GanchosFacturacion::getCantImputacionContabObj && hayRenglonesDeArticulos(*ed)
        && UsaContabilidad() && LeerIniSI(SeccionIni(), QStringLiteral("EsPelvar"))
        && GanchosFacturacion::getCantImputacionContabObj(kObjetoArticulo, art.IdArticulo) == 0) {
        MsjError(QStringLiteral("El articulo, no posee asignacion a ninguna cuenta del plan de cuentas."));
        EjecutaSQL(ed->conexion(), kPropietario, QStringLiteral("MyQTmpComprobanteDetalle"),
            QStringLiteral("DELETE FROM TMP_ComprobanteDetalle\nWHERE (Id_TmpCompDet = %1)AND(Id_TmpComp = %2);")
                .arg(ed->IdRenglonActual)
                .arg(ed->IdCompTmp));
        ed->IdRenglonActual = 0;
        if (TGrillaFacturador* g = ed->grilla())
            g->refrescar();
    }
}

void CargarArticuloEnRenglon(const TRArticulo& art)
{
    TEditorFacturador* ed = FacturadorConBorrador();
    TEncabezadoRenglon enc;
    if (!ed || art.IdArticulo == 0 || !leerEncabezado(*ed, enc) || !asegurarRenglon(*ed))
        return;
    TCambiosFila c;
    cargar(*ed, enc, art, c);
    grabar(*ed, c);
}

void ElegirPrecioComprobante(const TREmpresa& emp)
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed)
        return;
    const int precioSucursal = HayConexionDtMod() ? DtMod->SucursalInt(QStringLiteral("PrecioFactCliente")) : 0;
    quint8 tipo = 0;
    if (ed->EsCompra || ed->TipoFacturador == TFNOrdenCompraArticulos)
        tipo = 1;
    else if (emp.IdEmpresa != 0)
        tipo = emp.TipoPrecio;
    else
        tipo = static_cast<quint8>(precioSucursal);
    if (tipo == kPrecioAPreguntar) {
        if (TInteraccionFacturador* i = ed->interaccion()) {
            quint8 elegido = 0;
            while (!i->elegirTipoPrecio(elegido)) { }
            tipo = elegido;
        } else if (precioSucursal != kPrecioAPreguntar) {
            // Nobody to ask: the branch's own price type.
            tipo = static_cast<quint8>(precioSucursal);
        }
    }
    EjecutaSQL(ed->conexion(), kPropietario, QStringLiteral("MyQTmpComprobante"),
        QStringLiteral("UPDATE TMP_Comprobante\n  SET PrecioSeleccionado = %1\nWHERE (Id_TmpComp = %2);")
            .arg(tipo)
            .arg(ed->IdCompTmp));
}

bool BuscarArticulo(quint8 modo)
{
    TEditorFacturador* ed = FacturadorConBorrador();
    TEncabezadoRenglon enc;
    if (!ed || !leerEncabezado(*ed, enc))
        return false;
    TInteraccionFacturador* i = ed->interaccion();
    if (!i)
        return false;
    Conjunto256 tipos;
    if (ed->EsConcepto)
        tipos = Conjunto256 { 2 };
    else if (ed->TipoFacturador == TFGastoBancario)
        tipos = Conjunto256 { 3 };
    const bool esParaCompra = ed->EsCompra || ed->TipoFacturador == TFNOrdenCompraArticulos
        || ed->TipoFacturador == TFNOrdenCompraConcepto;
    int idArticulo = 0;
    if (!i->elegirArticulo(modo, enc.PrecioSeleccionado, GetListaRubrosPermitidos(), tipos, !esParaCompra,
            esParaCompra, idArticulo)
        || idArticulo == 0)
        return false;
    return LeerArticulo(LeerArtXId, idArticulo, ed->Art);
}

double SumaRenglones(bool conImpuestos, const Conjunto256& tiposArticulo)
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed)
        return 0;
    QString sql = conImpuestos ? QStringLiteral("SELECT SUM(TotalImpuestoIncluidoFinal * Cantidad)AS Result\n")
                               : QStringLiteral("SELECT SUM(TotalSinImpuestoIncluidoFinal * Cantidad)AS Result\n");
    sql += QStringLiteral("FROM TMP_ComprobanteDetalle\nWHERE (Id_TmpComp = %1)AND NOT(Estado = 22)").arg(ed->IdCompTmp);
    if (!tiposArticulo.estaVacio())
        sql += QStringLiteral("\n      AND(TipoArticulo IN (%1))").arg(ConjuntoBytesATexto(tiposArticulo));
    return ValorSQL(ed->conexion(), sql, kPropietario, QStringLiteral("MyQFloat")).toDouble();
}
