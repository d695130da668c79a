#include "BorradorComprobante.h"

#include "Acciones.h"
#include "AccionesLotes.h"
#include "ConsultaSQL.h"
#include "DescuentosRecargos.h"
#include "DespachosVehiculos.h"
#include "DtMod.h"
#include "DtModComprobantesConsultas.h"
#include "DtModComprobantesNumeracion.h"
#include "GanchosFacturacion.h"
#include "EditorFacturador.h"
#include "Empresas.h"
#include "GanchosOperaciones.h"
#include "RenglonesFacturador.h"
#include "SentenciasFacturador.h"
#include "TotalesFacturaTmp.h"
#include "VolcadoSQLDebug.h"
#include "qmkString.h"

namespace {

const QString& kPropietario = kPropietarioFacturador;

// Identity-document type of a tax id (CUIT).
constexpr quint8 kTipoDocCUIT = 80;

bool script(const TEditorFacturador& ed, const QString& texto)
{
    return EjecutaScriptFacturador(ed.conexion(), texto);
}

quint8 tipoEncabezado(const TEditorFacturador& ed)
{
    return static_cast<quint8>(ValorSQL(ed.conexion(),
        QStringLiteral("SELECT Tipo AS Result\nFROM TMP_Comprobante\nWHERE (Id_TmpComp = %1);").arg(ed.IdCompTmp),
        kPropietario, QStringLiteral("MyQInt"))
            .toUInt());
}

void refrescarGrilla(const TEditorFacturador& ed)
{
    if (TGrillaFacturador* g = ed.grilla())
        g->refrescar();
}

// ---- The copy of a stored document -------------------------------------------------------------

// Header columns a copy takes from the stored calculation.
const QStringList& columnasEncabezadoCopia()
{
    static const QStringList c = [] {
        QStringList r { QStringLiteral("Id_Vendedor"), QStringLiteral("CodigoVendedor"), QStringLiteral("Id_Garante"),
            QStringLiteral("CodigoGarante"), QStringLiteral("CodigoProveedorParaElCliente"),
            QStringLiteral("PorcDescuento"), QStringLiteral("PorcRecargo"), QStringLiteral("ImporteRecargoFijo"),
            QStringLiteral("PrecioSeleccionado"), QStringLiteral("DireccionEntrega"),
            QStringLiteral("CodigoProvinciaEntrega"), QStringLiteral("ProvinciaEntrega"),
            QStringLiteral("Id_PaisEntrega"), QStringLiteral("CodTransporte"), QStringLiteral("CONCEPTO"),
            QStringLiteral("FConIVAIncluido"), QStringLiteral("VENCE") };
        for (const char* col : { "PorcComisionVendedor", "PorcComisionVendedorCalculada", "SubTotal1FRM", "SubTotal2FRM",
                 "Subtotal3FRM", "ImporteIVAFRM", "ImporteDescuentoSinIVA", "ImporteDescuentoConIVA",
                 "ImporteDescuentoFRM", "ImporteIVA", "ImporteIVAFinal", "ImporteIVARNIFinal", "ImporteIVARNIFRM" })
            r << QLatin1String(col);
        for (int n = 1; n <= 9; ++n)
            r << QStringLiteral("PorcIVA%1").arg(n) << QStringLiteral("BaseImpIVA%1").arg(n)
              << QStringLiteral("NoGrabadoIVA%1").arg(n) << QStringLiteral("ImporteIVA%1").arg(n);
        for (const char* col : { "NetoGravado", "NetoNoGravado", "NetoTotal", "NetoGravadoFinal", "NetoNoGravadoFinal",
                 "NetoTotalFinal", "NetoComputableFinal", "NetoNoComputableFinal", "ImportePercepcionesTotal",
                 "ImporteImpInternoTotal", "ImporteImpInternoPorc", "ImporteImpInternoFijo",
                 "ImporteImpInternoTotalFinal", "ImporteImpInternoPorcFinal", "ImporteRetencionunitaria",
                 "TotalIVAIncluidoFinal", "TotalSinIVAIncluidoFinal", "ImporteComisionVendedor", "TotalFinal",
                 "TotalRNIFinal", "IVAPantalla", "IVARNIPantalla", "SubTotalPantalla", "TotalPantalla", "TotalCosto",
                 "TotalGanancia", "Tasa", "Peso", "Volumen", "Piezas", "CantArticulos", "Id_CondicionPago", "CondPago",
                 "Nota", "Preguntar", "MultPiezas" })
            r << QLatin1String(col);
        return r;
    }();
    return c;
}

// Line columns copied as they are stored: amounts, taxes, article, quantities, prices, discounts,
// dates and flags.
const QStringList& columnasRenglonCopia()
{
    static const QStringList c = QStringLiteral(
        "Inicializo Fecha NroRenglon ImportePantalla ImportePantallaSD ImportePantallaunitario "
        "ImportePantallaunitarioSD CostoPantallaunitario CostoPantallaTotal GananciaPantallaunitario "
        "GananciaPantallaTotal PrecioBase CodActividadAfip PorcGravadoIVA Id_TasaIva PorcAlicuotaIVA "
        "ImporteNetoGravadoBase ImporteNetoNoGravadoBase ImporteNetoTotalBase ImporteIVABase ImporteIVARNIBase "
        "ImporteNetoComputableBase ImporteNetoNoComputableBase CostoNoGravado CostoNeto PorcImpuestoInterno "
        "ImporteImpInternoFijoBase ImporteImpInternoPorcBase ImporteImpInternoTotalBase "
        "ImporteImpuestosDescontablesBase TotalImpuestoIncluidoFinal TotalSinImpuestoIncluidoFinal "
        "TotalImpuestoIncluido TotalSinImpuestoIncluido ImporteRetencionunitaria TotalCDescFRM TotalSDescFRM "
        "TotalxCantCDescFRM TotalxCantSDescFRM TotalxCantNetoGravadoCDescFRM TotalxCantNetoNoGravadoCDescFRM "
        "Id_Articulo CodigoArticulo CodigoArticuloAnterior CodigoExtensoArticulo CodigoArticuloProveedor "
        "TipoArticulo Unidades Descripcion Observacion DivisaArticulo CotizacionDivisa Concepto "
        "EsArticuloImportado Id_Despacho DESPACHO ORIGEN ADUANA Id_Unidad Cantidad CantTotal Id_Marca Marca "
        "USARCantTotal Piezas CantidadDias Paquetes UnidadesXPaquete TipoPrecio TipoPrecioOriginal "
        "RecargoPublico RecargoFijoPublico PrecioOriginalArticulo ImporteComisionVendedor RubroComision "
        "RubroDescuento PorcDescuento PorcDescuentoStr PorcDescuentoRubro Porcentaje Rubro ENTREGA ENTREGADO "
        "Peso Volumen NOFACTURAR SOLOAPEDIDO FechaVto FechaEntregaMax FechaDesde FechaHasta Id_Proveedor "
        "AfectaStock Id_Deposito Id_DirectivaVenta")
                                      .split(u' ');
    return c;
}

QString prefijadas(const QStringList& columnas, const QString& prefijo)
{
    QStringList r;
    for (const QString& c : columnas)
        r << prefijo + c;
    return r.join(QStringLiteral(", "));
}

QString scriptEncabezadoCopia(qint64 idCompTmp, qint64 idComp)
{
    QStringList asignaciones;
    for (const QString& c : columnasEncabezadoCopia())
        asignaciones << QStringLiteral("Tmp.%1:= CL.%1").arg(c);
    // The stored carrier text is wider than the draft's.
    asignaciones << QStringLiteral("Tmp.Expreso:= LEFT(CL.Expreso, 20)");
    return QStringLiteral("UPDATE Tmp_Comprobante AS Tmp, ComprobantesCalc AS CL\n  SET ")
        + asignaciones.join(QStringLiteral(",\n      "))
        + QStringLiteral("\n  WHERE (Tmp.Id_TmpComp = %1)AND(CL.Id_Comp = %2);").arg(idCompTmp).arg(idComp);
}

// The lines of the stored calculation into the draft, after its own lines are deleted. A copy
// leaves out the amounts computed from other lines and links each line to its stored line only
// for the time of the script; editing keeps every link and the pending quantity.
QString scriptRenglonesCopia(qint64 idCompTmp, qint64 idComp, bool edicion)
{
    QString destino = QStringLiteral(
        "Id_TmpComp, Id_Entidad, Id_Sucursal, Id_PtoVta, Tipo, PuedeSuperarCantidad, CantidadOriginal, Estado, "
        "Id_CompDetalleOri");
    QString origen = QStringLiteral("T.Id_TmpComp, T.Id_Entidad, T.Id_Sucursal, T.Id_PtoVta, T.Tipo, TRUE, 0, 98, ");
    QString condicion = QStringLiteral("(T.Id_TmpComp = %1)AND(CD.Id_Comp = %2)AND NOT(IFNULL(CD.Estado, 20) = 22)")
                            .arg(idCompTmp)
                            .arg(idComp);
    if (edicion) {
        destino += QStringLiteral(", Id_CompDetalleCalc, Id_CompDetalle, Id_ComprobanteOri, Id_CompDetalleCalcOri, "
                                  "Pendiente");
        origen += QStringLiteral("CD.Id_CompDetalleOri, CD.Id_CompDetalleCalc, CD.Id_CompDetalle, CD.Id_ComprobanteOri, "
                                 "CD.Id_CompDetalleCalcOri, CD.Pendiente");
    } else {
        destino += QStringLiteral(", TieneVehiculo");
        origen += QStringLiteral("CD.Id_CompDetalle, ''");
        condicion += QStringLiteral("AND NOT(IFNULL(CD.TipoArticulo, 1) = 7)");
    }
    return QStringLiteral("DELETE FROM TMP_ComprobanteDetalle\nWHERE (Id_TmpComp = %1);\n").arg(idCompTmp)
        + QStringLiteral("INSERT INTO TMP_ComprobanteDetalle (%1, %2)\nSELECT %3, %4\n"
                         "FROM TMP_Comprobante AS T, CompDetallesCalc AS CD\nWHERE %5\n"
                         "ORDER BY CD.NroRenglon, CD.Id_CompDetalleCalc;\n")
              .arg(destino, columnasRenglonCopia().join(QStringLiteral(", ")), origen,
                  prefijadas(columnasRenglonCopia(), QStringLiteral("CD.")), condicion);
}

QString scriptVehiculosCopia(qint64 idCompTmp)
{
    return QStringLiteral(
        "DELETE FROM TMP_CompDetalleVehiculos\nWHERE (Id_TmpComp = %1);\n"
        "INSERT INTO TMP_CompDetalleVehiculos(Id_TmpComp, Id_TmpCompDet, Id_Articulo, Id_Vehiculo)\n"
        "SELECT D.Id_TmpComp, D.Id_TmpCompDet, D.Id_Articulo, V.Id_Vehiculo\n"
        "FROM TMP_ComprobanteDetalle AS D\n"
        "  INNER JOIN VehiculosComprobantes AS V ON (V.Id_CompDetalle = D.Id_CompDetalleOri)\n"
        "WHERE (D.Id_TmpComp = %1)AND(V.Estado = 20);\n"
        "UPDATE TMP_ComprobanteDetalle AS D\n  SET D.TieneVehiculo:= 'Ok'\n"
        "WHERE (D.Id_TmpComp = %1)\n"
        "      AND EXISTS(SELECT V.Id_TMPDetVehiculos FROM TMP_CompDetalleVehiculos AS V\n"
        "                 WHERE (V.Id_TmpComp = %1)AND(V.Id_TmpCompDet = D.Id_TmpCompDet));\n")
        .arg(idCompTmp);
}

QString scriptLotesCopia(qint64 idCompTmp, qint64 idComp)
{
    return QStringLiteral(
        "DELETE FROM TMP_CompDetalleLotes\nWHERE (Id_TmpComp = %1);\n"
        "INSERT INTO TMP_CompDetalleLotes (Id_TmpComp, Id_TmpCompDet, Id_CompDetalle, Id_Articulo, Id_Lote, Lote,\n"
        "                                  FVtoLote, Partida, FVtoPartida)\n"
        "SELECT %1, 0, L.Id_CompDetalle, L.Id_Articulo, L.Id_Lote, L.Lote, L.FVtoLote, L.Partida, L.FVtoPartida\n"
        "FROM CompDetalleCalcLotes AS L\n"
        "WHERE (L.Id_Comp = %2)AND NOT(IFNULL(L.Estado, 20) = 22);\n"
        "UPDATE TMP_CompDetalleLotes AS L, TMP_ComprobanteDetalle AS D\n"
        "  SET L.Id_TmpCompDet:= D.Id_TmpCompDet\n"
        "WHERE (L.Id_TmpComp = %1)AND(D.Id_TmpComp = %1)AND(D.Id_CompDetalleOri = L.Id_CompDetalle);\n"
        "DELETE FROM TMP_CompDetalleLotes\nWHERE (Id_TmpComp = %1)AND(Id_TmpCompDet = 0);\n"
        "UPDATE TMP_CompDetalleLotes\n  SET Id_CompDetalle:= NULL\nWHERE (Id_TmpComp = %1);\n"
        "UPDATE TMP_ComprobanteDetalle AS D\n  SET D.TieneLote:= 'Ok',\n      D.UsaLotesSeries:= TRUE\n"
        "WHERE (D.Id_TmpComp = %1)\n"
        "      AND EXISTS(SELECT L.Id_TMPCompDetLotes FROM TMP_CompDetalleLotes AS L\n"
        "                 WHERE (L.Id_TmpComp = %1)AND(L.Id_TmpCompDet = D.Id_TmpCompDet));\n")
        .arg(idCompTmp)
        .arg(idComp);
}

// The header script, then the lines script, each dumped for diagnosis before it runs. Both run as
// one unit: were the lines deleted and their copy then failed, the user's lines would be lost.
bool copiarCalculo(TEditorFacturador& ed, qint64 idComp, bool edicion)
{
    const QString encabezado = scriptEncabezadoCopia(ed.IdCompTmp, idComp);
    QString renglones = scriptRenglonesCopia(ed.IdCompTmp, idComp, edicion);
    if (!edicion) {
        const quint8 tipoCopiado = static_cast<quint8>(ValorSQL(ed.conexion(),
            QStringLiteral("SELECT Tipo AS Result\nFROM ComprobantesCalc\nWHERE (Id_Comp = %1)\nLIMIT 1;").arg(idComp),
            kPropietario, QStringLiteral("MyQInt"))
                .toUInt());
        if (UsaVehiculos() && SCNCreditoVenta.contiene(tipoEncabezado(ed)) && SCFacturasVenta.contiene(tipoCopiado))
            renglones += scriptVehiculosCopia(ed.IdCompTmp);
        if (UsaLotesSeries())
            renglones += scriptLotesCopia(ed.IdCompTmp, idComp);
        renglones += QStringLiteral("UPDATE TMP_ComprobanteDetalle\n  SET Id_CompDetalleOri:= 0\n"
                                    "WHERE (Id_TmpComp = %1);\n")
                         .arg(ed.IdCompTmp);
    }
    const bool ok = EjecutaTransaccion(ed.conexion(), kPropietario, [&] {
        VolcarSQLDebug(kPropietario, kScriptFacturador, encabezado);
        if (!script(ed, encabezado))
            return false;
        VolcarSQLDebug(kPropietario, kScriptFacturador, renglones);
        return script(ed, renglones);
    });
    refrescarGrilla(ed);
    return ok;
}

// ---- Merging lines ------------------------------------------------------------------------------

QString scriptAgrupar(qint64 idCompTmp, qint64 idArticulo)
{
    static const QStringList sumas = QStringLiteral(
        "ImportePantalla ImportePantallaSD CostoPantallaTotal ImporteNetoGravadoBase ImporteNetoNoGravadoBase "
        "ImporteNetoTotalBase ImporteIVABase ImporteIVARNIBase ImporteNetoComputableBase ImporteNetoNoComputableBase "
        "ImporteImpInternoFijoBase ImporteImpInternoPorcBase ImporteImpInternoTotalBase "
        "ImporteImpuestosDescontablesBase TotalCDescFRM TotalSDescFRM TotalxCantCDescFRM TotalxCantSDescFRM "
        "TotalxCantNetoGravadoCDescFRM TotalxCantNetoNoGravadoCDescFRM TotalImpDescFRM TotalxCantImpDescFRM "
        "Piezas Paquetes ENTREGADO Pendiente Peso Volumen GananciaPantallaTotal ImporteRetencionunitaria")
                                          .split(u' ');
    static const QStringList maximos
        = { QStringLiteral("ImportePantallaunitario"), QStringLiteral("ImportePantallaunitarioSD"),
              QStringLiteral("PrecioBase") };
    static const QStringList propias = { QStringLiteral("Id_TmpCompDet"), QStringLiteral("Cantidad"),
        QStringLiteral("CantTotal"), QStringLiteral("CodigoArticuloAnterior"), QStringLiteral("YaTieneDescuento"),
        QStringLiteral("Estado") };
    QStringList destino, origen;
    for (const QString& c : sumas) {
        destino << c;
        origen << QStringLiteral("SUM(%1)").arg(c);
    }
    for (const QString& c : maximos) {
        destino << c;
        origen << QStringLiteral("MAX(%1)").arg(c);
    }
    destino << QStringLiteral("Cantidad") << QStringLiteral("CantTotal") << QStringLiteral("CodigoArticuloAnterior")
            << QStringLiteral("YaTieneDescuento") << QStringLiteral("Estado");
    origen << QStringLiteral("SUM(Cantidad)") << QStringLiteral("SUM(Cantidad)") << QStringLiteral("MIN(CodigoArticulo)")
           << QStringLiteral("FALSE") << QStringLiteral("2");
    // Every other column is the same on the lines of one article; the first line's is taken.
    static const QStringList resto = [] {
        QStringList r { QStringLiteral("Id_TmpComp"), QStringLiteral("Id_Entidad"), QStringLiteral("Id_Sucursal"),
            QStringLiteral("Id_PtoVta"), QStringLiteral("Tipo"), QStringLiteral("TieneVehiculo"),
            QStringLiteral("UsaLotesSeries"), QStringLiteral("TieneLote"), QStringLiteral("PesoOriginal"),
            QStringLiteral("PuedeSuperarCantidad"), QStringLiteral("CantidadOriginal"),
            QStringLiteral("Id_CompDetalleCalc"), QStringLiteral("Id_CompDetalle"), QStringLiteral("Id_ComprobanteOri"),
            QStringLiteral("Id_CompDetalleOri"), QStringLiteral("Id_CompDetalleCalcOri") };
        return r;
    }();
    for (const QString& c : resto + columnasRenglonCopia()) {
        if (destino.contains(c, Qt::CaseInsensitive) || propias.contains(c, Qt::CaseInsensitive))
            continue;
        destino << c;
        origen << QStringLiteral("MIN(%1)").arg(c);
    }
    const QString delArticulo
        = QStringLiteral("WHERE (Id_TmpComp = %1)AND(Id_Articulo = %2)").arg(idCompTmp).arg(idArticulo);
    return QStringLiteral("UPDATE TMP_ComprobanteDetalle\n  SET Estado:= 98\n%1AND NOT(Estado IN (22));\n")
               .arg(delArticulo)
        + QStringLiteral("INSERT INTO TMP_ComprobanteDetalle (%1)\nSELECT %2\nFROM TMP_ComprobanteDetalle\n"
                         "%3AND(Estado = 98)\nGROUP BY Id_Articulo;\n")
              .arg(destino.join(QStringLiteral(", ")), origen.join(QStringLiteral(", ")), delArticulo)
        + QStringLiteral("DELETE FROM TMP_ComprobanteDetalle\n%1AND(Estado = 98);\n").arg(delArticulo);
}

} // namespace

// ---- The company --------------------------------------------------------------------------------

namespace {

// The company's columns of the draft header. When the server can answer the balance, it is read by
// the statement in `previo`, sent first, and the header takes it from a session variable.
TCambiosFila empresaEnCabecera(TEditorFacturador* ed, const TREmpresa& emp, QString& previo)
{
    TREmpresa e = emp;
    if (e.IdEmpresa == 0 && ed->Emp.IdEmpresa != 0)
        LeerEmpresa(LeerEmpXId, ed->Emp.IdEmpresa, e);
    TCambiosFila c;
    if (e.IdEmpresa != 0) {
        c.fijar(QStringLiteral("Id_Empresa"), e.IdEmpresa);
        if (ed->EsCompra)
            c.fijar(QStringLiteral("Id_Emisor"), e.IdEmpresa);
        c.texto(QStringLiteral("CodEmpresa"), e.Codigo, 10);
        c.texto(QStringLiteral("EmpresaNombre"), e.Nombre, 40);
        c.fijar(QStringLiteral("CodCondIVA"), e.CodCondIVA);
        c.fijar(QStringLiteral("TipoDocEmpresa"), e.TipoDocumento);
        c.fijar(QStringLiteral("Id_CondicionPago"), e.IdCondPago);
        c.fijar(QStringLiteral("PrecioSeleccionado"), e.TipoPrecio);
        c.texto(QStringLiteral("CUIT"), e.TipoDocumento == kTipoDocCUIT ? FormatearCUIT(e.CUIT) : SoloNumeros(e.CUIT), 20);
        c.texto(QStringLiteral("DIRECCION"), e.Direccion, 40);
        c.texto(QStringLiteral("Localidad"), e.Localidad, 20);
        c.texto(QStringLiteral("PROVINCIA"), e.Provincia, 20);
        c.texto(QStringLiteral("TELEFONO"), e.Telefono, 40);
        c.texto(QStringLiteral("CONTACTO"), e.Contacto, 40);
        c.texto(QStringLiteral("HORARIO"), e.Horario, 30);
        c.texto(QStringLiteral("Observaciones"), e.Observaciones, 80);
        c.texto(QStringLiteral("CODPOSTAL"), e.CodPostal, 8);
        c.fijar(QStringLiteral("PorcRecargo"), e.Recargo);
        c.texto(QStringLiteral("PorcDescuento"), e.Descuento, 10);
        c.fijar(QStringLiteral("Id_Vendedor"), e.Id_Vendedor);
        c.texto(QStringLiteral("CodigoVendedor"), e.CodigoVendedor, 10);
        c.fijar(QStringLiteral("PorcComisionVendedor"), e.PorcComisionVendedor);
        c.fijar(QStringLiteral("Id_Garante"), e.Id_Garante);
        c.texto(QStringLiteral("Expreso"), e.Expreso, 20);
        c.fijar(QStringLiteral("Id_Transporte"), e.Id_Transporte);
        c.fijar(QStringLiteral("EmpresaTieneCtaCte"), e.CuentaCC);
        const QString divisa = e.Divisa.isNull() ? QString() : QString(e.Divisa);
        c.fijar(QStringLiteral("DivisaComprobante"), divisa);
        c.fijar(QStringLiteral("DivisaCtaCte"), divisa);
        c.fijar(QStringLiteral("CodPROV"), e.CodigoProvincia);
        c.fijar(QStringLiteral("Id_Pais"), e.IdPais);
        c.texto(QStringLiteral("CodigoProveedorParaElCliente"), e.CodigoParaElCliente, 10);
        c.texto(QStringLiteral("NROINGBRUTOS"), e.NroIngBrutos, 15);
        if (GanchosOperaciones::SQLSaldoCtaCte) {
            // A plain SELECT: a subquery in the UPDATE would lock the balance rows it reads until
            // the end of the caller's transaction.
            previo = QStringLiteral("SELECT @nvSaldoCtaCte:= (") + GanchosOperaciones::SQLSaldoCtaCte(e.IdEmpresa)
                + QStringLiteral(");");
            c.expresion(QStringLiteral("Saldo_CtaCte"), QStringLiteral("@nvSaldoCtaCte"));
        } else
            c.fijar(QStringLiteral("Saldo_CtaCte"),
                GanchosOperaciones::GetSaldoCtaCte ? GanchosOperaciones::GetSaldoCtaCte(e.IdEmpresa) : 0.0);
    } else {
        // An unidentified final consumer.
        for (const char* col : { "Id_Empresa", "Id_Vendedor", "Id_Garante", "Id_Transporte", "PorcRecargo",
                 "PorcComisionVendedor", "Saldo_CtaCte", "CodPROV" })
            c.fijar(QLatin1String(col), 0);
        for (const char* col : { "CodEmpresa", "EmpresaNombre", "CUIT", "DIRECCION", "Localidad", "PROVINCIA",
                 "TELEFONO", "CONTACTO", "HORARIO", "Observaciones", "CODPOSTAL", "PorcDescuento", "CodigoVendedor",
                 "Expreso", "CodigoProveedorParaElCliente", "NROINGBRUTOS" })
            c.fijar(QLatin1String(col), QStringLiteral(""));
        if (ed->EsCompra)
            c.fijar(QStringLiteral("Id_Emisor"), 0);
        c.fijar(QStringLiteral("CodCondIVA"), 1);
        c.fijar(QStringLiteral("EmpresaTieneCtaCte"), false);
        c.fijar(QStringLiteral("Id_Pais"), 200);
    }
    return c;
}

// The balance's statement and the header's UPDATE as one text; empty when a value has no exact
// literal.
QString sentencias(const TEditorFacturador* ed, const TCambiosFila& c, const QString& previo)
{
    const QString sql = c.sentencia(QStringLiteral("TMP_Comprobante"), QStringLiteral("Id_TmpComp"), ed->IdCompTmp,
        ed->IdCompTmp);
    if (sql.isEmpty() || previo.isEmpty())
        return sql;
    return previo + u'\n' + sql;
}

} // namespace

void CargarEmpresaEnComprobante(const TREmpresa& emp)
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed)
        return;
    QString previo;
    const TCambiosFila c = empresaEnCabecera(ed, emp, previo);
    if (const QString sql = sentencias(ed, c, previo); !sql.isEmpty()) {
        ConsultaSQL q(ed->conexion(), kPropietarioFacturador, QStringLiteral("MyQTmpComprobante"));
        if (q.ejecutar(sql))
            q.terminarResultados();
        return;
    }
    if (!previo.isEmpty())
        EjecutaSQL(ed->conexion(), kPropietarioFacturador, QStringLiteral("MyQTmpComprobante"), previo);
    c.grabar(ed->conexion(), QStringLiteral("TMP_Comprobante"), QStringLiteral("Id_TmpComp"), ed->IdCompTmp,
        ed->IdCompTmp, QStringLiteral("MyQTmpComprobante"));
}

QString SentenciasEmpresaEnComprobante(const TREmpresa& emp)
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed)
        return {};
    QString previo;
    const TCambiosFila c = empresaEnCabecera(ed, emp, previo);
    return sentencias(ed, c, previo);
}

// ---- Stored documents ---------------------------------------------------------------------------

bool CopiarCalculoAComprobanteTmp(qint64 idComp)
{
    TEditorFacturador* ed = FacturadorConBorrador();
    return !ed || copiarCalculo(*ed, idComp, false);
}

bool EditarCalculoEnComprobanteTmp(qint64 idComp)
{
    TEditorFacturador* ed = FacturadorConBorrador();
    return !ed || copiarCalculo(*ed, idComp, true);
}

// ---- A base document ----------------------------------------------------------------------------

namespace {

// Header amounts of the base, scaled by the currency factor.
const QStringList& columnasImportesBase()
{
    static const QStringList c = [] {
        QStringList r;
        for (const char* col : { "SubTotal1FRM", "SubTotal2FRM", "Subtotal3FRM", "ImporteIVAFRM", "ImporteDescuentoSinIVA",
                 "ImporteDescuentoConIVA", "ImporteDescuentoFRM", "ImporteIVA", "ImporteIVAFinal", "ImporteIVARNIFinal",
                 "ImporteIVARNIFRM", "NetoGravado", "NetoNoGravado", "NetoTotal", "NetoGravadoFinal",
                 "NetoNoGravadoFinal", "NetoTotalFinal", "NetoComputableFinal", "NetoNoComputableFinal",
                 "ImportePercepcionesTotal", "ImporteImpInternoTotal", "ImporteImpInternoPorc", "ImporteImpInternoFijo",
                 "ImporteImpInternoTotalFinal", "ImporteImpInternoPorcFinal", "ImporteRetencionunitaria",
                 "TotalIVAIncluidoFinal", "TotalSinIVAIncluidoFinal", "ImporteComisionVendedor", "TotalFinal",
                 "TotalRNIFinal", "IVAPantalla", "IVARNIPantalla", "SubTotalPantalla", "TotalPantalla", "TotalCosto",
                 "TotalGanancia" })
            r << QLatin1String(col);
        for (int n = 1; n <= 9; ++n)
            r << QStringLiteral("BaseImpIVA%1").arg(n) << QStringLiteral("NoGrabadoIVA%1").arg(n)
              << QStringLiteral("ImporteIVA%1").arg(n);
        return r;
    }();
    return c;
}

// Line amounts of the base, scaled by the currency factor, and those copied as they are.
const QStringList& columnasImportesRenglonBase()
{
    static const QStringList c = QStringLiteral(
        "ImportePantalla ImportePantallaSD ImportePantallaunitario ImportePantallaunitarioSD CostoPantallaunitario "
        "GananciaPantallaunitario GananciaPantallaTotal PrecioBase ImporteNetoGravadoBase ImporteNetoNoGravadoBase "
        "ImporteNetoTotalBase ImporteIVABase ImporteIVARNIBase ImporteNetoComputableBase ImporteNetoNoComputableBase "
        "CostoNoGravado CostoNeto ImporteImpInternoFijoBase ImporteImpInternoPorcBase ImporteImpInternoTotalBase "
        "ImporteImpuestosDescontablesBase TotalImpuestoIncluidoFinal TotalSinImpuestoIncluidoFinal "
        "TotalImpuestoIncluido TotalSinImpuestoIncluido ImporteRetencionunitaria TotalCDescFRM TotalSDescFRM "
        "TotalxCantCDescFRM TotalxCantSDescFRM TotalxCantNetoGravadoCDescFRM TotalxCantNetoNoGravadoCDescFRM "
        "ImporteComisionVendedor")
                                      .split(u' ');
    return c;
}

const QStringList& columnasRenglonBase()
{
    static const QStringList c = QStringLiteral(
        "CostoPantallaTotal PorcGravadoIVA Id_TasaIVA PorcAlicuotaIVA PorcImpuestoInterno Id_Articulo CodigoArticulo "
        "CodigoArticuloProveedor Unidades Descripcion Observacion DivisaArticulo CotizacionDivisa Concepto "
        "EsArticuloImportado Id_Despacho DESPACHO ORIGEN ADUANA Id_Unidad USARCantTotal Piezas CantidadDias Paquetes "
        "UnidadesXPaquete TipoPrecio RecargoPublico RecargoFijoPublico PrecioOriginalArticulo CodActividadAfip "
        "RubroComision RubroDescuento PorcDescuento PorcDescuentoStr PorcDescuentoRubro Porcentaje RUBRO ENTREGA "
        "ENTREGADO Pendiente Peso Volumen NOFACTURAR SOLOAPEDIDO Id_Marca Marca FechaVto FechaEntregaMax FechaDesde "
        "FechaHasta Id_Proveedor Estado")
                                      .split(u' ');
    return c;
}

// The header from the base's calculation, the draft's lines deleted.
QString scriptEncabezadoBase(const TEditorFacturador& ed, const TRComprobante& comp, const QString& f,
    const QStringList& referencias, bool otraDivisa)
{
    const quint8 tipo = comp.TipoComprobante;
    QStringList a;
    if (tipo == 6 || tipo == 22 || tipo == 53)
        for (const char* col : { "Id_Empresa", "CodEmpresa", "EmpresaNombre", "CUIT", "CodCondIVA", "NROINGBRUTOS",
                 "DIRECCION", "LOCALIDAD", "PROVINCIA", "CodPROV", "Id_Pais", "TELEFONO", "CODPOSTAL", "CONTACTO",
                 "HORARIO", "Observaciones" })
            a << QStringLiteral("Tmp.%1:= CL.%1").arg(QLatin1String(col));
    if (tipo == 25) {
        for (const char* col : { "CodPROV", "Id_EmpLugEntrega", "DireccionEntrega", "LocalidadEntrega",
                 "CodigoProvinciaEntrega", "ProvinciaEntrega", "Id_PaisEntrega", "Id_Transporte", "CodTransporte" })
            a << QStringLiteral("Tmp.%1:= CL.%1").arg(QLatin1String(col));
        // The stored carrier text is wider than the draft's.
        a << QStringLiteral("Tmp.Expreso:= LEFT(CL.Expreso, 20)");
    }
    for (const char* col : { "Id_Vendedor", "CodigoVendedor", "Id_Garante", "CodigoGarante",
             "CodigoProveedorParaElCliente", "PorcDescuento", "PorcRecargo", "ImporteRecargoFijo", "PrecioSeleccionado",
             "CONCEPTO", "FConIVAIncluido", "PorcComisionVendedor", "PorcComisionVendedorCalculada", "Tasa", "Peso",
             "Volumen", "Piezas", "CantArticulos", "Id_CondicionPago", "CondPago", "Nota", "Preguntar", "MultPiezas",
             "Responsable" })
        a << QStringLiteral("Tmp.%1:= CL.%1").arg(QLatin1String(col));
    if (otraDivisa) {
        // The amounts come in the editor's currency: the header says so, the base's currency
        // becomes the equivalent one.
        a << QStringLiteral("Tmp.DivisaComprobante:= %1").arg(SqlStr(QString(ed.DivisaAlFact)));
        a << QStringLiteral("Tmp.CotizacionDivisaComprobante:= %1")
                 .arg(SqlFloat(CotizacionDivisaFacturador(ed.DivisaAlFact), 9));
        a << QStringLiteral("Tmp.DivisaEq:= %1").arg(SqlStr(QString(ed.DivisaEq)));
        a << QStringLiteral("Tmp.CotizacionDivisaEq:= %1").arg(f);
    } else {
        for (const char* col : { "DivisaComprobante", "CotizacionDivisaComprobante", "DivisaEq", "CotizacionDivisaEq" })
            a << QStringLiteral("Tmp.%1:= CL.%1").arg(QLatin1String(col));
    }
    static const char* const refs[] = { "NroPedido", "NroRemito", "NroPresup", "NroOCOMPRA", "NroOTrabajo" };
    for (int i = 0; i < 5; ++i)
        a << QStringLiteral("Tmp.%1:= %2").arg(QLatin1String(refs[i]), referencias[i]);
    a << QStringLiteral("Tmp.Estado:= 98");
    for (const QString& col : columnasImportesBase())
        a << QStringLiteral("Tmp.%1:= CL.%1 * %2").arg(col, f);
    for (int n = 1; n <= 9; ++n)
        a << QStringLiteral("Tmp.PorcIVA%1:= CL.PorcIVA%1").arg(n);
    return QStringLiteral("UPDATE TMP_Comprobante AS Tmp, ComprobantesCalc AS CL\n  SET ")
        + a.join(QStringLiteral(",\n      "))
        + QStringLiteral("\nWHERE (Tmp.Id_TmpComp = %1)AND(CL.Id_Comp = %2);\n").arg(ed.IdCompTmp).arg(comp.IdComprobante)
        + QStringLiteral("DELETE FROM TMP_ComprobanteDetalle\nWHERE (Id_TmpComp = %1);\n").arg(ed.IdCompTmp);
}

QString scriptRenglonesBase(const TEditorFacturador& ed, const TRComprobante& comp, const QString& f,
    const QList<qint64>& ids, bool puedeSuperar)
{
    QStringList destino { QStringLiteral("Id_TmpComp"), QStringLiteral("Id_ComprobanteOri"),
        QStringLiteral("Id_CompDetalleOri"), QStringLiteral("Id_CompDetalleCalcOri"), QStringLiteral("Id_Entidad"),
        QStringLiteral("Id_Sucursal"), QStringLiteral("Id_PtoVta"), QStringLiteral("Tipo"), QStringLiteral("NroRenglon"),
        QStringLiteral("Inicializo") };
    QStringList origen { QStringLiteral("T.Id_TmpComp"), QString::number(comp.IdComprobante),
        QStringLiteral("CD.Id_CompDetalle"), QStringLiteral("CD.Id_CompDetalleCalc"), QStringLiteral("T.Id_Entidad"),
        QStringLiteral("T.Id_Sucursal"), QStringLiteral("T.Id_PtoVta"), QStringLiteral("T.Tipo"),
        QStringLiteral("CD.NroRenglon"), QStringLiteral("TRUE") };
    for (const QString& c : columnasImportesRenglonBase()) {
        destino << c;
        origen << QStringLiteral("CD.%1 * %2").arg(c, f);
    }
    for (const QString& c : columnasRenglonBase()) {
        destino << c;
        origen << QStringLiteral("CD.") + c;
    }
    destino << QStringLiteral("CodigoArticuloAnterior") << QStringLiteral("TipoPrecioOriginal")
            << QStringLiteral("PesoOriginal") << QStringLiteral("Cantidad") << QStringLiteral("CantTotal")
            << QStringLiteral("CantidadOriginal") << QStringLiteral("PuedeSuperarCantidad") << QStringLiteral("AfectaStock");
    // A document made from one that moved stock does not move it again, and the other way round.
    origen << QStringLiteral("CD.CodigoArticulo") << QStringLiteral("CD.TipoPrecio") << QStringLiteral("CD.Peso")
           << QStringLiteral("CD.Pendiente") << QStringLiteral("CD.Pendiente") << QStringLiteral("CD.Pendiente")
           << (puedeSuperar ? QStringLiteral("TRUE") : QStringLiteral("FALSE"))
           << QStringLiteral("IF((IFNULL(CD.Id_Articulo, 0) = 0), FALSE, NOT(IFNULL(CD.AfectaStock, FALSE)))");
    QString cuales = QStringLiteral("(CD.Id_Comp = %1)").arg(comp.IdComprobante);
    if (!ids.isEmpty()) {
        QStringList l;
        for (qint64 id : ids)
            l << QString::number(id);
        cuales = QStringLiteral("(CD.Id_Comp = %1)AND(CD.Id_CompDetalle IN (%2))")
                     .arg(comp.IdComprobante)
                     .arg(l.join(u','));
    }
    // A sale takes no more lines than its print form holds.
    const QString limite = ed.EsCompra ? QString() : QStringLiteral("\nLIMIT %1").arg(LimiteRenglones());
    return QStringLiteral("INSERT INTO TMP_ComprobanteDetalle (%1)\nSELECT %2\n"
                          "FROM TMP_Comprobante AS T, CompDetallesCalc AS CD\n"
                          "WHERE (T.Id_TmpComp = %3)AND %4\n"
                          "      AND ((CD.Pendiente > 0)OR(IFNULL(CD.Id_Articulo, 0) = 0))\n"
                          "      AND NOT(IFNULL(CD.Estado, 20) = 22)AND NOT(IFNULL(CD.TipoArticulo, 1) = 7)\n"
                          "ORDER BY CD.NroRenglon, CD.Id_CompDetalleCalc%5;\n")
        .arg(destino.join(QStringLiteral(", ")), origen.join(QStringLiteral(", ")))
        .arg(ed.IdCompTmp)
        .arg(cuales, limite);
}

} // namespace

bool CargarComprobanteBase(const TRComprobante& comp, const QString& renglones)
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed)
        return true;
    auto fallo = [ed] {
        ed->ProcesandoComprobanteBase = false;
        return false;
    };
    // The line ids come as text from a picker or a caller: only whole numbers reach the statement.
    QList<qint64> ids;
    if (!ParsearListaIds(renglones, ids) || (ids.isEmpty() && !renglones.trimmed().isEmpty()))
        return fallo();

    const quint8 tipo = comp.TipoComprobante;
    const QString nro = SqlStr(FormateaNroComprobante(comp.NroPtoVta, comp.NroComprobante).left(20));
    auto referencia = [&](bool propia, const char* columna) {
        return propia ? nro : QStringLiteral("CL.") + QLatin1String(columna);
    };
    const QStringList referencias { referencia(tipo == 6, "NroPedido"),
        referencia(tipo == 114 || SCRemitos.contiene(tipo), "NroRemito"), referencia(tipo == 22, "NroPresup"),
        referencia(tipo == 10, "NroOCompra"), referencia(tipo == 126, "NroOTrabajo") };

    // The factor goes into the statement as an SQL number: the rate may be above a thousand, and a
    // display format would group its thousands.
    QString f = QStringLiteral("1");
    const QChar divisaBase = comp.Divisa.isNull() ? ed->DivisaAlFact : comp.Divisa;
    const bool otraDivisa = divisaBase != ed->DivisaAlFact;
    if (otraDivisa) {
        ed->DivisaEq = divisaBase;
        ed->CotizacionDivisaEq = CotizacionDivisaFacturador(divisaBase);
        f = SqlFloat(ed->CotizacionDivisaEq, ed->CDU);
    }

    const quint8 tipoBorrador = tipoEncabezado(*ed);
    bool puedeSuperar = !(tipo == 6 || tipo == 126 || SCRemitos.contiene(tipo));
    if (tipoBorrador == 25 && SCFacturasVenta.contiene(tipo) && ed->BajaStockSoloConRemito)
        puedeSuperar = false;

    QString texto = scriptEncabezadoBase(*ed, comp, f, referencias, otraDivisa)
        + scriptRenglonesBase(*ed, comp, f, ids, puedeSuperar);
    if (SCRemitos.contiene(tipo) && UsaVehiculos())
        texto += scriptVehiculosCopia(ed->IdCompTmp);
    if (SCRemitos.contiene(tipo) && UsaLotesSeries())
        texto += scriptLotesCopia(ed->IdCompTmp, comp.IdComprobante);
    if (tipo == 6 && DtMod && DtMod->SucursalBool(QStringLiteral("UsaCobroMixtoAlFacturar")))
        texto += QStringLiteral(
            "DELETE FROM TMP_CompCobroMixto\nWHERE (Id_CompTmp = %1);\n"
            "INSERT INTO TMP_CompCobroMixto (Id_CompTmp, Id_Entidad, TipoMovCaja, Id_Banco, Id_TarjetaPlan, Id_Tarjeta,\n"
            "  NroPlan, Cuotas, Importe, PorcInteres, ImporteRecargo, ImporteCuota, TotalConRecargo, Estado)\n"
            "SELECT %1, Id_Entidad, TipoMovCaja, Id_Banco, Id_TarjetaPlan, Id_Tarjeta, NroPlan, Cuotas, Importe,\n"
            "  PorcInteres, ImporteRecargo, ImporteCuota, TotalConRecargo, Estado\n"
            "FROM CompCalcCobroMixto\nWHERE (Id_Comp = %2)AND NOT(Importe = 0);\n")
                     .arg(ed->IdCompTmp)
                     .arg(comp.IdComprobante);

    VolcarSQLDebug(kPropietario, kScriptFacturador, texto);
    // One unit: a failing statement must not leave the draft without its lines.
    if (!EjecutaTransaccion(ed->conexion(), kPropietario, [&] { return script(*ed, texto); })) {
        refrescarGrilla(*ed);
        return fallo();
    }
    ed->ProcesandoComprobanteBase = true;
    refrescarGrilla(*ed);
    if (TVentanaFacturador* v = ed->ventana())
        v->cabeceraCambiada();
    ed->YaAplicoRecargo = ValorSQL(ed->conexion(),
                              QStringLiteral("SELECT IFNULL(PorcRecargo, 0) AS Result\nFROM TMP_Comprobante\n"
                                             "WHERE (Id_TmpComp = %1);")
                                  .arg(ed->IdCompTmp),
                              kPropietario, QStringLiteral("MyQFloat"))
                              .toDouble()
        != 0;
    ed->IdCompOri = comp.IdComprobante;
    return true;
}

// ---- Lines --------------------------------------------------------------------------------------

bool AgruparRenglonesArticulo(qint64& idArticulo)
{
    idArticulo = 0;
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed)
        return false;
    ConsultaSQL q(ed->conexion(), kPropietario, QStringLiteral("MyQAux"));
    if (!q.ejecutar(QStringLiteral("SELECT Id_Articulo As IdArt, COUNT(*)AS Cnt\n"
                                   "FROM TMP_ComprobanteDetalle\n"
                                   "WHERE (Id_TmpComp = %1)\n"
                                   "      AND NOT(Estado IN (22))\n"
                                   "      AND NOT((Id_Articulo = 0)OR(Id_Articulo IS NULL))\n"
                                   "GROUP BY Id_Articulo\n"
                                   "HAVING (Cnt > 1);")
                        .arg(ed->IdCompTmp))
        || !q.siguiente())
        return false;
    idArticulo = q.valor(0).toLongLong();
    const QString texto = scriptAgrupar(ed->IdCompTmp, idArticulo);
    VolcarSQLDebug(kPropietario, kScriptFacturador, texto);
    if (!EjecutaTransaccion(ed->conexion(), kPropietario, [&] { return script(*ed, texto); }))
        return false;

    refrescarGrilla(*ed);
    CantidadOriginalIgualCantidad();
    ed->CambioDBGrid = false;
    MarcarRenglonesConDescuento();
    ed->IdRenglonActual = ValorSQL(ed->conexion(),
        QStringLiteral("SELECT Id_TmpCompDet AS Result\nFROM TMP_ComprobanteDetalle\n"
                       "WHERE (Id_TmpComp = %1)AND(Id_Articulo = %2)AND NOT(Estado = 22)\nLIMIT 1;")
            .arg(ed->IdCompTmp)
            .arg(idArticulo),
        kPropietario, QStringLiteral("MyQInt"))
                              .toLongLong();
    TGrillaFacturador* g = ed->grilla();
    ed->ColumnaRenglon = ColumnaRenglon::Cantidad;
    if (g) {
        g->ubicarRenglon(ed->IdRenglonActual);
        g->ubicarColumna(ColumnaRenglon::Cantidad);
    }
    ed->CambioDBGrid = true;
    ed->procesarColumnaRenglon();
    ed->ColumnaRenglon = ColumnaRenglon::Codigo;
    if (g) {
        g->ubicarColumna(ColumnaRenglon::Codigo);
        g->agregarRenglon();
    }
    CantidadOriginalIgualCantidad();
    return true;
}

void DividirCantidades(double divisor)
{
    TEditorFacturador* ed = FacturadorConBorrador();
    // Dividing by 0 would leave every quantity empty.
    if (!ed || divisor == 0)
        return;
    const QString d = SqlFloat(divisor, 2);
    if (!script(*ed,
            QStringLiteral("UPDATE TMP_ComprobanteDetalle\r  SET Cantidad := (Cantidad / %1),CantTotal:= (CantTotal / %1)"
                           "WHERE (Id_TmpComp = %2)AND NOT(Estado = 22);")
                .arg(d)
                .arg(ed->IdCompTmp)))
        return;
    RecalcularRenglones(false);
    CalcularTotalesFactura();
    MarcarRenglonesConDescuento();
    refrescarGrilla(*ed);
}

void BorrarRenglones()
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed)
        return;
    script(*ed, QStringLiteral("DELETE FROM TMP_ComprobanteDetalle\rWHERE (Id_TmpComp = %1);").arg(ed->IdCompTmp));
    ed->IdRenglonActual = 0;
    refrescarGrilla(*ed);
}

void BorrarComprobanteTmp()
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed)
        return;
    QString texto;
    for (const char* tabla : { "TMP_ComprobanteDetalle", "TMP_CompDetalleLotes", "TMP_CompDetalleLotesSeries",
             "TMP_Comprobante", "TMP_TasasIVA", "TMP_CompOtrosTributos" })
        texto += QStringLiteral("DELETE FROM %1\nWHERE (Id_TmpComp = %2);\n").arg(QLatin1String(tabla)).arg(ed->IdCompTmp);
    texto += QStringLiteral("DELETE FROM TMP_CompCobroMixto\nWHERE (Id_CompTmp = %1);\n").arg(ed->IdCompTmp);
    EjecutaTransaccion(ed->conexion(), kPropietario, [&] { return script(*ed, texto); });
    ed->IdRenglonActual = 0;
}

void BorrarRenglonesXTipoArticulo(const Conjunto256& tiposArticulo)
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed || tiposArticulo.estaVacio())
        return;
    script(*ed,
        QStringLiteral("DELETE FROM Tmp_ComprobanteDetalle\nWHERE (Id_TmpComp = %1)\n      AND(TipoArticulo IN (%2))")
            .arg(ed->IdCompTmp)
            .arg(ConjuntoBytesATexto(tiposArticulo)));
    refrescarGrilla(*ed);
}

void AsignarPtoVtaRenglones(int idPtoVta)
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed)
        return;
    script(*ed,
        QStringLiteral("UPDATE Tmp_ComprobanteDetalle\nSET Id_PtoVta:= %1\nWHERE (Id_TmpComp = %2);")
            .arg(idPtoVta)
            .arg(ed->IdCompTmp));
}

int ContarRenglonesSinVerificar()
{
    // The lines of the order being checked are those of the stored document; the quantities the
    // scanner adds come as new lines of their own and are never waiting to be scanned.
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed)
        return 0;
    return ValorSQL(ed->conexion(),
        QStringLiteral("SELECT COUNT(*)AS Result\nFROM TMP_ComprobanteDetalle\nWHERE (Id_TmpComp = %1)\n"
                       "      AND NOT(Estado IN (22))AND NOT IFNULL(SOLOAPEDIDO, FALSE)\n"
                       "      AND ((IFNULL(Id_CompDetalleCalc, 0) <> 0)OR(IFNULL(Id_CompDetalleCalcOri, 0) <> 0));")
            .arg(ed->IdCompTmp),
        kPropietario, QStringLiteral("MyQInt"))
        .toInt();
}

void PendienteIgualCantidad()
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed)
        return;
    const quint8 tipo = tipoEncabezado(*ed);
    const bool entregaDespues = tipo == 6 || tipo == 95 || tipo == 114 || tipo == 126 || SCRemitos.contiene(tipo)
        || (SCFacturasVenta.contiene(tipo) && ed->BajaStockSoloConRemito);
    if (!entregaDespues)
        return;
    script(*ed,
        QStringLiteral("UPDATE Tmp_ComprobanteDetalle\nSET Pendiente:= Cantidad\nWHERE (Id_TmpComp = %1);")
            .arg(ed->IdCompTmp));
}

void AsignarPuedeSuperarCantidad(bool puede)
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed)
        return;
    script(*ed,
        QStringLiteral("UPDATE Tmp_ComprobanteDetalle\nSET PuedeSuperarCantidad:= %1\nWHERE (Id_TmpComp = %2);")
            .arg(puede ? 1 : 0)
            .arg(ed->IdCompTmp));
}

void CantidadOriginalIgualCantidad()
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed)
        return;
    script(*ed,
        QStringLiteral("UPDATE Tmp_ComprobanteDetalle\nSET CantidadOriginal:= Cantidad\nWHERE (Id_TmpComp = %1);")
            .arg(ed->IdCompTmp));
}

// ---- Stock --------------------------------------------------------------------------------------

bool DecideAfectoStock(const TRReglaAfectoStock& r, const TConjuntosTiposComprobantes& c)
{
    if (r.EsConcepto || r.EsFacturacionAgrupadaDeRemitos)
        return false;
    if (c.SCFacturasVenta.contiene(r.Tipo) && r.BajaStockSoloConRemito)
        return false;
    if (!c.SCIngresanStock.contiene(r.Tipo) && !c.SCEgresanStock.contiene(r.Tipo))
        return false;
    if (r.Tipo == 6)
        return r.ReservaStock;
    if (c.SCRemitos.contiene(r.Tipo) && !r.ProcesandoComprobanteBase)
        return true;
    if (r.Tipo == 22)
        return false;
    if (r.ProcesandoComprobanteBase) {
        // A delivery note made from an invoice moves the stock the invoice left unmoved.
        if (r.Tipo == 25 && c.SCFacturasVenta.contiene(r.TipoBase) && r.BajaStockSoloConRemito)
            return true;
        // The stock moved with the delivery note already.
        if (c.SCRemitos.contiene(r.TipoBase))
            return false;
        if (r.TipoBase == 6)
            return !r.ReservaStock;
        return r.TipoBase == 10 || r.TipoBase == 22;
    }
    return true;
}

bool BorradorAfectaStock(int tipo)
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed)
        return false;
    TRReglaAfectoStock r;
    r.Tipo = tipo >= 0 ? static_cast<quint8>(tipo) : tipoEncabezado(*ed);
    r.EsConcepto = ed->EsConcepto;
    r.EsFacturacionAgrupadaDeRemitos = ed->EsFacturacionAgrupadaDeRemitos;
    r.BajaStockSoloConRemito = ed->BajaStockSoloConRemito;
    r.ReservaStock = HayConexionDtMod() && DtMod->SucursalBool(QStringLiteral("ReservaStock"));
    r.ProcesandoComprobanteBase = ed->ProcesandoComprobanteBase;
    if (r.ProcesandoComprobanteBase)
        r.TipoBase = static_cast<quint8>(GetTipoComprobanteXId(static_cast<int>(ed->IdCompOri)));
    return DecideAfectoStock(r, ConjuntosTiposComprobantes);
}

TMarcaAfectoStock MarcaAfectoStock(bool afecta)
{
    if (afecta)
        return { QStringLiteral(" LEFT JOIN Articulos AS A ON A.Id_Articulo = D.Id_Articulo"),
            QStringLiteral("C.AfectoStock = TRUE, D.AfectaStock = IF(D.Id_Articulo IS NULL, D.AfectaStock, A.ManejaStock)") };
    return { QString(), QStringLiteral("C.AfectoStock = FALSE, D.AfectaStock = FALSE") };
}

void MarcarAfectoStock(int tipo)
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed)
        return;
    // The header and its lines in one statement.
    const TMarcaAfectoStock m = MarcaAfectoStock(BorradorAfectaStock(tipo));
    const QString texto = QStringLiteral("UPDATE Tmp_Comprobante AS C LEFT JOIN Tmp_ComprobanteDetalle AS D ON "
                                         "D.Id_TmpComp = C.Id_TmpComp%1 SET %2 WHERE (C.Id_TmpComp = %3);")
                              .arg(m.unionArticulos, m.asignaciones)
                              .arg(ed->IdCompTmp);
    EjecutaTransaccion(ed->conexion(), kPropietario, [&] { return script(*ed, texto); });
    refrescarGrilla(*ed);
}

void AsignarDespachoUnico()
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed || !ed->EsMovIntStk || ed->IdDespachoUnico == 0)
        return;
    TRDespacho d;
    if (!LeerDespacho(ed->IdDespachoUnico, d))
        return;
    script(*ed,
        QStringLiteral("UPDATE TMP_ComprobanteDetalle\r  SET Id_Despacho:= %1,\r      Despacho   := %2\r"
                       "WHERE (Id_TmpComp = %3)\r      AND EsArticuloImportado AND NOT(Estado = 22);")
            .arg(d.IdDespacho)
            .arg(SqlStr(d.Despacho.left(20)))
            .arg(ed->IdCompTmp));
    refrescarGrilla(*ed);
}

// ---- The document -------------------------------------------------------------------------------

void CancelarComprobante(bool reiniciar)
{
    TEditorFacturador* ed = FacturadorAbierto();
    if (!ed)
        return;
    BorrarComprobanteTmp();
    ed->InicializoComp = false;
    if (TVentanaFacturador* v = ed->ventana())
        v->PreparaBotones();
    if (!reiniciar)
        return;
    ed->InicFacturador();
    if (TVentanaFacturador* v = ed->ventana())
        v->reiniciar(ed->EsExpress);
}

double SumaOtrosTributosXTipo(quint8 idTributo)
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed)
        return 0;
    return ValorSQL(ed->conexion(),
        QStringLiteral("SELECT SUM(Importe)AS Result\nFROM TMP_CompOtrosTributos\n"
                       "WHERE (Id_TmpComp = %1)AND(Id_Tributo = %2);")
            .arg(ed->IdCompTmp)
            .arg(idTributo),
        kPropietario, QStringLiteral("MyQFloat"))
        .toDouble();
}
