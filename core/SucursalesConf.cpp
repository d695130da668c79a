/*
 * Reads and writes option rows, VAT rates and pick lists over the shared DtMod connection.
 * TTablaConf picks both the table and its key column, and LeerFilaConf returns a row as a map from
 * column name to value. A caller keeps the values it read, edits some of them and hands both maps
 * to GrabarCambiosConf, which uses MismoValorConf to reduce them to the columns that differ. The
 * rates follow the same pattern of read, edit and compare, with their updates run through
 * EjecutaTransaccion. Without DtMod the functions answer false or an empty result.
 */
#include "SucursalesConf.h"

#include "DtMod.h"

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>

namespace GanchosSelectores {
// The slots start empty, and calling an empty std::function throws, so a caller has to test each
// one first.
std::function<int(const QString& titulo, QChar clase, qint64& idEmpresa)> elegirEmpresa;
std::function<int(qint64 idEntidad, int& idPtoVta)> elegirPuntoDeVenta;
std::function<int(const QString& titulo, int& idDeposito)> elegirDeposito;
std::function<void()> abrirCondicionesPagosABM;
} // namespace GanchosSelectores

namespace {

const QString kPropietario = QStringLiteral("DtModSucursalesConf");

// The name goes into the SQL text, since an identifier cannot be bound as a parameter; taken from
// the enum, it is one of two fixed words.
QString tablaSql(TTablaConf tabla)
{
    return tabla == TTablaConf::Sucursales ? QStringLiteral("Sucursales") : QStringLiteral("Entidades");
}

QString claveSql(TTablaConf tabla)
{
    return tabla == TTablaConf::Sucursales ? QStringLiteral("Id_Sucursal") : QStringLiteral("Id_Entidad");
}

bool abrirModelo(QSqlQueryModel* modelo, const QString& sql, const QString& componente)
{
    if (!modelo)
        return false;
    // Clearing drops the rows of an earlier load, so a list does not go on showing them when there
    // is nothing to query.
    if (!DtMod) {
        modelo->clear();
        return false;
    }
    return DtMod->AbrirModelo(modelo, sql, componente);
}

// Judges the stored type, not the content: the text "12.50" is no number here, which is why
// MismoValorConf also tries to parse text.
bool esNumero(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

} // namespace

const QStringList& ColumnasConf(TTablaConf tabla)
{
    // GrabarCambiosConf puts these names into its SET list as they stand, so each must be a real
    // column of the table, and a column missing here makes a save that includes it fail.
    static const QStringList sucursales { // Invoicing conditions.
        "Moneda", "MonedaEq", "PreguntaDivisaAlFactura", "Id_ClientePorDefault", "PrecioFactCliente",
        "PreguntaPtoVtaAlFacturar", "ImprimeInformeImpagosDespuesDeFacturar", "EditaDescripcion",
        "EditaPrecio", "CodExtensoAlFacturar", "PreciosConIVAEnFactura", "PreciosConIVAEnFacturaExento",
        "PreciosConIVAEnFacturaMonotributo", "CargaNombreEmpresaManualEnFacturador", "ChkStCritico",
        "ProduceAuto", "ReservaStock", "UsaReemplazosDeArticulos", "UsaCodigosCompuestosEnArticulos",
        "UsaObservacionEnComprobantes", "AgrupaProductosAlFacturar", "UsarSoloCampoCodigoAlFacturar",
        "BajaStockSoloConRemito", "OrdenImpresionComprobantes", "PreguntaCantidadCopias", "PreguntaFVto",
        "PreguntaNotas", "PreguntaNroRemito", "ImprimePiezasEnFactura", "ImprimePaquetesEnFactura",
        "RedondeaCantidadXPaquetes", "ImprimeObsArticuloEnFactura", "PreguntaLugarDeEntrega",
        "Id_PtoVtaGralDef", "Id_CondicionPago",
        // General conditions.
        "DecimalesPrecios", "DecimalesUnidades", "DecimalesInsumos", "DecimalesPiezas", "EmiteMensajes",
        "MuestraPreciosConImps", "EditarArticulosPrecioFinal", "VerPnlPreciosArtMuestra",
        "UsaMarcasEnArticulos", "TodosLosCamposEnMayuscula", "VerificaCUITRepetido", "ChequearLimiteCtaCte",
        "LimiteCtaCte", "ChequearLimiteCtaCteCChqCartera", "ChequearLimiteCtaCteCChqEntregado",
        "ChequearLimiteCtaCteCRemitosNF", "EmiteRecibosLegales", "EmiteReciboX", "PreguntaNroRecibo",
        "UsaVendedores", "UsaCobradores", "LiquidarComisionesCompImpagos", "VendedorObligatorio",
        "PreguntaPorcComisionAlFacturar", "UsaGarantes",
        // Cash options.
        "MonedaExtranjeraCaja", "PreguntaVuelto", "UsaCobroMixtoAlFacturar", "GeneraCobroPorNotaPedidoEnCobroMixto",
        "MuestraComprobantesImpagosAlCobrar", "MuestraCotizacionDivisaAlIniciar",
        "IdPuntoDeVentaCobroMixtoTotalEnEfectivo", "Id_ArtTarjetaRecargo"
    };
    static const QStringList entidades { "EmiteFacturaM", "ImporteLimiteVentaSinIdentificar", "ImporteMinimoMiPyME", "Skin" };
    return tabla == TTablaConf::Sucursales ? sucursales : entidades;
}

bool LeerFilaConf(TTablaConf tabla, qint64 id, QVariantMap& fila)
{
    // Emptied before any check, so a failed read cannot leave the caller with the values of an
    // earlier row.
    fila.clear();
    if (id <= 0 || !DtMod)
        return false;
    ConsultaSQL q(ConexionDtMod(), kPropietario, QStringLiteral("MyT") + tablaSql(tabla));
    if (!q.ejecutar(QStringLiteral("SELECT * FROM %1 WHERE (%2 = %3) LIMIT 1")
                        .arg(tablaSql(tabla), claveSql(tabla), QString::number(id)))
        || !q.siguiente())
        return false;
    const QSqlRecord r = q.registro();
    // The keys keep the spelling the server returns. Map lookups and the check against
    // ColumnasConf are case-sensitive, so the two spellings must agree.
    for (int i = 0; i < r.count(); ++i)
        fila.insert(r.fieldName(i), r.value(i));
    return true;
}

// Tries a comparison by number first and falls back to text. The text "12.50" equals the number
// 12.5, and NULL equals false because both become 0. NULL against empty text is settled as text,
// since empty text does not parse.
bool MismoValorConf(const QVariant& a, const QVariant& b)
{
    const bool nulaA = !a.isValid() || a.isNull();
    const bool nulaB = !b.isValid() || b.isNull();
    if (nulaA && nulaB)
        return true;
    // DECIMAL columns arrive as text, booleans as numbers: numbers are compared by value.
    const auto comoNumero = [](const QVariant& v, bool nula, bool& ok) {
        if (nula || esNumero(v)) {
            ok = true;
            return nula ? 0.0 : v.toDouble();
        }
        return v.toString().toDouble(&ok);
    };
    bool okA = false;
    bool okB = false;
    const double da = comoNumero(a, nulaA, okA);
    const double db = comoNumero(b, nulaB, okB);
    // Numbers decide only if one side has a numeric type or neither is NULL. The texts "1.0" and
    // "1.00" are thus equal, while an untyped NULL against the text "0" goes on to the text
    // comparison and differs.
    if (okA && okB && (esNumero(a) || esNumero(b) || (!nulaA && !nulaB)))
        return std::fabs(da - db) < 1e-9;
    return (nulaA ? QString() : a.toString()) == (nulaB ? QString() : b.toString());
}

// If DecimalesPrecios goes from 2 to 3 and EmiteMensajes from 0 to false, only DecimalesPrecios =
// ? is written, with 3 bound at position 0 and the id at position 1.
bool GrabarCambiosConf(TTablaConf tabla, qint64 id, const QVariantMap& original, const QVariantMap& editado,
    QStringList* cambiadas)
{
    if (cambiadas)
        cambiadas->clear();
    if (id <= 0 || !DtMod)
        return false;
    const QStringList& permitidas = ColumnasConf(tabla);
    QStringList columnas;
    QVariantList valores;
    for (auto it = editado.constBegin(); it != editado.constEnd(); ++it) {
        // This keeps unlisted keys out of the SQL text. It comes before the comparison, so an
        // unlisted column refuses the save even if its value is unchanged: editado must not be the
        // full map from LeerFilaConf.
        if (!permitidas.contains(it.key()))
            return false;
        // A key absent from original reads as an invalid value and counts as NULL, so it is
        // written unless the new value is 0, false or empty.
        if (MismoValorConf(original.value(it.key()), it.value()))
            continue;
        columnas << it.key();
        valores << it.value();
    }
    // Filled before the UPDATE runs, so the names are there even when the statement then fails;
    // the return value tells whether they were saved.
    if (cambiadas)
        *cambiadas = columnas;
    // An empty SET list would not be valid SQL.
    if (columnas.isEmpty())
        return true;
    QStringList asignaciones;
    for (const QString& c : columnas)
        asignaciones << c + QStringLiteral(" = ?");
    ConsultaSQL q(ConexionDtMod(), kPropietario, QStringLiteral("MyT") + tablaSql(tabla));
    if (!q.preparar(QStringLiteral("UPDATE %1\n  SET %2\nWHERE (%3 = ?)")
                        .arg(tablaSql(tabla), asignaciones.join(QStringLiteral(", ")), claveSql(tabla))))
        return false;
    // Both lists grew in the same loop, so value i belongs to placeholder i; the id takes the last
    // one, in the WHERE.
    for (int i = 0; i < valores.size(); ++i)
        q.enlazar(i, valores.at(i));
    q.enlazar(valores.size(), id);
    return q.ejecutarPreparada();
}

QList<TRTasaIVA> LeerTasasIVA(qint64 idEntidad)
{
    // An empty list is the answer both for a company without rates and for a failed read.
    QList<TRTasaIVA> tasas;
    if (!DtMod)
        return tasas;
    ConsultaSQL q(ConexionDtMod(), kPropietario, QStringLiteral("MyQTasasIVA"));
    if (!q.preparar(QStringLiteral("SELECT * FROM TasasIva WHERE (Id_Entidad = ?) ORDER BY Id_TasaIVA")))
        return tasas;
    q.enlazar(0, idEntidad);
    if (!q.ejecutarPreparada())
        return tasas;
    while (q.siguiente()) {
        TRTasaIVA t;
        t.IdTasaIVA = q.valor(QStringLiteral("Id_TasaIVA")).toInt();
        t.Descripcion = q.valor(QStringLiteral("Descripcion")).toString();
        t.PorcIVA = q.valor(QStringLiteral("PorcIVA")).toDouble();
        t.Activo = q.valor(QStringLiteral("Activo")).toBool();
        tasas << t;
    }
    return tasas;
}

bool GrabarTasasIVA(qint64 idEntidad, const QList<TRTasaIVA>& original, const QList<TRTasaIVA>& editadas)
{
    if (idEntidad <= 0 || !DtMod)
        return false;
    return EjecutaTransaccion(ConexionDtMod(), kPropietario, [&] {
        for (const TRTasaIVA& t : editadas) {
            // Other ids are passed over, not refused, so the result can still be true.
            if (t.IdTasaIVA < 1 || t.IdTasaIVA > 7)
                continue;
            const auto leida = std::find_if(original.cbegin(), original.cend(),
                [&](const TRTasaIVA& o) { return o.IdTasaIVA == t.IdTasaIVA; });
            // Whether a rate is active is judged by the values read, not the edited ones. Rates
            // are compared in whole hundredths: 10.5 and 10.504 both give 1050 and are skipped,
            // while 10.51 gives 1051 and is written.
            if (leida == original.cend() || !leida->Activo
                || std::llround(leida->PorcIVA * 100) == std::llround(t.PorcIVA * 100))
                continue;
            ConsultaSQL q(ConexionDtMod(), kPropietario, QStringLiteral("MyQTasasIVA"));
            if (!q.preparar(QStringLiteral(
                    "UPDATE TasasIva SET PorcIVA = ? WHERE (Id_Entidad = ?)AND(Id_TasaIVA = ?)")))
                return false;
            // Rounded to the precision compared above: 21.006 is stored as 21.01.
            q.enlazar(0, std::round(t.PorcIVA * 100) / 100);
            q.enlazar(1, idEntidad);
            q.enlazar(2, t.IdTasaIVA);
            if (!q.ejecutarPreparada())
                return false;
        }
        return true;
    });
}

bool AbrirDivisasConf(QSqlQueryModel* modelo)
{
    // A row whose Estado is NULL is left out too, because NOT(NULL) is not true in SQL.
    return abrirModelo(modelo,
        QStringLiteral("SELECT Codigo, Nombre FROM Divisas WHERE NOT(Estado = 22) ORDER BY Id_Divisa"),
        QStringLiteral("MyQDivisas"));
}

bool AbrirTiposDePrecioConf(QSqlQueryModel* modelo)
{
    return abrirModelo(modelo,
        QStringLiteral("SELECT Tipo, Nombre FROM TipoDePrecios WHERE Activo ORDER BY Tipo"),
        QStringLiteral("MyQTipPrecios"));
}

bool AbrirCondicionesPagoConf(QSqlQueryModel* modelo)
{
    return abrirModelo(modelo,
        QStringLiteral("SELECT Id_CondicionPago, Descripcion FROM CondicionesPago WHERE (Estado = 20) "
                       "ORDER BY Descripcion"),
        QStringLiteral("MyQCondicionesPago"));
}

QString GetCodigoNombreDepositoConf(int idDeposito)
{
    if (idDeposito <= 0 || !DtMod)
        return QString();
    // CONCAT gives NULL if one part is NULL, hence COALESCE on both: code " 01 " without a name
    // gives "01 - ".
    return DtMod->MyQString(
        QStringLiteral("SELECT CONCAT(TRIM(COALESCE(Codigo, '')), ' - ', COALESCE(Nombre, ''))"
                       "AS Result FROM Depositos WHERE (Id_Deposito = %1) LIMIT 1")
            .arg(idDeposito));
}
