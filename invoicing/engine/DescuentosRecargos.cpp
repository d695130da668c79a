#include "DescuentosRecargos.h"

#include "ConsultaSQL.h"
#include "DescuentoCascada.h"
#include "DirectivasDeVentas.h"
#include "DtModArticulos.h"
#include "EditorFacturador.h"
#include "ScriptSQL.h"
#include "TotalesFacturaTmp.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkPermisos.h"
#include "qmkString.h"

namespace {

const QString kPropietario = QStringLiteral("FrmFacturador");
// "Realizar Descuento Item Factura"
constexpr int kPermisoDescuentoItem = 7;

struct TRenglonDescuento {
    qint64 IdArticulo = 0;
    QString CodigoArticulo;
    QString PorcDescuentoStr;
    double ImportePantallaunitarioSD = 0;
};

bool leerRenglon(const TEditorFacturador& ed, TRenglonDescuento& r)
{
    ConsultaSQL q(ed.conexion(), kPropietario, QStringLiteral("MyQTmpComprobanteDetalle"));
    if (!q.ejecutar(QStringLiteral("SELECT Id_Articulo, CodigoArticulo, PorcDescuentoStr, ImportePantallaunitarioSD\n"
                                   "FROM Tmp_ComprobanteDetalle\nWHERE (Id_TmpComp = %1)AND(Id_TmpCompDet = %2)")
                        .arg(ed.IdCompTmp)
                        .arg(ed.IdRenglonActual))
        || !q.siguiente())
        return false;
    r.IdArticulo = q.valor(0).toLongLong();
    r.CodigoArticulo = q.valor(1).toString();
    r.PorcDescuentoStr = q.valor(2).toString();
    r.ImportePantallaunitarioSD = q.valor(3).toDouble();
    return true;
}

struct TEncabezadoRecargo {
    qint64 IdEmpresa = 0;
    qint64 IdVendedor = 0;
    int IdPtoVta = 0;
    double PorcRecargo = 0;
    double ImporteRecargoFijo = 0;
};

bool leerEncabezado(const TEditorFacturador& ed, TEncabezadoRecargo& e)
{
    ConsultaSQL q(ed.conexion(), kPropietario, QStringLiteral("MyQTmpComprobante"));
    if (!q.ejecutar(QStringLiteral("SELECT Id_Empresa, Id_Vendedor, Id_PtoVta, PorcRecargo, ImporteRecargoFijo\n"
                                   "FROM Tmp_Comprobante\nWHERE (Id_TmpComp = %1)\nLIMIT 1")
                        .arg(ed.IdCompTmp))
        || !q.siguiente())
        return false;
    e.IdEmpresa = q.valor(0).toLongLong();
    e.IdVendedor = q.valor(1).toLongLong();
    e.IdPtoVta = q.valor(2).toInt();
    e.PorcRecargo = q.valor(3).toDouble();
    e.ImporteRecargoFijo = q.valor(4).toDouble();
    return true;
}

bool escribir(const TEditorFacturador& ed, const QString& sql)
{
    return EjecutaSQL(ed.conexion(), kPropietario, sql);
}

bool pedirNumero(TEditorFacturador& ed, const QString& titulo, double& valor)
{
    TInteraccionFacturador* i = ed.interaccion();
    return i && i->pedirNumero(titulo, 2, valor);
}

} // namespace

bool MarcarRenglonesConDescuento()
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed)
        return false;
    return EjecutaScriptSQL(ed->conexion(),
        QStringLiteral("UPDATE TMP_ComprobanteDetalle\r  SET YaTieneDescuento:= NOT(PorcDescuento = 0)\r"
                       "WHERE (Id_TmpComp = %1);")
            .arg(ed->IdCompTmp));
}

bool AsignarDirectivaRenglones(qint64 idDirectiva, qint64 idArticulo)
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed || idDirectiva == 0 || idArticulo == 0)
        return false;
    return EjecutaScriptSQL(ed->conexion(),
        QStringLiteral("UPDATE TMP_ComprobanteDetalle\r  SET Id_DirectivaVenta:= %1\r"
                       "WHERE (Id_TmpComp = %2)AND(Id_Articulo = %3);")
            .arg(idDirectiva)
            .arg(ed->IdCompTmp)
            .arg(idArticulo));
}

bool DescuentoRenglon(bool preguntar, double valor)
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed || ed->EsMovIntStk || ed->IdRenglonActual == 0)
        return false;
    if (!TienePermiso(kPermisoDescuentoItem, true))
        return false;
    TRenglonDescuento r;
    if (!leerRenglon(*ed, r))
        return false;
    if (!ed->EsCompra && r.IdArticulo != 0 && EsOfertaArticulo(int(r.IdArticulo))) {
        MsjInfo(QStringLiteral("Artículo(") + r.CodigoArticulo
            + QStringLiteral(") en Oferta, imposible aplicar descuento alguno."));
        return false;
    }
    ed->procesarColumnaRenglon();
    if (!ed->EsCompra) {
        TEncabezadoRecargo e;
        if (!leerEncabezado(*ed, e))
            return false;
        int idDirectiva = 0;
        double v = 0;
        if (!ChkDirectivasDeVentas(6, e.IdEmpresa, e.IdVendedor, idDirectiva, true, v, 0, e.IdPtoVta, r.IdArticulo))
            return false;
    }
    if (!ed->esUltimaColumna())
        return false;
    // The cell change may have moved the price.
    if (!leerRenglon(*ed, r))
        return false;

    QString texto = r.PorcDescuentoStr;
    double porcentaje = valor;
    if (ed->DescuentoCompuestoEnDetalle) {
        if (preguntar) {
            TInteraccionFacturador* i = ed->interaccion();
            if (!i || !i->pedirTexto(QStringLiteral("Descuento Compuesto"), 20, texto))
                return false;
        }
        texto = texto.trimmed();
        if (!VerificaDescuentoCascada(texto))
            return false;
        const double sd = r.ImportePantallaunitarioSD;
        porcentaje = sd == 0 ? 100.0 : PorcentajeQueRepresenta(sd, sd - AplicarDescuentoCascada(texto, sd));
    } else if (preguntar && !pedirNumero(*ed, QStringLiteral("% Descuento"), porcentaje)) {
        return false;
    }

    if (!escribir(*ed,
            QStringLiteral("UPDATE Tmp_ComprobanteDetalle\n"
                           "  SET PorcDescuento = %1, YaTieneDescuento = FALSE, PorcDescuentoStr = %2\n"
                           "WHERE (Id_TmpComp = %3)AND(Id_TmpCompDet = %4);")
                .arg(SqlFloat(porcentaje, 9), SqlStr(texto.left(20)))
                .arg(ed->IdCompTmp)
                .arg(ed->IdRenglonActual)))
        return false;
    MarcarRenglonesConDescuento();
    const bool conIVA = EsPrecioConIVAIncluido();
    RecalcularRenglon(conIVA, conIVA, r.ImportePantallaunitarioSD);
    MarcarRenglonesConDescuento();
    CalcularTotalesFactura();
    ed->CambioDBGrid = false;
    return true;
}

bool DescuentoGeneral(const QString& texto)
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed)
        return false;
    const QString cascada = texto.trimmed().left(10);
    if (!VerificaDescuentoCascada(cascada))
        return false;
    if (!escribir(*ed, QStringLiteral("UPDATE Tmp_Comprobante SET PorcDescuento = %1 WHERE (Id_TmpComp = %2);")
                           .arg(SqlStr(cascada))
                           .arg(ed->IdCompTmp)))
        return false;
    CalcularTotalesFactura();
    return true;
}

bool RecargoGeneral()
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed || !TienePermiso(kPermisoDescuentoItem, true))
        return false;
    ed->procesarColumnaRenglon();
    TEncabezadoRecargo e;
    if (!leerEncabezado(*ed, e))
        return false;
    double nuevo = e.PorcRecargo;
    if (!pedirNumero(*ed, QStringLiteral("% Recargo General"), nuevo) || !(nuevo > e.PorcRecargo))
        return false;
    // Each line's price without discount already carries the surcharge in force: it is taken back
    // to the price without surcharge, so the new percentage replaces the old one instead of piling
    // on it.
    if (e.PorcRecargo != 0 && ed->YaAplicoRecargo)
        escribir(*ed, QStringLiteral("UPDATE Tmp_ComprobanteDetalle\n"
                                     "  SET ImportePantallaunitarioSD = ImportePantallaunitarioSD / %1\n"
                                     "WHERE (Id_TmpComp = %2) AND NOT(Estado = 22);")
                          .arg(SqlFloat(1 + e.PorcRecargo / 100, 9))
                          .arg(ed->IdCompTmp));
    ed->YaAplicoRecargo = false;
    if (!escribir(*ed, QStringLiteral("UPDATE Tmp_Comprobante SET PorcRecargo = %1 WHERE (Id_TmpComp = %2);")
                           .arg(SqlFloat(nuevo, 9))
                           .arg(ed->IdCompTmp)))
        return false;
    RecalcularRenglones(false);
    CalcularTotalesFactura();
    ed->CambioDBGrid = false;
    return true;
}

bool RecargoFijo()
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed)
        return false;
    ed->procesarColumnaRenglon();
    TEncabezadoRecargo e;
    if (!leerEncabezado(*ed, e))
        return false;
    double nuevo = e.ImporteRecargoFijo;
    if (!pedirNumero(*ed, QStringLiteral("Importe Recargo Fijo"), nuevo) || nuevo == e.ImporteRecargoFijo)
        return false;
    // The lines are recomputed with the percentage surcharge as it stands: a price that already
    // carries it does not take it again.
    if (!escribir(*ed, QStringLiteral("UPDATE Tmp_Comprobante SET ImporteRecargoFijo = %1 WHERE (Id_TmpComp = %2);")
                           .arg(SqlFloat(nuevo, 9))
                           .arg(ed->IdCompTmp)))
        return false;
    RecalcularRenglones(false);
    CalcularTotalesFactura();
    ed->CambioDBGrid = false;
    return true;
}
