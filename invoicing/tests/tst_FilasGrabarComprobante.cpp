// Every column of every row a save writes, for a few drafts that go through the save's branches
// (discounts, a commission, an article priced in another currency, a composite article, a second
// VAT rate, lots and serial numbers, perceptions, a credit note, a cash sale to a consumer, a purchase), compared with the rows kept in
// tests/datos. The save's statements may be rewritten for speed; what they store may not change.
// The firm database is this program's own, made fresh, so the keys the rows get are the same on
// every run.

#include "BorradorPrueba.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "EditorFacturador.h"
#include "Empresas.h"
#include "FacturarXParametro.h"
#include "GanchosFacturacion.h"
#include "GrabarComprobante.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "RegistrarTesoreria.h"
#include "TiposComprobantes.h"
#include "ZtWinReg.h"
#include "qmkPermisos.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSqlField>
#include <QtTest>

class TstFilasGrabarComprobante : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_filasgrabar"), false };
    NvFirmaPrueba m_firma { m_db };
    std::unique_ptr<TEditorFacturador> m_ed;
    TInteraccionGuion* m_guion = nullptr;

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }

    // The auto-increment column of a table, left out of the rows (it only orders them).
    QString clave(const QString& tabla)
    {
        return m_db
            .valor(QStringLiteral(
                "SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                "AND TABLE_NAME = '%1' AND EXTRA LIKE '%auto_increment%'")
                       .arg(tabla))
            .toString();
    }

    // The rows of a table, one line each: "column=value" for every column but the auto-increment
    // key. Times of day and today's date are masked.
    QStringList volcar(const QString& tabla, const QString& donde)
    {
        const QString k = clave(tabla);
        QSqlQuery q(m_db.db());
        const QString orden = k.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + k;
        if (!q.exec(QStringLiteral("SELECT * FROM %1 WHERE %2%3").arg(tabla, donde, orden)))
            return { tabla + QStringLiteral(": ") + q.lastError().text() };
        QStringList r;
        const QString hoy = QDate::currentDate().toString(Qt::ISODate);
        // The driver hands a TIME column over as text.
        static const QRegularExpression kHora(QStringLiteral("^\\d{2}:\\d{2}:\\d{2}$"));
        while (q.next()) {
            QStringList campos;
            const QSqlRecord rec = q.record();
            for (int i = 0; i < rec.count(); ++i) {
                const QString nombre = rec.fieldName(i);
                if (nombre.compare(k, Qt::CaseInsensitive) == 0)
                    continue;
                const QVariant v = rec.value(i);
                QString t;
                if (v.isNull())
                    t = QStringLiteral("NULL");
                else if (v.metaType().id() == QMetaType::QTime || kHora.match(v.toString()).hasMatch())
                    t = QStringLiteral("<hora>");
                else if (v.metaType().id() == QMetaType::QDateTime) {
                    // Some keep the document's date with the time of the save.
                    const QString fecha = v.toDateTime().date().toString(Qt::ISODate);
                    t = (fecha == hoy ? QStringLiteral("<hoy>") : fecha) + QStringLiteral(" <hora>");
                } else if (v.metaType().id() == QMetaType::QDate)
                    t = v.toDate().toString(Qt::ISODate) == hoy ? QStringLiteral("<hoy>")
                                                                : v.toDate().toString(Qt::ISODate);
                else
                    t = v.toString();
                campos << nombre + u'=' + t;
            }
            r << tabla + QStringLiteral(": ") + campos.join(u' ');
        }
        return r;
    }

    // What the save of the document and its draft left in every table it writes.
    QStringList filasDe(qint64 id, qint64 tmp)
    {
        const QString c = QString::number(id);
        const QString t = QString::number(tmp);
        QStringList r;
        r << volcar(QStringLiteral("Facturas"), QStringLiteral("Id_Comprobante = ") + c);
        r << volcar(QStringLiteral("ComprobantesINX"), QStringLiteral("Id_Comp = ") + c);
        r << volcar(QStringLiteral("Ventas"), QStringLiteral("Id_Comprobante = ") + c);
        r << volcar(QStringLiteral("ComprobantesTasasIva"), QStringLiteral("Id_Comprobante = ") + c);
        r << volcar(
            QStringLiteral("ComprobantesFacturasOtrosTributos"), QStringLiteral("Id_Comprobante = ") + c);
        r << volcar(QStringLiteral("ComprobantesCalc"), QStringLiteral("Id_Comp = ") + c);
        r << volcar(QStringLiteral("CompDetallesCalc"), QStringLiteral("Id_Comp = ") + c);
        r << volcar(QStringLiteral("Stock"), QStringLiteral("Id_Comp = ") + c);
        r << volcar(QStringLiteral("StockClaves"), QStringLiteral("TRUE"));
        r << volcar(QStringLiteral("CCEmpre"), QStringLiteral("Id_Comprobante = ") + c);
        r << volcar(QStringLiteral("Caja"), QStringLiteral("Id_Comprobante = ") + c);
        r << volcar(QStringLiteral("ComprobantesAfectadosSaldos"),
            QStringLiteral("Id_Comprobante = %1 OR Id_ComprobanteAfectado = %1").arg(c));
        r << volcar(QStringLiteral("Articulos"), QStringLiteral("TRUE"));
        r << volcar(QStringLiteral("Articulos_Lotes"), QStringLiteral("TRUE"));
        r << volcar(QStringLiteral("Articulos_LotesSeries"), QStringLiteral("TRUE"));
        r << volcar(QStringLiteral("CompDetalleCalcLotes"), QStringLiteral("Id_Comp = ") + c);
        r << volcar(QStringLiteral("CompDetalleCalcLotesSeries"), QStringLiteral("Id_Comp = ") + c);
        r << volcar(QStringLiteral("CompCalcOtrosTributos"), QStringLiteral("Id_Comp = ") + c);
        r << volcar(QStringLiteral("TMP_Comprobante"), QStringLiteral("Id_TmpComp = ") + t);
        r << volcar(QStringLiteral("TMP_ComprobanteDetalle"), QStringLiteral("Id_TmpComp = ") + t);
        r << volcar(QStringLiteral("TMP_TasasIVA"), QStringLiteral("Id_TmpComp = ") + t);
        return r;
    }

    void borrador(TFacturador kind, int tipo, int empresa,
        const QList<std::tuple<int, double, double>>& lineas, int condPago)
    {
        m_ed.reset();
        m_ed = BorradorGrabacionPrueba(m_db.db(), kind, tipo, empresa, lineas, condPago, m_guion);
        QVERIFY(m_ed);
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QString error;
        QVERIFY2(PrepararFirmaGrabacion(m_firma, error), qPrintable(error));
        ejecutar(QStringLiteral("CALL InicTasasIVA(1)"));
        ejecutar(QStringLiteral("UPDATE Articulos SET Id_ArtBase = 1 WHERE Id_Articulo = 2"));
        ejecutar(QStringLiteral("UPDATE Divisas SET Valor = 1000 WHERE Codigo = 'D'"));
        ejecutar(QStringLiteral("INSERT INTO Articulos_Lotes (Id_Lote, Id_Articulo, Lote) VALUES (1, 1, 'L1'), (2, 2, 'L2')"));
        ejecutar(QStringLiteral("INSERT INTO Articulos_LotesSeries (Id_LoteSerie, Id_Lote, Id_Articulo, NroSerie) VALUES "
                                "(1, 1, 1, 'S1'), (2, 2, 2, 'S2')"));
    }
    void cleanupTestCase()
    {
        m_ed.reset();
        LiberaDtModEmpresas();
        m_firma.liberar();
    }

    void filasGuardadas_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<int>("condicion");
        QTest::addColumn<QString>("descuento"); // on the whole document
        QTest::newRow("factura") << int(TFFactArticulos) << 13 << kCliente << 2 << "10+5";
        QTest::newRow("nota de credito") << int(TFNCreArticulos) << 19 << kCliente << 2 << "";
        QTest::newRow("contado a consumidor") << int(TFFactArticulos) << 13 << kConsumidor << 1 << "";
        QTest::newRow("compra") << int(TFFCompraArticulos) << 26 << kProveedor << 2 << "5";
    }
    void filasGuardadas()
    {
        QFETCH(int, kind);
        QFETCH(int, tipo);
        QFETCH(int, empresa);
        QFETCH(int, condicion);
        QFETCH(QString, descuento);
        borrador(TFacturador(kind), tipo, empresa,
            { { 1, 2, 50 }, { 2, 1, 100 }, { 3, 1, 30 }, { 4, 3, 7.5 } }, condicion);
        const QString tmp = QString::number(m_ed->IdCompTmp);
        // A discount on the whole document, a commission and a discount on a line, an article priced
        // in dollars with its cost, a line at 10.5 %.
        ejecutar(QStringLiteral(
            "UPDATE TMP_Comprobante SET PorcDescuento = '%1', CONCEPTO = 'Varios', "
            "PorcComisionVendedor = 2, BaseImpIVA4 = 22.5, PorcIVA4 = 10.5, ImporteIVA4 = 2.36 "
            "WHERE Id_TmpComp = %2")
                     .arg(descuento, tmp));
        ejecutar(QStringLiteral(
                     "UPDATE TMP_ComprobanteDetalle SET ImporteComisionVendedor = 4, PorcDescuento = 10, "
                     "PorcDescuentoStr = '10' WHERE NroRenglon = 1 AND Id_TmpComp = ")
            + tmp);
        ejecutar(QStringLiteral("UPDATE TMP_ComprobanteDetalle SET DivisaArticulo = 'D', CostoNeto = 0.25, "
                                "CotizacionDivisa = 1000 WHERE NroRenglon = 2 AND Id_TmpComp = ")
            + tmp);
        ejecutar(QStringLiteral("UPDATE TMP_ComprobanteDetalle SET Id_TasaIVA = 4, PorcAlicuotaIVA = 10.5, "
                                "ImporteIVABase = 2.36 WHERE NroRenglon = 4 AND Id_TmpComp = ")
            + tmp);
        // Lot L1 and serial S1 on the first line; lot L2 and serial S2 on a text line without an
        // article, which leaves them as they are.
        ejecutar(QStringLiteral("UPDATE Articulos_Lotes SET Estado = 20"));
        ejecutar(QStringLiteral("UPDATE Articulos_LotesSeries SET Estado = 20"));
        ejecutar(QStringLiteral("INSERT INTO TMP_ComprobanteDetalle (Id_TmpComp, Id_Entidad, Id_Sucursal, Id_PtoVta, "
                                "NroRenglon, Descripcion, Estado) VALUES (%1, 1, 1, 1, 5, 'Sin articulo', 20)")
                     .arg(tmp));
        ejecutar(QStringLiteral("INSERT INTO TMP_CompDetalleLotes (Id_TmpComp, Id_TmpCompDet, Id_Articulo, Id_Lote, Lote) "
                                "SELECT Id_TmpComp, Id_TmpCompDet, Id_Articulo, IF(NroRenglon = 1, 1, 2), "
                                "IF(NroRenglon = 1, 'L1', 'L2') FROM TMP_ComprobanteDetalle WHERE NroRenglon IN (1, 5) "
                                "AND Id_TmpComp = %1")
                     .arg(tmp));
        ejecutar(QStringLiteral("INSERT INTO TMP_CompDetalleLotesSeries (Id_TmpComp, Id_TmpCompDet, Id_Articulo, Id_Lote, "
                                "Id_LoteSerie, NroSerie) SELECT Id_TmpComp, Id_TmpCompDet, Id_Articulo, "
                                "IF(NroRenglon = 1, 1, 2), IF(NroRenglon = 1, 1, 2), IF(NroRenglon = 1, 'S1', 'S2') FROM "
                                "TMP_ComprobanteDetalle WHERE NroRenglon IN (1, 5) AND Id_TmpComp = %1")
                     .arg(tmp));
        // Gross-income and VAT perceptions; a removed one counts for nothing.
        ejecutar(QStringLiteral("INSERT INTO TMP_CompOtrosTributos (Id_TmpComp, Id_Tributo, Concepto, Porc, BaseImp, "
                                "Importe, Estado) VALUES (%1, 2, 'IIBB', 3, 100, 3, 20), (%1, 2, 'IIBB 2', 1, 50, 0.5, 20), "
                                "(%1, 3, 'IVA', 1, 100, 1, 20), (%1, 4, 'Ganancias', 2, 100, 2, 22)")
                     .arg(tmp));
        if (tipo == 26) {
            ejecutar(
                QStringLiteral(
                    "UPDATE TMP_Comprobante SET NroPtoVta = '0002', Numero = '00004321' WHERE Id_TmpComp = ")
                + tmp);
            m_guion->responder(true);
            if (TienePermiso(18, false))
                m_guion->responder(QVariantList { false, false, false });
        } else if (tipo == 13)
            m_guion->responder(QVariantList { 1, condicion });
        QVERIFY(GrabarComprobante());
        compararConGuardadas(filasDe(m_ed->IdUltCompGenerado, m_ed->IdCompTmp));
    }

    // Documents the express entry makes without a window (a marketplace order's sales order, an
    // invoice from another subsystem): its lines (an article, one with the caller's description and
    // code, a kit with a discount and a note) written by the editor, then saved.
    void filasExpress_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("pedido express") << int(TFNPedidoArticulos);
        QTest::newRow("factura express") << int(TFFactArticulos);
    }
    void filasExpress()
    {
        QFETCH(int, kind);
        m_ed.reset();
        // The print form of the point of sale is there.
        GanchosFacturacion::cargaFormularioImpresion = [](bool, bool, int, quint8) { return true; };
        const auto sinFormulario = qScopeGuard([] { GanchosFacturacion::cargaFormularioImpresion = nullptr; });
        TRComprobante c;
        c.IdEmpresa = kCliente;
        c.IdPtoVta = 1;
        TARCompDetalle items {};
        items[0].IdArticulo = 1;
        items[0].Cantidad = 2;
        items[0].Paquetes = 1;
        items[0].Precio = 41.32;
        items[1].IdArticulo = 2;
        items[1].Cantidad = 1;
        items[1].Precio = 100;
        items[1].DescripcionArticulo = QStringLiteral("Tuerca especial");
        items[1].CodigoArticulo = QStringLiteral("ml-77");
        items[2].IdArticulo = 3;
        items[2].Cantidad = 3;
        items[2].Precio = 7.5;
        items[2].Descuento = 10;
        items[2].Observacion = QStringLiteral("Armado en fábrica");
        qint64 id = 0;
        QVERIFY2(FacturarExpressXParametro(TFacturador(kind), c, items, false, QString(), id),
            qPrintable(m_firma.mensajes().textos().join(u'|')));
        compararConGuardadas(filasDe(id, 0));
    }

private:
    // The rows against those kept in tests/datos under the data row's name.
    void compararConGuardadas(const QStringList& visto)
    {
        const QString nombre = QStringLiteral("filas_%1.txt")
                                   .arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
        const QString dorado = QStringLiteral(NV_TEST_DATA_DIR "/") + nombre;
        QFile f(dorado);
        const QStringList guardado = f.open(QIODevice::ReadOnly)
            ? QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)
            : QStringList();
        if (visto != guardado) {
            // What was written stays beside the temporary folder, to compare by eye.
            QFile copia(QDir::temp().filePath(nombre + QStringLiteral(".visto")));
            if (copia.open(QIODevice::WriteOnly | QIODevice::Truncate))
                copia.write(visto.join(u'\n').toUtf8() + '\n');
        }
        QVERIFY2(QFile::exists(dorado), qPrintable(QStringLiteral("falta ") + dorado));
        QCOMPARE(visto, guardado);
    }
};

QTEST_GUILESS_MAIN(TstFilasGrabarComprobante)
#include "tst_FilasGrabarComprobante.moc"
