#include "FacturarXParametro.h"

#include "BorradorComprobante.h"
#include "ConsultaSQL.h"
#include "DescuentosRecargos.h"
#include "DtModArticulos.h"
#include "EditorFacturador.h"
#include "Empresas.h"
#include "GanchosFacturacion.h"
#include "LecturasEnCache.h"
#include "LiteralSQL.h"
#include "PrepararComprobante.h"
#include "RenglonArticulo.h"
#include "RenglonesFacturador.h"
#include "SentenciasFacturador.h"
#include "TerminarComprobante.h"
#include "TiposComprobantes.h"
#include "TotalesFacturaTmp.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QDateTime>
#include <algorithm>

namespace {

// An item holds data when it names an article, a quantity, a code or any of what the shared test
// looks at; the rest of the 128 are gaps.
bool itemConDatos(const TRCompDetalle& d)
{
    return TieneDatosRCompDetalle(d) || d.IdArticulo != 0 || d.Cantidad != 0 || d.Paquetes != 0
        || !d.CodigoArticulo.trimmed().isEmpty();
}

// The company of the document into the editor and the draft header; its name as the caller gives it.
void cargarEmpresa(TEditorFacturador& ed, int idEmpresa, const QString& nombre)
{
    ed.Emp = TREmpresa {};
    if (idEmpresa != 0)
        LeerEmpresa(LeerEmpXId, idEmpresa, ed.Emp);
    if (!nombre.isEmpty())
        ed.Emp.Nombre = nombre;
    CargarEmpresaEnComprobante(ed.Emp);
}

} // namespace

bool AgregarItemFacturador(TEditorFacturador& ed, const TRCompDetalle& item, bool precioConIVA,
    double porcRecargo, int renglones, const TEncabezadoRenglon* encabezado,
    const std::function<bool(int idArticulo, TRArticulo& art)>& articulo)
{
    TRArticulo art;
    if (item.IdArticulo != 0) {
        if (articulo)
            articulo(item.IdArticulo, art);
        else
            LeerArticulo(LeerArtXId, item.IdArticulo, art);
    }
    const QString descripcion = item.DescripcionArticulo.trimmed();
    if (!descripcion.isEmpty())
        art.Descripcion = descripcion;
    const double precioOriginal = item.Precio * (1 + porcRecargo / 100);
    TCambiosFila c;
    if (!descripcion.isEmpty()) {
        c.texto(QStringLiteral("Descripcion"), descripcion, 255);
        if (!item.CodigoArticulo.isEmpty())
            c.texto(QStringLiteral("CodigoArticulo"), item.CodigoArticulo, 20);
    }
    c.fijar(QStringLiteral("Paquetes"), item.Paquetes);
    c.fijar(QStringLiteral("Cantidad"), item.Cantidad);
    c.fijar(QStringLiteral("CantTotal"), item.Cantidad);
    c.fijar(QStringLiteral("CantidadOriginal"), item.Cantidad);
    c.fijar(QStringLiteral("PrecioBase"), item.Precio);
    c.fijar(QStringLiteral("PrecioOriginalArticulo"), precioOriginal);
    c.fijar(QStringLiteral("ImportePantallaunitario"), precioOriginal);
    c.fijar(QStringLiteral("ImportePantallaunitarioSD"), precioOriginal);
    c.fijar(QStringLiteral("PorcDescuento"), item.Descuento);
    c.texto(QStringLiteral("Observacion"), item.Observacion, 255);
    // Unit prices shown with VAT carry the VAT of the price's taxed part.
    const QString conIVA
        = QStringLiteral("ImportePantallaunitario * (1 + (IFNULL(PorcAlicuotaIVA, 0) / 100) * "
                         "(IFNULL(PorcGravadoIVA, 100) / 100))");
    if (renglones >= 0) {
        // The line's own values, its VAT and its number go with the article's in one statement: the
        // price as the column holds it, then the VAT of the rates the article just set; the line
        // follows the ones the caller counted.
        if (precioConIVA)
            c.expresion(QStringLiteral("ImportePantallaunitario"),
                QStringLiteral("CAST(%1 AS DECIMAL(20,9)) * (1 + (IFNULL(PorcAlicuotaIVA, 0) / 100) * "
                               "(IFNULL(PorcGravadoIVA, 100) / 100))")
                    .arg(LiteralSQL(precioOriginal)));
        c.fijar(QStringLiteral("NroRenglon"), renglones + 1);
        // The line is added and filled in one request when every value has a literal.
        const QString inicial = encabezado ? SentenciaInicializarRenglonNuevo(art, c, *encabezado) : QString();
        if (!AgregarRenglon(renglones, inicial))
            return false;
        if (inicial.isEmpty())
            InicializarRenglon(art, &c, encabezado);
        else
            RenglonInicializado(art);
        if (ed.IdRenglonActual == 0)
            return false;
        ed.IdRenglonActual = 0;
        return true;
    }
    if (!AgregarRenglon(renglones))
        return false;
    InicializarRenglon(art);
    if (ed.IdRenglonActual == 0)
        return false;
    if (!c.grabar(ed.conexion(), QStringLiteral("TMP_ComprobanteDetalle"), QStringLiteral("Id_TmpCompDet"),
            ed.IdRenglonActual, ed.IdCompTmp, QStringLiteral("MyQTmpComprobanteDetalle")))
        return false;
    if (precioConIVA
        && !EjecutaSQL(ed.conexion(), kPropietarioFacturador, QStringLiteral("MyQTmpComprobanteDetalle"),
            QStringLiteral("UPDATE TMP_ComprobanteDetalle\n  SET ImportePantallaunitario:= %1\n"
                           "WHERE (Id_TmpCompDet = %2)AND(Id_TmpComp = %3);")
                .arg(conIVA)
                .arg(ed.IdRenglonActual)
                .arg(ed.IdCompTmp)))
        return false;
    NumerarRenglon();
    ed.IdRenglonActual = 0;
    return true;
}

bool EditorFacturadorYaAbierto()
{
    if (!FacturadorAbierto())
        return false;
    MsjError(QStringLiteral("Editor de Comprobantes, ya se encuentra abierto"));
    return true;
}

bool PrepararFacturarXParametro(
    TEditorFacturador& ed, const TRComprobante& comp, bool copiaExacta, bool muestraDlgs, const TRFormaPago& formaPago)
{
    ed.IdPtoVtaDef = comp.IdPtoVta;
    ed.EsMovIntStk = SCStock.contiene(comp.TipoComprobante);
    cargarEmpresa(ed, comp.IdEmpresa, comp.NombreEmpresa);
    TCambiosFila c;
    c.fijar(QStringLiteral("Id_Sucursal"), comp.IdSucursal);
    c.fijar(QStringLiteral("Id_PtoVta"), comp.IdPtoVta);
    c.fijar(QStringLiteral("Tipo"), comp.TipoComprobante);
    if (!comp.Divisa.isNull())
        c.fijar(QStringLiteral("DivisaComprobante"), QString(comp.Divisa));
    c.texto(QStringLiteral("CONCEPTO"), comp.Concepto, 60);
    c.fijar(QStringLiteral("Id_Vendedor"), comp.IdVendedor);
    c.texto(QStringLiteral("EmpresaNombre"), comp.NombreEmpresa, 40);
    c.texto(QStringLiteral("DIRECCION"), comp.DireccionEmpresa, 40);
    c.texto(QStringLiteral("Localidad"), comp.LocalidadEmpresa, 20);
    c.fijar(QStringLiteral("CodPROV"), comp.CodigoProvincia);
    if (!c.grabar(ed.conexion(), QStringLiteral("TMP_Comprobante"), QStringLiteral("Id_TmpComp"), ed.IdCompTmp,
            ed.IdCompTmp, QStringLiteral("MyQComprobante")))
        return false;

    if (copiaExacta) {
        if (!CopiarCalculoAComprobanteTmp(comp.IdComprobante))
            return false;
        ed.PreparaPercepciones();
        ed.PreparaDeposito();
        PendienteIgualCantidad();
        ed.InicializoComp = true;
    } else {
        if (!ed.InicComprobante() || !CargarComprobanteBase(comp, QString()))
            return false;
    }
    ed.MuestraDlgs = muestraDlgs;
    ed.FormaPagoParam = formaPago;
    RecalcularRenglones(false);
    CalcularTotalesFactura();
    MarcarRenglonesConDescuento();
    AsignarPuedeSuperarCantidad(true);
    return true;
}

qint64 FacturarXParametroSinVentana(
    TFacturador tipo, const TRComprobante& comp, bool copiaExacta, bool muestraDlgs, const TRFormaPago& formaPago)
{
    if (comp.IdComprobante == 0) {
        MsjError(QStringLiteral("El Comprobante no se encuentra"));
        return 0;
    }
    if (EditorFacturadorYaAbierto())
        return 0;
    TEditorFacturador ed(tipo);
    // Without a window the user's rights on the editor's actions (vehicles, lotes …) still hold.
    if (GanchosFacturacion::accionesEditor)
        ed.Acciones = GanchosFacturacion::accionesEditor();
    ed.ModoEdicionFact = TMEFNormal;
    ed.IdUltCompGenerado = 0;
    if (!ed.InicFacturador())
        return 0;
    ed.ShowForm = false;
    ed.EsFacturadorXParametro = true;
    ed.EsExpress = true;
    ed.MuestraDlgs = muestraDlgs;
    if (PrepararFacturarXParametro(ed, comp, copiaExacta, muestraDlgs, formaPago))
        Terminar();
    // Whatever was not saved goes with the editor.
    if (ed.IdCompTmp != 0 && ed.InicializoComp)
        CancelarComprobante(false);
    return ed.IdUltCompGenerado;
}

bool FacturarExpressXParametro(TFacturador tipo, const TRComprobante& comp, const TARCompDetalle& items,
    bool muestraDlgs, const QString& nota, qint64& idComp, const std::function<bool(TEditorFacturador& ed)>& cabecera,
    const TLectoresExpress& lectores)
{
    idComp = 0;
    if (std::none_of(items.begin(), items.end(), itemConDatos))
        return false;
    if (EditorFacturadorYaAbierto())
        return false;
    // The lines, the totals and the save calculate the totals several times: the own company's
    // settings they need are read once for this document, as are the look-ups the editor repeats
    // (points of sale, rates, the time).
    TLecturasTotalesGrabacion lecturas;
    TLecturasEnCache lecturasDocumento;
    TEditorFacturador ed(tipo);
    // Without a window the user's rights on the editor's actions (vehicles, lotes …) still hold.
    if (GanchosFacturacion::accionesEditor)
        ed.Acciones = GanchosFacturacion::accionesEditor();
    ed.ModoEdicionFact = TMEFNormal;
    ed.IdUltCompGenerado = 0;
    if (!ed.InicFacturador())
        return false;
    ed.EsExpress = true;
    ed.ShowForm = false;
    ed.MuestraDlgs = muestraDlgs;
    // The company's columns go with the header's first read.
    ed.Emp = TREmpresa {};
    if (comp.IdEmpresa != 0
        && (lectores.empresa ? lectores.empresa(comp.IdEmpresa, ed.Emp) : LeerEmpresa(LeerEmpXId, comp.IdEmpresa, ed.Emp)))
        RecordarCuentaCCDelDocumento(ed.Emp);
    const QString sentenciasEmpresa = SentenciasEmpresaEnComprobante(ed.Emp);
    if (sentenciasEmpresa.isEmpty())
        CargarEmpresaEnComprobante(ed.Emp);
    ed.IdPtoVtaDef = comp.IdPtoVta;
    bool ok = ed.InicComprobante(sentenciasEmpresa);
    // The header's own values go with the header's read for the lines when nothing comes between.
    QString sentenciaCabecera;
    if (ok) {
        TCambiosFila c;
        if (comp.Fecha.isValid())
            c.fijar(QStringLiteral("Fecha_y_Hora"), QDateTime(comp.Fecha, comp.Hora.isValid() ? comp.Hora : QTime(0, 0)));
        if (comp.FechaLibroIVA.isValid())
            c.fijar(QStringLiteral("FechaLibroIVA"), comp.FechaLibroIVA);
        c.fijar(QStringLiteral("Id_Vendedor"), comp.IdVendedor);
        if (!comp.NroComprobante.isEmpty())
            c.texto(QStringLiteral("Numero"), comp.NroComprobante, 20);
        c.texto(QStringLiteral("CONCEPTO"), comp.Concepto, 60);
        if (!nota.isEmpty())
            c.fijar(QStringLiteral("Nota"), nota);
        if (!comp.NroCompHasta.isEmpty())
            c.texto(QStringLiteral("CondPago"), comp.NroCompHasta, 100);
        if (!cabecera)
            sentenciaCabecera = c.sentencia(QStringLiteral("TMP_Comprobante"), QStringLiteral("Id_TmpComp"),
                ed.IdCompTmp, ed.IdCompTmp);
        if (sentenciaCabecera.isEmpty())
            ok = c.grabar(ed.conexion(), QStringLiteral("TMP_Comprobante"), QStringLiteral("Id_TmpComp"),
                ed.IdCompTmp, ed.IdCompTmp, QStringLiteral("MyQComprobante"));
    }
    if (ok && cabecera)
        ok = cabecera(ed);
    if (ok) {
        // The header as the lines read it, with the VAT condition the prices depend on: one read for
        // the type, the surcharge and every line (the lines do not change it).
        TEncabezadoRenglon encabezado;
        const bool leida = LeerEncabezadoRenglon(ed, encabezado, sentenciaCabecera);
        // The header's values did not reach the draft: nothing more is written.
        if (!leida && !sentenciaCabecera.isEmpty())
            ok = false;
        const quint8 tipo = encabezado.Tipo;
        const double porcRecargo = encabezado.PorcRecargo;
        const quint8 clase = GetClaseLetraComprobante(tipo);
        // Letter classes C and E show prices without VAT.
        const bool conIVA
            = leida && EsPrecioConIVAIncluidoCondIVA(encabezado.CodCondIVA) && clase != 3 && clase != 4;
        // Without the caller's hook the draft has no line yet: the lines are counted here.
        int renglones = cabecera ? -1 : 0;
        for (const TRCompDetalle& item : items) {
            if (!ok)
                break;
            if (!itemConDatos(item))
                continue;
            if (!AgregarItemFacturador(ed, item, conIVA, porcRecargo, renglones,
                    renglones >= 0 && leida ? &encabezado : nullptr, lectores.articulo)) {
                ok = false;
                break;
            }
            if (renglones >= 0)
                ++renglones;
        }
    }
    if (ok) {
        RecalcularRenglones(false);
        CalcularTotalesFactura();
        Terminar();
    }
    if (ed.IdCompTmp != 0 && ed.InicializoComp)
        CancelarComprobante(false);
    idComp = ed.IdUltCompGenerado;
    return idComp != 0;
}
