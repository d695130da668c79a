#include "InteraccionFacturador.h"
#include "CobroMixtoTmp.h"

bool TInteraccionGuion::siguiente(const QString& titulo, QVariant& respuesta)
{
    m_preguntas << titulo;
    if (m_respuestas.isEmpty())
        return false;
    respuesta = m_respuestas.takeFirst();
    return respuesta.isValid();
}

bool TInteraccionGuion::pedirNumero(const QString& titulo, int, double& valor)
{
    QVariant r;
    if (!siguiente(titulo, r))
        return false;
    valor = r.toDouble();
    return true;
}

bool TInteraccionGuion::pedirTexto(const QString& titulo, int largo, QString& texto)
{
    QVariant r;
    if (!siguiente(titulo, r))
        return false;
    texto = r.toString().left(largo);
    return true;
}

bool TInteraccionGuion::elegirArticulo(
    quint8, quint8, const QString&, const Conjunto256&, bool, bool, int& idArticulo)
{
    QVariant r;
    if (!siguiente(QStringLiteral("Muestra de Articulos"), r))
        return false;
    idArticulo = r.toInt();
    return true;
}

void TInteraccionGuion::mostrarNotasArticulo(int idArticulo)
{
    m_preguntas << QStringLiteral("Notas %1").arg(idArticulo);
}

bool TInteraccionGuion::elegirCodigoProveedor(int idArticulo, QString& codigo)
{
    QVariant r;
    if (!siguiente(QStringLiteral("Codigos de Proveedor %1").arg(idArticulo), r))
        return false;
    codigo = r.toString();
    return true;
}

bool TInteraccionGuion::elegirTipoPrecio(quint8& tipoPrecio)
{
    QVariant r;
    if (!siguiente(QStringLiteral("Tipos de Precios"), r))
        return false;
    tipoPrecio = static_cast<quint8>(r.toUInt());
    return true;
}

bool TInteraccionGuion::elegirPtoVta(int& idPtoVta)
{
    QVariant r;
    if (!siguiente(QStringLiteral("Puntos de Venta"), r))
        return false;
    idPtoVta = r.toInt();
    return true;
}

bool TInteraccionGuion::elegirEmpresa(const QString& titulo, QChar, int& idEmpresa)
{
    QVariant r;
    if (!siguiente(titulo, r))
        return false;
    idEmpresa = r.toInt();
    return true;
}

bool TInteraccionGuion::pedirNroComprobante(const QString& titulo, QString& nroPtoVta, QString& numero)
{
    QVariant r;
    if (!siguiente(titulo, r))
        return false;
    const QStringList textos = r.toStringList();
    nroPtoVta = textos.value(0);
    numero = textos.value(1);
    return true;
}

bool TInteraccionGuion::pedirFecha(const QString& titulo, QDate& fecha)
{
    QVariant r;
    if (!siguiente(titulo, r))
        return false;
    fecha = r.toDate();
    return true;
}

bool TInteraccionGuion::pedirFechasCompra(QDate& fecha, QDate& fechaLibroIVA, QDate& vence)
{
    QVariant r;
    if (!siguiente(QStringLiteral("Condiciones de Comprobante"), r))
        return false;
    const QVariantList fechas = r.toList();
    fecha = fechas.value(0).toDate();
    fechaLibroIVA = fechas.value(1).toDate();
    vence = fechas.value(2).toDate();
    return true;
}

bool TInteraccionGuion::preguntar(const QString& texto)
{
    QVariant r;
    return siguiente(texto, r) && r.toBool();
}

bool TInteraccionGuion::elegirDeposito(const QString& titulo, int& idDeposito)
{
    QVariant r;
    if (!siguiente(titulo, r))
        return false;
    idDeposito = r.toInt();
    return true;
}

// ---- Lines of the document ----

bool TInteraccionFacturador::pedirCodigoCantidad(const QString&, QString&, double&)
{
    return false;
}

bool TInteraccionFacturador::elegirReemplazo(int, int&)
{
    return false;
}

bool TInteraccionFacturador::elegirVehiculos(int, bool, const Conjunto256&, QString&)
{
    return false;
}

bool TInteraccionFacturador::elegirDespacho(int, int&)
{
    return false;
}

bool TInteraccionFacturador::elegirLotesSeries(int, int, const Conjunto256&, bool, QString&, QString&)
{
    return false;
}

bool TInteraccionFacturador::pedirLotePartida(const QString&, QString&, QDate&, QString&, QDate&)
{
    return false;
}

void TInteraccionFacturador::abrirArticulo(int) { }
void TInteraccionFacturador::movimientosArticulo(int, quint8, int) { }
void TInteraccionFacturador::imagenesArticulo(int) { }
void TInteraccionFacturador::stockArticulo(int) { }
void TInteraccionFacturador::movimientosArticulosEmpresa(int) { }

bool TInteraccionGuion::pedirCodigoCantidad(const QString& titulo, QString& codigo, double& cantidad)
{
    QVariant r;
    if (!siguiente(titulo, r))
        return false;
    const QVariantList l = r.toList();
    codigo = l.value(0).toString();
    cantidad = l.value(1).toDouble();
    return true;
}

bool TInteraccionGuion::elegirReemplazo(int idArticulo, int& idReemplazo)
{
    QVariant r;
    if (!siguiente(QStringLiteral("Reemplazos %1").arg(idArticulo), r))
        return false;
    idReemplazo = r.toInt();
    return true;
}

bool TInteraccionGuion::elegirVehiculos(int idArticulo, bool, const Conjunto256&, QString& ids)
{
    QVariant r;
    if (!siguiente(QStringLiteral("Vehiculos %1").arg(idArticulo), r))
        return false;
    ids = r.toString();
    return true;
}

bool TInteraccionGuion::elegirDespacho(int, int& idDespacho)
{
    QVariant r;
    if (!siguiente(QStringLiteral("Seleccione un Despacho"), r))
        return false;
    idDespacho = r.toInt();
    return true;
}

bool TInteraccionGuion::elegirLotesSeries(
    int idArticulo, int, const Conjunto256&, bool, QString& idsLotes, QString& idsSeries)
{
    QVariant r;
    if (!siguiente(QStringLiteral("Lotes y Series %1").arg(idArticulo), r))
        return false;
    const QStringList l = r.toStringList();
    idsLotes = l.value(0);
    idsSeries = l.value(1);
    return true;
}

bool TInteraccionGuion::pedirLotePartida(
    const QString& titulo, QString& lote, QDate& fVtoLote, QString& partida, QDate& fVtoPartida)
{
    QVariant r;
    if (!siguiente(titulo, r))
        return false;
    const QVariantList l = r.toList();
    lote = l.value(0).toString();
    fVtoLote = l.value(1).toDate();
    partida = l.value(2).toString();
    fVtoPartida = l.value(3).toDate();
    return true;
}

void TInteraccionGuion::abrirArticulo(int idArticulo)
{
    m_preguntas << QStringLiteral("Articulo %1").arg(idArticulo);
}

void TInteraccionGuion::movimientosArticulo(int idArticulo, quint8 tipoComprobante, int idEmpresa)
{
    m_preguntas << QStringLiteral("Movimientos %1 %2 %3").arg(idArticulo).arg(tipoComprobante).arg(idEmpresa);
}

void TInteraccionGuion::imagenesArticulo(int idArticulo)
{
    m_preguntas << QStringLiteral("Imagenes %1").arg(idArticulo);
}

void TInteraccionGuion::stockArticulo(int idArticulo)
{
    m_preguntas << QStringLiteral("Stock %1").arg(idArticulo);
}

void TInteraccionGuion::movimientosArticulosEmpresa(int idEmpresa)
{
    m_preguntas << QStringLiteral("Movimientos Empresa %1").arg(idEmpresa);
}
// Purchase totals and price updates

bool TInteraccionGuion::verificarTotalesCompra(qint64)
{
    QVariant r;
    return siguiente(QStringLiteral("Verifique los Totales del Comprobante"), r) && r.toBool();
}

bool TInteraccionGuion::elegirActualizarPrecios(bool& compra, bool& ponderando, bool& ventas)
{
    compra = ponderando = ventas = false;
    QVariant r;
    if (!siguiente(QStringLiteral("Actualizar Precios"), r))
        return false;
    const QVariantList l = r.toList();
    if (l.size() != 3)
        return false;
    compra = l.at(0).toBool();
    ponderando = l.at(1).toBool();
    ventas = l.at(2).toBool();
    return true;
}

bool TInteraccionGuion::elegirModoPago(const QList<quint8>& permitidos, quint8& modo)
{
    QVariant r;
    if (!siguiente(QStringLiteral("Seleccione forma de pago"), r))
        return false;
    const quint8 m = quint8(r.toUInt());
    if (!permitidos.isEmpty() && !permitidos.contains(m))
        return false;
    modo = m;
    return true;
}

bool TInteraccionGuion::elegirCondicionPago(const Conjunto256&, int& idCondicion, quint8& clase)
{
    QVariant r;
    if (!siguiente(QStringLiteral("Seleccione Condición de pago"), r))
        return false;
    const QVariantList l = r.toList();
    if (l.size() != 2)
        return false;
    idCondicion = l.at(0).toInt();
    clase = quint8(l.at(1).toUInt());
    return true;
}

bool TInteraccionGuion::pedirNota(const QString& titulo, QString& nota)
{
    QVariant r;
    if (!siguiente(titulo, r))
        return false;
    nota = r.toString();
    return true;
}

void TInteraccionGuion::mostrarRiesgoFinanciero(const TRRiesgoFinanciero& r)
{
    Q_UNUSED(r);
    m_preguntas << QStringLiteral("Riesgo Financiero");
}

bool TInteraccionGuion::elegirComprobante(const QString& titulo, const Conjunto256&, const Conjunto256&, int, int& idComprobante)
{
    QVariant r;
    if (!siguiente(titulo, r))
        return false;
    idComprobante = r.toInt();
    return idComprobante != 0;
}

bool TInteraccionGuion::elegirRenglones(int, bool, QString& ids)
{
    QVariant r;
    if (!siguiente(QStringLiteral("Detalle"), r))
        return false;
    ids = r.toString();
    return true;
}

bool TInteraccionGuion::elegirChequeRechazado(bool, int, const QList<int>&, TRCheque& cheque)
{
    QVariant r;
    if (!siguiente(QStringLiteral("Cheques"), r))
        return false;
    const QVariantList l = r.toList();
    if (l.size() != 2)
        return false;
    cheque.Id_Cheque = l.at(0).toInt();
    cheque.NroCheque = l.at(1).toString();
    return true;
}

bool TInteraccionGuion::abrirCobroMixto(double, double& recargo)
{
    QVariant r;
    const bool aceptado = siguiente(QStringLiteral("Cobro Mixto"), r) && r.toBool();
    recargo = GetTotalRecargoCobroMixto();
    return aceptado;
}

bool TInteraccionGuion::abrirDatosExportacion()
{
    QVariant r;
    return siguiente(QStringLiteral("Datos Adicionales de Exportación"), r) && r.toBool();
}

void TInteraccionGuion::actualizarPreciosArticulo(int idArticulo, double costo)
{
    m_preguntas << QStringLiteral("Precios %1 %2").arg(idArticulo).arg(costo);
}

void TInteraccionGuion::mostrarComprobante(int idComprobante)
{
    m_preguntas << QStringLiteral("Comprobante %1").arg(idComprobante);
}

namespace {
QList<int> enteros(const QVariant& r)
{
    QList<int> ids;
    for (const QVariant& v : r.toList())
        ids << v.toInt();
    return ids;
}
} // namespace

bool TInteraccionGuion::elegirLoteComprobantes(const QString& titulo, const Conjunto256&, const Conjunto256&, QList<int>& ids)
{
    QVariant r;
    if (!siguiente(titulo, r))
        return false;
    ids = enteros(r);
    return true;
}

bool TInteraccionGuion::elegirComprobantesXIds(const QString& titulo, QList<int>& ids)
{
    QVariant r;
    if (!siguiente(titulo, r))
        return false;
    ids = enteros(r);
    return true;
}

bool TInteraccionGuion::elegirTiposEstados(Conjunto256& tipos, Conjunto256& estados)
{
    QVariant r;
    if (!siguiente(QStringLiteral("Tipo de Comprobantes y Estados"), r))
        return false;
    tipos = Conjunto256 {};
    for (const int t : enteros(r))
        tipos.incluir(quint8(t));
    estados = Conjunto256 {};
    return true;
}

bool TInteraccionGuion::elegirItem(const QString& titulo, TRCompDetalle& item)
{
    QVariant r;
    if (!siguiente(titulo, r))
        return false;
    const QVariantList l = r.toList();
    if (l.size() != 3)
        return false;
    item.IdArticulo = l.at(0).toInt();
    item.Cantidad = l.at(1).toDouble();
    item.Precio = l.at(2).toDouble();
    return true;
}
