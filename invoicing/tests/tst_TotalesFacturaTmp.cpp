// The totals engine on an editor's draft in a firm database made by the program's own scripts: the
// draft's rows read, computed and written back give what the same computation in memory gives, a
// second computation changes nothing, a draft without lines, the currency conversion on the
// server and back, and the weighted cost of a purchased article.

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "EditorFacturador.h"
#include "GanchosFacturacion.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "PeticionesSQL.h"
#include "TotalesFacturaTmp.h"
#include "qmkNumero.h"

#include <QtTest>

namespace {

struct TLinea {
    double cantidad;
    double precio;
    int tasa;
    double gravado;
    double descuento = 0;
    double porcInterno = 0;
    double fijoInterno = 0;
};

} // namespace

class TstTotalesFacturaTmp : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_totalestmp"), false };
    NvFirmaPrueba m_firma { m_db };

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }

    // A line appended to the editor's draft and recomputed from its price, as the line entry does.
    qint64 agregar(TEditorFacturador& ed, const TLinea& l, int nro)
    {
        ejecutar(QStringLiteral("INSERT INTO TMP_ComprobanteDetalle (Id_TmpComp, NroRenglon, Cantidad, Piezas, "
                                "Id_TasaIva, PorcGravadoIVA, PorcDescuento, PorcImpuestoInterno, "
                                "ImporteImpInternoFijoBase, CostoPantallaunitario, CotizacionDivisa) "
                                "VALUES (%1, %2, %3, 1, %4, %5, %6, %7, %8, 10, 1)")
                     .arg(ed.IdCompTmp)
                     .arg(nro)
                     .arg(l.cantidad)
                     .arg(l.tasa)
                     .arg(l.gravado)
                     .arg(l.descuento)
                     .arg(l.porcInterno)
                     .arg(l.fijoInterno));
        ed.IdRenglonActual = valor(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
        const bool conIVA = EsPrecioConIVAIncluido();
        RecalcularRenglon(conIVA, conIVA, l.precio);
        return ed.IdRenglonActual;
    }

    void encabezado(TEditorFacturador& ed, const QString& sets)
    {
        ejecutar(QStringLiteral("UPDATE TMP_Comprobante SET %1 WHERE Id_TmpComp = %2").arg(sets).arg(ed.IdCompTmp));
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        ejecutar(QStringLiteral("CALL InicTasasIVA(1)"));
        ejecutar(QStringLiteral(
            "INSERT INTO Entidades_AgentePercRet (Id_AgentePercRet, Id_Entidad, TipoAgente, Concepto, ImporteMinimo) "
            "VALUES (1, 1, 'Percepción', 'Impuestos internos', 0), (2, 1, 'Percepción', 'IIBB', 500)"));
        // Rates of the currencies, as the treasury gives them.
        GanchosFacturacion::cotizacionDivisa = [](QChar d) {
            return ValorSQL(QStringLiteral("SELECT Valor FROM Divisas WHERE Codigo = '%1'").arg(d),
                QStringLiteral("Prueba"), QString())
                .toDouble();
        };
        GanchosFacturacion::divisaSucursal = [] { return QChar(u'P'); };
        GanchosFacturacion::divisaEqSucursal = [] { return QChar(u'P'); };
    }

    void cleanupTestCase()
    {
        GanchosFacturacion::cotizacionDivisa = nullptr;
        GanchosFacturacion::divisaSucursal = nullptr;
        GanchosFacturacion::divisaEqSucursal = nullptr;
        m_firma.liberar();
    }

    void init()
    {
        ejecutar(QStringLiteral("DELETE FROM TMP_Comprobante"));
        ejecutar(QStringLiteral("DELETE FROM TMP_ComprobanteDetalle"));
        ejecutar(QStringLiteral("DELETE FROM TMP_CompOtrosTributos"));
        m_firma.mensajes().limpiar();
    }

    void cleanup() { m_firma.verificarSinMensajes(); }

    void enMemoriaIgualQueSobreElBorrador()
    {
        TEditorFacturador ed(TFFactArticulos);
        QVERIFY(ed.CreaComprobanteTmp());
        encabezado(ed, QStringLiteral("Tipo = 13, CodCondIVA = 1, PorcDescuento = '10+5', PorcComisionVendedor = 3"));
        const QList<TLinea> lineas { { 2, 121, 5, 100, 5 }, { 3, 110.5, 5, 50 }, { 1, 33.33, 4, 100, 0, 4, 1.5 },
            { 7, 99.99, 1, 100 }, { 0.333, 17.77, 6, 100, 12.5 } };
        for (int i = 0; i < lineas.size(); ++i)
            agregar(ed, lineas[i], i + 1);
        ejecutar(QStringLiteral("INSERT INTO TMP_CompOtrosTributos (Id_TmpComp, Id_Tributo, Id_AgentePercRet, Porc) "
                                "VALUES (%1, 1, 1, 0), (%1, 7, 2, 3.5)")
                     .arg(ed.IdCompTmp));
        const double total = CalcularTotalesFactura();

        // The same document in memory.
        TRConfigTotales cfg = ConfigTotales(ed);
        cfg.YaAplicoRecargo = false;
        TRTotalesEncabezado enc;
        enc.Tipo = 13;
        enc.CodCondIVA = 1;
        enc.PorcDescuento = QStringLiteral("10+5");
        enc.PorcComisionVendedor = 3;
        QList<TRRenglonTotales> renglones;
        for (const TLinea& l : lineas) {
            TRRenglonTotales r;
            r.Cantidad = l.cantidad;
            r.Piezas = 1;
            r.IdTasaIva = l.tasa;
            r.PorcGravadoIVA = l.gravado;
            r.PorcDescuento = l.descuento;
            r.PorcImpuestoInterno = l.porcInterno;
            r.ImporteImpInternoFijoBase = l.fijoInterno;
            r.CostoPantallaunitario = 10;
            RecalcularRenglon(cfg, enc, r, true, true, l.precio);
            renglones << r;
        }
        QList<TROtroTributoTotales> otros(2);
        otros[0].IdTributo = 1;
        otros[0].IdAgentePercRet = 1;
        otros[1].IdTributo = 7;
        otros[1].IdAgentePercRet = 2;
        otros[1].Porc = 3.5;
        const QList<TRAgentePercRetTotales> agentes { { 1, 0 }, { 2, 500 } };
        QCOMPARE(CalcularTotales(cfg, enc, renglones, otros, agentes), total);
        QVERIFY(enc.NetoTotalFinal > 500); // the perception is charged

        TBorradorTotales b;
        QVERIFY(LeerBorradorTotales(ConexionDtMod(), ed.IdCompTmp, b));
        QStringList distintos;
        for (const auto& [campo, v] : CamposTotalesEncabezado(enc)) {
            for (const auto& [campoDb, vDb] : CamposTotalesEncabezado(b.enc))
                if (campo.columna == campoDb.columna && TruncarDecimales(campo.decimales, *v) != *vDb)
                    distintos << QStringLiteral("%1 %2 != %3").arg(QLatin1String(campo.columna)).arg(*v, 0, 'g', 15).arg(*vDb, 0, 'g', 15);
        }
        QCOMPARE(b.renglones.size(), renglones.size());
        for (int i = 0; i < renglones.size(); ++i) {
            const auto m = CamposRenglonTotales(renglones[i]);
            const auto d = CamposRenglonTotales(b.renglones[i]);
            for (int k = 0; k < m.size(); ++k)
                if (*m[k].second != *d[k].second)
                    distintos << QStringLiteral("r%1.%2 %3 != %4").arg(i).arg(QLatin1String(m[k].first.columna)).arg(*m[k].second, 0, 'g', 15).arg(*d[k].second, 0, 'g', 15);
        }
        for (int i = 0; i < otros.size(); ++i)
            if (otros[i].Importe != b.otros[i].Importe || otros[i].Porc != b.otros[i].Porc
                || otros[i].BaseImp != b.otros[i].BaseImp)
                distintos << QStringLiteral("ot%1").arg(i);
        QVERIFY2(distintos.isEmpty(), qPrintable(distintos.join(QStringLiteral("; "))));

        // A second computation over the rows it wrote gives the same document.
        QCOMPARE(CalcularTotalesFactura(), total);
        TBorradorTotales otraVez;
        QVERIFY(LeerBorradorTotales(ConexionDtMod(), ed.IdCompTmp, otraVez));
        QCOMPARE(otraVez.enc.TotalFinal, b.enc.TotalFinal);
        QCOMPARE(otraVez.enc.Piezas, b.enc.Piezas);
        QCOMPARE(otraVez.enc.TotalCosto, b.enc.TotalCosto);
        QCOMPARE(otraVez.otros[1].Importe, b.otros[1].Importe);
    }

    // The lines' recalculation and the totals follow each other: the second takes the draft as the
    // first left it instead of reading it again. What it takes must be what a read gives, value for
    // value, and it is given up as soon as anything else is sent.
    void loRecordadoEsLoGrabado()
    {
        TEditorFacturador ed(TFFactArticulos);
        QVERIFY(ed.CreaComprobanteTmp());
        encabezado(ed, QStringLiteral("Tipo = 13, CodCondIVA = 1, PorcDescuento = '10+5', PorcComisionVendedor = 3"));
        const QList<TLinea> lineas { { 2, 121, 5, 100, 5 }, { 3, 110.5, 5, 50 }, { 1, 33.33, 4, 100, 0, 4, 1.5 },
            { 0.333, 17.77, 6, 100, 12.5 } };
        for (int i = 0; i < lineas.size(); ++i)
            agregar(ed, lineas[i], i + 1);
        const auto comparar = [&ed](const char* paso) {
            TBorradorTotales recordado;
            TBorradorTotales leido;
            if (!BorradorTotalesConocido(ed.IdCompTmp, recordado))
                return QStringLiteral("%1: nada recordado").arg(QLatin1String(paso));
            if (!LeerBorradorTotales(ConexionDtMod(), ed.IdCompTmp, leido))
                return QStringLiteral("%1: no se leyó").arg(QLatin1String(paso));
            QStringList distintos;
            const auto cr = CamposTotalesEncabezado(recordado.enc);
            const auto cl = CamposTotalesEncabezado(leido.enc);
            for (int k = 0; k < cr.size(); ++k)
                if (*cr[k].second != *cl[k].second)
                    distintos << QLatin1String(cr[k].first.columna);
            if (recordado.renglones.size() != leido.renglones.size())
                distintos << QStringLiteral("renglones");
            for (int i = 0; i < recordado.renglones.size() && i < leido.renglones.size(); ++i) {
                const auto r = CamposRenglonTotales(recordado.renglones[i]);
                const auto l = CamposRenglonTotales(leido.renglones[i]);
                for (int k = 0; k < r.size(); ++k)
                    if (*r[k].second != *l[k].second)
                        distintos << QStringLiteral("r%1.%2").arg(i).arg(QLatin1String(r[k].first.columna));
            }
            return distintos.isEmpty() ? QString() : QLatin1String(paso) + u' ' + distintos.join(u',');
        };
        RecalcularRenglones(false);
        const QString trasRecalcular = comparar("renglones");
        QVERIFY2(trasRecalcular.isEmpty(), qPrintable(trasRecalcular));
        // The read above moved the count: nothing is taken any more.
        TBorradorTotales b;
        QVERIFY(!BorradorTotalesConocido(ed.IdCompTmp, b));
        RecalcularRenglones(false);
        const double total = CalcularTotalesFactura();
        const QString trasTotales = comparar("totales");
        QVERIFY2(trasTotales.isEmpty(), qPrintable(trasTotales));
        // The same figures as when every step reads the draft.
        ejecutar(QStringLiteral("UPDATE TMP_Comprobante SET TotalFinal = 0 WHERE (Id_TmpComp = %1)").arg(ed.IdCompTmp));
        QVERIFY(!BorradorTotalesConocido(ed.IdCompTmp, b));
        QCOMPARE(CalcularTotalesFactura(), total);
    }

    // The lines' recalculation reads the other taxes with the draft: the totals that follow take
    // them from there, send nothing but their write and come to what a fresh read gives.
    void totalesTrasRecalcularConOtrosTributos()
    {
        // The settings are read once, as a save keeps them.
        TLecturasTotalesGrabacion lecturas;
        TEditorFacturador ed(TFFactArticulos);
        QVERIFY(ed.CreaComprobanteTmp());
        encabezado(ed, QStringLiteral("Tipo = 13, CodCondIVA = 1"));
        agregar(ed, { 2, 121, 5, 100 }, 1);
        agregar(ed, { 1, 50, 4, 100 }, 2);
        ejecutar(QStringLiteral("INSERT INTO TMP_CompOtrosTributos (Id_TmpComp, Id_Tributo, Porc, BaseImp, Importe) "
                                "VALUES (%1, 4, 0, 0, 7.5)")
                     .arg(ed.IdCompTmp));
        RecalcularRenglones(false);
        quint64 antes = PeticionesSQLEnviadas();
        const double total = CalcularTotalesFactura();
        const quint64 sinLeer = PeticionesSQLEnviadas() - antes;
        const QString fila = QStringLiteral("SELECT CONCAT_WS('|', TotalFinal, ImportePercepcionesTotal) "
                                            "FROM TMP_Comprobante WHERE Id_TmpComp = %1")
                                 .arg(ed.IdCompTmp);
        const QString grabado = valor(fila).toString();
        ejecutar(QStringLiteral("UPDATE TMP_Comprobante SET TotalFinal = 0 WHERE (Id_TmpComp = %1)").arg(ed.IdCompTmp));
        antes = PeticionesSQLEnviadas();
        QCOMPARE(CalcularTotalesFactura(), total);
        // The same write; the draft's read and its agents' read more.
        QCOMPARE(PeticionesSQLEnviadas() - antes, sinLeer + 2);
        QCOMPARE(valor(fila).toString(), grabado);
        QVERIFY(total > 7.5);
    }

    // More lines than an 8-bit count holds, numbered past the old TINYINT.
    void muchosRenglones()
    {
        TEditorFacturador ed(TFFactArticulos);
        QVERIFY(ed.CreaComprobanteTmp());
        encabezado(ed, QStringLiteral("Tipo = 12, CodCondIVA = 2"));
        QStringList filas;
        for (int i = 1; i <= 300; ++i)
            filas << QStringLiteral("(%1, %2, 1, 1, 5, 100, 1, 10, 10, 2.1, 10, 1)").arg(ed.IdCompTmp).arg(i);
        ejecutar(QStringLiteral("INSERT INTO TMP_ComprobanteDetalle (Id_TmpComp, NroRenglon, Cantidad, CantTotal, "
                                "Id_TasaIva, PorcGravadoIVA, Piezas, ImporteNetoTotalBase, ImporteNetoGravadoBase, "
                                "ImporteIVABase, ImportePantallaunitario, CotizacionDivisa) VALUES ")
            + filas.join(u','));
        QCOMPARE(CalcularTotalesFactura(), 3630.0);
        QCOMPARE(valor(QStringLiteral("SELECT NetoTotal FROM TMP_Comprobante")).toDouble(), 3000.0);
        QCOMPARE(valor(QStringLiteral("SELECT CantArticulos FROM TMP_Comprobante")).toDouble(), 300.0);
    }

    void borradorSinRenglones()
    {
        TEditorFacturador ed(TFFactArticulos);
        QVERIFY(ed.CreaComprobanteTmp());
        encabezado(ed, QStringLiteral("Tipo = 12, CodCondIVA = 2, NetoTotal = 50, TotalFinal = 60, "
                                      "ImportePercepcionesTotal = 10"));
        ejecutar(QStringLiteral("INSERT INTO TMP_CompOtrosTributos (Id_TmpComp, Id_Tributo, Id_AgentePercRet, Porc, "
                                "BaseImp, Importe) VALUES (%1, 7, 2, 3, 333, 10)")
                     .arg(ed.IdCompTmp));
        QCOMPARE(CalcularTotalesFactura(), 0.0);
        QCOMPARE(valor(QStringLiteral("SELECT TotalFinal FROM TMP_Comprobante")).toDouble(), 0.0);
        QCOMPARE(valor(QStringLiteral("SELECT NetoTotal FROM TMP_Comprobante")).toDouble(), 0.0);
        QCOMPARE(valor(QStringLiteral("SELECT ImportePercepcionesTotal FROM TMP_Comprobante")).toDouble(), 10.0);
        QCOMPARE(valor(QStringLiteral("SELECT Importe FROM TMP_CompOtrosTributos")).toDouble(), 10.0);
    }

    void sinEditorNoHaceNada()
    {
        QVERIFY(!FacturadorAbierto());
        QCOMPARE(CalcularTotalesFactura(), 0.0);
        QVERIFY(!ConvertirDivisaComprobante(u'P', u'D'));
        QCOMPARE(CalcularCostoPonderado(), 0.0);
    }

    void conversionDeDivisa_data()
    {
        QTest::addColumn<double>("cotizacion");
        QTest::addColumn<QString>("escrita");
        QTest::newRow("350.5") << 350.5 << QStringLiteral("350.5");
        QTest::newRow("350.5678 se escribe 350.567") << 350.5678 << QStringLiteral("350.567");
    }

    void conversionDeDivisa()
    {
        QFETCH(double, cotizacion);
        QFETCH(QString, escrita);
        ejecutar(QStringLiteral("UPDATE Divisas SET Valor = %1 WHERE Codigo = 'D'").arg(cotizacion, 0, 'f', 4));
        TEditorFacturador ed(TFFactArticulos);
        QVERIFY(ed.CreaComprobanteTmp());
        encabezado(ed, QStringLiteral("Tipo = 12, CodCondIVA = 2"));
        agregar(ed, { 1, 701, 1, 100 }, 1);
        CalcularTotalesFactura();

        QVERIFY(ConvertirDivisaComprobante(u'P', u'D'));
        const double linea = valor(QStringLiteral("SELECT ImporteNetoTotalBase FROM TMP_ComprobanteDetalle")).toDouble();
        QCOMPARE(linea, valor(QStringLiteral("SELECT ROUND(701 / %1, 9)").arg(escrita)).toDouble());
        QCOMPARE(valor(QStringLiteral("SELECT NetoTotal FROM TMP_Comprobante")).toDouble(), RedondearDecimales(2, linea));

        // Back to the branch's currency: multiplied by the current rate of the source.
        QVERIFY(ConvertirDivisaComprobante(u'D', u'P'));
        QCOMPARE(valor(QStringLiteral("SELECT ImporteNetoTotalBase FROM TMP_ComprobanteDetalle")).toDouble(),
            valor(QStringLiteral("SELECT ROUND(%1 * %2, 9)").arg(linea, 0, 'f', 9).arg(escrita)).toDouble());
        QCOMPARE(valor(QStringLiteral("SELECT NetoTotal FROM TMP_Comprobante")).toDouble(), 701.0);
    }

    // A currency without a rate is refused: dividing by 0 would wipe every amount of the draft.
    void divisaSinCotizacion()
    {
        TEditorFacturador ed(TFFactArticulos);
        QVERIFY(ed.CreaComprobanteTmp());
        encabezado(ed, QStringLiteral("Tipo = 12, CodCondIVA = 2"));
        agregar(ed, { 1, 100, 5, 100 }, 1);
        CalcularTotalesFactura();
        QVERIFY(!ConvertirDivisaComprobante(u'P', u'X'));
        QVERIFY(!ConvertirDivisaComprobante(u'P', u'P'));
        QCOMPARE(valor(QStringLiteral("SELECT TotalFinal FROM TMP_Comprobante")).toDouble(), 121.0);
    }

    void costoPonderado_data()
    {
        QTest::addColumn<double>("cotizacionRenglon");
        QTest::addColumn<double>("esperado");
        QTest::newRow("misma cotización") << 1.0 << 110.0;
        // 130 at a rate of 2 is 65 at today's rate of 1.
        QTest::newRow("otra cotización") << 2.0 << (1000.0 + 5 * 65.0) / 15;
    }

    void costoPonderado()
    {
        QFETCH(double, cotizacionRenglon);
        QFETCH(double, esperado);
        ejecutar(QStringLiteral("DELETE FROM Articulos"));
        ejecutar(QStringLiteral("DELETE FROM StockInx"));
        ejecutar(QStringLiteral("INSERT INTO Articulos (Codigo, Descripcion, CostoUltimaCompra) VALUES ('A1', 'Tornillo', 100)"));
        const qint64 art = valor(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
        ejecutar(QStringLiteral("INSERT INTO StockInx (Id_Entidad, Id_Articulo, Stock, Estado) VALUES (1, %1, 10, 20)").arg(art));
        TEditorFacturador ed(TFFCompraArticulos);
        QVERIFY(ed.CreaComprobanteTmp());
        ejecutar(QStringLiteral("INSERT INTO TMP_ComprobanteDetalle (Id_TmpComp, Id_Articulo, CantTotal, "
                                "ImportePantallaunitario, CotizacionDivisa) VALUES (%1, %2, 5, 130, %3)")
                     .arg(ed.IdCompTmp)
                     .arg(art)
                     .arg(cotizacionRenglon));
        ed.IdRenglonActual = valor(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
        ejecutar(QStringLiteral("UPDATE Divisas SET Valor = 1 WHERE Codigo = 'P'"));
        QVERIFY(qAbs(CalcularCostoPonderado() - esperado) < 1e-9);
    }
};

QTEST_GUILESS_MAIN(TstTotalesFacturaTmp)
#include "tst_TotalesFacturaTmp.moc"
