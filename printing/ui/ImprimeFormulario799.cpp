#include "ImprimeFormulario799.h"

#include "ComprobantesImpGral.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesConsultas.h"
#include "DtModComprobantesImpGral.h"
#include "DtModComprobantesNumeracion.h"
#include "Empresas.h"
#include "ImprimeComprobante.h"
#include "TiposComprobantes.h"
#include "ZtWinReg.h"
#include "qmkForms.h"
#include "qmkNumero.h"
#include "qmkString.h"

namespace {

const QString kPropietario = QStringLiteral("DtModComprobantesImpGral");

void set(const QString& nombre, const QVariant& valor, int renglon = 0)
{
    SetVariableFormulario(nombre, renglon, valor, 2);
}

void imprimir(const QString& titulo)
{
    TLlamadaImprimeFormulario l;
    l.titulo = titulo;
    l.archivoFrm = ArchivoFormularioCargado;
    l.previsualizar = true;
    l.multiHoja = false;
    l.copias = 1;
    l.impresora = ZtWinReg ? ZtWinReg->WRegGetPrinterIndex(1) : 0;
    RenderizarComprobante(l);
}

} // namespace

void ImprimeFormulario799(quint16 codigo, const QString& periodo, const TAROtrosTributos& otrosTributos,
    const QDate& fecha, const TRComprobante& c, bool, QString& archivoPdf)
{
    archivoPdf.clear();
    if (codigo == 780) {
        LimpiaValoresFormulario();
        LlenaVariablesEmisor();
        set(QStringLiteral("FechaComprobante"), fecha);
        set(QStringLiteral("Periodo"), periodo);
        for (int i = 1; i <= int(otrosTributos.size()); ++i) {
            const TROtrosTributos& t = otrosTributos[size_t(i - 1)];
            if (t.Importe == 0)
                continue;
            set(QStringLiteral("RValorGenA1"), t.CodigoImpuesto, i);
            set(QStringLiteral("RValorGenA2"), QStringLiteral("027"), i);
            set(QStringLiteral("RValorGenA3"), QStringLiteral("027"), i);
            set(QStringLiteral("RValorGenA4"), t.Concepto, i);
            set(QStringLiteral("RValorGenA5"), FormatFloat(GetFormatoImporte(), t.Importe), i);
        }
        imprimir(QStringLiteral("AFIPForm799s Periodo ") + periodo);
        return;
    }
    if (codigo == 781) {
        LimpiaValoresFormulario();
        LlenaVariablesEmisor();
        set(QStringLiteral("NombreCliente"), c.NombreEmpresa);
        set(QStringLiteral("NroCUITCliente"), c.NroCUIT);
        set(QStringLiteral("TipoComprobante"),
            QString::number(GetTipoAFIP(c.TipoComprobante)).rightJustified(2, u'0') + u' '
                + GetNombreTipoComp(c.TipoComprobante));
        set(QStringLiteral("NroCompYNroPtoVta"), FormateaNroComprobante(c.NroPtoVta, c.NroComprobante));
        set(QStringLiteral("FechaComprobante"), c.Fecha);
        set(QStringLiteral("TotalComprobante"), c.Total);
        set(QStringLiteral("CAIE"), c.CAIE);
        imprimir(QString());
        return;
    }
    imprimir(QString());
}

void ImprimeCOT(qint64 idCOT, int, QString& archivoPdf)
{
    archivoPdf.clear();
    if (idCOT == 0)
        return;
    if (!DtModComprobantesImpGral)
        CreaDtModComprobantesImpGral();
    LimpiaValoresFormulario();
    LlenaVariablesEmisor();

    QString transporte = QStringLiteral("TRANSPORTE PROPIO");
    QString patente;
    QString nroInt;
    ConsultaSQL q(ConexionDtMod(), kPropietario, QStringLiteral("MyQGen"));
    q.preparar(QStringLiteral("SELECT * FROM COTS WHERE (Id_Cot = ?)"));
    q.enlazar(0, idCOT);
    if (q.ejecutarPreparada() && q.siguiente()) {
        const qint64 idTransporte = q.valor(QStringLiteral("Id_EmpTransporte")).toLongLong();
        if (idTransporte != 0) {
            TREmpresa e;
            if (LeerEmpresa(LeerEmpXId, idTransporte, e)) {
                transporte = e.Nombre;
                set(QStringLiteral("CodigoTransporte"), e.Codigo);
                set(QStringLiteral("NroCUITTransporte"), e.CUIT);
            }
        }
        patente = q.valor(QStringLiteral("Patente")).toString();
        nroInt = q.valor(QStringLiteral("NroIntCOT")).toString();
        set(QStringLiteral("FechaComprobante"), q.valor(QStringLiteral("FechaSalida")).toDate());
        set(QStringLiteral("HoraComprobante"), q.valor(QStringLiteral("HoraSalida")).toTime());
        set(QStringLiteral("NroComprobante"), nroInt);
        set(QStringLiteral("CAIE"), q.valor(QStringLiteral("CodigoCOT")).toString());
    }
    set(QStringLiteral("NombreTransporte"), transporte + QStringLiteral(" - Patente : ") + patente);

    ConsultaSQL d(ConexionDtMod(), kPropietario, QStringLiteral("MyQGen"));
    d.preparar(QStringLiteral("SELECT * FROM COTSComprobantes WHERE (Id_Cot = ?) AND NOT(Estado = 22) ORDER BY Id_COTComp"));
    d.enlazar(0, idCOT);
    if (d.ejecutarPreparada()) {
        int k = 1;
        while (d.siguiente() && k <= kCantValoresVariable) {
            const int idComp = d.valor(QStringLiteral("Id_Comp")).toInt();
            TRComprobante c;
            InicRComprobante(c);
            if (LeerComprobante(idComp, c))
                set(QStringLiteral("RValorGenA1"), c.Fecha.toString(QStringLiteral("dd-MM-yy")), k);
            set(QStringLiteral("RValorGenA2"), GetNombreAbrevYNroComprobante(idComp), k);
            set(QStringLiteral("RValorGenA3"),
                ArmarDomicilio(d.valor(QStringLiteral("DireccionDestino")).toString() + u' '
                        + d.valor(QStringLiteral("DireccionNroDestino")).toString(),
                    d.valor(QStringLiteral("LocalidadDestino")).toString(),
                    d.valor(QStringLiteral("ProvinciaDestino")).toString(), QString(), QString()),
                k);
            ++k;
        }
    }
    imprimir(QStringLiteral("COT Nro ") + nroInt);
}
