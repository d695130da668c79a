// Posting rules, the automatic entries built from saved documents and the cost-centre allocations,
// on a hand-made firm: every expected entry below is written out by hand from the documents.

#include "ConsultaSQL.h"
#include "ContabAsientosAuto.h"
#include "ContabAsientosDatos.h"
#include "ContabImputacion.h"
#include "DtModCentroDeCostos.h"
#include "DtModComprobantesConsultas.h"
#include "DtModContab.h"
#include "Empresas.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "Registros.h"
#include "TiposComprobantes.h"

#include <QSqlQuery>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

// A document line: article id, quantity, price.
struct TLinea {
    int articulo;
    double cantidad;
    double precio;
};
// A means-of-payment row: cash-movement kind, amount, payment document (a coupon), company.
struct TMedio {
    int tipoMov;
    double importe;
    int idModoPago = 0;
    int idEmpresaModoPago = 0;
};

} // namespace

class TstAsientosAuto : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_asientosauto"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();

    QMap<QString, int> m_cta; // account name → id
    QMap<int, QString> m_nombre; // id → name
    int m_c1 = 0, m_c2 = 0, m_p1 = 0, m_j1 = 0, m_x1 = 0;
    int m_nro = 0;
    QList<int> m_elegidas; // accounts the fake picker hands out, in order
    QStringList m_titulos; // titles the picker was opened with
    QList<int> m_visor; // documents the viewer was opened on

    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    int entero(const QString& sql) { return valor(sql).toInt(); }

    int cuenta(const QString& nombre)
    {
        m_firma.ejecutar(
            QStringLiteral("INSERT INTO ContabCuentas (Id_Entidad, Codigo, Descripcion, Imputable) "
                           "VALUES (1, '%1', '%2', TRUE)")
                .arg(10000000 + m_cta.size())
                .arg(nombre));
        const int id = entero(QStringLiteral("SELECT MAX(Id_CuentaContab) FROM ContabCuentas"));
        m_cta[nombre] = id;
        m_nombre[id] = nombre;
        return id;
    }
    int empresa(const QString& codigo, char clase)
    {
        m_firma.ejecutar(QStringLiteral(
            "INSERT INTO Empresas (Id_Entidad, Codigo, Nombre, Clase) VALUES (1, '%1', 'Empresa %1', '%2')")
                             .arg(codigo)
                             .arg(QLatin1Char(clase)));
        return entero(QStringLiteral("SELECT MAX(Id_Empresa) FROM Empresas"));
    }
    void regla(int grupo, int tipo, qint64 objeto, int col, const QString& cta)
    {
        QVERIFY(InsertaImputacionContab(grupo, tipo, objeto, QStringLiteral("R%1").arg(objeto),
            QStringLiteral("Regla"), quint8(col), m_cta.value(cta)));
    }
    void cuentaDeSemilla(const QString& codigo, const QString& cta, int col = 1)
    {
        m_firma.ejecutar(
            QStringLiteral("UPDATE ContabImputacion SET Id_CuentaContab%1 = %2 WHERE Codigo = '%3'")
                .arg(col)
                .arg(m_cta.value(cta))
                .arg(codigo));
    }

    // A saved document of the own company dated in March 2024: its lines, its VAT at 21 % and
    // its means of payment. total < 0 takes net plus VAT.
    int documento(int tipo, int empresa, int condPago, const QList<TLinea>& lineas, double total = -1,
        const QList<TMedio>& medios = {}, int emisor = 0)
    {
        double neto = 0;
        for (const TLinea& l : lineas)
            neto += l.cantidad * l.precio;
        const double iva = qRound(neto * 21) / 100.0;
        if (total < 0)
            total = neto + iva;
        m_firma.ejecutar(QStringLiteral(
            "INSERT INTO Facturas (Id_Entidad, TipoComprobante, Fecha, Id_Empresa, Id_CondicionPago, "
            "NroPtoVta, NroComprobante, Total, Id_Emisor, Estado) "
            "VALUES (1, %1, '2024-03-15', %2, %3, '0001', '%4', %5, %6, 2)")
                             .arg(tipo)
                             .arg(empresa)
                             .arg(condPago)
                             .arg(++m_nro)
                             .arg(total)
                             .arg(emisor ? QString::number(emisor) : QStringLiteral("NULL")));
        const int id = entero(QStringLiteral("SELECT MAX(Id_Comprobante) FROM Facturas"));
        for (const TLinea& l : lineas)
            m_firma.ejecutar(
                QStringLiteral("INSERT INTO Ventas (Id_Comprobante, Id_Entidad, Id_Articulo, CodigoArticulo, "
                               "Cantidad, Precio) VALUES (%1, 1, %2, 'ART%2', %3, %4)")
                    .arg(id)
                    .arg(l.articulo)
                    .arg(l.cantidad)
                    .arg(l.precio));
        if (!lineas.isEmpty())
            m_firma.ejecutar(
                QStringLiteral("INSERT INTO ComprobantesTasasIva (Id_Comprobante, Id_TasaIVA, ImporteIVA) "
                               "VALUES (%1, 5, %2)")
                    .arg(id)
                    .arg(iva));
        for (const TMedio& m : medios)
            m_firma.ejecutar(QStringLiteral(
                "INSERT INTO ComprobantesFormaPagoDetalle (Id_Comprobante, Tipo, TipoMovCaja, "
                "Importe, Id_ComprobanteModoPago, Id_EmpresaModoPago) VALUES (%1, %2, %3, %4, %5, %6)")
                                 .arg(id)
                                 .arg(tipo)
                                 .arg(m.tipoMov)
                                 .arg(m.importe)
                                 .arg(m.idModoPago ? QString::number(m.idModoPago) : QStringLiteral("NULL"))
                                 .arg(m.idEmpresaModoPago ? QString::number(m.idEmpresaModoPago)
                                                          : QStringLiteral("NULL")));
        return id;
    }

    // The record's lines in use as "NAME D 121.00" / "NAME H 121.00".
    QStringList lineas(const TAsientoConDetalle& a)
    {
        QStringList r;
        for (int i = 1; i <= kMaxLineasAsiento; ++i) {
            const TRAsientoDetalle& d = a.AAD[i];
            if (d.IdCuentaContab == 0)
                break;
            const bool debe = d.ValorDebe != 0 || d.ValorHaber == 0;
            r << QStringLiteral("%1 %2 %3")
                     .arg(m_nombre.value(d.IdCuentaContab, QString::number(d.IdCuentaContab)),
                         debe ? QStringLiteral("D") : QStringLiteral("H"))
                     .arg(debe ? d.ValorDebe : d.ValorHaber, 0, 'f', 2);
        }
        return r;
    }

    void vaciarDocumentos()
    {
        for (const char* t : { "Facturas", "Ventas", "ComprobantesTasasIva", "ComprobantesFormaPagoDetalle",
                 "ComprobantesFacturasOtrosTributos", "ContabAsientos", "ContabAsientosDetalle",
                 "ContabRAsientosComprobantes" })
            m_firma.ejecutar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }

    // The editor stand-in: writes the built entry as the editor's Terminar does (the one writer,
    // which refuses an entry whose sides differ and links the documents in the same transaction).
    QString m_errorEditor;
    int revisarComoEditor(const TAsientoConDetalle& a, const QString& ids, int& idAsiento)
    {
        m_errorEditor.clear();
        if (!CargarAsientoPreparadoTMP(a, a.A.Concepto))
            return 0;
        qint64 nro = 0;
        return GrabarAsientoNuevo(ids, idAsiento, nro, m_errorEditor) ? 1 : 0;
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1, 2), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        CreaDtModEmpresas();
        if (!SCFacturasVenta.contiene(12))
            InicTiposComprobantes(1);
        QVERIFY(SCFacturasVenta.contiene(12) && SCCobros.contiene(4));
        m_firma.ejecutar(QStringLiteral("INSERT INTO ContabEjercicios (Id_Entidad, Periodo, FDesde, FHasta) "
                                        "VALUES (1, 'Ejercicio 2024', '2024-01-01', '2024-12-31')"));
        QVERIFY(CargarContabDatos(false));
        m_firma.ejecutar(
            QStringLiteral("UPDATE ContabDatos SET Id_EjercicioActivo = "
                           "(SELECT MAX(Id_Ejercicio) FROM ContabEjercicios) WHERE Id_Entidad = 1"));
        QVERIFY(CargarContabDatos());

        GanchosImputacion::elegirCuenta = [this](const QString& titulo, int& id) {
            m_titulos << titulo;
            if (m_elegidas.isEmpty())
                return 2;
            id = m_elegidas.takeFirst();
            return 1;
        };
        GanchosAsientosAuto::abrirComprobantesABM = [this](int id) { m_visor << id; };
        GanchosAsientosAuto::abrirComprobantesABMLIva = [this](int id) { m_visor << -id; };
        GanchosAsientosAuto::revisarAsiento = [this](const TAsientoConDetalle& a, const QString& ids,
                                                  int& id) { return revisarComoEditor(a, ids, id); };
    }
    void cleanupTestCase()
    {
        GanchosImputacion::elegirCuenta = {};
        GanchosAsientosAuto::abrirComprobantesABM = {};
        GanchosAsientosAuto::abrirComprobantesABMLIva = {};
        GanchosAsientosAuto::revisarAsiento = {};
        LiberaDtModEmpresas();
        m_firma.liberar();
    }
    void init()
    {
        m_msj.limpiar();
        m_titulos.clear();
        m_visor.clear();
        m_elegidas.clear();
    }
    void cleanup() { m_firma.verificarSinMensajes(); }

    // ---- Posting rules --------------------------------------------------------------------------

    // Two workstations seed at once: the second waits on the settings row and finds the rules.
    void semillaUnaVezDesdeDosPuestos()
    {
        m_firma.ejecutar(QStringLiteral("DELETE FROM ContabImputacion"));
        const QString base = m_db.nombre();
        std::atomic<bool> bloqueado { false };
        std::thread otro([&] {
            {
                QSqlDatabase db = NvTestDb::abrirConexion(QStringLiteral("tst_otro_puesto"), base);
                QSqlQuery q(db);
                q.exec(QStringLiteral("START TRANSACTION"));
                q.exec(
                    QStringLiteral("SELECT Id_ContabDato FROM ContabDatos WHERE Id_Entidad = 1 FOR UPDATE"));
                bloqueado = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(600));
                for (const TImputacionDefecto& f : ImputacionesPorDefecto())
                    q.exec(QStringLiteral(
                        "INSERT INTO ContabImputacion (Id_Entidad, Id_GrupoImputacionContab, "
                        "Id_TipoImputContab, "
                        "Id_Objeto, Id_Provincia, Codigo, Descripcion) VALUES (1, %1, %2, %3, %4, '%5', 'x')")
                               .arg(f.grupo)
                               .arg(f.tipo)
                               .arg(f.objeto ? QString::number(f.objeto) : QStringLiteral("NULL"))
                               .arg(f.provincia)
                               .arg(f.codigo));
                q.exec(QStringLiteral("COMMIT"));
            }
            QSqlDatabase::removeDatabase(QStringLiteral("tst_otro_puesto"));
        });
        while (!bloqueado)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const bool ok = CargarImputacionesPorDefecto();
        otro.join();
        QVERIFY(ok);
        QCOMPARE(entero(QStringLiteral("SELECT COUNT(*) FROM ContabImputacion")), 68);

        // Seeded by this workstation alone: the 68 rows in the order of the table, once.
        m_firma.ejecutar(QStringLiteral("DELETE FROM ContabImputacion"));
        QVERIFY(CargarImputacionesPorDefecto());
        QVERIFY(CargarImputacionesPorDefecto());
        QCOMPARE(entero(QStringLiteral("SELECT COUNT(*) FROM ContabImputacion")), 68);
        QCOMPARE(valor(QStringLiteral("SELECT CONCAT(Codigo, '|', Descripcion) FROM ContabImputacion "
                                      "ORDER BY Id_ImputacionContab LIMIT 10, 1"))
                     .toString(),
            QStringLiteral("PIBBCABA|Percepciones IBB Capital Federal"));
        QCOMPARE(valor(QStringLiteral(
                           "SELECT CONCAT(Codigo, '|', Descripcion, '|', Id_Provincia) FROM ContabImputacion "
                           "WHERE Id_TipoImputContab = 3 AND Id_Objeto = 2 ORDER BY Id_ImputacionContab DESC "
                           "LIMIT 1"))
                     .toString(),
            QStringLiteral("RIBBTUC|Retenciones IBB Tucuman|24"));
        QCOMPARE(entero(QStringLiteral(
                     "SELECT COUNT(*) FROM ContabImputacion WHERE Id_CuentaContab1 IS NOT NULL")),
            0);
    }

    // The firm every later test posts with: accounts, companies, articles and their rules.
    void armarFirma()
    {
        for (const char* n : { "CAJA", "DEUD", "DEUD2", "PROV", "VTAS", "VTAS2", "CMP", "CMPDEF", "IVADF",
                 "IVACF", "CHQ", "RGAN", "TARJ", "BCO", "PIBB24C", "RIBB24V" })
            cuenta(QLatin1String(n));
        m_c1 = empresa(QStringLiteral("C1"), 'C');
        m_c2 = empresa(QStringLiteral("C2"), 'C');
        m_x1 = empresa(QStringLiteral("C3"), 'C');
        m_p1 = empresa(QStringLiteral("P1"), 'P');
        m_j1 = empresa(QStringLiteral("J1"), 'J');
        cuentaDeSemilla(QStringLiteral("CAJA"), QStringLiteral("CAJA"));
        cuentaDeSemilla(QStringLiteral("CHQREC"), QStringLiteral("CHQ"));
        cuentaDeSemilla(QStringLiteral("IVAdf21"), QStringLiteral("IVADF"));
        cuentaDeSemilla(QStringLiteral("IVAcf21"), QStringLiteral("IVACF"));
        cuentaDeSemilla(QStringLiteral("RGan"), QStringLiteral("RGAN"));
        cuentaDeSemilla(QStringLiteral("PIBBTUC"), QStringLiteral("PIBB24C"));
        cuentaDeSemilla(QStringLiteral("RIBBTUC"), QStringLiteral("RIBB24V"), 2);
        regla(2, TIClientes, m_c1, 1, QStringLiteral("DEUD"));
        regla(2, TIClientes, m_c2, 1, QStringLiteral("DEUD"));
        regla(2, TIClientes, m_x1, 1, QStringLiteral("DEUD2"));
        regla(2, TIProveedores, m_p1, 1, QStringLiteral("PROV"));
        regla(3, TITarjetas, m_j1, 1, QStringLiteral("TARJ"));
        regla(2, TIConceptos, 1, 1, QStringLiteral("CMP"));
        QVERIFY(FijarCuentaImputaciones(
            { valor(QStringLiteral("SELECT MAX(Id_ImputacionContab) FROM ContabImputacion")).toLongLong() },
            QStringLiteral("Id_CuentaContab2"), m_cta[QStringLiteral("VTAS")]));
        regla(2, TIConceptos, 2, 2, QStringLiteral("VTAS"));
        regla(2, TIConceptos, 3, 2, QStringLiteral("VTAS2"));
        m_firma.ejecutar(
            QStringLiteral("UPDATE ContabDatos SET Id_CtaDefCptosCompra = %1 WHERE Id_Entidad = 1")
                .arg(m_cta[QStringLiteral("CMPDEF")]));
    }

    void busquedas_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("cuenta");
        QTest::newRow("IVA débito de la tasa 5") << "GetIdCuentaIVADebito(1, 5)"
                                                 << "IVADF";
        QTest::newRow("IVA crédito de la tasa 5") << "GetIdCuentaIVACredito(1, 5)"
                                                  << "IVACF";
        QTest::newRow("percepción IIBB Tucumán, compras") << "GetIdCuentaPercCompra(1, 2, 24)"
                                                          << "PIBB24C";
        QTest::newRow("percepción IIBB Tucumán, ventas") << "GetIdCuentaPercVenta(1, 2, 24)"
                                                         << "";
        QTest::newRow("retención IIBB Tucumán, cobros") << "GetIdCuentaRetCobros(1, 2, 24)"
                                                        << "RIBB24V";
        QTest::newRow("retención IIBB Tucumán, pagos") << "GetIdCuentaRetPagos(1, 2, 24)"
                                                       << "";
        QTest::newRow("emisor de tarjeta") << "GetIdCuentaTarjetaCredito(1, %J1)"
                                           << "TARJ";
        QTest::newRow("caja") << "GetIdCuentaCaja(1)"
                              << "CAJA";
        QTest::newRow("otra empresa propia") << "GetIdCuentaCaja(2)"
                                             << "";
        QTest::newRow("compra por defecto") << "GetIdCtaDefCptosCompra(1)"
                                            << "CMPDEF";
    }
    void busquedas()
    {
        QFETCH(QString, sql);
        QFETCH(QString, cuenta);
        sql.replace(QStringLiteral("%J1"), QString::number(m_j1));
        const QVariant v = valor(QStringLiteral("SELECT ") + sql);
        QCOMPARE(v.isNull() ? QString() : m_nombre.value(v.toInt(), QStringLiteral("?")), cuenta);
    }

    // The newest rule of an object wins, also when its account was removed.
    void reglaNuevaSinCuentaOcultaLaVieja()
    {
        regla(2, TIClientes, m_c2, 1, QStringLiteral("DEUD2"));
        QCOMPARE(m_nombre.value(entero(QStringLiteral("SELECT GetIdCuentaCliente(1, %1)").arg(m_c2))),
            QStringLiteral("DEUD2"));
        const qint64 nueva
            = valor(QStringLiteral("SELECT MAX(Id_ImputacionContab) FROM ContabImputacion")).toLongLong();
        QVERIFY(FijarCuentaImputaciones({ nueva }, QStringLiteral("Id_CuentaContab1"), 0));
        QVERIFY(valor(QStringLiteral("SELECT GetIdCuentaCliente(1, %1)").arg(m_c2)).isNull());
        QVERIFY(EliminarImputaciones({ nueva }));
        QCOMPARE(m_nombre.value(entero(QStringLiteral("SELECT GetIdCuentaCliente(1, %1)").arg(m_c2))),
            QStringLiteral("DEUD"));
        QCOMPARE(GetCantImputacionContab(TIClientes, m_c2), 1);
        QCOMPARE(GetCantImputacionContabObj(TIConceptos, 3), 1);
    }

    // A company without account: customers, suppliers and banks get a rule from the picker; other
    // classes are refused.
    void cuentaDeEmpresa()
    {
        const int banco = empresa(QStringLiteral("B1"), 'B');
        m_elegidas << m_cta[QStringLiteral("BCO")];
        QVERIFY(GetIdCuentaContabEmpresa(banco));
        QCOMPARE(m_titulos, QStringList { QStringLiteral("Imputar Cuenta a Empresa B1") });
        QCOMPARE(m_nombre.value(entero(QStringLiteral("SELECT GetIdCuentaBanco(1, %1)").arg(banco))),
            QStringLiteral("BCO"));
        QVERIFY(!GetIdCuentaContabEmpresa(banco)); // cancelled
        QVERIFY(!GetIdCuentaContabEmpresa(m_j1));
        QCOMPARE(m_msj.textos(),
            QStringList { QStringLiteral("Imposible Imuutar cuenta a Empresa ya que no es clase, ni Cliente, "
                                         "ni Proveedor, ni Banco") });
        m_msj.limpiar();
        QVERIFY(!GetIdCuentaContabEmpresa(0));
    }

    // ---- Builders -------------------------------------------------------------------------------

    void constructores_data()
    {
        QTest::addColumn<std::function<bool(TAsientoConDetalle&, QString&)>>("armar");
        QTest::addColumn<QStringList>("esperado");
        using F = std::function<bool(TAsientoConDetalle&, QString&)>;
        const SetOfTipoComprobante ventas = SCFacturasVenta + SCNDebitoVenta;
        const SetOfTipoComprobante compras = SCFacturasCompra + SCNDebitoCompra;
        const auto cv
            = [](quint8 grupo, bool agrupa, SetOfTipoComprobante tipos, std::function<QString()> docs) {
                  return F([=](TAsientoConDetalle& a, QString& e) {
                      QString ids = docs();
                      return ArmaAsientoCompraVentas(grupo, agrupa, ids, tipos, a, e);
                  });
              };
        const auto cp = [](quint8 grupo, std::function<QString()> docs) {
            return F([=](TAsientoConDetalle& a, QString& e) {
                QString ids = docs();
                return ArmaAsientoCobrosPagos(grupo, false, ids, a, e);
            });
        };
        const auto n = [](int id) { return QString::number(id); };

        QTest::newRow("venta a crédito") << cv(TAAutoVentas, false, ventas, [=, this] {
            return n(documento(12, m_c1, 2, { { 1, 2, 100 }, { 2, 1, 50 } }));
        }) << QStringList { "DEUD D 302.50", "IVADF H 52.50", "VTAS H 250.00" };
        QTest::newRow("venta de contado") << cv(TAAutoVentas, false, ventas, [=, this] {
            return n(documento(12, m_c1, 1, { { 1, 2, 100 }, { 2, 1, 50 } }));
        }) << QStringList { "CAJA D 302.50", "IVADF H 52.50", "VTAS H 250.00" };
        QTest::newRow("nota de crédito de venta") << cv(TAAutoVentas, false, SCNCreditoVenta, [=, this] {
            return n(documento(18, m_c1, 2, { { 1, 1, 100 } }));
        }) << QStringList { "IVADF D 21.00", "VTAS D 100.00", "DEUD H 121.00" };
        QTest::newRow("nota de crédito de compra") << cv(TAAutoCompras, false, SCNCreditoCompra, [=, this] {
            return n(documento(34, m_p1, 2, { { 1, 1, 100 } }));
        }) << QStringList { "IVACF H 21.00", "CMP H 100.00", "PROV D 121.00" };
        QTest::newRow("compra con la cuenta por defecto") << cv(TAAutoCompras, false, compras, [=, this] {
            return n(documento(27, m_p1, 2, { { 2, 1, 200 } }));
        }) << QStringList { "PROV H 242.00", "IVACF D 42.00", "CMPDEF D 200.00" };
        QTest::newRow("artículo de importe cero") << cv(TAAutoVentas, false, ventas, [=, this] {
            return n(documento(12, m_c1, 2, { { 1, 1, 100 }, { 3, 0, 50 } }));
        }) << QStringList { "DEUD D 121.00", "IVADF H 21.00", "VTAS H 100.00" };
        QTest::newRow("dos facturas de un cliente") << cv(TAAutoVentas, false, ventas, [=, this] {
            return n(documento(12, m_c1, 2, { { 1, 1, 100 } })) + u','
                + n(documento(12, m_c1, 2, { { 1, 2, 100 } }));
        }) << QStringList { "DEUD D 363.00", "IVADF H 63.00", "VTAS H 300.00" };
        QTest::newRow("agrupado: dos clientes de una cuenta") << cv(TAAutoVentas, true, ventas, [=, this] {
            return n(documento(12, m_c1, 2, { { 1, 1, 100 } })) + u','
                + n(documento(12, m_c2, 2, { { 1, 2, 100 } }));
        }) << QStringList { "DEUD D 363.00", "IVADF H 63.00", "VTAS H 300.00" };
        QTest::newRow("detallado: totales distintos") << cv(TAAutoVentas, false, ventas, [=, this] {
            return n(documento(12, m_c1, 2, { { 1, 1, 100 } })) + u','
                + n(documento(12, m_c2, 2, { { 1, 2, 100 } }));
        }) << QStringList { "DEUD D 121.00", "DEUD D 242.00", "IVADF H 63.00", "VTAS H 300.00" };
        QTest::newRow("detallado: totales iguales") << cv(TAAutoVentas, false, ventas, [=, this] {
            return n(documento(12, m_c1, 2, { { 1, 1, 100 } })) + u','
                + n(documento(12, m_c2, 2, { { 1, 1, 100 } }));
        }) << QStringList { "DEUD D 242.00", "IVADF H 42.00", "VTAS H 200.00" };
        QTest::newRow("orden de pago") << cp(TAAutoPagos, [=, this] {
            return n(documento(5, m_p1, 2, {}, 1530, { { 3, 1000 }, { 5, 500 }, { 11, 30 } }));
        }) << QStringList { "RGAN H 30.00", "CHQ H 500.00", "CAJA H 1000.00", "PROV D 1530.00" };
        QTest::newRow("recibo con cupón de tarjeta") << cp(TAAutoCobros, [=, this] {
            const int cupon = documento(60, m_c1, 2, {}, 500, {}, m_j1);
            return n(documento(4, m_c1, 2, {}, 800, { { 3, 300 }, { 6, 500, cupon } }));
        }) << QStringList { "CAJA D 300.00", "TARJ D 500.00", "DEUD H 800.00" };
        QTest::newRow("recibo con un renglón en cero") << cp(TAAutoCobros, [=, this] {
            return n(documento(4, m_c1, 2, {}, 300, { { 3, 300 }, { 5, 0 } }));
        }) << QStringList { "CHQ D 0.00", "CAJA D 300.00", "DEUD H 300.00" };
        QTest::newRow("depósito bancario: efectivo y cheque") << F(
            [=, this](TAsientoConDetalle& a, QString& e) {
                QString ids = n(documento(8, m_p1, 2, {}, 700, { { 3, 400 }, { 5, 300 } }));
                return ArmaAsientoMovsFondos(TAAutoMovsFondos, false, ids, a, e);
            }) << QStringList { "CHQ H 300.00", "CAJA H 400.00", "PROV D 700.00" };
        QTest::newRow("lista vacía") << cv(TAAutoVentas, false, ventas, [] { return QString(); })
                                     << QStringList {};
    }
    void constructores()
    {
        QFETCH(std::function<bool(TAsientoConDetalle&, QString&)>, armar);
        QFETCH(QStringList, esperado);
        TAsientoConDetalle a;
        a.A.Concepto = QStringLiteral("Cabecera");
        QString error;
        QVERIFY2(armar(a, error), qPrintable(error));
        QCOMPARE(lineas(a), esperado);
        QCOMPARE(a.A.Concepto, QStringLiteral("Cabecera"));
        vaciarDocumentos();
    }

    // Missing accounts: each part's message, the screen that mends it, and nothing built.
    void faltaCuenta()
    {
        const int venta = documento(12, m_c1, 2, { { 9, 1, 100 } });
        TAsientoConDetalle a;
        QString ids = QString::number(venta);
        QString error;
        QVERIFY(
            !ArmaAsientoCompraVentas(TAAutoVentas, false, ids, SCFacturasVenta + SCNDebitoVenta, a, error));
        QCOMPARE(error.section(u'\r', 0, 0), QStringLiteral("El Artículo/Servicio (ART9) del comprobante "));
        QCOMPARE(error.section(u'\r', 2), QStringLiteral("Imposible generar el Asiento."));
        QCOMPARE(m_msj.textos(), QStringList { error });
        QCOMPARE(lineas(a), QStringList {});
        m_msj.limpiar();

        // An article line without article opens the document by totals.
        const int sinArticulo = documento(12, m_c1, 2, { { 0, 1, 100 } });
        ids = QString::number(sinArticulo);
        QVERIFY(
            !ArmaAsientoCompraVentas(TAAutoVentas, false, ids, SCFacturasVenta + SCNDebitoVenta, a, error));
        QCOMPARE(m_visor, QList<int> { -sinArticulo });
        m_msj.limpiar();
        m_visor.clear();

        // A company without account: its message and the company prompt (cancelled here).
        const int sinCliente = documento(12, empresa(QStringLiteral("C9"), 'C'), 2, { { 1, 1, 100 } });
        ids = QString::number(sinCliente);
        QVERIFY(
            !ArmaAsientoCompraVentas(TAAutoVentas, false, ids, SCFacturasVenta + SCNDebitoVenta, a, error));
        QVERIFY2(error.startsWith(QStringLiteral("La Empresa \"C9-Empresa C9\" en el comprobante \r")),
            qPrintable(error));
        QVERIFY(
            error.endsWith(QStringLiteral(", no posee Cuenta asignada para la operación correspondiente.\r"
                                          "Imposible generar el Asiento.")));
        QCOMPARE(m_titulos.last(), QStringLiteral("Imputar Cuenta a Empresa C9"));
        m_msj.limpiar();

        // Cash without account in a collection: the message only, no box.
        m_firma.ejecutar(QStringLiteral("UPDATE ContabImputacion SET Estado = 22 WHERE Codigo = 'CAJA'"));
        ids = QString::number(documento(4, m_c1, 2, {}, 100, { { 3, 100 } }));
        QVERIFY(!ArmaAsientoCobrosPagos(TAAutoCobros, false, ids, a, error));
        QCOMPARE(error,
            QStringLiteral(
                "La parte en Efectivo de o los Comprobante/s a procesar, no posee Cuenta asignada.\r"
                "Imposible generar el Asiento."));
        QVERIFY(m_msj.vacio());
        m_firma.ejecutar(QStringLiteral("UPDATE ContabImputacion SET Estado = 20 WHERE Codigo = 'CAJA'"));
        QCOMPARE(lineas(a), QStringList {});
        vaciarDocumentos();
    }

    // The picked article account is recorded where the document's look-up reads it: column 2 for
    // a sale, 1 for a purchase.
    void cuentaElegidaEnSuColumna()
    {
        for (const bool venta : { true, false }) {
            const int articulo = venta ? 31 : 32;
            m_firma.ejecutar(
                QStringLiteral("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion) "
                               "VALUES (%1, 1, 'A%1', 'Articulo %1')")
                    .arg(articulo));
            m_firma.ejecutar(QStringLiteral("UPDATE ContabDatos SET Id_CtaDefCptosCompra = NULL"));
            const int id = documento(venta ? 12 : 27, venta ? m_c1 : m_p1, 2, { { articulo, 1, 10 } });
            TAsientoConDetalle a;
            QString ids = QString::number(id);
            QString error;
            m_elegidas << m_cta[QStringLiteral("VTAS2")];
            QVERIFY(!ArmaAsientoCompraVentas(venta ? TAAutoVentas : TAAutoCompras, false, ids,
                venta ? SCFacturasVenta + SCNDebitoVenta : SCFacturasCompra + SCNDebitoCompra, a, error));
            QCOMPARE(m_titulos.last(), QStringLiteral("Imputar Cuenta a A%1 - Articulo %1").arg(articulo));
            QVERIFY2(
                ArmaAsientoCompraVentas(venta ? TAAutoVentas : TAAutoCompras, false, ids,
                    venta ? SCFacturasVenta + SCNDebitoVenta : SCFacturasCompra + SCNDebitoCompra, a, error),
                qPrintable(error));
            QVERIFY(lineas(a).contains(
                venta ? QStringLiteral("VTAS2 H 10.00") : QStringLiteral("VTAS2 D 10.00")));
            m_msj.limpiar();
        }
        m_firma.ejecutar(QStringLiteral("UPDATE ContabDatos SET Id_CtaDefCptosCompra = %1")
                             .arg(m_cta[QStringLiteral("CMPDEF")]));
        vaciarDocumentos();
    }

    // An entry of more lines than the record holds is refused whole.
    void masDe255Lineas()
    {
        QList<TLinea> l;
        for (int i = 0; i < 256; ++i)
            l << TLinea { 1000 + i, 1, double(i + 1) };
        QString ids = QString::number(documento(27, m_p1, 2, l));
        TAsientoConDetalle a;
        QString error;
        QVERIFY(!ArmaAsientoCompraVentas(
            TAAutoCompras, false, ids, SCFacturasCompra + SCNDebitoCompra, a, error));
        QCOMPARE(error, MsjAsientoExcedeLineas(258) + QStringLiteral("\rImposible generar el Asiento."));
        QCOMPARE(lineas(a), QStringList {});
        QVERIFY(QFile::exists(ArchivoDebugAsientos()));
        vaciarDocumentos();
    }

    // ---- Posting a document ---------------------------------------------------------------------

    void asentarUnaVez()
    {
        const int id = documento(12, m_c1, 2, { { 1, 1, 100 } });
        TRComprobante c;
        c.IdComprobante = id;
        c.TipoComprobante = 12;
        c.Fecha = QDate(2024, 3, 15);
        QVERIFY2(AsentarComprobante(c), qPrintable(m_errorEditor));
        QVERIFY(EsComprobanteAsentado(id));
        const int asiento = entero(
            QStringLiteral("SELECT Id_Asiento FROM ContabRAsientosComprobantes WHERE Id_Comp = %1").arg(id));
        QCOMPARE(valor(QStringLiteral(
                           "SELECT CONCAT(Fecha, '|', Concepto) FROM ContabAsientos WHERE Id_Asiento = %1")
                           .arg(asiento))
                     .toString(),
            QStringLiteral("2024-03-15|") + GetNombreAbrevYNroComprobante(id));

        QVERIFY(!AsentarComprobante(c));
        QCOMPARE(m_msj.textos(),
            QStringList { QStringLiteral("El comprobante ") + GetNombreAbrevYNroComprobante(id)
                + QStringLiteral(", ya se encuentra asentado.") });
        m_msj.limpiar();

        // The editor's write checks again, with the document locked: an entry built before another
        // workstation posted the document is refused there.
        TAsientoConDetalle otro;
        otro.A.Fecha = c.Fecha;
        otro.AAD[1].IdCuentaContab = m_cta[QStringLiteral("CAJA")];
        otro.AAD[1].ValorDebe = 1;
        otro.AAD[2].IdCuentaContab = m_cta[QStringLiteral("VTAS")];
        otro.AAD[2].ValorHaber = 1;
        int nuevo = 0;
        QCOMPARE(revisarComoEditor(otro, QString::number(id), nuevo), 0);
        QCOMPARE(m_errorEditor,
            QStringLiteral("El comprobante ") + GetNombreAbrevYNroComprobante(id)
                + QStringLiteral(", ya se encuentra asentado."));
        QCOMPARE(entero(QStringLiteral("SELECT COUNT(*) FROM ContabAsientos")), 1);

        QVERIFY(BorrarAsiento(asiento));
        QVERIFY(AsentarComprobante(c));
        QCOMPARE(entero(QStringLiteral(
                     "SELECT COUNT(*) FROM ContabRAsientosComprobantes WHERE Id_Comp = %1 AND Estado = 20")
                            .arg(id)),
            1);
        vaciarDocumentos();
    }

    // A kind of no posting group: the editor gets the header and no lines.
    void sinGrupoAbreElEditorVacio()
    {
        const int id = documento(1, m_c1, 2, {}, 10);
        TRComprobante c;
        c.IdComprobante = id;
        c.TipoComprobante = 1;
        c.Fecha = QDate(2024, 3, 20);
        int lineasVistas = -1;
        QString concepto;
        auto previo = GanchosAsientosAuto::revisarAsiento;
        GanchosAsientosAuto::revisarAsiento = [&](const TAsientoConDetalle& a, const QString&, int&) {
            lineasVistas = PrimeraLineaLibreAsiento(a) - 1;
            concepto = a.A.Concepto;
            return 0;
        };
        QVERIFY(!AsentarComprobante(c));
        GanchosAsientosAuto::revisarAsiento = previo;
        QCOMPARE(lineasVistas, 0);
        QCOMPARE(concepto, GetNombreAbrevYNroComprobante(id));
        vaciarDocumentos();
    }

    // A month of documents: every built entry balances and is stored; a document whose total
    // differs from its parts is refused by the editor's write and leaves nothing.
    void balanceDelMes()
    {
        struct TDoc {
            int tipo;
            int id;
        };
        QList<TDoc> docs;
        docs << TDoc { 12, documento(12, m_c1, 2, { { 1, 3, 99.99 }, { 2, 1, 0.01 } }) };
        docs << TDoc { 12, documento(12, m_x1, 1, { { 3, 7, 12.34 } }) };
        docs << TDoc { 18, documento(18, m_c2, 2, { { 1, 1, 10 } }) };
        docs << TDoc { 27, documento(27, m_p1, 2, { { 1, 4, 25.5 }, { 2, 2, 3.25 } }) };
        docs << TDoc { 34, documento(34, m_p1, 2, { { 2, 1, 8 } }) };
        docs << TDoc { 5, documento(5, m_p1, 2, {}, 1530, { { 3, 1000 }, { 5, 500 }, { 11, 30 } }) };
        const int cupon = documento(60, m_c1, 2, {}, 500, {}, m_j1);
        docs << TDoc { 4, documento(4, m_c1, 2, {}, 800, { { 3, 300 }, { 6, 500, cupon } }) };
        for (const TDoc& d : docs) {
            TRComprobante c;
            c.IdComprobante = d.id;
            c.TipoComprobante = quint8(d.tipo);
            c.Fecha = QDate(2024, 3, 15);
            QVERIFY2(
                AsentarComprobante(c), qPrintable(QStringLiteral("%1: %2").arg(d.tipo).arg(m_errorEditor)));
        }
        QCOMPARE(
            entero(QStringLiteral("SELECT COUNT(*) FROM ContabAsientos WHERE Estado = 20")), docs.size());
        QCOMPARE(entero(QStringLiteral(
                     "SELECT COUNT(*) FROM (SELECT Id_Asiento FROM ContabAsientosDetalle WHERE Estado = 20 "
                     "GROUP BY Id_Asiento HAVING ROUND(SUM(IFNULL(ValorDebe, 0)) - SUM(IFNULL(ValorHaber, "
                     "0)), 2) <> 0) AS X")),
            0);

        const int descuadrado = documento(12, m_c1, 2, { { 1, 1, 100 } }, 130);
        TRComprobante c;
        c.IdComprobante = descuadrado;
        c.TipoComprobante = 12;
        c.Fecha = QDate(2024, 3, 31);
        QVERIFY(!AsentarComprobante(c));
        QCOMPARE(m_errorEditor, MsjAsientoNoBalancea(130, 121));
        QVERIFY(!EsComprobanteAsentado(descuadrado));
        QCOMPARE(
            entero(QStringLiteral("SELECT COUNT(*) FROM ContabAsientos WHERE Estado = 20")), docs.size());
        QCOMPARE(
            valor(QStringLiteral("SELECT ROUND(SUM(IFNULL(ValorDebe, 0)) - SUM(IFNULL(ValorHaber, 0)), 2) "
                                 "FROM ContabAsientosDetalle WHERE Estado = 20"))
                .toDouble(),
            0.0);
        vaciarDocumentos();
    }

    // ---- Cost centres ---------------------------------------------------------------------------

    void centrosDeCostos()
    {
        QVERIFY(InsertaConceptoCC(
            TConceptoCC { 0, QStringLiteral("GASTOS"), QStringLiteral("GASTOS GENERALES"), true, 1500 }));
        const qint64 cpto
            = valor(QStringLiteral("SELECT MAX(Id_CCCpto) FROM CajaCentroDeCostosConceptos")).toLongLong();
        QCOMPARE(valor(QStringLiteral("SELECT CONCAT(Limite, '|', ChequearLimite) FROM "
                                      "CajaCentroDeCostosConceptos WHERE Id_CCCpto = %1")
                           .arg(cpto))
                     .toString(),
            QStringLiteral("1500.000000000|1"));
        QVERIFY(InsertaSubConceptoCC(
            cpto, TConceptoCC { 0, QStringLiteral("LUZ"), QStringLiteral("ENERGIA"), false, 0 }));
        const qint64 sub
            = valor(QStringLiteral("SELECT MAX(Id_SubCCCpto) FROM CajaCentroDeCostosSubConceptos"))
                  .toLongLong();
        m_firma.ejecutar(
            QStringLiteral("UPDATE Empresas SET Id_SubCCCpto = %1 WHERE Id_Empresa = %2").arg(sub).arg(m_p1));
        QCOMPARE(GetIdSubCCCptoEmpresa(m_p1), sub);
        QCOMPARE(GetIdSubCCCptoEmpresa(m_c1), qint64(0));
        QCOMPARE(GetIdSubCCCptoEmpresa(0), qint64(0));
        qint64 cptoDeSub = 0;
        QCOMPARE(DescripcionCentroDeCostos(sub, cptoDeSub), QStringLiteral("GASTOS GENERALES-ENERGIA"));
        QCOMPARE(cptoDeSub, cpto);

        // Written inside the purchase's transaction: a rollback takes it away.
        TransaccionSQL t(QStringLiteral("tst"));
        QVERIFY(!t.ejecutar(
            [&] { return InsertaCentroDeCostosDet(sub, 77, m_p1, QDate(2024, 3, 15), -242) && false; }));
        QCOMPARE(entero(QStringLiteral("SELECT COUNT(*) FROM CajaCentroDeCostosDet")), 0);

        QVERIFY(!InsertaCentroDeCostosDet(0, 77, m_p1, QDate(2024, 3, 15), -242));
        QVERIFY(InsertaCentroDeCostosDet(sub, 77, m_p1, QDate(2024, 3, 15), -242.456));
        QCOMPARE(
            valor(
                QStringLiteral(
                    "SELECT CONCAT(Id_CCCpto, '|', Id_SubCCCpto, '|', Id_Empresa, '|', Fecha, '|', Importe, "
                    "'|', Estado, '|', Id_CajaEnt IS NULL) FROM CajaCentroDeCostosDet"))
                .toString(),
            QStringLiteral("%1|%2|%3|2024-03-15|-242.450000000|20|1").arg(cpto).arg(sub).arg(m_p1));

        // Cancelling: a document without allocations changes nothing.
        QVERIFY(AnularCentroDeCostosDeComprobante(78));
        QCOMPARE(entero(QStringLiteral("SELECT COUNT(*) FROM CajaCentroDeCostosDet WHERE Estado = 20")), 1);
        QVERIFY(AnularCentroDeCostosDeComprobante(77));
        QCOMPARE(entero(QStringLiteral("SELECT COUNT(*) FROM CajaCentroDeCostosDet WHERE Estado = 22")), 1);
        QVERIFY(!AnularCentroDeCostosDeComprobante(0));

        // A deleted sub-concept keeps its allocations; a concept with sub-concepts counts them.
        QCOMPARE(GetCantSubConceptosCC(cpto), 1);
        QVERIFY(EliminaSubConceptoCC(sub));
        QCOMPARE(GetCantSubConceptosCC(cpto), 0);
        QCOMPARE(entero(QStringLiteral("SELECT COUNT(*) FROM CajaCentroDeCostosDet")), 1);
    }
};

QTEST_GUILESS_MAIN(TstAsientosAuto)
#include "tst_AsientosAuto.moc"
