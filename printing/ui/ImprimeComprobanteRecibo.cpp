#include "ImprimeComprobanteRecibo.h"

#include "ActPreciosArticulo.h"
#include "ComprobantesImpGral.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesConsultas.h"
#include "DtModComprobantesImpGral.h"
#include "DtModComprobantesNumeracion.h"
#include "DtModComprobantesTributos.h"
#include "Empresas.h"
#include "GanchosOperaciones.h"
#include "ImprimeComprobante.h"
#include "RegistroEntidad.h"
#include "TiposComprobantes.h"
#include "ZtWinReg.h"
#include "qmkFecha.h"
#include "qmkForms.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkString.h"

#include <QRegularExpression>
#include <memory>

namespace {

constexpr quint8 kTipoFinanciacion = 40;
constexpr quint8 kTipoIntereses = 57;
const QString kBlanco = QStringLiteral(" ");

void set(const QString& nombre, const QVariant& valor, quint8 decimales = 0)
{
    SetVariableFormulario(nombre, 0, valor, decimales);
}

void setR(const char* nombre, int renglon, const QString& valor)
{
    SetVariableFormulario(QLatin1String(nombre), renglon, valor, 0);
}

QString importe(double v)
{
    return FormatFloat(GetFormatoImporte(), v);
}

QString importe20(double v)
{
    return importe(v).rightJustified(20, u' ');
}

QString fecha(const QDate& d)
{
    return FechaATexto(true, d);
}

QString nombreDivisa(QChar codigo)
{
    // No letter is the base currency.
    return GetNombreDivisaArticulo(codigo.isNull() || codigo.isSpace() ? QChar(u'P') : codigo);
}

void variablesComprobante(const TRComprobante& c, const TRComprobante& h, const QString& nota)
{
    TREmpresa e;
    LeerEmpresa(LeerEmpXId, h.IdEmpresa, e);
    const QChar modelo = LetraDeComprobante(h.TipoComprobante, QChar());
    set(QStringLiteral("ModeloComprobante"), modelo.isNull() ? QString() : QString(modelo));
    set(QStringLiteral("TipoComprobante"), GetNombreTipoComp(h.TipoComprobante));
    set(QStringLiteral("CodigoCliente"), h.CodigoEmpresa);
    set(QStringLiteral("NombreCliente"), h.NombreEmpresa);
    set(QStringLiteral("NombreFantasiaCliente"), e.NombreFantasia);
    set(QStringLiteral("CodYNomCliente"), h.NombreEmpresa + QStringLiteral(" (") + h.CodigoEmpresa + u')');
    set(QStringLiteral("DireccionCliente"),
        ArmarDomicilio(h.DireccionEmpresa, QString(), QString(), QString(), e.CodPostal));
    set(QStringLiteral("LocalidadCliente"), h.LocalidadEmpresa);
    set(QStringLiteral("ProvinciaCliente"), h.ProvinciaEmpresa);
    set(QStringLiteral("LocalidadProvinciaCliente"),
        ArmarDomicilio(QString(), h.LocalidadEmpresa, h.ProvinciaEmpresa, QString(), e.CodPostal));
    set(QStringLiteral("DomicilioCompletoCliente"),
        ArmarDomicilio(h.DireccionEmpresa, h.LocalidadEmpresa, h.ProvinciaEmpresa, GetNombrePais(e.IdPais),
            e.CodPostal));
    set(QStringLiteral("TelefonoCliente"), e.Telefono);
    set(QStringLiteral("FaxCliente"), e.FAX);
    set(QStringLiteral("CodPostalCliente"), e.CodPostal);
    set(QStringLiteral("NroCUITCliente"), h.NroCUIT);
    set(QStringLiteral("CondIVACliente"), GetNombreCondIVA(h.CodCondIva));
    set(QStringLiteral("CodCondIVACliente"), QString::number(h.CodCondIva));
    const auto x = [&h](int cond) { return h.CodCondIva == cond ? QStringLiteral("X") : QString(); };
    set(QStringLiteral("CondIVACliCFinalX"), x(1));
    set(QStringLiteral("CondIVACliRespInscX"), x(2));
    set(QStringLiteral("CondIVACliMonoX"), x(7));
    set(QStringLiteral("CondIVACliExentoX"), x(4));
    set(QStringLiteral("ExpresoCliente"), e.Expreso);
    set(QStringLiteral("CodProveedorCliente"), e.CodigoParaElCliente);
    set(QStringLiteral("ContactoCliente"), e.Contacto);
    set(QStringLiteral("EMailCliente"), e.EMail);
    set(QStringLiteral("WebCliente"), e.PaginaWeb);
    set(QStringLiteral("FechaComprobante"), h.Fecha);
    set(QStringLiteral("FechaComprobanteDia"), h.Fecha.toString(QStringLiteral("dd")));
    set(QStringLiteral("FechaComprobanteMes"), h.Fecha.toString(QStringLiteral("MM")));
    set(QStringLiteral("FechaComprobanteAno"),
        h.Fecha.isValid() ? QString::number(h.Fecha.year()) : QString());
    set(QStringLiteral("NombreComprobante"), GetNombreTipoComp(c.TipoComprobante));
    set(QStringLiteral("NroCompYNroPtoVta"), FormateaNroComprobante(h.NroPtoVta, h.NroComprobante));
    set(QStringLiteral("ConceptoComprobante"), h.Concepto);
    set(QStringLiteral("ValorGen1"), HoraATexto(true, h.Hora));
    set(QStringLiteral("SubtotalComprobante"), h.SubTotal, 2);
    set(QStringLiteral("ImporteIVA2"), h.IVA, 2);
    set(QStringLiteral("TotalComprobante"), h.Total, 2);
    set(QStringLiteral("PorcentajeIVA2"), QStringLiteral("21"));
    QString letras1, letras2;
    ImporteEnLetras(h.Total, letras1, letras2);
    set(QStringLiteral("ImporteEnLetras1"), letras1);
    set(QStringLiteral("ImporteEnLetras2"), letras2);
    set(QStringLiteral("NombreYNroCompleto"),
        GetNombreTipoComp(c.TipoComprobante) + u' ' + FormateaNroComprobante(c.NroPtoVta, c.NroComprobante));
    set(QStringLiteral("NombreDivisaFacturacion"), QStringLiteral("Son ") + nombreDivisa(c.Divisa));
    set(QStringLiteral("LeyendaSaldoCtaCteCliente"), LeyendaSaldoCtaCte(c.SaldoCtaCte));
    set(QStringLiteral("SaldoCtaCteCliente"), AbsolutoDe(c.SaldoCtaCte), 2);
    if (nota.isEmpty())
        return;
    const QStringList lineas = nota.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (int i = 0; i < lineas.size(); ++i)
        set(QStringLiteral("NotaComprobante") + QString::number(i + 1), lineas.at(i));
}

// The payment text of an applied document for the installations that print it instead of the
// running sum; stop tells that the list ends after this row.
QString textoPago(const QSqlRecord& fila, const TRComprobante& a, int idEmpresa, bool& stop)
{
    const double saldoPos = fila.value(QStringLiteral("SaldoPos")).toDouble();
    const double saldoAnt = fila.value(QStringLiteral("SaldoAnt")).toDouble();
    if (fila.value(QStringLiteral("TipoAfectado")).toInt() == kTipoIntereses
        && GetCantComprobantesEmpresa(idEmpresa, { kTipoFinanciacion }, { 1, 2 }, QDate(), QDate()) > 0)
        return QString();
    QString t = QStringLiteral("Pago ")
        + (a.TipoComprobante == kTipoIntereses ? QStringLiteral("Intereses punitorios") : a.Concepto);
    if (saldoPos != 0)
        t += a.TipoComprobante == kTipoFinanciacion ? QStringLiteral(" ( Saldo )")
                                                    : QStringLiteral(" ( A Cuenta )");
    else if (saldoAnt != a.Total)
        t += QStringLiteral(" ( Saldo )");
    t = RellenarDerecha(t, 60, u'.') + QStringLiteral(": $ ");
    if (a.TipoComprobante == kTipoFinanciacion) {
        stop = true;
        return t
            + importe(
                GanchosOperaciones::GetSaldoCtaCte ? GanchosOperaciones::GetSaldoCtaCte(idEmpresa) : 0.0);
    }
    return t + importe(fila.value(QStringLiteral("ImporteAplicado")).toDouble());
}

void comprobantesAfectados(const QList<QSqlRecord>& filas, int idEmpresa)
{
    const bool pelvar = InterruptorCliente("EsPelvar");
    double acumulado = 0;
    int i = 1;
    for (const QSqlRecord& f : filas) {
        TRComprobante a;
        LeerComprobante(f.value(QStringLiteral("Id_ComprobanteAfectado")).toInt(), a);
        const double aplicado = f.value(QStringLiteral("ImporteAplicado")).toDouble();
        acumulado += aplicado;
        setR("RValorGenA1", i, fecha(a.Fecha));
        setR("RValorGenA2", i,
            GetNombreAbrevYNroComprobante(f.value(QStringLiteral("Id_ComprobanteAfectado")).toInt()));
        setR("RValorGenA3", i, fecha(a.Vence));
        setR("RValorGenA4", i, importe20(a.Total));
        setR("RValorGenA5", i, importe20(f.value(QStringLiteral("SaldoAnt")).toDouble()));
        setR("RValorGenA6", i, importe20(aplicado));
        setR("RValorGenA7", i, importe20(f.value(QStringLiteral("SaldoPos")).toDouble()));
        setR("RValorGenA8", i, a.Estado == 1 ? QStringLiteral("Total") : QStringLiteral("Parcial"));
        setR("RValorGenA9", i, GetNombreEstadoComp(a.Estado));
        bool stop = false;
        setR("RValorGenA10", i, pelvar ? textoPago(f, a, idEmpresa, stop) : importe20(acumulado));
        if (stop)
            break;
        ++i;
    }
}

void blancos(int j, int desde, int hasta)
{
    for (int b = desde; b <= hasta; ++b)
        SetVariableFormulario(QStringLiteral("RValorGenB") + QString::number(b), j, kBlanco, 0);
}

void medioDePago(const QSqlRecord& f, int j, bool pelvar)
{
    const QString abrev = f.value(QStringLiteral("MPAbrev")).toString();
    const int id = f.value(QStringLiteral("Id_ComprobanteModoPago")).toInt();
    int clase = f.value(QStringLiteral("TipoCompModoPago")).toInt();
    if (SCNCreditoVenta.contiene(clase) || SCNCreditoCompra.contiene(clase))
        clase = 18;
    setR("RValorGenB1", j, abrev);
    switch (clase) {
    case 18: {
        blancos(j, 2, 9);
        TRComprobante nc;
        if (LeerComprobante(id, nc)) {
            setR("RValorGenB4", j, fecha(nc.Fecha));
            setR("RValorGenB6", j, FormateaNroComprobante(nc.NroPtoVta, nc.NroComprobante));
        }
        break;
    }
    case 52:
    case 91:
    case 92:
    case 100:
    case 103:
    case 105:
    case 115:
    case 116: {
        blancos(j, 2, 9);
        TRComprobante r;
        auto tributos = std::make_unique<TAROtrosTributos>();
        if (LeerComprobante(id, r) && LeerOtrosTributosComprobante(id, true, *tributos)) {
            const TROtrosTributos& t = tributos->front();
            setR("RValorGenB2", j, fecha(t.Fecha));
            setR("RValorGenB3", j,
                (QStringLiteral("Nro. : ") + r.NroComprobante + QStringLiteral(" - Cpto.: ") + t.Concepto
                    + QStringLiteral(" - Base Imp.: "))
                        .left(101)
                    + importe(t.BaseImp) + QStringLiteral(" - Porc.: %") + importe(t.Porc));
        }
        break;
    }
    case 96: {
        blancos(j, 2, 9);
        TRCheque ch;
        if (GanchosImpresion::leerCheque && GanchosImpresion::leerCheque(ch, id)) {
            if (ch.EsElectronico)
                setR("RValorGenB1", j, QStringLiteral("E-") + abrev);
            setR("RValorGenB2", j, ch.Clase == 1 ? QStringLiteral("Propio") : QStringLiteral("De 3ros"));
            setR("RValorGenB3", j, ch.CodigoBanco);
            setR("RValorGenB4", j, fecha(ch.FechaDeposito));
            setR("RValorGenB5", j, ch.NroInterno);
            setR("RValorGenB6", j, ch.NroCheque);
            setR("RValorGenB7", j, (u'(' + ch.CodigoRecibidoDe + u')' + ch.FirmanteNombre1).left(52));
            setR("RValorGenB8", j, ch.FirmanteCUIT1);
            setR("RValorGenB9", j, GetNombreAbrevYNroComprobante(ch.Id_Comprobante_Ingreso));
        }
        break;
    }
    case 104:
    case 107: {
        blancos(j, 2, 9);
        TRComprobante t;
        if (LeerComprobante(id, t)) {
            setR("RValorGenB3", j,
                pelvar ? CortarEnPalabra(t.CodigoEntregado + u'-' + t.NombreEntregado, 10)
                       : t.CodigoEntregado);
            setR("RValorGenB4", j, fecha(t.Fecha));
            setR("RValorGenB6", j, FormateaNroComprobante(t.NroPtoVta, t.NroComprobante));
            setR("RValorGenB7", j,
                CortarEnPalabra(clase == 107 ? GetNombreDeEmpresa(t.IdEmisor) : t.NombreEntregado, 30));
        }
        break;
    }
    default: {
        const QString codigo = f.value(QStringLiteral("Divisa")).toString();
        QString divisa = nombreDivisa(codigo.isEmpty() ? QChar() : codigo.at(0));
        const double cotizacion = f.value(QStringLiteral("Cotizacion")).toDouble();
        if (cotizacion > 1)
            divisa += QStringLiteral(" Cotización : ") + FormatFloat(GetFormatoCotizacion(), cotizacion);
        setR("RValorGenB2", j, divisa);
        blancos(j, 3, 9);
        break;
    }
    }
    setR("RValorGenB10", j, importe20(AbsolutoDe(f.value(QStringLiteral("Importe")).toDouble())));
}

} // namespace

QString LeyendaSaldoCtaCte(double saldo)
{
    if (saldo < 0)
        return QStringLiteral("Saldo a su favor : ");
    if (saldo > 0)
        return QStringLiteral("Saldo a nuestro favor : ");
    return QStringLiteral("Saldo de Cta.Cte :");
}

void ImprimeComprobanteRecibo(const TRComprobante& c)
{
    if (!FormularioCargado) {
        MsjError(QStringLiteral("No Determino el formulario previamente"));
        return;
    }
    TDtModComprobantesImpGral* dm = CreaDtModComprobantesImpGral();
    TRComprobante h;
    LeerComprobante(c.IdComprobante, h);
    const QList<QSqlRecord> medios = LeerConformacionRecibo(c.IdComprobante);
    const QList<QSqlRecord> afectados = LeerComprobantesAfectadosRecibo(c.IdComprobante);

    LimpiaValoresFormulario();
    LlenaVariablesEmisor();
    variablesComprobante(c, h, dm->MyQCompCalc.value(QStringLiteral("NotaTexto")).toString());
    comprobantesAfectados(afectados, h.IdEmpresa);
    const bool pelvar = InterruptorCliente("EsPelvar");
    int j = 1;
    for (const QSqlRecord& f : medios)
        medioDePago(f, j++, pelvar);

    int copias = CopiasTipoCmp(c.IdPtoVta, c.TipoComprobante);
    if (!CopiasComprobante(c, dm->OnlyPDF, copias))
        return;
    const QString base = NombreBaseComprobante(c);
    const quint8 idPtoVta = quint8(c.IdPtoVta);
    TLlamadaImprimeFormulario l;
    l.titulo = base;
    l.archivoFrm = ArchivoFormularioCargado;
    l.multiHoja = GetCantHojasFormulario() > 1;
    l.impresora = ImpresoraTipoCmp(idPtoVta, c.TipoComprobante);
    RenderizarPorPuntoDeVenta(l, c, copias);
}
