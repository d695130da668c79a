#include "ImpresionesVarias.h"

#include "CodificaBarrasI25.h"
#include "ComprobantesImpGral.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "DtModComprobantesImpGral.h"
#include "DtModComprobantesNumeracion.h"
#include "Empresas.h"
#include "TiposComprobantes.h"
#include "qmkFecha.h"
#include "qmkMensajes.h"
#include "qmkForms.h"
#include "qmkNumero.h"
#include "qmkString.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <QStringList>

namespace {

const QString kPropietario = QStringLiteral("DtModComprobantesImpGral");
constexpr quint8 kTipoChequePropio = 96;
constexpr quint8 kEstadoBorrado = 22;

void set(const QString& nombre, const QVariant& valor, quint8 decimales = 0)
{
    SetVariableFormulario(nombre, 0, valor, decimales);
}

void setR(const QString& nombre, int renglon, const QVariant& valor, quint8 decimales = 0)
{
    SetVariableFormulario(nombre, renglon, valor, decimales);
}

QString texto(const QSqlRecord& r, const char* campo)
{
    return r.value(QLatin1String(campo)).toString();
}

int entero(const QSqlRecord& r, const char* campo)
{
    return r.value(QLatin1String(campo)).toInt();
}

double real(const QSqlRecord& r, const char* campo)
{
    return r.value(QLatin1String(campo)).toDouble();
}

QDate fecha(const QSqlRecord& r, const char* campo)
{
    const QVariant v = r.value(QLatin1String(campo));
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

QString ddmmaa(const QDate& d)
{
    return d.toString(QStringLiteral("dd-MM-yy"));
}

QString primeraLineaEnLetras(double importe)
{
    QString linea1;
    QString linea2;
    ImporteEnLetras(importe, linea1, linea2);
    return linea1;
}

QString descripcionUnidad(int unidad)
{
    QString r;
    GetDescripcionUnidadMedida(unidad, r);
    return r;
}

// One line of the three generic columns.
void renglonGenerico(int n, const QString& descripcion, int unidad, double cantidad)
{
    setR(QStringLiteral("RValorGenA1"), n, descripcion);
    setR(QStringLiteral("RValorGenA2"), n, descripcionUnidad(unidad));
    setR(QStringLiteral("RValorGenA3"), n, TextoCantidadImpresion(cantidad));
}

void encabezadoOrden(int idComprobante, const QSqlRecord& prod, const QSqlRecord& comp)
{
    const int tipo = entero(comp, "TipoComprobante");
    const QDate fechaComp = fecha(comp, "Fecha");
    const QString numero = texto(comp, "NroComprobante");
    const QString nombreTipo = GetNombreTipoComp(tipo);
    const QString legal = FormateaNroComprobante(texto(comp, "NroPtoVta"), numero);
    const int responsable = entero(prod, "Id_EmpResponsable");

    set(QStringLiteral("CodBarrasIdComp"),
        CodificaBarrasI25(QString::number(idComprobante).rightJustified(10, u'0').left(10), false));
    set(QStringLiteral("FechaComprobante"), fechaComp);
    set(QStringLiteral("HoraComprobante"), comp.value(QStringLiteral("Hora")));
    set(QStringLiteral("FechaComprobanteDia"), fechaComp.toString(QStringLiteral("dd")));
    set(QStringLiteral("FechaComprobanteMes"), fechaComp.toString(QStringLiteral("MM")));
    set(QStringLiteral("FechaComprobanteAno"), fechaComp.isValid() ? QString::number(fechaComp.year()) : QString());
    set(QStringLiteral("FechaEnLetras"), FechaEnLetras(fechaComp));
    set(QStringLiteral("NombreComprobante"), nombreTipo);
    set(QStringLiteral("NroComprobante"), numero.size() < 8 ? numero.rightJustified(8, u'0') : numero);
    set(QStringLiteral("NroCompYNroPtoVta"), legal);
    set(QStringLiteral("NombreYNroCompleto"), nombreTipo + u' ' + legal);
    set(QStringLiteral("CodigoVendedor"), QString::number(responsable));
    set(QStringLiteral("CodigoNombreVendedor"), GetCodigoNombreEmpresa(responsable));
    set(QStringLiteral("ConceptoComprobante"), texto(prod, "Descripcion"));
    set(QStringLiteral("NroPedido"), GetNroComprobanteFormateado(entero(prod, "Id_CompPedido")));
    set(QStringLiteral("FechaMaxEntrega"), fecha(prod, "FechaMaxEntrega"));
    set(QStringLiteral("FechaVtoComprobante"), fecha(prod, "FechaFinalizacion"));
    switch (entero(prod, "TipoFinalidad")) {
    case 1:
        set(QStringLiteral("ValorGen1"), QStringLiteral("Stock"));
        break;
    case 2:
        set(QStringLiteral("ValorGen1"), QStringLiteral("Pedido"));
        break;
    default:
        break;
    }
    const QString observacion = texto(prod, "Observacion");
    if (!observacion.isEmpty()) {
        const QStringList lineas = observacion.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        for (int i = 0; i < lineas.size(); ++i)
            set(QStringLiteral("NotaComprobante") + QString::number(i + 1), lineas.at(i));
    }
}

void renglonesOrden(int idComprobante)
{
    const quint8 unidades = quint8(GetDecimalesUnidades());
    const quint8 piezas = quint8(GetDecimalesPiezas());
    int k = 1;
    for (const QSqlRecord& r : LeerRenglonesVentas(idComprobante)) {
        setR(QStringLiteral("CodigoArticuloRn"), k, texto(r, "CodigoArticulo"));
        setR(QStringLiteral("CodigoExtArticuloRn"), k, texto(r, "CodigoArticuloExtenso"));
        setR(QStringLiteral("CodArtProveedorRn"), k, texto(r, "CodigoProveedor"));
        setR(QStringLiteral("CantidadRn"), k, real(r, "Cantidad"), unidades);
        setR(QStringLiteral("PiezasRn"), k, real(r, "Piezas"), piezas);
        setR(QStringLiteral("DescripcionRn"), k, texto(r, "DescripcionArticulo"));
        setR(QStringLiteral("EstadoRn"), k, texto(r, "EstadoSTR"));
        ++k;
    }
}

QList<QSqlRecord> articulosProduccion(qint64 idProduccion)
{
    return FilasImpresion({ QStringLiteral("SELECT *,"),
                     QStringLiteral("       CONCAT(GetCodArticulo(Id_Articulo), ' - ',"
                                    " GetDescripcionArticulo(Id_Articulo))AS CodDescip"),
                     QStringLiteral("FROM ProduccionArticulos"),
                     QStringLiteral("WHERE (Id_Produccion = ") + SqlInt64(idProduccion) + u')',
                     QStringLiteral("      AND NOT(Estado = %1)").arg(kEstadoBorrado), QStringLiteral("ORDER BY Orden;") },
        QStringLiteral("MyQProdArticulos"));
}

QList<QSqlRecord> insumosProduccion(qint64 idProduccion, qint64 idArticulo)
{
    return FilasImpresion({ QStringLiteral("SELECT *,"),
                     QStringLiteral("       CONCAT(REPEAT('-', Nivel), ' ', GetCodArticulo(Id_ArtInsumo), ' - ',"
                                    " GetDescripcionArticulo(Id_ArtInsumo))AS CodDescInsumo"),
                     QStringLiteral("FROM ProduccionArticulosInsumos"),
                     QStringLiteral("WHERE (Id_Produccion = ") + SqlInt64(idProduccion) + u')',
                     QStringLiteral("      AND(Id_Articulo = ") + SqlInt64(idArticulo) + u')',
                     QStringLiteral("      AND NOT(Estado = %1)").arg(kEstadoBorrado), QStringLiteral("ORDER BY Orden;") },
        QStringLiteral("MyQProdInsumos"));
}

} // namespace

QList<QSqlRecord> FilasImpresion(const QStringList& sql, const QString& componente)
{
    QList<QSqlRecord> r;
    ConsultaSQL q(kPropietario, componente);
    if (!q.ejecutar(sql))
        return r;
    while (q.siguiente())
        r << q.registro();
    return r;
}

std::optional<QString> ListaIdsEnteros(const QString& ids)
{
    if (ids.trimmed().isEmpty())
        return QString();
    const QString lista = ListaIds(ids);
    if (lista.isEmpty())
        return std::nullopt;
    QStringList enteros;
    for (const QString& parte : lista.split(u',')) {
        bool ok = false;
        const qint64 id = parte.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        enteros << QString::number(id);
    }
    return enteros.join(u',');
}

std::optional<QString> ListaIdsEnterosOAviso(const QString& ids)
{
    std::optional<QString> r = ListaIdsEnteros(ids);
    if (!r)
        MsjError(QStringLiteral("Imposible imprimir, lista de identificadores no válida : \"") + ids + u'"');
    return r;
}

QString TextoCantidadImpresion(double valor)
{
    return FormatFloat(QStringLiteral("0.#########"), valor);
}

TPreparacionImpresion PreparaOrdenProduccion(int idComprobante, QString& titulo)
{
    CreaDtModComprobantesImpGral();
    LimpiaValoresFormulario();
    LlenaVariablesEmisor();

    const QList<QSqlRecord> prod = FilasImpresion({ QStringLiteral("SELECT *"), QStringLiteral("FROM Produccion"),
                                               QStringLiteral("WHERE (Id_Comprobante = ") + SqlInt(idComprobante) + u')',
                                               QStringLiteral("LIMIT 1;") },
        QStringLiteral("MyQProduccion"));
    if (prod.isEmpty())
        return TPreparacionImpresion::Detener;
    const qint64 idProduccion = prod.first().value(QStringLiteral("Id_Produccion")).toLongLong();
    const QList<QSqlRecord> cab = FilasImpresion({ QStringLiteral("SELECT *"), QStringLiteral("FROM FACTURAS"),
                                              QStringLiteral("WHERE (Id_Comprobante = ") + SqlInt(idComprobante) + u')' },
        QStringLiteral("MyQComp"));
    const QSqlRecord comp = cab.isEmpty() ? QSqlRecord() : cab.first();
    const quint8 tipo = quint8(entero(comp, "TipoComprobante"));
    if (!CargaFormularioImpresion(false, false, entero(comp, "Id_PtoVta"), tipo, 0))
        return TPreparacionImpresion::SinFormulario;

    encabezadoOrden(idComprobante, prod.first(), comp);
    renglonesOrden(idComprobante);

    const QList<QSqlRecord> articulos = articulosProduccion(idProduccion);
    if (articulos.isEmpty())
        return TPreparacionImpresion::Detener;
    int n = 1;
    for (const QSqlRecord& a : articulos) {
        renglonGenerico(n++, QStringLiteral("* ") + texto(a, "CodDescip"), entero(a, "Id_Unidad"), real(a, "Cantidad"));
        for (const QSqlRecord& i : insumosProduccion(idProduccion, a.value(QStringLiteral("Id_Articulo")).toLongLong()))
            renglonGenerico(n++, texto(i, "CodDescInsumo"), entero(i, "Id_Unidad"), real(i, "Cantidad"));
    }
    titulo = GetNombreTipoComp(tipo) + u' ' + FormateaNroComprobante(texto(comp, "NroPtoVta"), texto(comp, "NroComprobante"))
        + u'_' + ddmmaa(fecha(comp, "Fecha"));
    return TPreparacionImpresion::Imprimir;
}

TPreparacionImpresion PreparaChequePropio(int idCheque, QString& titulo)
{
    if (idCheque == 0)
        return TPreparacionImpresion::Detener;
    CreaDtModComprobantesImpGral();
    TRCheque ch;
    if (!GanchosImpresion::leerCheque || !GanchosImpresion::leerCheque(ch, idCheque))
        return TPreparacionImpresion::Detener;
    LimpiaValoresFormulario();
    if (!CargaFormularioImpresion(false, false, ch.Id_PtoVta, kTipoChequePropio, 0))
        return TPreparacionImpresion::SinFormulario;

    const quint8 importe = quint8(GetDecimalesImporte());
    auto anio = [](const QDate& d) { return d.isValid() ? QString::number(d.year()) : QString(); };
    auto dia = [](const QDate& d) { return d.isValid() ? QString::number(d.day()).rightJustified(2, u' ') : QString(); };
    set(QStringLiteral("ChqNroInterno"), ch.NroInterno);
    set(QStringLiteral("ChqDiaEmision"), dia(ch.FechaEgreso));
    set(QStringLiteral("ChqMesLetrasEmision"), NombreMes(ch.FechaEgreso));
    set(QStringLiteral("ChqAnoEmision"), anio(ch.FechaEgreso));
    set(QStringLiteral("ChqDiaPago"), dia(ch.FechaDeposito));
    set(QStringLiteral("ChqMesLetrasPago"), NombreMes(ch.FechaDeposito));
    set(QStringLiteral("ChqAnoPago"), anio(ch.FechaDeposito));
    set(QStringLiteral("ChqPagueseA"), ch.EntregadoA);
    set(QStringLiteral("ChqImporte"), ch.Importe, importe);
    set(QStringLiteral("ChqImporteLetras"), primeraLineaEnLetras(ch.Importe));
    titulo = QStringLiteral("Cheque ") + ch.NroInterno + u'_' + ddmmaa(ch.FechaEgreso);
    return TPreparacionImpresion::Imprimir;
}

QString PreparaCarta(const TRComprobante& c, const TRLugarEntrega& lugar, quint8 carta)
{
    const quint8 importe = quint8(GetDecimalesImporte());
    LimpiaValoresFormulario();
    LlenaVariablesEmisor();

    TREmpresa e;
    LeerEmpresa(LeerEmpXId, c.IdEmpresa, e);
    set(QStringLiteral("CodigoCliente"), e.Codigo);
    set(QStringLiteral("NombreCliente"), e.Nombre);
    set(QStringLiteral("NombreFantasiaCliente"), e.NombreFantasia);
    set(QStringLiteral("CodYNomCliente"), e.Nombre + QStringLiteral(" (") + e.Codigo + u')');
    auto domicilio = [](const QString& direccion, const QString& localidad, const QString& provincia,
                         const QString& codPostal) {
        set(QStringLiteral("DireccionCliente"), direccion);
        set(QStringLiteral("LocalidadCliente"), localidad);
        set(QStringLiteral("ProvinciaCliente"), provincia);
        set(QStringLiteral("DomicilioCompletoCliente"), ArmarDomicilio(direccion, localidad, provincia, QString(), codPostal));
        set(QStringLiteral("LocalidadProvinciaCliente"), ArmarDomicilio(QString(), localidad, provincia, QString(), codPostal));
    };
    domicilio(e.Direccion, e.Localidad, e.Provincia, e.CodPostal);
    set(QStringLiteral("TelefonoCliente"), e.Telefono);
    set(QStringLiteral("FaxCliente"), e.FAX);
    set(QStringLiteral("CodPostalCliente"), e.CodPostal);
    set(QStringLiteral("NroCUITCliente"), e.CUIT);
    set(QStringLiteral("CondIVACliente"), GetNombreCondIVA(e.CodCondIVA));
    set(QStringLiteral("CodCondIVACliente"), QString::number(e.CodCondIVA));
    set(QStringLiteral("ExpresoCliente"), e.Expreso);
    set(QStringLiteral("CodProveedorCliente"), e.CodigoParaElCliente);
    set(QStringLiteral("ContactoCliente"), e.Contacto);
    set(QStringLiteral("EMailCliente"), e.EMail);
    set(QStringLiteral("WebCliente"), e.PaginaWeb);
    if (lugar.IdEmpLugEntrega != 0)
        domicilio(lugar.Direccion, lugar.Localidad, lugar.Provincia, lugar.CodPostal);

    set(QStringLiteral("FechaEnLetras"), FechaEnLetras(c.Fecha));
    set(QStringLiteral("FechaVtoComprobante"), c.Vence);
    set(QStringLiteral("TotalComprobante"), c.Total, importe);
    set(QStringLiteral("ConceptoComprobante"), c.Concepto);
    set(QStringLiteral("CodigoVendedor"), GetCodigoEmpresa(c.IdVendedor));
    set(QStringLiteral("NombreVendedor"), GetNombreDeEmpresa(c.IdVendedor));
    set(QStringLiteral("ImporteEnLetras1"), primeraLineaEnLetras(c.Total));
    return QStringLiteral("VerNomCarta") + QString::number(carta);
}
