#include "ImprimeCertificadoRetencion.h"

#include "ComprobantesImpGral.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesAfectados.h"
#include "DtModComprobantesConsultas.h"
#include "DtModComprobantesImpGral.h"
#include "DtModComprobantesNumeracion.h"
#include "DtModComprobantesTributos.h"
#include "Empresas.h"
#include "ImprimeComprobante.h"
#include "RegistroEntidad.h"
#include "TiposComprobantes.h"
#include "qmkFecha.h"
#include "qmkForms.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkString.h"

#include <memory>

namespace {

constexpr quint8 kTipoGanancias = 100;
constexpr quint8 kTipoSUSS = 115;

void set(const QString& nombre, const QString& valor)
{
    SetVariableFormulario(nombre, 0, valor, 0);
}

QString pesos(double v)
{
    return QStringLiteral("$ ") + FormatFloat(GetFormatoImporte(), v);
}

void imprimirCertificado(const TRComprobante& c, bool ingresosBrutos)
{
    if (!FormularioCargado) {
        MsjError(QStringLiteral("No Determino el formulario previamente"));
        return;
    }
    TDtModComprobantesImpGral* dm = CreaDtModComprobantesImpGral();
    TRComprobante h;
    LeerComprobante(c.IdComprobante, h);
    auto tributos = std::make_unique<TAROtrosTributos>();
    if (!LeerOtrosTributosComprobante(c.IdComprobante, true, *tributos))
        return;
    const TROtrosTributos& t = tributos->front();
    const bool sueldo = h.Concepto.contains(QStringLiteral("Recibo de Sueldo"), Qt::CaseInsensitive);
    const bool devolucion = t.EsDevolucion;
    TREmpresa e;
    LeerEmpresa(LeerEmpXId, c.IdEmpresa, e);
    const int idPagado = GetIdComprobanteAfectado(c.IdComprobante);
    TRComprobante pagado;
    LeerComprobante(idPagado, pagado);

    LimpiaValoresFormulario();
    LlenaVariablesEmisor();
    if (DtMod) {
        auto suc = [](const char* campo) { return DtMod->SucursalTexto(QLatin1String(campo)); };
        set(QStringLiteral("NombreEmisor"), suc("Nombre"));
        set(QStringLiteral("DireccionEmisor"), QStringLiteral("Calle: ") + suc("Direccion"));
        set(QStringLiteral("LocalidadEmisor"),
            QStringLiteral("Localidad: ") + suc("Localidad") + QStringLiteral(" - Provincia : ")
                + GetNombreProvincia(DtMod->SucursalInt(QStringLiteral("CodigoProvincia")))
                + QStringLiteral(" - C.P : ") + suc("CodPostal"));
    }
    set(QStringLiteral("NombreCliente"), e.Nombre);
    set(QStringLiteral("NombreFantasiaCliente"), e.NombreFantasia);
    set(QStringLiteral("DireccionCliente"), QStringLiteral("Calle: ") + e.Direccion);
    set(QStringLiteral("LocalidadCliente"),
        QStringLiteral("Localidad: ") + e.Localidad + QStringLiteral(" - Provincia : ") + e.Provincia
            + QStringLiteral(" - C.P : ") + e.CodPostal);
    set(QStringLiteral("NroCUITCliente"), e.CUIT);
    SetVariableFormulario(QStringLiteral("FechaComprobante"), 0, h.Fecha, 0);
    set(QStringLiteral("FechaComprobanteDia"), h.Fecha.toString(QStringLiteral("dd")));
    set(QStringLiteral("FechaComprobanteMes"), h.Fecha.toString(QStringLiteral("MM")));
    set(QStringLiteral("FechaComprobanteAno"),
        h.Fecha.isValid() ? QString::number(h.Fecha.year()) : QString());
    set(QStringLiteral("FechaEnLetras"), FechaEnLetras(h.Fecha));

    if (ingresosBrutos) {
        set(QStringLiteral("DomicilioCompletoCliente"),
            ArmarDomicilio(QString(), e.Localidad, e.Provincia, QString(), e.CodPostal));
        set(QStringLiteral("NroCompYNroPtoVta"), h.NroComprobante);
        set(QStringLiteral("ValorGen1"), GetNombreYNroComprobante(idPagado));
        set(QStringLiteral("ValorGen2"), pesos(t.BaseImp));
        set(QStringLiteral("ValorGen3"), QStringLiteral("% ") + FormatFloat(GetFormatoImporte(), t.Porc));
        set(QStringLiteral("ValorGen4"), pesos(h.Total));
    } else {
        const bool suss = c.TipoComprobante == kTipoSUSS;
        set(QStringLiteral("NroCompYNroPtoVta"),
            suss ? h.NroComprobante
                 : QStringLiteral("0000-") + FormateaNroComprobante(h.NroPtoVta, h.NroComprobante));
        if (suss)
            set(QStringLiteral("ValorGen1"), QStringLiteral("Contribución SUSS"));
        else
            set(QStringLiteral("ValorGen1"),
                t.CodigoRegimen.trimmed() == QLatin1String("499")
                    ? QStringLiteral("Impuesto al Valor Agregado")
                    : QStringLiteral("Impuesto a las Ganancias"));
        // A regime the table does not hold prints no description rather than another regime's.
        if (suss)
            set(QStringLiteral("ValorGen2"), t.Concepto);
        else if (sueldo)
            set(QStringLiteral("ValorGen2"),
                QStringLiteral("Rentas del Trabajo Personal bajo Relación de Dependencia"));
        else
            set(QStringLiteral("ValorGen2"),
                PartirLineas(50, DescripcionRegimenRetGanancias(t.CodigoRegimen)));
        set(QStringLiteral("ValorGen3"),
            sueldo || devolucion ? c.Concepto : GetNombreYNroComprobante(idPagado));
        if (!sueldo)
            set(QStringLiteral("ValorGen4"), pesos(AbsolutoDe(pagado.Total)));
        set(QStringLiteral("ValorGen5"), pesos(AbsolutoDe(h.Total)));
        set(QStringLiteral("ValorGen6"), QStringLiteral("NO"));
        if (devolucion)
            set(QStringLiteral("ValorGen7"), QStringLiteral("0000-") + GetNroComprobanteFormateado(idPagado));
    }

    int copias = CopiasTipoCmp(c.IdPtoVta, c.TipoComprobante);
    if (!CopiasComprobante(c, dm->OnlyPDF, copias))
        return;
    const QString base = NombreBaseComprobante(c);
    TLlamadaImprimeFormulario l;
    l.titulo = base;
    l.archivoFrm = ArchivoFormularioCargado;
    l.multiHoja = false;
    // Every certificate prints on the printer set for income-tax certificates.
    l.impresora = ImpresoraTipoCmp(quint8(h.IdPtoVta), kTipoGanancias);
    RenderizarPorPuntoDeVenta(l, c, copias);
}

} // namespace

void ImprimeCertificadoRetencion(const TRComprobante& c)
{
    imprimirCertificado(c, false);
}

void ImprimeCertificadoRetencionIB(const TRComprobante& c)
{
    imprimirCertificado(c, true);
}
