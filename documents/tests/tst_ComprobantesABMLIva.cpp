// Documents entered by their totals, against a firm database made by the program's own scripts:
// the working copies, the totals assistant and the save in one transaction. The program's
// connection (DtMod) is one workstation; the test's own connection plays a second one.
// Fixture: own company 1, branch 1, VAT rates of the company, supplier 'PRO1'.

#include "DtMod.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesABMLIva.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "Registros.h"
#include "SucursalesConf.h"
#include "TiposComprobantes.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

constexpr quint8 kCompraA = 26;
constexpr quint8 kFacturaB = 13;

} // namespace

class TstComprobantesABMLIva : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_abmliva"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_mensajes = m_firma.mensajes();
    int m_proveedor = 0;

    QString valor(const QString& sql) { return m_db.valor(sql).toString(); }
    int entero(const QString& sql) { return m_db.valor(sql).toInt(); }
    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }

    TRComprobante compraA()
    {
        TRComprobante c;
        InicRComprobante(c);
        c.TipoComprobante = kCompraA;
        c.NroPtoVta = QStringLiteral("0004");
        c.NroComprobante = QStringLiteral("00001234");
        c.Fecha = c.FechaLibroIVA = c.Vence = QDate(2024, 5, 10);
        c.IdEmisor = c.IdEmpresa = m_proveedor;
        c.CodigoEmpresa = QStringLiteral("PRO1");
        c.NombreEmpresa = QStringLiteral("Proveedor Uno");
        c.NroCUIT = QStringLiteral("30712345671");
        c.DireccionEmpresa = QStringLiteral("Calle 1");
        c.Estado = 2;
        c.Divisa = u'P';
        c.CotizacionDivisa = 1;
        c.IdUsuario = 7;
        return c;
    }

    // A new purchase A in the copies: VAT 21 % on 1000 and 10.5 % on 200, a perception, a line.
    void cargaCompraA(TRComprobante& c)
    {
        QVERIFY(CreaTablasTrabajo(ModoAltaABMLIva, 0));
        c.SubTotal = 1200;
        QVERIFY(InsertaTasaIVATMP(0, 5, 21, 0, 1000, 210));
        QVERIFY(InsertaTasaIVATMP(0, 4, 10.5, 0, 200, 21));
        TROtrosTributos p;
        p.IdTipoAnticipoTributo = 1;
        p.IdTributo = 2;
        p.IdProv = 1;
        p.Concepto = QStringLiteral("Percepción IIBB Bs.As.");
        p.Porc = 3;
        p.BaseImp = 1200;
        p.Importe = 36;
        QVERIFY(InsertaOtroTributoTMP(p));
        TRCompDetalle d;
        d.CodigoArticulo = QStringLiteral("A1");
        d.DescripcionArticulo = QStringLiteral("Harina");
        d.Cantidad = 2;
        d.Precio = 600;
        d.Estado = 20;
        QVERIFY(InsertaRenglonTMP(d));
        QVERIFY(d.IdVenta < 0);
        QVERIFY(RecalculaTotales(c, false));
    }

    // "base/no gravado/iva/estado" of the stored VAT rows of a document, by rate.
    QStringList tasas(int id)
    {
        QStringList r;
        QSqlQuery q(m_db.db());
        q.exec(QStringLiteral(
            "SELECT CONCAT_WS('/', Id_TasaIVA, ROUND(BaseImp, 2), ROUND(ImpNoGrabado, 2), "
            "ROUND(ImporteIVA, 2), Estado) FROM ComprobantesTasasIva WHERE Id_Comprobante = %1 "
            "ORDER BY Id_TasaIVA")
                   .arg(id));
        while (q.next())
            r << q.value(0).toString();
        return r;
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        InicTiposComprobantes(1);
        InicTasasIVAEntidad(1);
        UsuarioActivo.IdUsuario = 7;
        ejecutar(QStringLiteral("INSERT INTO Empresas(Codigo, Nombre) VALUES('PRO1', 'Proveedor Uno')"));
        m_proveedor = entero(QStringLiteral("SELECT Id_Empresa FROM Empresas WHERE Codigo = 'PRO1'"));
        QVERIFY(m_proveedor > 0);
    }

    void cleanupTestCase() { m_firma.liberar(); }

    void init() { m_mensajes.limpiar(); }

    void cleanup()
    {
        GanchosComprobantesABMLIva::ActualizarCCEmpre = nullptr;
        ejecutar(QStringLiteral("DROP TRIGGER IF EXISTS FallaVentas"));
    }

    // A new purchase while another workstation stores a header between this header's insert and its
    // write-back: every row carries this header's id, none the other's, none 0.
    void altaConOtroPuestoEnMedio()
    {
        TRComprobante c = compraA();
        cargaCompraA(c);
        QCOMPARE(c.NetoGravado, 1200.0);
        QCOMPARE(c.IVA, 231.0);
        QCOMPARE(c.Total, 1467.0);

        int otro = 0;
        QVERIFY(GrabaComprobanteABMLIva(c, ModoAltaABMLIva, [&] {
            QSqlQuery q(m_db.db());
            QVERIFY(q.exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 3")));
            QVERIFY2(q.exec(QStringLiteral("INSERT INTO Facturas(TipoComprobante, Estado) VALUES(%1, 2)")
                                .arg(kCompraA)),
                qPrintable(q.lastError().text()));
            otro = q.lastInsertId().toInt();
        }));
        const int id = c.IdComprobante;
        QVERIFY(id > 0);
        QVERIFY(otro > id);
        QCOMPARE(tasas(id), (QStringList { "4/200.00/0.00/21.00/20", "5/1000.00/0.00/210.00/20" }));
        QCOMPARE(entero(QStringLiteral("SELECT COUNT(*) FROM ComprobantesFacturasOtrosTributos WHERE "
                                       "Id_Comprobante = %1 AND Importe = 36")
                            .arg(id)),
            1);
        QCOMPARE(
            valor(QStringLiteral("SELECT CONCAT(CodigoArticulo, '/', ROUND(Precio, 2)) FROM Ventas WHERE "
                                 "Id_Comprobante = %1")
                      .arg(id)),
            QStringLiteral("A1/600.00"));
        for (const char* tabla : { "ComprobantesTasasIva", "ComprobantesFacturasOtrosTributos", "Ventas" })
            QCOMPARE(entero(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IFNULL(Id_Comprobante, 0) <> %2")
                                .arg(QLatin1String(tabla))
                                .arg(id)),
                0);
        QCOMPARE(
            entero(QStringLiteral("SELECT COUNT(*) FROM ComprobantesINX WHERE Id_Comp = %1").arg(id)), 1);
        QCOMPARE(entero(QStringLiteral("SELECT COUNT(*) FROM UsuariosLog WHERE Tabla = 'COMPROBANTES' AND "
                                       "Accion = 'Alta Comprobante' AND Id_KeyTabla = %1")
                            .arg(id)),
            1);
        QCOMPARE(valor(QStringLiteral(
                     "SELECT CONCAT_WS('/', Id_Entidad, Id_Sucursal, CAST(Total AS DECIMAL(20,2))) FROM "
                     "Facturas WHERE Id_Comprobante = %1")
                           .arg(id)),
            QStringLiteral("1/1/1467.00"));
        QCOMPARE(entero(QStringLiteral("SELECT COUNT(*) FROM CCEmpre WHERE Id_Comprobante = %1").arg(id)), 0);
        QVERIFY(m_mensajes.vacio());
        ejecutar(QStringLiteral("DELETE FROM Facturas WHERE Id_Comprobante = %1").arg(otro));
    }

    // A write-back that fails leaves neither the header nor any of its rows, and shows its box.
    void altaQueFallaNoDejaNada()
    {
        const int antes = entero(QStringLiteral("SELECT COUNT(*) FROM Facturas"));
        const int tasasAntes = entero(QStringLiteral("SELECT COUNT(*) FROM ComprobantesTasasIva"));
        const int inxAntes = entero(QStringLiteral("SELECT COUNT(*) FROM ComprobantesINX"));
        TRComprobante c = compraA();
        cargaCompraA(c);
        ejecutar(QStringLiteral("CREATE TRIGGER FallaVentas BEFORE INSERT ON Ventas FOR EACH ROW "
                                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'sin lugar'"));
        m_mensajes.limpiar();
        QVERIFY(!GrabaComprobanteABMLIva(c, ModoAltaABMLIva));
        QCOMPARE(c.IdComprobante, 0);
        QCOMPARE(entero(QStringLiteral("SELECT COUNT(*) FROM Facturas")), antes);
        QCOMPARE(entero(QStringLiteral("SELECT COUNT(*) FROM ComprobantesTasasIva")), tasasAntes);
        QCOMPARE(entero(QStringLiteral("SELECT COUNT(*) FROM ComprobantesINX")), inxAntes);
        QVERIFY(!m_mensajes.vacio());
    }

    // An edit that deletes a stored VAT row keeps it in state 22; the others and the lines stay,
    // a new row is added, and an edited line price really changes.
    void edicionBorraUnaTasaYCambiaUnPrecio()
    {
        TRComprobante c = compraA();
        c.NroComprobante = QStringLiteral("00005555");
        cargaCompraA(c);
        QVERIFY(GrabaComprobanteABMLIva(c, ModoAltaABMLIva));
        const int id = c.IdComprobante;

        QVERIFY(CreaTablasTrabajo(ModoEdicionABMLIva, id));
        const qint64 tasa4
            = m_db.valor(QStringLiteral("SELECT Id_CompTasasIVA FROM ComprobantesTasasIva WHERE "
                                        "Id_Comprobante = %1 AND Id_TasaIVA = 4")
                             .arg(id))
                  .toLongLong();
        QVERIFY(EliminaTasaIVATMP(tasa4));
        QVERIFY(InsertaTasaIVATMP(id, 6, 27, 0, 200, 54));

        const qint64 idVenta
            = m_db.valor(QStringLiteral("SELECT Id_Venta FROM Ventas WHERE Id_Comprobante = %1").arg(id))
                  .toLongLong();
        TRCompDetalle d;
        QVERIFY(LeeRenglonTMP(idVenta, d));
        d.Precio = 650;
        d.CodigoArticulo = QStringLiteral("A2");
        QVERIFY(ActualizaRenglonTMP(d));
        QVERIFY(RecalculaTotales(c, false));
        QVERIFY(GrabaComprobanteABMLIva(c, ModoEdicionABMLIva));

        QCOMPARE(tasas(id),
            (QStringList { "4/200.00/0.00/21.00/22", "5/1000.00/0.00/210.00/20", "6/200.00/0.00/54.00/20" }));
        QCOMPARE(
            valor(QStringLiteral("SELECT CONCAT(CodigoArticulo, '/', ROUND(Precio, 2)) FROM Ventas WHERE "
                                 "Id_Comprobante = %1")
                      .arg(id)),
            QStringLiteral("A2/650.00"));
        QCOMPARE(m_db.valor(QStringLiteral("SELECT Total FROM Facturas WHERE Id_Comprobante = %1").arg(id))
                     .toDouble(),
            1500.0);
        QVERIFY(m_mensajes.vacio());
    }

    // Lines added during this edit have no key yet and cannot be edited; a key not in the copy
    // changes nothing and says so.
    void renglonesQueNoSePuedenEditar()
    {
        QVERIFY(CreaTablasTrabajo(ModoAltaABMLIva, 0));
        TRCompDetalle d;
        d.CodigoArticulo = QStringLiteral("N1");
        d.Cantidad = 1;
        d.Estado = 20;
        QVERIFY(InsertaRenglonTMP(d));
        QVERIFY(!ActualizaRenglonTMP(d));
        QCOMPARE(m_mensajes.textos(), QStringList { "Parametro debe tener cargo el campo Id" });
        m_mensajes.limpiar();
        TRCompDetalle ajena = d;
        ajena.IdVenta = 999999;
        QVERIFY(!ActualizaRenglonTMP(ajena));
        QVERIFY(m_mensajes.vacio());

        // Two new lines: deleting one leaves the other.
        TRCompDetalle e;
        e.CodigoArticulo = QStringLiteral("N2");
        e.Estado = 20;
        QVERIFY(InsertaRenglonTMP(e));
        QVERIFY(EliminaRenglonTMP(e.IdVenta));
        TRCompDetalle leido;
        QVERIFY(LeeRenglonTMP(d.IdVenta, leido));
        QCOMPARE(leido.Estado, quint8(20));
        QVERIFY(LeeRenglonTMP(e.IdVenta, leido));
        QCOMPARE(leido.Estado, quint8(22));
    }

    // An edit of a document with current-account rows: refused while the treasury's rewrite is not
    // connected, done inside the save with the header as stored once it is.
    void edicionConCuentaCorriente()
    {
        TRComprobante c = compraA();
        c.NroComprobante = QStringLiteral("00007777");
        cargaCompraA(c);
        QVERIFY(GrabaComprobanteABMLIva(c, ModoAltaABMLIva));
        const int id = c.IdComprobante;
        ejecutar(
            QStringLiteral("INSERT INTO CCEmpre(Id_Entidad, Id_Comprobante, Id_Empresa, Importe, Estado) "
                           "VALUES(1, %1, %2, -1467, 20)")
                .arg(id)
                .arg(m_proveedor));

        QVERIFY(CreaTablasTrabajo(ModoEdicionABMLIva, id));
        c.NroComprobante = QStringLiteral("00007778");
        QVERIFY(!GrabaComprobanteABMLIva(c, ModoEdicionABMLIva));
        QCOMPARE(m_mensajes.textos().size(), 1);
        QVERIFY(m_mensajes.textos().first().contains(QStringLiteral("cuenta corriente")));
        QCOMPARE(
            valor(QStringLiteral("SELECT NroComprobante FROM Facturas WHERE Id_Comprobante = %1").arg(id)),
            QStringLiteral("00007777"));

        m_mensajes.limpiar();
        TRComprobante visto;
        GanchosComprobantesABMLIva::ActualizarCCEmpre = [&](const TRComprobante& leido) {
            visto = leido;
            QSqlQuery q(DtMod->MyConnection());
            return q.exec(QStringLiteral("UPDATE CCEmpre SET NroComprobante = '%1' WHERE Id_Comprobante = %2")
                              .arg(leido.NroComprobante)
                              .arg(leido.IdComprobante));
        };
        QVERIFY(GrabaComprobanteABMLIva(c, ModoEdicionABMLIva));
        QCOMPARE(visto.IdComprobante, id);
        QCOMPARE(
            valor(QStringLiteral("SELECT NroComprobante FROM CCEmpre WHERE Id_Comprobante = %1").arg(id)),
            QStringLiteral("00007778"));

        // A rewrite that fails takes the header's change back with it.
        GanchosComprobantesABMLIva::ActualizarCCEmpre = [](const TRComprobante&) { return false; };
        c.NroComprobante = QStringLiteral("00007779");
        QVERIFY(!GrabaComprobanteABMLIva(c, ModoEdicionABMLIva));
        QCOMPARE(
            valor(QStringLiteral("SELECT NroComprobante FROM Facturas WHERE Id_Comprobante = %1").arg(id)),
            QStringLiteral("00007778"));
        ejecutar(QStringLiteral("DELETE FROM CCEmpre WHERE Id_Comprobante = %1").arg(id));
    }

    // The assistant on a letter-B document: the typed total is kept to the cent.
    void asistenteLetraB_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("esperado"); // subtotal/base/iva/total
        QTest::newRow("100") << 100.0 << "82.64/82.64/17.36/100.00";
        QTest::newRow("1.00 no redondea") << 1.0 << "0.82/0.82/0.18/1.00";
        QTest::newRow("12.10 exacto") << 12.1 << "10.00/10.00/2.10/12.10";
    }

    void asistenteLetraB()
    {
        QFETCH(double, total);
        QFETCH(QString, esperado);
        QVERIFY(CreaTablasTrabajo(ModoAltaABMLIva, 0));
        TRComprobante c;
        c.TipoComprobante = kFacturaB;
        c.Total = total;
        QVERIFY(RecalculaTotales(c, true));
        const auto d = [](double v) { return QString::number(v, 'f', 2); };
        QCOMPARE(QStringList({ d(c.SubTotal), d(c.NetoGravado), d(c.IVA), d(c.Total) }).join(u'/'), esperado);
        QCOMPARE(c.NetoNoGravado, 0.0);
        QVERIFY(TasaIVAAsignadaTMP(5));
        // Run again, the row is there: nothing more is added and the figures stay.
        QVERIFY(RecalculaTotales(c, true));
        QCOMPARE(QStringList({ d(c.SubTotal), d(c.NetoGravado), d(c.IVA), d(c.Total) }).join(u'/'), esperado);
    }

    // Sums of the copies: deleted rows, non-taxed concepts and perceptions kept apart, cut (not
    // rounded) to two decimals; a rate-1 amount is not a taxable base.
    void sumasDeLasCopias()
    {
        QVERIFY(CreaTablasTrabajo(ModoAltaABMLIva, 0));
        QVERIFY(InsertaTasaIVATMP(0, 1, 0, 50, 0, 0));
        QVERIFY(InsertaTasaIVATMP(0, 5, 21, 0, 100, 21.009));
        QVERIFY(InsertaTasaIVATMP(0, 6, 27, 0, 10, 2.7));
        QVERIFY(EliminaTasaIVATMP(-3)); // the third new row: rate 6
        double base = 0;
        double iva = 0;
        SumaTasasIVATMP({}, base, iva);
        QCOMPARE(base, 100.0);
        QCOMPARE(iva, 21.0);
        SumaTasasIVATMP({ 1 }, base, iva);
        QCOMPARE(base, 0.0);
        QCOMPARE(RestanteGravadoTMP(-250), 150.0);
        QVERIFY(TasaIVAAsignadaTMP(1));
        QVERIFY(!TasaIVAAsignadaTMP(6));

        TROtrosTributos t;
        t.IdTributo = 2;
        t.IdProv = 1;
        t.Importe = 5.559;
        QVERIFY(InsertaOtroTributoTMP(t));
        t.IdTributo = 3;
        t.Importe = 1;
        QVERIFY(InsertaOtroTributoTMP(t));
        t.IdTributo = 1;
        t.EsCptoNoGravado = true;
        t.Importe = 7;
        QVERIFY(InsertaOtroTributoTMP(t));
        QCOMPARE(SumaPercepcionesTMP(0), 6.55);
        QCOMPARE(SumaPercepcionesTMP(2), 5.55);
        QCOMPARE(SumaCptosNoGravadosTMP(0), 7.0);
        QVERIFY(PercepcionAsignadaTMP(2, 1));
        QVERIFY(!PercepcionAsignadaTMP(2, 2));
        QVERIFY(!PercepcionAsignadaTMP(1, 1)); // a concept is not a perception

        // With the assistant's arithmetic: 200 typed, 100 taxed, 50 not taxed by rate 1.
        TRComprobante c;
        c.SubTotal = 200;
        QVERIFY(RecalculaTotales(c, false));
        QCOMPARE(c.NetoGravado, 100.0);
        QCOMPARE(c.NetoNoGravado, 100.0);
        QCOMPARE(c.Total, 234.55);
        QVERIFY(m_mensajes.vacio());
    }
};

QTEST_GUILESS_MAIN(TstComprobantesABMLIva)
#include "tst_ComprobantesABMLIva.moc"
