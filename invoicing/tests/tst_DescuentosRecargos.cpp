// A line discount and the two document surcharges on an editor's draft in a firm database made by
// the program's own scripts; the values are answered by a script in place of the dialogs.

#include "DescuentoCascada.h"
#include "DescuentosRecargos.h"
#include "DtMod.h"
#include "EditorFacturador.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "Registros.h"
#include "TotalesFacturaTmp.h"

#include <QtTest>

class TstDescuentosRecargos : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_descuentos"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
    qint64 m_articulo = 0;
    qint64 m_oferta = 0;

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    double renglon(qint64 id, const char* columna)
    {
        return valor(QStringLiteral("SELECT %1 FROM TMP_ComprobanteDetalle WHERE Id_TmpCompDet = %2")
                         .arg(QLatin1String(columna))
                         .arg(id))
            .toDouble();
    }
    double cabecera(const char* columna)
    {
        return valor(QStringLiteral("SELECT %1 FROM TMP_Comprobante").arg(QLatin1String(columna))).toDouble();
    }

    // An editor of the kind with a scripted interaction and a draft for a registered customer,
    // holding one line of the article at 100 (without VAT) per unit for each quantity given.
    struct TDoc {
        std::unique_ptr<TEditorFacturador> ed;
        TInteraccionGuion* guion = nullptr;
        QList<qint64> renglones;
    };
    TDoc documento(TFacturador tipo, qint64 articulo, const QList<double>& cantidades)
    {
        TDoc d;
        d.ed = std::make_unique<TEditorFacturador>(tipo);
        auto guion = std::make_unique<TInteraccionGuion>();
        d.guion = guion.get();
        d.ed->setInteraccion(std::move(guion));
        d.ed->CreaComprobanteTmp();
        ejecutar(QStringLiteral("UPDATE TMP_Comprobante SET Tipo = %1, CodCondIVA = 2 WHERE Id_TmpComp = %2")
                     .arg(d.ed->EsCompra ? 26 : 12)
                     .arg(d.ed->IdCompTmp));
        int nro = 0;
        for (double c : cantidades) {
            ejecutar(QStringLiteral("INSERT INTO TMP_ComprobanteDetalle (Id_TmpComp, NroRenglon, Id_Articulo, "
                                    "CodigoArticulo, Cantidad, Piezas, Id_TasaIva, PorcGravadoIVA, CotizacionDivisa) "
                                    "VALUES (%1, %2, %3, 'A1', %4, 1, 5, 100, 1)")
                         .arg(d.ed->IdCompTmp)
                         .arg(++nro)
                         .arg(articulo)
                         .arg(c));
            d.ed->IdRenglonActual = valor(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
            RecalcularRenglon(false, false, 100);
            d.renglones << d.ed->IdRenglonActual;
        }
        CalcularTotalesFactura();
        return d;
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
        ejecutar(QStringLiteral("INSERT INTO Articulos (Codigo, Descripcion, EsOferta) VALUES ('A1', 'Tornillo', FALSE)"));
        m_articulo = valor(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
        ejecutar(QStringLiteral("INSERT INTO Articulos (Codigo, Descripcion, EsOferta) VALUES ('A1', 'Tuerca', TRUE)"));
        m_oferta = valor(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
        UsuarioActivo.IdUsuario = 7;
        UsuarioActivo.Usuario = QStringLiteral("ventas");
        ejecutar(QStringLiteral("INSERT INTO UsuariosPermisos (Id_Usuario, Id_Permiso, Estado) VALUES (7, 7, 20)"));
    }

    void cleanupTestCase()
    {
        LimpiaRUsuario(UsuarioActivo);
        m_firma.liberar();
    }

    void init()
    {
        ejecutar(QStringLiteral("DELETE FROM TMP_Comprobante"));
        ejecutar(QStringLiteral("DELETE FROM TMP_ComprobanteDetalle"));
        m_msj.limpiar();
    }

    void cleanup() { m_firma.verificarSinMensajes(); }

    void descuentoDeRenglon()
    {
        TDoc d = documento(TFFactArticulos, m_articulo, { 2, 1 });
        d.guion->responder(10);
        d.ed->IdRenglonActual = d.renglones[0];
        QVERIFY(DescuentoRenglon(true, 0));
        QCOMPARE(d.guion->preguntas(), QStringList { QStringLiteral("% Descuento") });
        QCOMPARE(renglon(d.renglones[0], "PorcDescuento"), 10.0);
        QCOMPARE(renglon(d.renglones[0], "YaTieneDescuento"), 1.0);
        QCOMPARE(renglon(d.renglones[0], "ImportePantallaunitario"), 90.0);
        QCOMPARE(renglon(d.renglones[1], "YaTieneDescuento"), 0.0);
        QCOMPARE(cabecera("NetoTotal"), 280.0);
        QCOMPARE(cabecera("TotalFinal"), 338.8);
        // Cancelling the dialog changes nothing.
        QVERIFY(!DescuentoRenglon(true, 0));
        QCOMPARE(renglon(d.renglones[0], "PorcDescuento"), 10.0);
    }

    void ofertaSoloEnVentas()
    {
        {
            TDoc venta = documento(TFFactArticulos, m_oferta, { 1 });
            venta.guion->responder(10);
            QVERIFY(!DescuentoRenglon(true, 0));
            QCOMPARE(m_msj.textos(),
                QStringList { QStringLiteral("Artículo(A1) en Oferta, imposible aplicar descuento alguno.") });
            m_msj.limpiar();
            QVERIFY(venta.guion->preguntas().isEmpty());
            QCOMPARE(renglon(venta.renglones[0], "PorcDescuento"), 0.0);
        }
        ejecutar(QStringLiteral("DELETE FROM TMP_Comprobante"));
        TDoc compra = documento(TFFCompraArticulos, m_oferta, { 1 });
        compra.guion->responder(10);
        QVERIFY(DescuentoRenglon(true, 0));
        QCOMPARE(renglon(compra.renglones[0], "PorcDescuento"), 10.0);
    }

    void sinPermisoNoHayDescuento()
    {
        ejecutar(QStringLiteral("UPDATE UsuariosPermisos SET Estado = 22"));
        TDoc d = documento(TFFactArticulos, m_articulo, { 1 });
        d.guion->responder(10);
        QVERIFY(!DescuentoRenglon(true, 0));
        QVERIFY(!RecargoGeneral());
        ejecutar(QStringLiteral("UPDATE UsuariosPermisos SET Estado = 20"));
        QCOMPARE(m_msj.textos().size(), 2);
        QVERIFY(m_msj.ultimo().texto.contains(QStringLiteral("no posee permisos")));
        m_msj.limpiar();
        QCOMPARE(renglon(d.renglones[0], "PorcDescuento"), 0.0);
    }

    void descuentoCompuestoDeCompra()
    {
        TDoc d = documento(TFFCompraArticulos, m_articulo, { 1 });
        d.ed->DescuentoCompuestoEnDetalle = true;
        d.guion->responder(QStringLiteral("10+10"));
        QVERIFY(DescuentoRenglon(true, 0));
        QCOMPARE(d.guion->preguntas(), QStringList { QStringLiteral("Descuento Compuesto") });
        QCOMPARE(renglon(d.renglones[0], "PorcDescuento"), 19.0);
        QCOMPARE(valor(QStringLiteral("SELECT PorcDescuentoStr FROM TMP_ComprobanteDetalle")).toString(),
            QStringLiteral("10+10"));
        QCOMPARE(renglon(d.renglones[0], "ImportePantallaunitario"), 81.0);
    }

    void cascadaIlegibleSeRechaza_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("dos signos seguidos") << QStringLiteral("10++5");
        QTest::newRow("signo al final") << QStringLiteral("5+");
        QTest::newRow("letras") << QStringLiteral("10+x");
    }

    void cascadaIlegibleSeRechaza()
    {
        QFETCH(QString, texto);
        QVERIFY(!DescuentoCascadaValido(texto));
        TDoc d = documento(TFFCompraArticulos, m_articulo, { 1 });
        d.ed->DescuentoCompuestoEnDetalle = true;
        d.guion->responder(texto);
        QVERIFY(!DescuentoRenglon(true, 0));
        QCOMPARE(m_msj.textos().size(), 1);
        QVERIFY(m_msj.ultimo().texto.contains(QStringLiteral("no es un descuento válido")));
        m_msj.limpiar();
        QCOMPARE(renglon(d.renglones[0], "PorcDescuento"), 0.0);
        QVERIFY(DescuentoCascadaValido(QStringLiteral("10+5")));
        QVERIFY(DescuentoCascadaValido(QString()));
    }

    void descuentoGeneral()
    {
        TDoc d = documento(TFFactArticulos, m_articulo, { 1 });
        QVERIFY(DescuentoGeneral(QStringLiteral("10+5")));
        QCOMPARE(cabecera("NetoTotalFinal"), 85.5);
        QVERIFY(!DescuentoGeneral(QStringLiteral("10++5")));
        QCOMPARE(m_msj.textos().size(), 1);
        QVERIFY(m_msj.ultimo().texto.contains(QStringLiteral("no es un descuento válido")));
        m_msj.limpiar();
        QCOMPARE(valor(QStringLiteral("SELECT PorcDescuento FROM TMP_Comprobante")).toString(), QStringLiteral("10+5"));
        QCOMPARE(cabecera("NetoTotalFinal"), 85.5);
    }

    void recargoGeneral()
    {
        TDoc d = documento(TFFactArticulos, m_articulo, { 1, 2 });
        d.guion->responder(10);
        QVERIFY(RecargoGeneral());
        QCOMPARE(d.guion->preguntas(), QStringList { QStringLiteral("% Recargo General") });
        QCOMPARE(renglon(d.renglones[0], "ImportePantallaunitario"), 110.0);
        QCOMPARE(renglon(d.renglones[1], "ImportePantalla"), 220.0);
        QCOMPARE(cabecera("NetoTotal"), 330.0);
        QVERIFY(d.ed->YaAplicoRecargo);

        // Lowering it does nothing.
        d.guion->responder(5);
        QVERIFY(!RecargoGeneral());
        QCOMPARE(cabecera("PorcRecargo"), 10.0);
        QCOMPARE(renglon(d.renglones[0], "ImportePantallaunitario"), 110.0);

        // Raising it again replaces the percentage in force instead of piling on it.
        d.guion->responder(15);
        QVERIFY(RecargoGeneral());
        QCOMPARE(renglon(d.renglones[0], "ImportePantallaunitario"), 115.0);
        QCOMPARE(cabecera("NetoTotal"), 345.0);
    }

    void recargoFijo()
    {
        TDoc d = documento(TFFactArticulos, m_articulo, { 1 });
        d.guion->responder(10);
        QVERIFY(RecargoGeneral());
        const double total = cabecera("TotalFinal");
        QCOMPARE(total, 133.1);
        d.guion->responder(50);
        QVERIFY(RecargoFijo());
        QCOMPARE(d.guion->preguntas().last(), QStringLiteral("Importe Recargo Fijo"));
        QCOMPARE(cabecera("TotalFinal"), total + 50);
        // The line keeps the percentage surcharge it had, once.
        QCOMPARE(renglon(d.renglones[0], "ImportePantallaunitario"), 110.0);
        // The same amount again is no change.
        d.guion->responder(50);
        QVERIFY(!RecargoFijo());
    }

    void marcaYDirectiva()
    {
        TDoc d = documento(TFFactArticulos, m_articulo, { 1, 1 });
        ejecutar(QStringLiteral("UPDATE TMP_ComprobanteDetalle SET PorcDescuento = 5 WHERE Id_TmpCompDet = %1")
                     .arg(d.renglones[1]));
        QVERIFY(MarcarRenglonesConDescuento());
        QCOMPARE(renglon(d.renglones[0], "YaTieneDescuento"), 0.0);
        QCOMPARE(renglon(d.renglones[1], "YaTieneDescuento"), 1.0);
        QVERIFY(!AsignarDirectivaRenglones(0, m_articulo));
        QVERIFY(AsignarDirectivaRenglones(4, m_articulo));
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM TMP_ComprobanteDetalle WHERE Id_DirectivaVenta = 4")).toInt(), 2);
    }
};

QTEST_GUILESS_MAIN(TstDescuentosRecargos)
#include "tst_DescuentosRecargos.moc"
