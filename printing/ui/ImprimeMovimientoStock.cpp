#include "ImprimeMovimientoStock.h"

#include "ComprobantesImpGral.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "DtModComprobantesAfectados.h"
#include "DtModComprobantesConsultas.h"
#include "DtModComprobantesDetalle.h"
#include "DtModComprobantesImpGral.h"
#include "DtModComprobantesNumeracion.h"
#include "ImprimeComprobante.h"
#include "RegistroEntidad.h"
#include "TiposComprobantes.h"
#include "ZtWinReg.h"
#include "qmkForms.h"
#include "qmkNumero.h"

#include <memory>

namespace {

void set(const QString& nombre, const QVariant& valor, quint8 decimales = 0)
{
    SetVariableFormulario(nombre, 0, valor, decimales);
}

QString campo(const QSqlRecord& r, const char* nombre)
{
    const int i = r.indexOf(QLatin1String(nombre));
    return i < 0 ? QString() : r.value(i).toString();
}

} // namespace

void ImprimeMovimientoStock(const TRComprobante& c, bool, QString& archivoPdf)
{
    archivoPdf.clear();
    LimpiaValoresFormulario();
    LlenaVariablesEmisor();
    const QString nombreTipo = GetNombreTipoComp(c.TipoComprobante);
    const QString legal = FormateaNroComprobante(c.NroPtoVta, c.NroComprobante);
    set(QStringLiteral("FechaComprobante"), c.Fecha);
    set(QStringLiteral("NombreYNroCompleto"), nombreTipo + u' ' + legal);
    set(QStringLiteral("NroCompYNroPtoVta"), legal);
    set(QStringLiteral("NombreComprobante"), nombreTipo);
    set(QStringLiteral("ConceptoComprobante"), c.Concepto);
    set(QStringLiteral("HoraComprobante"), c.Hora);
    set(QStringLiteral("UsuarioComprobante"), GetUsuarioComprobante(c.IdComprobante));

    auto afectados = std::make_unique<TARComprobante>();
    GetIdsComprobantesAfectadosScope(c.IdComprobante, *afectados);
    const int idAfectado = afectados->front().IdComprobante;
    if (idAfectado == 0)
        return;
    const quint8 unidades = quint8(GetDecimalesUnidades());
    const quint8 precios = quint8(GetDecimalesPrecios());
    set(QStringLiteral("CantidadArticuloComp"), GetCantTotalComprobante(idAfectado), unidades);
    int k = 1;
    for (const QSqlRecord& r : LeerRenglonesVentas(idAfectado)) {
        SetVariableFormulario(QStringLiteral("CodigoArticuloRn"), k, campo(r, "CodigoArticulo"), 0);
        SetVariableFormulario(QStringLiteral("CodigoExtArticuloRn"), k, campo(r, "CodigoArticuloExtenso"), 0);
        SetVariableFormulario(QStringLiteral("CodArtProveedorRn"), k, campo(r, "CodigoProveedor"), 0);
        SetVariableFormulario(
            QStringLiteral("CantidadRn"), k, r.value(QStringLiteral("Cantidad")).toDouble(), unidades);
        SetVariableFormulario(
            QStringLiteral("PiezasRn"), k, r.value(QStringLiteral("Piezas")).toDouble(), precios);
        SetVariableFormulario(QStringLiteral("DescripcionRn"), k, campo(r, "DescripcionArticulo"), 0);
        ++k;
    }
    TLlamadaImprimeFormulario l;
    l.titulo = c.Concepto;
    l.archivoFrm = ArchivoFormularioCargado;
    l.previsualizar = true;
    l.multiHoja = false;
    l.copias = 0;
    l.impresora = ZtWinReg ? ZtWinReg->WRegGetPrinterIndex(1) : 0;
    RenderizarComprobante(l);
}

void ImprimeEtiquetasBultos(const TRComprobante& c)
{
    const TDtModComprobantesImpGral* dm = DtModComprobantesImpGral;
    if (!dm)
        return;
    const QList<QSqlRecord>& renglones = dm->MyQCompDetCalc;
    for (int i = 1; i <= renglones.size(); ++i)
        BlanqueaRenglonFormulario(i);
    const quint8 idPtoVta = quint8(c.IdPtoVta);
    for (const QSqlRecord& r : renglones) {
        BlanqueaRenglonFormulario(1);
        LlenaVariablesRenglonCalc(r, 1);
        const int paquetes = ParteEntera(r.value(QStringLiteral("Paquetes")).toDouble());
        for (int p = 1; p <= paquetes; ++p) {
            SetVariableFormulario(QStringLiteral("CantidadRn"), 1,
                GetCantidadXPaqueteDeArticulo(r.value(QStringLiteral("Id_Articulo")).toInt()), 0);
            SetVariableFormulario(QStringLiteral("BultosDelComprobante"), 0,
                QString::number(p) + u'/' + QString::number(paquetes), 0);
            TLlamadaImprimeFormulario l;
            l.titulo = QStringLiteral("Caja - ") + r.value(QStringLiteral("CodigoArticulo")).toString();
            l.archivoFrm = ArchivoFormularioCargado;
            l.previsualizar = PrevisualizaTipoCmp(idPtoVta, c.TipoComprobante);
            l.multiHoja = false;
            l.copias = 1;
            l.impresora = ImpresoraTipoCmp(idPtoVta, c.TipoComprobante);
            RenderizarComprobante(l);
        }
    }
}
