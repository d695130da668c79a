#include "DtModComprobantesImpGral.h"

#include "CodificaBarrasI25.h"
#include "ConsultaSQL.h"
#include "Depositos.h"
#include "DespachosVehiculos.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "ActPreciosArticulo.h"
#include "DtModComprobantesConsultas.h"
#include "DtModComprobantesDetalle.h"
#include "DtModComprobantesEstado.h"
#include "DtModComprobantesNumeracion.h"
#include "Empresas.h"
#include "FiltroSis.h"
#include "GanchosOperaciones.h"
#include "TiposComprobantes.h"
#include "ZtWinReg.h"
#include "qmkFecha.h"
#include "qmkForms.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkString.h"

#include <QRegularExpression>

namespace GanchosImpresion {
std::function<QString(int)> codigoQRFE;
std::function<QString(const QString&, quint16, int, const QDate&, const QString&)> codigoBarrasFE;
std::function<bool(TRCheque&, qint64)> leerCheque;
} // namespace GanchosImpresion

TDtModComprobantesImpGral* DtModComprobantesImpGral = nullptr;

TDtModComprobantesImpGral* CreaDtModComprobantesImpGral()
{
    if (!DtModComprobantesImpGral)
        DtModComprobantesImpGral = new TDtModComprobantesImpGral;
    return DtModComprobantesImpGral;
}

void LiberaDtModComprobantesImpGral()
{
    delete DtModComprobantesImpGral;
    DtModComprobantesImpGral = nullptr;
}

namespace {

const QString kPropietario = QStringLiteral("DtModComprobantesImpGral");

// The decimals of one fill, read once from the branch.
struct Decimales {
    quint8 importe = 2;
    quint8 precios = 2;
    quint8 unidades = 2;
    quint8 piezas = 2;
    quint8 cotizacion = 4;
};

void set(const QString& nombre, const QVariant& valor, quint8 decimales = 0)
{
    SetVariableFormulario(nombre, 0, valor, decimales);
}

void setR(const QString& nombre, int renglon, const QVariant& valor, quint8 decimales = 0)
{
    SetVariableFormulario(nombre, renglon, valor, decimales);
}

bool fechaVacia(const QDate& d)
{
    return !d.isValid() || d.year() <= 1900;
}

QList<QSqlRecord> filas(const QStringList& sql, const QString& componente)
{
    QList<QSqlRecord> r;
    ConsultaSQL q(kPropietario, componente);
    if (!q.ejecutar(sql))
        return r;
    while (q.siguiente())
        r << q.registro();
    return r;
}

QString texto(const QSqlRecord& r, const char* campo)
{
    return r.value(QLatin1String(campo)).toString();
}

double real(const QSqlRecord& r, const char* campo)
{
    return r.value(QLatin1String(campo)).toDouble();
}

int entero(const QSqlRecord& r, const char* campo)
{
    return r.value(QLatin1String(campo)).toInt();
}

QChar letra(const QSqlRecord& r, const char* campo)
{
    const QString t = texto(r, campo).trimmed();
    return t.isEmpty() ? QChar() : t.at(0);
}

QStringList lineasDe(const QString& texto)
{
    if (texto.isEmpty())
        return {};
    return texto.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
}

QString formatoImporte(double v)
{
    return FormatFloat(GetFormatoImporte(), v);
}

// ---- The parts of the fill, in the order it runs them ----

void encabezado(const QSqlRecord& c, const QSqlRecord& exp, bool hayExp)
{
    const int id = entero(c, "Id_Comp");
    const int tipo = entero(c, "Tipo");
    const QDateTime fechaHora = c.value(QStringLiteral("FECHA_y_Hora")).toDateTime();
    const QString numero = texto(c, "Numero");
    const QString nroPtoVta = texto(c, "NroPtoVta");
    const QString nombreTipo = GetNombreTipoComp(tipo);
    const QString legal = FormateaNroComprobante(nroPtoVta, numero);
    const int tipoAfip = GetTipoAFIP(tipo);

    const QChar modelo = GetLetraComprobante(tipo);
    set(QStringLiteral("ModeloComprobante"), modelo.isNull() ? QString() : QString(modelo));
    set(QStringLiteral("CodBarrasIdComp"),
        CodificaBarrasI25(QString::number(id).rightJustified(10, u'0').left(10), false));
    set(QStringLiteral("TipoComprobante"), QStringLiteral("Cod.") + QString::number(tipoAfip).rightJustified(3, u'0'));
    set(QStringLiteral("FechaComprobante"), fechaHora.date());
    set(QStringLiteral("HoraComprobante"), fechaHora.time());
    set(QStringLiteral("FechaComprobanteDia"), fechaHora.date().toString(QStringLiteral("dd")));
    set(QStringLiteral("FechaComprobanteMes"), fechaHora.date().toString(QStringLiteral("MM")));
    set(QStringLiteral("FechaComprobanteAno"), fechaHora.date().toString(QStringLiteral("yyyy")));
    set(QStringLiteral("FechaVtoComprobante"), c.value(QStringLiteral("VENCE")).toDate());
    set(QStringLiteral("FechaMaxEntrega"), c.value(QStringLiteral("FechaEntregaMax")).toDate());
    set(QStringLiteral("NombreComprobante"), nombreTipo);
    set(QStringLiteral("NroComprobante"), numero.size() < 8 ? numero.rightJustified(8, u'0') : numero);
    set(QStringLiteral("NroCompYNroPtoVta"), legal);
    set(QStringLiteral("NombreYNroCompleto"), nombreTipo + u' ' + legal);
    set(QStringLiteral("CodigoVendedor"), texto(c, "CodigoVendedor"));
    TREmpresa vendedor;
    LeerEmpresa(LeerEmpXId, entero(c, "Id_Vendedor"), vendedor);
    set(QStringLiteral("CodigoNombreVendedor"), vendedor.Codigo + u'-' + vendedor.Nombre);
    set(QStringLiteral("NombreVendedor"), vendedor.Nombre);
    set(QStringLiteral("ConceptoComprobante"), texto(c, "CONCEPTO"));
    const QStringList condPago = lineasDe(texto(c, "CondPago"));
    for (int i = 0; i < condPago.size(); ++i)
        set(QStringLiteral("CondiciondePago") + QString::number(i + 1), condPago.at(i));
    const QStringList nota = lineasDe(texto(c, "NotaTexto"));
    for (int i = 0; i < nota.size(); ++i)
        set(QStringLiteral("NotaComprobante") + QString::number(i + 1), nota.at(i));
    set(QStringLiteral("NroRemito"), texto(c, "NroRemito"));
    set(QStringLiteral("NroPresup"), texto(c, "NroPresup"));
    set(QStringLiteral("NroPedido"), texto(c, "NroPedido"));
    set(QStringLiteral("NroOrdenCompra"), texto(c, "NroOCOMPRA"));
    set(QStringLiteral("BultosDelComprobante"), texto(c, "CantBultos"));
    set(QStringLiteral("FechaEnLetras"), FechaEnLetras(fechaHora.date()));

    const QString cae = texto(c, "CAIE");
    const QDate caeVto = c.value(QStringLiteral("CAIEVto")).toDate();
    set(QStringLiteral("CAIE"), cae);
    set(QStringLiteral("CAIEVto"), caeVto);
    const QString digitos = GanchosImpresion::codigoBarrasFE
        ? GanchosImpresion::codigoBarrasFE(DtMod ? DtMod->EntidadTexto(QStringLiteral("NroCUIT")) : QString(),
              quint16(tipoAfip), nroPtoVta.toInt(), caeVto, cae)
        : QString();
    set(QStringLiteral("CodNroFEAFIP"), digitos);
    set(QStringLiteral("CodBarrasAFIP"), CodificaBarrasI25(digitos, digitos.size() % 2 == 1));
    const QString payload = GanchosImpresion::codigoQRFE ? GanchosImpresion::codigoQRFE(id) : QString();
    set(QStringLiteral("CodQRAFIP"), payload.isEmpty() ? QString() : kDireccionQRAFIP + payload);

    if (hayExp) {
        set(QStringLiteral("IncoTerms"), texto(exp, "IncoTerms"));
        set(QStringLiteral("DestinoComprobante"), GetNombrePais(entero(exp, "Id_DestinoCmp")));
    }
    set(QStringLiteral("UsuarioComprobante"), GetUsuarioComprobante(id));
    const int deposito = GetIdDepositoComprobante(id);
    if (deposito != 0) {
        QString codigo, nombre;
        GetCodigoNombreDeposito(deposito, codigo, nombre);
        if (!codigo.isEmpty() || !nombre.isEmpty())
            set(QStringLiteral("DepositoStock"), codigo + QStringLiteral(" - ") + nombre);
    }
    if (entero(c, "CodCondIVA") == 7)
        set(QStringLiteral("LeyendaMonotributoLey27618"),
            QStringLiteral("El monto del IVA discriminado no puede computarse \rcomo crédito fiscal, Ley Nº27.618."));
}

void divisas(const QSqlRecord& c, const Decimales& d)
{
    const QChar eq = letra(c, "DivisaEq");
    const QChar fact = letra(c, "DivisaComprobante");
    const double cotEq = real(c, "CotizacionDivisaEQ");
    set(QStringLiteral("NombreSegundaDivisa"), GetNombreDivisaArticulo(eq));
    set(QStringLiteral("AbrevSegundaDivisa"), NombreAbrDivisaEstado(eq));
    set(QStringLiteral("ValorSegundaDivisa "), cotEq, d.cotizacion);
    set(QStringLiteral("TotalEquivSegundaDivisa"), DividirSeguro(real(c, "TotalFinal"), cotEq), d.importe);
    set(QStringLiteral("NombreDivisaFacturacion"), GetNombreDivisaArticulo(fact));
    set(QStringLiteral("AbrevDivisaFacturacion"), NombreAbrDivisaEstado(fact));
    set(QStringLiteral("ValorMonedaFacturacion"), real(c, "CotizacionDivisaComprobante"), d.cotizacion);
}

void cliente(const QSqlRecord& c, const Decimales& d)
{
    const int idEmpresa = entero(c, "Id_Empresa");
    TREmpresa e;
    LeerEmpresa(LeerEmpXId, idEmpresa, e);
    const QString nombre = texto(c, "EmpresaNombre");
    const QString direccion = texto(c, "DIRECCION");
    const QString localidad = texto(c, "LOCALIDAD");
    const QString provincia = texto(c, "PROVINCIA");
    const QString codPostal = texto(c, "CODPOSTAL");
    const int condIva = entero(c, "CodCondIVA");

    set(QStringLiteral("CodigoCliente"), texto(c, "CodEmpresa"));
    set(QStringLiteral("NombreCliente"), PartirLineas(60, nombre));
    set(QStringLiteral("NombreFantasiaCliente"), e.NombreFantasia);
    set(QStringLiteral("CodYNomCliente"), nombre + QStringLiteral(" (") + texto(c, "CodEmpresa") + u')');
    set(QStringLiteral("DireccionCliente"), ArmarDomicilio(direccion, QString(), QString(), QString(), codPostal));
    set(QStringLiteral("LocalidadCliente"), localidad);
    set(QStringLiteral("ProvinciaCliente"), provincia);
    set(QStringLiteral("LocalidadProvinciaCliente"), ArmarDomicilio(QString(), localidad, provincia, QString(), codPostal));
    set(QStringLiteral("DomicilioCompletoCliente"),
        ArmarDomicilio(direccion, localidad, provincia, GetNombrePais(entero(c, "Id_Pais")), codPostal));
    set(QStringLiteral("TelefonoCliente"), texto(c, "TELEFONO"));
    set(QStringLiteral("FaxCliente"), e.FAX);
    set(QStringLiteral("CodPostalCliente"), codPostal);
    const QString cuit = texto(c, "CUIT");
    set(QStringLiteral("NroCUITCliente"), entero(c, "TipoDocEmpresa") == 96 ? SoloNumeros(cuit) : FormatearCUIT(cuit));
    set(QStringLiteral("CondIVACliente"), GetNombreCondIVA(condIva));
    set(QStringLiteral("CodCondIVACliente"), QString::number(condIva));
    set(QStringLiteral("CondIVACliCFinalX"), condIva == 1 ? QStringLiteral("X") : QString());
    set(QStringLiteral("CondIVACliRespInscX"), condIva == 2 ? QStringLiteral("X") : QString());
    set(QStringLiteral("CondIVACliMonoX"), condIva == 7 ? QStringLiteral("X") : QString());
    set(QStringLiteral("CondIVACliExentoX"), condIva == 4 ? QStringLiteral("X") : QString());
    set(QStringLiteral("ExpresoCliente"), texto(c, "Expreso"));
    set(QStringLiteral("CodProveedorCliente"), texto(c, "CodigoProveedorParaElCliente"));
    set(QStringLiteral("ContactoCliente"), texto(c, "CONTACTO"));
    set(QStringLiteral("EMailCliente"), e.EMail);
    set(QStringLiteral("WebCliente"), e.PaginaWeb);
    set(QStringLiteral("ObservacionesCliente"), texto(c, "Observaciones"));
    if (e.IdEmpresa != 0) {
        set(QStringLiteral("CoberturaMedicaCliente"), GetCampoEmpresaAux(idEmpresa, QStringLiteral("CoberturaMedica")));
        set(QStringLiteral("CoberturaMedicaNroAfiliadoCliente"),
            GetCampoEmpresaAux(idEmpresa, QStringLiteral("NroAfiliadoCobMedica")));
    }
    set(QStringLiteral("SaldoCtaCteCliente"), real(c, "Saldo_CtaCte"), d.importe);
    set(QStringLiteral("SaldoCtaCteClienteAlImprimir"),
        GanchosOperaciones::GetSaldoCtaCte ? GanchosOperaciones::GetSaldoCtaCte(idEmpresa) : 0.0, d.importe);
    set(QStringLiteral("RubroCliente"), e.Rubro);
    set(QStringLiteral("HorarioCliente"), e.Horario);
}

bool renglones(const QList<QSqlRecord>& filas, const Decimales& d)
{
    if (filas.isEmpty()) {
        MsjError(QStringLiteral("Comprobante sin detalle, imposible imprimir"));
        return false;
    }
    int n = 1;
    for (const QSqlRecord& r : filas) {
        LlenaVariablesRenglonCalc(r, n);
        setR(QStringLiteral("ImporteUnitFinalSinDescRn"), n, real(r, "TotalImpuestoIncluido"), d.precios);
        setR(QStringLiteral("PesoRn"), n, real(r, "Peso"), d.precios);
        setR(QStringLiteral("PaisRn"), n, QStringLiteral("AR"));
        QString ubicacion;
        GetUbicacionFisicaArticulo(entero(r, "Id_Articulo"), ubicacion);
        setR(QStringLiteral("UbicacionFisicaRn"), n, ubicacion);

        const int idDetalle = entero(r, "Id_CompDetalle");
        int idLote = 0;
        QString lote, partida;
        QDate vtoLote, vtoPartida;
        if (LeerLoteRenglon(idDetalle, idLote, lote, vtoLote, partida, vtoPartida))
            setR(QStringLiteral("DatosLotesRn"), n, TextoLotesRenglon(lote, vtoLote, partida, vtoPartida));

        if (GetCantVehiculosRenglon(idDetalle) > 0) {
            const QList<QSqlRecord> vehiculos = ::filas(
                { QStringLiteral("SELECT Id_Vehiculo"), QStringLiteral("FROM VehiculosComprobantes"),
                    QStringLiteral("WHERE (Id_CompDetalle = ") + SqlInt(idDetalle) + QStringLiteral(");") },
                QStringLiteral("MyQGen"));
            for (const QSqlRecord& v : vehiculos) {
                QString motor, despachoMotor, chasis, patente, modelo, color;
                if (!LeerVehiculo(entero(v, "Id_Vehiculo"), motor, despachoMotor, chasis, patente, modelo, color))
                    continue;
                ++n;
                BlanqueaRenglonFormulario(n);
                setR(QStringLiteral("DatosVehiculoRn"), n, TextoVehiculoRenglon(chasis, motor, despachoMotor, color));
            }
        }
        ++n;
    }
    return true;
}

void totales(const QSqlRecord& c, const Decimales& d)
{
    const double total = real(c, "TotalFinal");
    set(QStringLiteral("SubtotalComprobante"), real(c, "SubTotal1FRM"), d.importe);
    set(QStringLiteral("SubtotalConDesc"), real(c, "SubTotal2FRM"), d.importe);
    set(QStringLiteral("SubtotalSinImpuesto"), real(c, "Subtotal3FRM"), d.importe);
    set(QStringLiteral("Descuentos"), texto(c, "PorcDescuento"));
    set(QStringLiteral("ImpDescuento"), real(c, "ImporteDescuentoFRM"), d.importe);
    set(QStringLiteral("ImporteIVATotal"), real(c, "ImporteIVAFRM"), d.importe);
    set(QStringLiteral("PorcentajeIVA1"), 10.5, d.importe);
    set(QStringLiteral("ImporteIVA1"), real(c, "ImporteIVA4"), d.importe);
    set(QStringLiteral("PorcentajeIVA2"), 21.0, d.importe);
    const bool gostrum = LeerIniSI(SeccionIni(), QStringLiteral("EsGostrum"));
    set(QStringLiteral("ImporteIVA2"), real(c, "ImporteIVA5") + (gostrum ? real(c, "ImporteIVA8") : 0.0), d.importe);
    set(QStringLiteral("GravadoIVA3"), real(c, "BaseImpIVA3"), d.importe);
    set(QStringLiteral("PorcentajeImpuesto"), real(c, "ImporteImpInternoPorc"), d.importe);
    set(QStringLiteral("ImporteImpuesto"), real(c, "ImporteImpInternoTotalFinal"), d.importe);
    set(QStringLiteral("TotalComprobante"), total, d.importe);
    QString letras1, letras2;
    ImporteEnLetras(total, letras1, letras2);
    set(QStringLiteral("ImporteEnLetras1"), letras1);
    set(QStringLiteral("ImporteEnLetras2"), letras2);
    set(QStringLiteral("ValorMercaRemitida"), real(c, "NetoTotalFinal"), d.importe);
    set(QStringLiteral("SubtotalGravado"), real(c, "NetoGravadoFinal"), d.importe);
    set(QStringLiteral("SubtotalNoGravado"), real(c, "NetoNoGravadoFinal"), d.importe);
    set(QStringLiteral("ValorRetIngresosBrutos"), real(c, "ImportePercepcionesTotal"), d.importe);
    set(QStringLiteral("TotalPesoComprobante"), real(c, "Peso"), d.importe);
    set(QStringLiteral("CantidadArticuloComp"), real(c, "CantArticulos"), d.unidades);
    set(QStringLiteral("CantidadPiezasComp"), real(c, "Piezas"), d.piezas);
    const double efectivo = real(c, "EfectivoRecibido");
    set(QStringLiteral("EfectivoRecibido"), efectivo, d.importe);
    set(QStringLiteral("ImporteRecargoFijo"), real(c, "ImporteRecargoFijo"), d.importe);
    set(QStringLiteral("Vuelto"), VueltoComprobante(efectivo, total), d.importe);
}

void otrosTributos(const QList<QSqlRecord>& filas, const Decimales& d)
{
    int p = 1;
    for (const QSqlRecord& r : filas) {
        const double importe = real(r, "Importe");
        if (importe != 0) {
            const double porc = real(r, "Porc");
            set(QStringLiteral("TotalPercepcion") + QString::number(p),
                texto(r, "Concepto") + u' ' + formatoImporte(porc) + QStringLiteral("% : ") + formatoImporte(importe));
            set(QStringLiteral("PorcPercepcion") + QString::number(p), porc, d.importe);
        }
        ++p;
    }
}

void transporteYLugar(const QSqlRecord& c)
{
    TRLugarEntrega l;
    const bool hayLugar = LeerLugarEntrega(entero(c, "Id_EmpLugEntrega"), l);
    TREmpresa t;
    LeerEmpresa(LeerEmpXId, entero(c, "Id_Transporte"), t);
    set(QStringLiteral("CodigoTransporte"), t.Codigo);
    set(QStringLiteral("NombreTransporte"), t.Nombre);
    set(QStringLiteral("DirecionTransporte"), t.Direccion);
    set(QStringLiteral("LocalidaTransporte"), t.Localidad);
    set(QStringLiteral("ProvinciaTransporte"), t.Provincia);
    set(QStringLiteral("TelefonoTransporte"), t.Telefono);
    set(QStringLiteral("CodPostalTransporte"), t.CodPostal);
    set(QStringLiteral("NroCUITTransporte"), t.CUIT);
    if (t.IdEmpresa != 0)
        set(QStringLiteral("CondIVATransporte"), GetNombreCondIVA(t.CodCondIVA));

    const QString direccion = texto(c, "DireccionEntrega");
    const QString localidad = texto(c, "LocalidadEntrega");
    const QString provincia = texto(c, "ProvinciaEntrega");
    set(QStringLiteral("LugarDeEntrega"),
        ArmarDomicilio(direccion, localidad, provincia, GetNombrePais(entero(c, "Id_PaisEntrega")), QString()));
    set(QStringLiteral("LugarDeEntregaLocProv"), localidad + QStringLiteral(" - ") + provincia);
    set(QStringLiteral("LugarDeEntregaDireccion"), direccion.isEmpty() ? l.Direccion : direccion);
    if (!hayLugar)
        return;
    const QString pais = l.IdPais != 0 ? GetNombrePais(l.IdPais) : QString();
    set(QStringLiteral("LugarDeEntregaCodigo"), l.Codigo);
    set(QStringLiteral("LugarDeEntregaDescripcion"), l.Descripcion);
    set(QStringLiteral("LugarDeEntregaPais"), pais);
    set(QStringLiteral("LugarDeEntregaProvPais"), l.Provincia + QStringLiteral(" - ") + pais);
    set(QStringLiteral("LugarDeEntregaProvCodPostal"), l.Provincia + QStringLiteral(" - ") + l.CodPostal);
    set(QStringLiteral("LugarDeEntregaTelefono"), l.Telefonos);
    set(QStringLiteral("LugarDeEntregaHorario"), l.Horario);
    set(QStringLiteral("LugarDeEntregaObservaciones"), l.Observaciones);
}

} // namespace

void LlenaVariablesRenglonCalc(const QSqlRecord& r, int n)
{
    const quint8 precios = quint8(GetDecimalesPrecios());
    const quint8 unidades = quint8(GetDecimalesUnidades());
    const quint8 piezas = quint8(GetDecimalesPiezas());
    const int ancho = EncabezadoFormulario().anchoDescripcion;
    auto cortar = [ancho](const QString& t) { return ancho > 0 ? t.left(ancho) : t; };
    const double sDesc = real(r, "TotalSDescFRM");
    const double porcDesc = real(r, "PorcDescuento");
    setR(QStringLiteral("CodigoArticuloRn"), n, texto(r, "CodigoArticulo"));
    setR(QStringLiteral("CodigoExtArticuloRn"), n, texto(r, "CodigoExtensoArticulo"));
    setR(QStringLiteral("CodArtProveedorRn"), n, texto(r, "CodigoArticuloProveedor"));
    setR(QStringLiteral("CantidadRn"), n, real(r, "CantTotal"), unidades);
    setR(QStringLiteral("PiezasRn"), n, real(r, "Piezas"), piezas);
    setR(QStringLiteral("PaquetesRn"), n, real(r, "Paquetes"), piezas);
    setR(QStringLiteral("UnidadRn"), n, texto(r, "Unidades"));
    setR(QStringLiteral("DescripcionRn"), n, cortar(texto(r, "Descripcion")));
    setR(QStringLiteral("ImpDescuentoRn"), n, porcDesc * sDesc / 100, precios);
    setR(QStringLiteral("PorcDescuentoRn"), n, porcDesc, precios);
    setR(QStringLiteral("ImporteUnitSinDescRn"), n, sDesc, precios);
    setR(QStringLiteral("ImporteUnitRn"), n, real(r, "TotalCDescFRM"), precios);
    setR(QStringLiteral("ImporteUnitFinalRn"), n, real(r, "TotalImpuestoIncluidoFinal"), precios);
    setR(QStringLiteral("PorcIVARn"), n, real(r, "PorcAlicuotaIVA"), precios);
    setR(QStringLiteral("ImporteTotalRn"), n, real(r, "TotalxCantCDescFRM"), precios);
    setR(QStringLiteral("ImporteTotalFinalRn"), n, real(r, "Cantidad") * real(r, "TotalImpuestoIncluidoFinal"), precios);
    setR(QStringLiteral("ConceptoRn"), n, cortar(texto(r, "Concepto")));
    setR(QStringLiteral("NroDespachoRn"), n, texto(r, "DESPACHO"));
    setR(QStringLiteral("AduanaDelDespachoRn"), n, texto(r, "ORIGEN"));
    setR(QStringLiteral("OrigenDespachoRn"), n, texto(r, "ADUANA"));
    setR(QStringLiteral("DespachoCompletoRn"), n, texto(r, "ADUANA"));
    setR(QStringLiteral("MarcaArticuloRn"), n, texto(r, "Marca"));
    setR(QStringLiteral("ObservacionRn"), n, texto(r, "Observacion"));
    setR(QStringLiteral("DatosVehiculoRn"), n, QString());
    setR(QStringLiteral("DatosLotesRn"), n, QString());
}

QString TextoLotesRenglon(const QString& lote, const QDate& vtoLote, const QString& partida, const QDate& vtoPartida)
{
    auto parte = [](const QString& valor, const QDate& vto) {
        if (valor.isEmpty())
            return QString(16, u' ');
        QString p = valor.left(8).rightJustified(8, u' ');
        if (!fechaVacia(vto))
            p += u'-' + vto.toString(QStringLiteral("MM/yy"));
        return p.leftJustified(16, u' ', true);
    };
    return parte(lote, vtoLote) + parte(partida, vtoPartida);
}

QString TextoVehiculoRenglon(const QString& chasis, const QString& motor, const QString& despachoMotor, const QString& color)
{
    QString t = QStringLiteral("NRO.CHASIS : ") + chasis.leftJustified(20, u' ') + QStringLiteral(" | NRO.MOTOR : ") + motor;
    if (!despachoMotor.isEmpty())
        t += QStringLiteral(" | Dpcho: ") + despachoMotor;
    return t + QStringLiteral(" | COLOR : ") + color.leftJustified(15, u' ');
}

double VueltoComprobante(double efectivoRecibido, double total)
{
    const double v = efectivoRecibido - total;
    return v < 0 ? 0.0 : v;
}

bool AbrirCalculoComprobante(int idComprobante, quint8 orden)
{
    if (idComprobante == 0)
        return false;
    TDtModComprobantesImpGral* dm = CreaDtModComprobantesImpGral();
    const QString donde = QStringLiteral("WHERE (Id_Comp = ") + SqlInt(idComprobante) + u')';
    const QList<QSqlRecord> cab = filas(
        { QStringLiteral("SELECT *, CAST(Nota AS CHAR)AS NotaTexto"), QStringLiteral("FROM ComprobantesCalc"), donde },
        QStringLiteral("MyQCompCalc"));
    dm->MyQCompCalc = cab.isEmpty() ? QSqlRecord() : cab.first();

    QStringList lineas { QStringLiteral("SELECT *"), QStringLiteral("FROM CompDetallesCalc"), donde,
        QStringLiteral("      AND NOT(Estado IN(22))") };
    switch (orden) {
    case 0:
        lineas << QStringLiteral("ORDER BY NroRenglon");
        break;
    case 1:
        lineas << QStringLiteral("ORDER BY CodigoArticulo");
        break;
    case 2:
        lineas << QStringLiteral("ORDER BY Cantidad");
        break;
    case 3:
        lineas << QStringLiteral("ORDER BY Descripcion");
        break;
    case 4:
        lineas << QStringLiteral("ORDER BY ImportePantalla");
        break;
    default:
        break;
    }
    dm->MyQCompDetCalc = filas(lineas, QStringLiteral("MyQCompDetCalc"));
    dm->MyQCompCalcOTributos = filas({ QStringLiteral("SELECT *"), QStringLiteral("FROM CompCalcOtrosTributos"), donde },
        QStringLiteral("MyQCompCalcOTributos"));
    const QList<QSqlRecord> exp = filas(
        { QStringLiteral("SELECT *"), QStringLiteral("FROM CompCalcExpImp"), donde }, QStringLiteral("MyQCompCalcExpImp"));
    dm->MyQCompCalcExpImp = exp.isEmpty() ? QSqlRecord() : exp.first();
    return !cab.isEmpty();
}

void LlenaVariablesEmisor()
{
    if (!DtMod)
        return;
    DtMod->UbicarEntidad(DtMod->EntidadInt(QStringLiteral("Id_Entidad")));
    auto ent = [](const char* campo) { return DtMod->EntidadTexto(QLatin1String(campo)); };
    auto suc = [](const char* campo) { return DtMod->SucursalTexto(QLatin1String(campo)); };
    set(QStringLiteral("NombreEmisor"), ent("RazonSocial"));
    set(QStringLiteral("NombreFantasiaEmisor"), ent("NombreFantasia"));
    set(QStringLiteral("DireccionEmisor"), suc("Direccion"));
    set(QStringLiteral("TelefonoEmisor"), suc("Telefono"));
    set(QStringLiteral("LocalidadEmisor"), suc("Localidad"));
    set(QStringLiteral("CodPostalEmisor"), u'(' + suc("CodPostal") + u')');
    set(QStringLiteral("DomicilioCompletoEmisor"),
        ArmarDomicilio(suc("Direccion"), suc("Localidad"),
            GetNombreProvincia(DtMod->SucursalInt(QStringLiteral("CodigoProvincia"))), QString(), suc("CodPostal")));
    set(QStringLiteral("FaxEmisor"), suc("Fax"));
    set(QStringLiteral("MailEmisor"), suc("Fax"));
    set(QStringLiteral("WebEmisor"), suc("Fax"));
    set(QStringLiteral("CuitEmisor"), FormatearCUIT(ent("NroCUIT")));
    set(QStringLiteral("CondicionIVAEmisor"), GetNombreCondIVA(int(DtMod->EntidadInt(QStringLiteral("CodCondIVA")))));
    set(QStringLiteral("NroIngBrutosEmisor"), ent("NroIBrut"));
    set(QStringLiteral("NroImpInternosEmisor"), ent("NroImpInt"));
    set(QStringLiteral("NroJubilacionEmisor"), ent("NroJubilacion"));
    set(QStringLiteral("LineaEspecialEmisor"), suc("LineaEspecial1"));
    set(QStringLiteral("FechaInicActividades"), DtMod->EntidadFecha(QStringLiteral("FechaInicAct")));
    set(QStringLiteral("CBUEmisor"), ent("CBUMiPymes"));
}

bool LlenaVariablesComprobante()
{
    TDtModComprobantesImpGral* dm = CreaDtModComprobantesImpGral();
    Decimales d;
    d.importe = quint8(GetDecimalesImporte());
    d.precios = quint8(GetDecimalesPrecios());
    d.unidades = quint8(GetDecimalesUnidades());
    d.piezas = quint8(GetDecimalesPiezas());
    d.cotizacion = quint8(GetDecimalesCotizacion());
    LimpiaValoresFormulario();
    LlenaVariablesEmisor();
    const QSqlRecord& c = dm->MyQCompCalc;
    encabezado(c, dm->MyQCompCalcExpImp, !dm->MyQCompCalcExpImp.isEmpty());
    divisas(c, d);
    cliente(c, d);
    if (!renglones(dm->MyQCompDetCalc, d))
        return false;
    totales(c, d);
    otrosTributos(dm->MyQCompCalcOTributos, d);
    transporteYLugar(c);
    return true;
}

QList<QSqlRecord> LeerConformacionRecibo(int idComprobante)
{
    return filas({ QStringLiteral("SELECT *,"),
                     QStringLiteral("       GetNombreTipoMovCaja(TipoMovCaja) AS MPNombre,"),
                     QStringLiteral("       GetNombreAbrevTipoMovCaja(TipoMovCaja) AS MPAbrev,"),
                     QStringLiteral("       GetNombreAbrDivisa(Divisa) AS DivisaAbreviacion"),
                     QStringLiteral("FROM ComprobantesFormaPagoDetalle"),
                     QStringLiteral("WHERE (Id_Comprobante = ") + SqlInt(idComprobante) + QStringLiteral(")AND"),
                     GetFiltroSis(0x60, QString()), QStringLiteral("ORDER BY Id_ComprobanteModoPago;") },
        QStringLiteral("MyQComprobanteConformacion"));
}

QList<QSqlRecord> LeerComprobantesAfectadosRecibo(int idComprobante)
{
    return filas({ QStringLiteral("SELECT *"), QStringLiteral("FROM ComprobantesAfectadosSaldos"),
                     QStringLiteral("WHERE (Id_Comprobante = ") + SqlInt(idComprobante)
                         + QStringLiteral(")AND(Id_SubComprobante IS NULL)"),
                     QStringLiteral("      AND") + GetFiltroSis(0x60, QString()),
                     QStringLiteral("ORDER BY Id_CompAfectadosSaldos;") },
        QStringLiteral("MyQComprobantesAfectados"));
}

QList<QSqlRecord> LeerRenglonesVentas(int idComprobante)
{
    return filas({ QStringLiteral("SELECT *,"), QStringLiteral("       GetNombreEstado(Estado)AS EstadoSTR"),
                     QStringLiteral("FROM VENTAS"),
                     QStringLiteral("WHERE (Id_Comprobante = ") + SqlInt(idComprobante) + u')',
                     QStringLiteral("ORDER BY Id_Venta;") },
        QStringLiteral("MyQCompDet"));
}

QString DescripcionRegimenRetGanancias(const QString& codigo)
{
    const QList<QSqlRecord> r = filas({ QStringLiteral("SELECT CAST(Descripcion AS CHAR)AS Descripcion"),
                                           QStringLiteral("FROM zttables.Afip_RetGanRG830"),
                                           QStringLiteral("WHERE (Codigo = ") + SqlStr(codigo) + u')',
                                           QStringLiteral("ORDER BY Id_RetGanRG830"), QStringLiteral("LIMIT 1;") },
        QStringLiteral("MyQRetGanRG830"));
    return r.isEmpty() ? QString() : r.first().value(0).toString();
}
