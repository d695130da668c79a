// The marketplace's orders against the fake marketplace on loopback: the session and its renewal,
// the synchronisation into customers and sales orders page by page, the invoicing of an order and
// the upload of its PDF, two workstations synchronising at once, and no token anywhere it could be
// read.

#include "ClienteHTTP.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "Empresas.h"
#include "GanchosFacturacion.h"
#include "MercadoLibreCliente.h"
#include "MercadoLibreLib.h"
#include "NvClusterPrueba.h"
#include "NvFirmaPrueba.h"
#include "NvServidorMercadoLibre.h"
#include "NvTestDb.h"
#include "RegistrarTesoreria.h"
#include "TiposComprobantes.h"
#include "ZtWinReg.h"
#include "qmkLog.h"
#include "qmkString.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QtTest>

namespace {

const QString kClave = QStringLiteral("clave-de-la-instalacion");
constexpr int kClienteExistente = 500;
constexpr int kBanco = 501;

QString archivoIni()
{
    return qEnvironmentVariable("NV_ML_INI");
}

// What every process of the test needs besides the firm: the installation's settings and key,
// the company and document data modules, the treasury, print forms that always load.
void prepararProceso()
{
    EstablecerClaveEncriptacion(kClave);
    FijarArchivoIni(archivoIni(), QStringLiteral("Norvaxa"));
    CreaDtModEmpresas();
    InicTiposComprobantes(2);
    RegistrarTesoreria();
    GanchosFacturacion::cargaFormularioImpresion = [](bool, bool, int, quint8) { return true; };
}

QJsonObject comprador(const QString& id, const QString& apodo, const QString& nombre, const QString& apellido)
{
    return { { "id", id.toLongLong() }, { "nickname", apodo }, { "first_name", nombre },
        { "last_name", apellido } };
}

QJsonObject facturacion(
    const QString& doc, const QString& provincia = QString(), const QString& condicion = QString())
{
    QJsonArray extra;
    if (!provincia.isEmpty())
        extra.append(QJsonObject { { "type", "STATENAME" }, { "value", provincia } });
    if (!condicion.isEmpty())
        extra.append(QJsonObject { { "type", "TAXPAYER_TYPE_ID" }, { "value", condicion } });
    extra.append(QJsonObject { { "type", "CITY_NAME" }, { "value", "Bahía Blanca" } });
    return { { "doc_type", doc.isEmpty() ? "" : "DNI" }, { "doc_number", doc },
        { "additional_info", extra } };
}

struct DefOrden {
    qint64 id = 0;
    QJsonValue pack = QJsonValue();
    int diasAtras = 0;
    QString sku = QStringLiteral("a1");
    QString titulo = QStringLiteral("Tornillo publicado");
    QString cantidad = QStringLiteral("1");
    QString precio = QStringLiteral("121");
    QString comision = QStringLiteral("12.5");
    QString envio = QStringLiteral("0");
    QJsonObject buyer = QJsonObject();
    QJsonObject billing = QJsonObject();
    bool entregada = false;
    QString fecha; // as sent, in place of the one diasAtras gives
};

QJsonObject orden(const DefOrden& d, const QDate& hoy)
{
    QJsonObject o {
        { "id", d.id },
        { "pack_id", d.pack },
        { "date_created",
            d.fecha.isEmpty() ? hoy.addDays(-d.diasAtras).toString(Qt::ISODate) + "T10:00:00.000-03:00" : d.fecha },
        { "tags", QJsonArray { d.entregada ? "delivered" : "not_delivered", "paid" } },
        { "order_items",
            QJsonArray { QJsonObject {
                { "item", QJsonObject { { "seller_sku", d.sku }, { "title", d.titulo } } },
                { "quantity", d.cantidad.toDouble() }, { "unit_price", d.precio.toDouble() },
                { "full_unit_price", d.precio.toDouble() },
                { "sale_fee",
                    d.comision.isEmpty() ? QJsonValue(QString()) : QJsonValue(d.comision.toDouble()) } } } },
        { "buyer", d.buyer },
        { "payments",
            QJsonArray { QJsonObject { { "shipping_cost",
                d.envio.isEmpty() ? QJsonValue(QString()) : QJsonValue(d.envio.toDouble()) } } } },
    };
    if (!d.billing.isEmpty())
        o.insert("billing", d.billing);
    return o;
}

} // namespace

class TstMercadoLibre : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_mercadolibre"), false };
    NvFirmaPrueba m_firma { m_db };
    NvServidorMercadoLibre m_ml;
    QDate m_hoy;
    QList<DefOrden> m_ordenes;

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    QStringList filas(const QString& columnas, const QString& resto)
    {
        QStringList r;
        QSqlQuery q(m_db.db());
        if (!q.exec(QStringLiteral("SELECT CONCAT_WS('|', %1) FROM %2").arg(columnas, resto)))
            return { q.lastError().text() };
        while (q.next())
            r << q.value(0).toString();
        return r;
    }
    bool publicar()
    {
        QJsonArray lista;
        for (const DefOrden& d : m_ordenes)
            lista.append(orden(d, m_hoy));
        return m_ml.fijarOrdenes(lista);
    }
    void escribirIni(const QByteArray& extra = QByteArray(), const QString& archivoCA = QString())
    {
        QFile f(archivoIni());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[Norvaxa]\r\n" + extra + "[MercadoLibre]\r\nUrlApi=" + m_ml.base().toUtf8()
            + "\r\nUrlAutorizacion=" + m_ml.base().toUtf8()
            + "authorization\r\nIdAplicacion=app-prueba\r\nClaveAplicacion="
            + EncriptarTexto(QStringLiteral("secreto-app")).toUtf8()
            + "\r\nUrlRedireccion=https://127.0.0.1/retorno\r\nArchivoCA="
            + (archivoCA.isEmpty() ? m_ml.autoridad().archivoCA() : archivoCA).toUtf8() + "\r\n");
    }
    qint64 relacionDe(qint64 orden)
    {
        return valor(
            QStringLiteral(
                "SELECT Id_RelOrderComp FROM ML_RelOrdersComps WHERE Id_OrderML = %1 AND TipoComprobante = 6")
                .arg(orden))
            .toLongLong();
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_ml.iniciar(), qPrintable(m_ml.error()));
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        qputenv("NV_ML_INI", QFile::encodeName(m_firma.archivo(QStringLiteral("Norvaxa.ini"))));
        EstablecerClaveEncriptacion(kClave);
        escribirIni();
        QStandardPaths::setTestModeEnabled(true);
        prepararProceso();
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        ejecutar(QStringLiteral("UPDATE Entidades SET CodCondIVA = 2, NroCUIT = '30123456781'"));
        ejecutar(QStringLiteral("UPDATE Sucursales SET Moneda = 'P', DecimalesUnidades = 2"));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        prepararProceso();
        ejecutar(QStringLiteral(
            "INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Id_PtoVtaClase, Estado) VALUES "
            "(1, 1, '0001', 1, 20), (2, 1, '0002', 1, 20)"));
        ejecutar(QStringLiteral(
            "INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, ProximoNro) VALUES (1, 6, 1), "
            "(2, 12, 1), (2, 13, 1), (2, 19, 1), (2, 6, 1)"));
        ejecutar(QStringLiteral(
            "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, CodCondIVA, "
            "CUIT, Estado) VALUES (%1, 1, 1, 'C1', 'CLIENTE YA CONOCIDO', 'C', 1, '20-22222222-3', 20), "
            "(%2, 1, 1, 'BMP', 'Mercado Pago', 'B', 2, '30703088534', 20), "
            "(502, 1, 1, 'GEN', 'Consumidor Final', 'C', 1, '', 20)")
                     .arg(kClienteExistente)
                     .arg(kBanco));
        ejecutar(QStringLiteral(
            "INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, TipoArticulo, "
            "ManejaStock, PorcentajeAlicuotaIVA, Estado) VALUES "
            "(1, 1, 'A1', 'Tornillo', 1, FALSE, 21, 20), (2, 1, 'A2', 'Tuerca', 1, FALSE, 10.5, 20), "
            "(3, 1, 'GEN', 'Articulo generico', 1, FALSE, 21, 20), "
            "(4, 1, 'ENV', 'Costo de envio', 1, FALSE, 21, 20)"));
        QVERIFY(LeerMLConfig());
        TRMLConfig c = DtModMercadoLibre()->Config;
        QCOMPARE(c.IdPtoVtaOrdersDef, 1); // the own company's first point of sale
        c.IdArticuloDef = 3;
        c.IdArtCostoEnvioDef = 4;
        c.IdEmpresaDef = 502;
        c.IdBancoMP = kBanco;
        c.IdPtoVtaFacturasDef = 2;
        c.SincroDiasAtras = 5;
        c.PrefijoCodClienteML = QStringLiteral("ml");
        c.ProxNroCodClienteML = 15;
        QVERIFY(DtModMercadoLibre()->GrabarMLConfig(c));
        QCOMPARE(DtModMercadoLibre()->Config.PrefijoCodClienteML, QStringLiteral("ML"));
        m_hoy = GetFechaHoraServidor().date();
    }
    void cleanupTestCase()
    {
        LiberarDtModMercadoLibre();
        GanchosFacturacion::cargaFormularioImpresion = {};
        LiberaDtModEmpresas();
        m_firma.liberar();
    }
    void init() { m_firma.mensajes().limpiar(); }
    void cleanup() { m_firma.verificarSinMensajes(); }

    // The one-time authorisation: a wrong code opens nothing, the right one stores the tokens
    // scrambled. A server whose certificate comes from an authority we do not trust is refused.
    void sesion()
    {
        TServicioML s;
        QVERIFY(!s.HaySesion());
        QVERIFY(s.IdVendedor().isEmpty());
        QCOMPARE(s.UltimoError(), QStringLiteral("No hay sesión iniciada con Mercado Libre."));
        QVERIFY(!s.CanjearCodigo(QStringLiteral("codigo-falso")));
        QVERIFY(s.UltimoError().contains(QStringLiteral("Error validating grant")));
        QVERIFY(!s.HaySesion());
        QVERIFY2(s.CanjearCodigo(QStringLiteral(" codigo-valido ")), qPrintable(s.UltimoError()));
        QVERIFY(s.HaySesion());
        const QJsonObject t = m_ml.sesion();
        QCOMPARE(
            valor(QStringLiteral(
                      "SELECT COUNT(*) FROM ML_Sesiones WHERE AccessToken LIKE '%%acceso%%' OR RefreshToken "
                      "LIKE '%%refresco%%'"))
                .toInt(),
            0);
        QCOMPARE(DesencriptarTexto(
                     valor(QStringLiteral("SELECT RefreshToken FROM ML_Sesiones WHERE Id_Entidad = 1"))
                         .toString()),
            t.value("refresco").toString());
        QCOMPARE(s.IdVendedor(), QStringLiteral("777001"));

        NvAutoridadPrueba otra;
        QVERIFY(otra.crear());
        TConfigServicioML cfg = LeerConfigServicioML();
        cfg.autoridades = otra.archivoCA();
        TServicioML ajeno(cfg, 1);
        QVERIFY(ajeno.IdVendedor().isEmpty());
        QVERIFY2(ajeno.UltimoError().contains(QStringLiteral("No se pudo conectar")),
            qPrintable(ajeno.UltimoError()));

        QVERIFY(EsDireccionWebML(QStringLiteral("https://www.youtube.com/playlist?list=x")));
        for (const char* malo :
            { "file:///etc/passwd", "javascript:alert(1)", "https://", "ftp://host/x", "" })
            QVERIFY2(!EsDireccionWebML(QLatin1String(malo)), malo);
        QVERIFY(DireccionAutorizacionML(cfg).startsWith(
            m_ml.base() + "authorization?response_type=code&client_id=app-prueba"));
    }

    // 56 orders over two pages: a pack of three, packs "null" and "NULL", SKU "null" and an unknown
    // one, empty fee and shipping, a buyer without document twice, and after the 55th an order
    // older than the window. Every order before the old one becomes a document, none twice.
    void sincronizar()
    {
        const QJsonObject conocido = comprador("9001", "CONOCIDO", "Ana", "Conocida");
        const QJsonObject sinDoc = comprador("9002", "SINDOC", "Luis", "Gomez");
        m_ordenes.clear();
        const QJsonObject pack = comprador("9003", "PACKERO", "Eva", "Perez");
        m_ordenes << DefOrden { .id = 2000000101,
            .pack = "2000000999",
            .sku = "A1",
            .envio = "242",
            .buyer = pack,
            .billing = facturacion("27333333334", "Buenos Aires", "IVA Responsable Inscripto") };
        m_ordenes << DefOrden { .id = 2000000102,
            .pack = "2000000999",
            .sku = "a2",
            .precio = "221",
            .buyer = pack,
            .billing = facturacion("27333333334") };
        m_ordenes << DefOrden { .id = 2000000103,
            .pack = "2000000999",
            .cantidad = "2",
            .buyer = pack,
            .billing = facturacion("27333333334") };
        m_ordenes << DefOrden {
            .id = 2000000104, .pack = "null", .buyer = sinDoc, .billing = facturacion("")
        };
        m_ordenes << DefOrden { .id = 2000000105, .pack = "NULL", .buyer = sinDoc };
        m_ordenes << DefOrden { .id = 2000000106,
            .sku = "null",
            .titulo = "Kit sin codigo",
            .buyer = conocido,
            .billing = facturacion("20222222223") };
        m_ordenes << DefOrden { .id = 2000000107,
            .sku = "zz-9",
            .titulo = "Otra cosa",
            .buyer = conocido,
            .billing = facturacion("20222222223") };
        m_ordenes << DefOrden { .id = 2000000108,
            .comision = "",
            .envio = "",
            .buyer = conocido,
            .billing = facturacion("20222222223") };
        // An order whose creation date does not read is passed over; the others still come.
        m_ordenes << DefOrden { .id = 2000000199, .buyer = conocido, .fecha = "2026-13-45T10:00:00.000-03:00" };
        for (int i = 9; i <= 55; ++i)
            m_ordenes << DefOrden { .id = 2000000100 + i,
                .diasAtras = i / 12,
                .envio = i == 10 ? "121" : "0",
                .buyer = conocido,
                .billing = facturacion("20222222223"),
                .entregada = true };
        m_ordenes << DefOrden { .id = 2000000156, .diasAtras = 6, .buyer = conocido };
        m_ordenes << DefOrden { .id = 2000000157, .diasAtras = 7, .buyer = conocido };
        QVERIFY(publicar());
        QVERIFY(m_ml.reiniciar());
        const int pedidosAntes = valor("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 6").toInt();

        DtModMercadoLibre()->GetOrdersFromML();

        // One relation row per pack, each order number once, the old ones not at all.
        QCOMPARE(valor("SELECT COUNT(*) FROM ML_RelOrdersComps").toInt(), 53);
        QCOMPARE(valor("SELECT COUNT(*) FROM ML_RelOrdersComps WHERE Id_OrderML = 2000000199").toInt(), 0);
        QCOMPARE(valor("SELECT COUNT(DISTINCT Id_OrderML) FROM ML_RelOrdersComps").toInt(), 53);
        QCOMPARE(valor("SELECT COUNT(*) FROM ML_RelOrdersComps WHERE Id_OrderML IN (2000000102, 2000000103, "
                       "2000000156, "
                       "2000000157)")
                     .toInt(),
            0);
        QCOMPARE(valor("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 6").toInt(), pedidosAntes + 53);
        const QJsonObject n = m_ml.contadores();
        QCOMPARE(n.value("search").toInt(), 2);
        QCOMPARE(n.value("order").toInt(), 57); // the order without a readable date was read too
        // Every call of the run went over two kept-alive connections: the run's own and the one
        // of the calls made ahead.
        QCOMPARE(n.value("conexiones").toInt(), 2);

        // The pack: one order of three lines and the shipping line, prices without VAT.
        const qint64 idPack
            = valor("SELECT Id_Comprobante FROM ML_RelOrdersComps WHERE Id_OrderML = 2000000101")
                  .toLongLong();
        QCOMPARE(valor("SELECT PackID FROM ML_RelOrdersComps WHERE Id_OrderML = 2000000101").toString(),
            QStringLiteral("2000000999"));
        QCOMPARE(filas("CodigoArticulo, DescripcionArticulo, ROUND(Cantidad, 2), ROUND(Precio, 2)",
                     QStringLiteral("Ventas WHERE Id_Comprobante = %1 AND Estado <> 22 ORDER BY NroDeRenglon")
                         .arg(idPack)),
            (QStringList { "a1|Tornillo|1.00|100.00", "a2|Tuerca|1.00|200.00", "a1|Tornillo|2.00|100.00",
                "ENV|Costo de envio|1.00|200.00" }));
        QCOMPARE(
            valor(QStringLiteral("SELECT ROUND(SUM(Pendiente), 2) FROM CompDetallesCalc WHERE Id_Comp = %1")
                      .arg(idPack))
                .toDouble(),
            5.0);

        // Packs "null"/"NULL" stand for their own order; each buyer without document is a new
        // customer; the codes follow the prefix and the next number.
        QCOMPARE(filas("Id_OrderML, PackID",
                     "ML_RelOrdersComps WHERE Id_OrderML IN (2000000104, 2000000105) ORDER BY 1"),
            (QStringList { "2000000104|2000000104", "2000000105|2000000105" }));
        QCOMPARE(filas("E.Codigo, E.Nombre, IFNULL(E.CUIT, ''), E.CodCondIVA",
                     "Empresas AS E WHERE E.Codigo LIKE 'ML%' ORDER BY E.Id_Empresa"),
            (QStringList { "ML15|EVA PEREZ|27333333334|2", "ML16|LUIS GOMEZ||1", "ML17|LUIS GOMEZ||1" }));
        QCOMPARE(DtModMercadoLibre()->Config.ProxNroCodClienteML, qint64(18));
        QCOMPARE(valor("SELECT COUNT(*) FROM Empresas WHERE CUIT LIKE '%2222222%'").toInt(), 1);

        // Unknown SKU and "null": the generic article with the marketplace's title and the SKU as code.
        const auto linea = [&](qint64 orden) {
            return filas("V.Id_Articulo, V.CodigoArticulo, V.DescripcionArticulo",
                QStringLiteral(
                    "Ventas AS V JOIN ML_RelOrdersComps AS ML ON ML.Id_Comprobante = V.Id_Comprobante "
                    "WHERE ML.Id_OrderML = %1 ORDER BY V.NroDeRenglon")
                    .arg(orden));
        };
        QCOMPARE(linea(2000000106), QStringList { "3|null|Kit sin codigo" });
        QCOMPARE(linea(2000000107), QStringList { "3|zz-9|Otra cosa" });
        // Empty fee and shipping: 0, and no shipping line.
        QCOMPARE(linea(2000000108), QStringList { "1|a1|Tornillo" });
        QCOMPARE(filas("ROUND(FeeML, 2), ROUND(ShippingCostML, 2), EstadoML",
                     "ML_RelOrdersComps WHERE Id_OrderML IN (2000000108, 2000000109) ORDER BY Id_OrderML"),
            (QStringList { "0.00|0.00|48", "12.50|0.00|49" }));

        // A second run only refreshes the marketplace state.
        m_ordenes[3].entregada = true;
        QVERIFY(publicar());
        const QStringList antes = filas("Id_RelOrderComp, Id_Comprobante", "ML_RelOrdersComps ORDER BY 1");
        DtModMercadoLibre()->GetOrdersFromML();
        QCOMPARE(filas("Id_RelOrderComp, Id_Comprobante", "ML_RelOrdersComps ORDER BY 1"), antes);
        QCOMPARE(valor("SELECT EstadoML FROM ML_RelOrdersComps WHERE Id_OrderML = 2000000104").toInt(), 49);
        QCOMPARE(valor("SELECT COUNT(*) FROM Empresas WHERE Codigo LIKE 'ML%'").toInt(), 3);
    }

    // A token the server no longer takes is renewed once and the call made again; the new refresh
    // token replaces the stored one.
    void tokenVencido()
    {
        QVERIFY(m_ml.reiniciar());
        const QString refrescoViejo = m_ml.sesion().value("refresco").toString();
        QVERIFY(m_ml.vencerToken());
        TServicioML s;
        QVERIFY2(s.CargarOrden(QStringLiteral("2000000101")), qPrintable(s.UltimoError()));
        QCOMPARE(TextoJSON(s.Orden(), QStringLiteral("id")), QStringLiteral("2000000101"));
        QCOMPARE(m_ml.contadores().value("token_refresh_token").toInt(), 1);
        const QString nuevo = m_ml.sesion().value("refresco").toString();
        QVERIFY(nuevo != refrescoViejo);
        QCOMPARE(DesencriptarTexto(
                     valor(QStringLiteral("SELECT RefreshToken FROM ML_Sesiones WHERE Id_Entidad = 1"))
                         .toString()),
            nuevo);
        QVERIFY(s.CargarFacturacion(QStringLiteral("2000000101")));
        QCOMPARE(m_ml.contadores().value("token_refresh_token").toInt(), 1);
    }

    // Calls made ahead answer as the calls themselves would: one refused for its token is renewed
    // and made again, an error is the call's error, and only the call asked ahead is answered from
    // it.
    void llamadasAnticipadas()
    {
        QVERIFY(m_ml.reiniciar());
        QVERIFY(m_ml.vencerToken());
        {
            TServicioML s;
            s.AnticiparOrden(QStringLiteral("2000000101"));
            s.AnticiparFacturacion(QStringLiteral("2000000101"));
            QVERIFY2(s.CargarOrden(QStringLiteral("2000000101")), qPrintable(s.UltimoError()));
            QCOMPARE(TextoJSON(s.Orden(), QStringLiteral("id")), QStringLiteral("2000000101"));
            // The billing data went ahead with the refused token: asked again with the new one.
            QVERIFY2(s.CargarFacturacion(QStringLiteral("2000000101")), qPrintable(s.UltimoError()));
            QVERIFY(!s.Facturacion().isEmpty());
            const QJsonObject n = m_ml.contadores();
            QCOMPARE(n.value("token_refresh_token").toInt(), 1);
            QCOMPARE(n.value("order").toInt(), 2);
            QCOMPARE(n.value("billing").toInt(), 2);
        }
        QVERIFY(m_ml.reiniciar());
        QVERIFY(m_ml.fijarModo(QStringLiteral("order"), QStringLiteral("error"), 1));
        TServicioML s;
        s.AnticiparOrden(QStringLiteral("2000000101"));
        QVERIFY(!s.CargarOrden(QStringLiteral("2000000101")));
        QVERIFY2(s.UltimoError().contains(QStringLiteral("500")), qPrintable(s.UltimoError()));
        QVERIFY2(s.CargarOrden(QStringLiteral("2000000101")), qPrintable(s.UltimoError()));
        QCOMPARE(m_ml.contadores().value("order").toInt(), 2);
    }

    // The authorities file may sit in a folder whose name holds blanks.
    void autoridadesConEspacios()
    {
        const QString carpeta = m_firma.archivo(QStringLiteral("Mis certificados"));
        QVERIFY(QDir().mkpath(carpeta));
        const QString ca = carpeta + QStringLiteral("/autoridad de prueba.pem");
        QFile::remove(ca);
        QVERIFY(QFile::copy(m_ml.autoridad().archivoCA(), ca));
        escribirIni(QByteArray(), ca);
        const QString leido = LeerConfigServicioML().autoridades;
        TServicioML s;
        const QString vendedor = s.IdVendedor();
        escribirIni();
        QCOMPARE(leido, ca);
        QVERIFY2(vendedor == u"777001", qPrintable(s.UltimoError()));
    }

    // An order invoiced without its shipping line leaves the order list; its PDF reaches the pack,
    // and an upload the marketplace refuses (too big, or an error) leaves the invoice unsent.
    void facturarYSubir()
    {
        TDtModMercadoLibre& dt = *DtModMercadoLibre();
        const qint64 rel = relacionDe(2000000101);
        const qint64 pedido
            = valor(QStringLiteral("SELECT Id_Comprobante FROM ML_RelOrdersComps WHERE Id_RelOrderComp = %1")
                        .arg(rel))
                  .toLongLong();
        QCOMPARE(dt.LeerPedidosML().size(), 53);
        const qint64 factura = dt.FacturarPedidoML(rel, false);
        QVERIFY2(factura != 0, qPrintable(m_firma.mensajes().textos().join(u'|')));
        QCOMPARE(valor(QStringLiteral("SELECT Estado FROM Facturas WHERE Id_Comprobante = %1").arg(pedido))
                     .toInt(),
            7);
        QCOMPARE(filas("CodigoArticulo",
                     QStringLiteral("Ventas WHERE Id_Comprobante = %1 AND Estado <> 22 ORDER BY NroDeRenglon")
                         .arg(factura)),
            (QStringList { "a1", "a2", "a1" }));
        QCOMPARE(
            valor(QStringLiteral("SELECT Id_PtoVta FROM Facturas WHERE Id_Comprobante = %1").arg(factura))
                .toInt(),
            2);
        QCOMPARE(filas("Id_OrderML, PackID, TipoComprobante <> 6",
                     QStringLiteral("ML_RelOrdersComps WHERE Id_Comprobante = %1").arg(factura)),
            QStringList { "2000000101|2000000999|1" });
        QCOMPARE(dt.LeerPedidosML().size(), 52);
        QCOMPARE(dt.FacturarPedidoML(rel, false), qint64(0)); // invoiced once only

        // Shipping ticked: the invoice keeps it.
        const qint64 conEnvio = dt.FacturarPedidoML(relacionDe(2000000110), true);
        QVERIFY(conEnvio != 0);
        QCOMPARE(filas("CodigoArticulo",
                     QStringLiteral("Ventas WHERE Id_Comprobante = %1 AND Estado <> 22 ORDER BY NroDeRenglon")
                         .arg(conEnvio)),
            (QStringList { "a1", "ENV" }));

        QList<QSqlRecord> facturas = dt.LeerFacturasML();
        QCOMPARE(facturas.size(), 2);

        const QString pdf = m_firma.archivo(QStringLiteral("factura.pdf"));
        {
            QFile f(pdf);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("%PDF-1.4\n% prueba\n%%EOF\n");
        }
        TServicioML s;
        QVERIFY(m_ml.fijarModo(QStringLiteral("upload"), QStringLiteral("error")));
        QVERIFY(!dt.SubirPDFOrdenML(s, factura, QStringLiteral("2000000101"), pdf));
        QVERIFY(valor(
            QStringLiteral("SELECT FileID FROM ML_RelOrdersComps WHERE Id_Comprobante = %1").arg(factura))
                    .isNull());
        QVERIFY2(
            dt.SubirPDFOrdenML(s, factura, QStringLiteral("2000000101"), pdf), qPrintable(s.UltimoError()));
        QCOMPARE(
            valor(
                QStringLiteral("SELECT FileID FROM ML_RelOrdersComps WHERE Id_Comprobante = %1").arg(factura))
                .toString(),
            QStringLiteral("fd-2000000999-1"));
        const QJsonArray subidas = m_ml.subidas();
        QCOMPARE(subidas.size(), 1);
        QCOMPARE(subidas.at(0).toObject().value("pack").toString(), QStringLiteral("2000000999"));
        QCOMPARE(subidas.at(0).toObject().value("pdf").toString(), QStringLiteral("%PDF-"));

        const QString grande = m_firma.archivo(QStringLiteral("grande.pdf"));
        {
            QFile f(grande);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("%PDF-1.4\n" + QByteArray(1024 * 1024, 'x'));
        }
        QVERIFY(!dt.SubirPDFOrdenML(s, conEnvio, QStringLiteral("2000000110"), grande));
        QCOMPARE(s.UltimoError(), QStringLiteral("El PDF de la factura supera 1 MB."));
        QCOMPARE(m_ml.subidas().size(), 1);
        QFile log(archivoLog());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("Error al subir PDF de la OrdenML : 2000000110"));
    }

    // Two workstations synchronise the same new orders at once: one sales order per pack and
    // distinct customer codes.
    void dosPuestos()
    {
        m_ordenes.clear();
        for (int i = 0; i < 12; ++i)
            m_ordenes << DefOrden { .id = 2000000300 + i,
                .pack = i < 4 ? QJsonValue("2000000888") : QJsonValue(),
                .buyer = comprador(QString::number(9100 + i), "NUEVO", "Comprador", QString::number(i)),
                .billing = facturacion(i < 4 ? "27444444445" : QString()) };
        QVERIFY(publicar());
        const int codigos = valor("SELECT COUNT(*) FROM Empresas WHERE Codigo LIKE 'ML%'").toInt();
        const NvResultadoCluster r = NvClusterPrueba::lanzar(QCoreApplication::applicationFilePath(),
            { NvTestDb::socketPath(), NvTestDb::socketPath() }, m_db.nombre(), QStringLiteral("sincronizar"),
            1, 0);
        QVERIFY2(r.completo, qPrintable(r.lineas.join(u'\n')));
        QCOMPARE(r.hechos, 2);
        QCOMPARE(
            valor("SELECT COUNT(*) FROM ML_RelOrdersComps WHERE Id_OrderML BETWEEN 2000000300 AND 2000000311")
                .toInt(),
            9);
        QCOMPARE(valor("SELECT COUNT(DISTINCT Id_Comprobante) FROM ML_RelOrdersComps WHERE Id_OrderML "
                       "BETWEEN 2000000300 AND 2000000311")
                     .toInt(),
            9);
        QCOMPARE(valor("SELECT COUNT(*) FROM Empresas WHERE Codigo LIKE 'ML%'").toInt(), codigos + 9);
        QCOMPARE(valor("SELECT COUNT(DISTINCT Codigo) FROM Empresas WHERE Codigo LIKE 'ML%'").toInt(),
            codigos + 9);
        QCOMPARE(DtModMercadoLibre()->LeerMLConfig(), true);
        QCOMPARE(DtModMercadoLibre()->Config.ProxNroCodClienteML, qint64(18 + 9));
    }

    // With the switch DEBUG the filters and billing data go to their files; no token or secret
    // reaches them, the log or any message.
    void sinTokensALaVista()
    {
        escribirIni("DEBUG=SI\r\n");
        QFile::remove(ArchivoDepuracionML(QStringLiteral("Filter.json")));
        QFile::remove(ArchivoDepuracionML(QStringLiteral("BillingInfo.json")));
        QVERIFY(m_ml.vencerToken());
        m_ordenes.clear();
        m_ordenes << DefOrden { .id = 2000000400,
            .buyer = comprador("9200", "DEPURA", "De", "Pura"),
            .billing = facturacion("20555555556") };
        QVERIFY(publicar());
        DtModMercadoLibre()->GetOrdersFromML();
        QVERIFY(m_ml.fijarModo(QStringLiteral("search"), QStringLiteral("error")));
        DtModMercadoLibre()->GetOrdersFromML();
        QCOMPARE(m_firma.mensajes().textos().size(), 1);
        const QJsonObject t = m_ml.sesion();
        QByteArray todo = m_firma.mensajes().textos().join(u'\n').toUtf8();
        for (const QString& nombre : { ArchivoDepuracionML(QStringLiteral("Filter.json")),
                 ArchivoDepuracionML(QStringLiteral("BillingInfo.json")), archivoLog() }) {
            QFile f(nombre);
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(nombre));
            todo += f.readAll();
        }
        QVERIFY(todo.contains("\"offset\":0"));
        for (const QString& secreto :
            { t.value("acceso").toString(), t.value("refresco").toString(), QStringLiteral("secreto") })
            QVERIFY2(!todo.contains(secreto.toUtf8()), qPrintable(secreto));
        m_firma.mensajes().limpiar();
        escribirIni();
    }
};

namespace {

NvEscrituraCluster tareas(const NvPuestoCluster& p)
{
    if (p.tarea != u"sincronizar")
        return {};
    prepararProceso();
    return [](int) {
        if (!LeerMLConfig())
            return false;
        DtModMercadoLibre()->GetOrdersFromML();
        std::printf("sincronizado\n");
        return true;
    };
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (NvClusterPrueba::esPuesto(app.arguments()))
        return NvClusterPrueba::puesto(app.arguments(), tareas);
    TstMercadoLibre t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_MercadoLibre.moc"
