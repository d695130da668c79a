// Housekeeping of an editor's draft in a firm database made by the program's own scripts: a stored
// document's calculation copied (as a new document and for editing) with its vehicles and lotes, a
// failing statement that leaves the draft as it was, lines of one article merged, quantities
// halved, the stock flag as a table of its rules, the company into the header, and the debug dump
// of the copy's scripts.

#include "BorradorComprobante.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "EditorFacturador.h"
#include "GanchosFacturacion.h"
#include "GanchosOperaciones.h"
#include "LecturasEnCache.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "RenglonesFacturador.h"
#include "SentenciasFacturador.h"
#include "VolcadoQueryDebug.h"
#include "ZtWinReg.h"

#include <QtTest>

namespace {

constexpr qint64 kFactura = 500; // a stored sales invoice (type 13)
constexpr qint64 kDefectuoso = 501; // a stored document whose line the draft cannot hold

} // namespace

class TstBorradorComprobante : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_borradorcomp"), false };
    NvFirmaPrueba m_firma { m_db };
    QTemporaryDir m_dir;

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    // The rows of a query, one text per row with its columns joined by "|".
    QStringList filas(const QString& columnas, const QString& desde)
    {
        QStringList r;
        QSqlQuery q(m_db.db());
        if (!q.exec(QStringLiteral("SELECT CONCAT_WS('|', %1) FROM %2").arg(columnas, desde)))
            return { q.lastError().text() };
        while (q.next())
            r << q.value(0).toString();
        return r;
    }

    std::unique_ptr<TEditorFacturador> editor(TFacturador tipo, int tipoComprobante)
    {
        auto ed = std::make_unique<TEditorFacturador>(tipo);
        ed->leerSucursal();
        ed->CreaComprobanteTmp();
        ejecutar(QStringLiteral("UPDATE TMP_Comprobante SET Tipo = %1, Id_PtoVta = 2 WHERE Id_TmpComp = %2")
                     .arg(tipoComprobante)
                     .arg(ed->IdCompTmp));
        return ed;
    }
    void renglon(const TEditorFacturador& ed, int articulo, double cantidad, double precio, int estado = 20)
    {
        ejecutar(QStringLiteral("INSERT INTO TMP_ComprobanteDetalle (Id_TmpComp, Id_Articulo, CodigoArticulo, "
                                "Cantidad, CantTotal, ImportePantallaunitario, ImportePantallaunitarioSD, "
                                "ImportePantalla, PorcGravadoIVA, Id_TasaIva, PorcAlicuotaIVA, Estado) "
                                "VALUES (%1, %2, 'A%2', %3, %3, %4, %4, %3 * %4, 100, 5, 21, %5)")
                     .arg(ed.IdCompTmp)
                     .arg(articulo)
                     .arg(cantidad)
                     .arg(precio)
                     .arg(estado));
    }
    void usos(const QList<int>& acciones)
    {
        ejecutar(QStringLiteral("DELETE FROM UsuariosAlistsEspeciales"));
        for (int a : acciones)
            ejecutar(QStringLiteral("INSERT INTO UsuariosAlistsEspeciales (Id_Usuario, Id_AListEsp) VALUES (7, %1)")
                         .arg(a));
    }
    // The draft's header and lines as the user sees them.
    QStringList borrador(const TEditorFacturador& ed)
    {
        return filas(QStringLiteral("PorcRecargo + 0e0, TotalFinal + 0e0, Expreso, CondPago"),
                   QStringLiteral("TMP_Comprobante WHERE Id_TmpComp = %1").arg(ed.IdCompTmp))
            + filas(QStringLiteral("Id_TmpCompDet, Id_Articulo, Cantidad + 0e0, Estado"),
                QStringLiteral("TMP_ComprobanteDetalle WHERE Id_TmpComp = %1 ORDER BY Id_TmpCompDet").arg(ed.IdCompTmp));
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

        // The stored invoice: a line of article 1 with a vehicle and a lote, a percentage surcharge
        // line (type 7) and a deleted line.
        ejecutar(QStringLiteral(
            "INSERT INTO ComprobantesCalc (Id_Comp, Tipo, PorcRecargo, TotalFinal, Expreso, CondPago) VALUES "
            "(%1, 13, 7, 1210, 'Expreso del Sur Norte y Oeste SRL', 'Contado'), (%2, 13, 0, 5, '', '')")
                     .arg(kFactura)
                     .arg(kDefectuoso));
        const QString linea = QStringLiteral(
            "INSERT INTO CompDetallesCalc (Id_CompDetalleCalc, Id_Comp, Id_CompDetalle, Id_ComprobanteOri, "
            "NroRenglon, Id_Articulo, CodigoArticulo, TipoArticulo, Cantidad, CantTotal, Pendiente, "
            "ImportePantallaunitario, TipoPrecioOriginal, Estado) VALUES ");
        ejecutar(linea
            + QStringLiteral("(1001, %1, 7001, 400, 1, 1, 'A1', 1, 2, 2, 2, 100, 2, 20), "
                             "(1002, %1, 7002, 0, 2, 9, 'REC', 7, 1, 1, 0, 5, 2, 20), "
                             "(1003, %1, 7003, 0, 3, 3, 'A3', 1, 1, 1, 0, 9, 2, 22)")
                  .arg(kFactura));
        // A price type the draft's unsigned column cannot take: the insertion of the lines fails.
        ejecutar(linea + QStringLiteral("(1004, %1, 7004, 0, 1, 1, 'A1', 1, 1, 1, 0, 5, -1, 20)").arg(kDefectuoso));
        ejecutar(QStringLiteral("INSERT INTO VehiculosComprobantes (Id_Vehiculo, Id_Comprobante, Id_CompDetalle, "
                                "Estado) VALUES (55, %1, 7001, 20), (56, %1, 7001, 22)")
                     .arg(kFactura));
        ejecutar(QStringLiteral("INSERT INTO CompDetalleCalcLotes (Id_Comp, Id_CompDetalle, Id_Articulo, Lote, Estado) "
                                "VALUES (%1, 7001, 1, 'L-1', 20), (%1, 7002, 9, 'L-X', 20)")
                     .arg(kFactura));
        ejecutar(QStringLiteral("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, ManejaStock, Estado) "
                                "VALUES (1, 1, 'A1', TRUE, 20), (2, 1, 'A2', FALSE, 20)"));
    }

    void cleanupTestCase() { m_firma.liberar(); }

    void init()
    {
        for (const char* t : { "TMP_Comprobante", "TMP_ComprobanteDetalle", "TMP_CompDetalleVehiculos",
                 "TMP_CompDetalleLotes" })
            ejecutar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        usos({});
        m_firma.mensajes().limpiar();
    }

    void cleanup() { m_firma.verificarSinMensajes(); }

    void copiaParaUnaNotaDeCreditoConVehiculosYLotes()
    {
        usos({ 304, 307 });
        auto ed = editor(TFNCreArticulos, 19);
        QVERIFY(CopiarCalculoAComprobanteTmp(kFactura));
        // The header figures, the carrier cut to the draft's column.
        QCOMPARE(borrador(*ed).first(), QStringLiteral("7|1210|Expreso del Sur Nort|Contado"));
        // Only the live line that is not a surcharge, a new line of this draft without its links.
        const QStringList lineas = filas(
            QStringLiteral("Id_Articulo, Cantidad + 0e0, Estado, Id_CompDetalleOri, IFNULL(Id_CompDetalleCalc, 0), "
                           "Pendiente + 0e0, PuedeSuperarCantidad, CantidadOriginal + 0e0, Tipo, Id_PtoVta, "
                           "TieneVehiculo, TieneLote, UsaLotesSeries"),
            QStringLiteral("TMP_ComprobanteDetalle"));
        QCOMPARE(lineas, QStringList { QStringLiteral("1|2|98|0|0|0|1|0|19|2|Ok|Ok|1") });
        const qint64 id = valor(QStringLiteral("SELECT Id_TmpCompDet FROM TMP_ComprobanteDetalle")).toLongLong();
        QCOMPARE(filas(QStringLiteral("Id_TmpComp, Id_TmpCompDet, Id_Articulo, Id_Vehiculo"),
                     QStringLiteral("TMP_CompDetalleVehiculos")),
            QStringList { QStringLiteral("%1|%2|1|55").arg(ed->IdCompTmp).arg(id) });
        QCOMPARE(filas(QStringLiteral("Id_TmpCompDet, IFNULL(Id_CompDetalle, 'nulo'), Lote"),
                     QStringLiteral("TMP_CompDetalleLotes")),
            QStringList { QStringLiteral("%1|nulo|L-1").arg(id) });
    }

    void copiaParaUnaFacturaSinVehiculos()
    {
        usos({ 307 });
        auto ed = editor(TFFactArticulos, 13);
        QVERIFY(CopiarCalculoAComprobanteTmp(kFactura));
        QCOMPARE(filas(QStringLiteral("Id_Articulo, IFNULL(TieneVehiculo, ''), IFNULL(TieneLote, '')"),
                     QStringLiteral("TMP_ComprobanteDetalle")),
            QStringList { QStringLiteral("1||") });
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM TMP_CompDetalleVehiculos")).toInt(), 0);
    }

    void edicionConservaLosVinculosYElRecargo()
    {
        usos({ 304, 307 });
        auto ed = editor(TFFactArticulos, 13);
        QVERIFY(EditarCalculoEnComprobanteTmp(kFactura));
        QCOMPARE(filas(QStringLiteral("Id_Articulo, TipoArticulo, Id_CompDetalleCalc, Id_CompDetalle, "
                                      "Id_ComprobanteOri, Pendiente + 0e0, Estado, IFNULL(TieneLote, '')"),
                     QStringLiteral("TMP_ComprobanteDetalle ORDER BY NroRenglon")),
            (QStringList { QStringLiteral("1|1|1001|7001|400|2|98|"), QStringLiteral("9|7|1002|7002|0|0|98|") }));
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM TMP_CompDetalleVehiculos")).toInt(), 0);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM TMP_CompDetalleLotes")).toInt(), 0);
    }

    void copiaFallidaDejaElBorradorIntacto()
    {
        auto ed = editor(TFFactArticulos, 13);
        ejecutar(QStringLiteral("UPDATE TMP_Comprobante SET PorcRecargo = 3, TotalFinal = 99, Expreso = 'Propio', "
                                "CondPago = 'Cta Cte' WHERE Id_TmpComp = %1")
                     .arg(ed->IdCompTmp));
        renglon(*ed, 1, 2, 10);
        renglon(*ed, 2, 3, 12);
        const QStringList antes = borrador(*ed);
        QVERIFY(!CopiarCalculoAComprobanteTmp(kDefectuoso));
        QCOMPARE(borrador(*ed), antes);
        // The failure was shown with the statement's owner.
        QCOMPARE(m_firma.mensajes().entradas().size(), 1);
        QVERIFY(m_firma.mensajes().ultimo().texto.contains(QStringLiteral("TipoPrecioOriginal")));
        m_firma.mensajes().limpiar();
        // Without a draft there is nothing to do.
        ed->IdCompTmp = 0;
        QVERIFY(CopiarCalculoAComprobanteTmp(kDefectuoso));
    }

    void agruparSumaCantidadesAlPrecioMayor()
    {
        auto ed = editor(TFFactArticulos, 13);
        renglon(*ed, 1, 2, 10);
        renglon(*ed, 2, 1, 7);
        renglon(*ed, 1, 3, 12);
        renglon(*ed, 1, 9, 50, 22);
        qint64 articulo = 0;
        QVERIFY(AgruparRenglonesArticulo(articulo));
        QCOMPARE(articulo, qint64(1));
        // The merged line is completed as a quantity typed: 5 at the higher price, 60.
        QCOMPARE(filas(QStringLiteral("Id_Articulo, Cantidad + 0e0, CantTotal + 0e0, ImportePantallaunitario + 0e0, "
                                      "ImportePantalla + 0e0, CantidadOriginal + 0e0, Estado, CodigoArticuloAnterior"),
                     QStringLiteral("TMP_ComprobanteDetalle WHERE NOT Estado = 22 ORDER BY Id_Articulo")),
            (QStringList { QStringLiteral("1|5|5|12|60|5|2|A1"), QStringLiteral("2|1|1|7|7|1|20") }));
        // Nothing more to merge.
        QVERIFY(!AgruparRenglonesArticulo(articulo));
        QCOMPARE(articulo, qint64(0));
    }

    void dividirCantidades()
    {
        auto ed = editor(TFFactArticulos, 13);
        renglon(*ed, 1, 3, 10);
        renglon(*ed, 2, 5, 10);
        renglon(*ed, 1, 4, 10, 22);
        const QString cantidades = QStringLiteral("Cantidad + 0e0, CantTotal + 0e0");
        const QString desde = QStringLiteral("TMP_ComprobanteDetalle ORDER BY Id_TmpCompDet");
        DividirCantidades(0);
        QCOMPARE(filas(cantidades, desde), (QStringList { "3|3", "5|5", "4|4" }));
        DividirCantidades(2);
        QCOMPARE(filas(cantidades, desde), (QStringList { "1.5|1.5", "2.5|2.5", "4|4" }));
    }

    void afectoStock_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("concepto");
        QTest::addColumn<bool>("agrupada");
        QTest::addColumn<bool>("bajaConRemito");
        QTest::addColumn<bool>("reserva");
        QTest::addColumn<int>("tipoBase"); // 0: not made from a base document
        QTest::addColumn<bool>("afecta");

        QTest::newRow("factura") << 13 << false << false << false << false << 0 << true;
        QTest::newRow("nota de credito") << 19 << false << false << false << false << 0 << true;
        QTest::newRow("concepto") << 13 << true << false << false << false << 0 << false;
        QTest::newRow("facturacion agrupada de remitos") << 13 << false << true << false << false << 0 << false;
        QTest::newRow("factura con baja por remito") << 13 << false << false << true << false << 0 << false;
        QTest::newRow("fuera de los tipos de stock") << 81 << false << false << false << false << 0 << false;
        QTest::newRow("pedido que reserva") << 6 << false << false << false << true << 0 << true;
        QTest::newRow("pedido sin reserva") << 6 << false << false << false << false << 0 << false;
        QTest::newRow("remito suelto") << 25 << false << false << false << false << 0 << true;
        QTest::newRow("presupuesto") << 22 << false << false << false << false << 0 << false;
        QTest::newRow("remito de factura con baja por remito") << 25 << false << false << true << false << 13 << true;
        QTest::newRow("remito de factura") << 25 << false << false << false << false << 13 << false;
        QTest::newRow("factura de remito") << 13 << false << false << false << false << 25 << false;
        QTest::newRow("factura de pedido que reservo") << 13 << false << false << false << true << 6 << false;
        QTest::newRow("factura de pedido sin reserva") << 13 << false << false << false << false << 6 << true;
        QTest::newRow("factura de orden de compra") << 13 << false << false << false << false << 10 << true;
        QTest::newRow("factura de presupuesto") << 13 << false << false << false << false << 22 << true;
        QTest::newRow("factura de orden de trabajo") << 13 << false << false << false << false << 126 << false;
    }

    void afectoStock()
    {
        QFETCH(int, tipo);
        QFETCH(bool, concepto);
        QFETCH(bool, agrupada);
        QFETCH(bool, bajaConRemito);
        QFETCH(bool, reserva);
        QFETCH(int, tipoBase);
        QFETCH(bool, afecta);
        TConjuntosTiposComprobantes c;
        InicConjuntosTiposComprobantes(c);
        LlenaTiposComprobantes(c, 1, {});
        TRReglaAfectoStock r;
        r.Tipo = quint8(tipo);
        r.EsConcepto = concepto;
        r.EsFacturacionAgrupadaDeRemitos = agrupada;
        r.BajaStockSoloConRemito = bajaConRemito;
        r.ReservaStock = reserva;
        r.ProcesandoComprobanteBase = tipoBase != 0;
        r.TipoBase = quint8(tipoBase);
        QCOMPARE(DecideAfectoStock(r, c), afecta);
    }

    void marcarAfectoStockEnElBorrador()
    {
        auto ed = editor(TFFactArticulos, 13);
        renglon(*ed, 1, 1, 10);
        renglon(*ed, 2, 1, 10);
        // A text line without an article keeps the flag it has when the document moves stock.
        ejecutar(QStringLiteral("INSERT INTO TMP_ComprobanteDetalle (Id_TmpComp, Descripcion, AfectaStock) "
                                "VALUES (%1, 'Texto', TRUE)")
                     .arg(ed->IdCompTmp));
        const QString marcas = QStringLiteral("T.AfectoStock, D.AfectaStock");
        const QString desde
            = QStringLiteral("TMP_Comprobante AS T JOIN TMP_ComprobanteDetalle AS D USING (Id_TmpComp) "
                             "ORDER BY D.Id_Articulo IS NULL, D.Id_Articulo");
        MarcarAfectoStock();
        // Each line moves stock as its article keeps it.
        QCOMPARE(filas(marcas, desde), (QStringList { "1|1", "1|0", "1|1" }));
        ed->EsConcepto = true;
        MarcarAfectoStock();
        QCOMPARE(filas(marcas, desde), (QStringList { "0|0", "0|0", "0|0" }));
        ed->EsConcepto = false;
        MarcarAfectoStock();
        QCOMPARE(filas(marcas, desde), (QStringList { "1|1", "1|0", "1|0" }));
        // A type the caller has read decides instead of the header's: a sales order without stock
        // reservation moves none.
        MarcarAfectoStock(6);
        QCOMPARE(filas(marcas, desde), (QStringList { "0|0", "0|0", "0|0" }));
    }

    void empresaEnElEncabezado()
    {
        auto ed = editor(TFFactArticulos, 13);
        GanchosOperaciones::GetSaldoCtaCte = [](int id) { return id == 40 ? 1500.5 : 0.0; };
        TREmpresa e;
        e.IdEmpresa = 40;
        e.Codigo = QStringLiteral("C40");
        e.Nombre = QStringLiteral("Ñandú Hermanos");
        e.CodCondIVA = 2;
        e.TipoDocumento = 80;
        e.CUIT = QStringLiteral("20123456786");
        e.TipoPrecio = 3;
        e.Recargo = 5;
        e.Descuento = QStringLiteral("10+5");
        e.Divisa = u'P';
        e.IdPais = 200;
        e.CuentaCC = true;
        const QString columnas = QStringLiteral(
            "Id_Empresa, CodEmpresa, EmpresaNombre, CodCondIVA, TipoDocEmpresa, IFNULL(CUIT, ''), PrecioSeleccionado, "
            "PorcRecargo + 0e0, PorcDescuento, EmpresaTieneCtaCte, Id_Pais, Saldo_CtaCte + 0e0");
        const QString desde = QStringLiteral("TMP_Comprobante");
        CargarEmpresaEnComprobante(e);
        QCOMPARE(filas(columnas, desde).first(),
            QStringLiteral("40|C40|Ñandú Hermanos|2|80|20-12345678-6|3|5|10+5|1|200|1500.5"));

        // Another identity document: its digits only.
        e.TipoDocumento = 96;
        e.CUIT = QStringLiteral("12.345.678");
        CargarEmpresaEnComprobante(e);
        QCOMPARE(valor(QStringLiteral("SELECT CUIT FROM TMP_Comprobante")).toString(), QStringLiteral("12345678"));

        // An unidentified customer.
        CargarEmpresaEnComprobante(TREmpresa {});
        QCOMPARE(filas(columnas, desde).first(), QStringLiteral("0|||1|96||3|0||0|200|0"));

        // The balance read by the server in the same request, written at once or sent before a
        // read of the header; a quote in a text stays a text.
        GanchosOperaciones::SQLSaldoCtaCte = [](int id) {
            return QStringLiteral("SELECT %1 AS Result").arg(id == 40 ? QStringLiteral("2500.25") : QStringLiteral("0"));
        };
        e.TipoDocumento = 80;
        e.CUIT = QStringLiteral("20123456786");
        e.Nombre = QStringLiteral("O'Hara; Ñandú");
        const QString esperada = QStringLiteral("40|C40|O'Hara; Ñandú|2|80|20-12345678-6|3|5|10+5|1|200|2500.25");
        CargarEmpresaEnComprobante(TREmpresa {});
        CargarEmpresaEnComprobante(e);
        QCOMPARE(filas(columnas, desde).first(), esperada);
        CargarEmpresaEnComprobante(TREmpresa {});
        const QString sentencias = SentenciasEmpresaEnComprobante(e);
        QVERIFY(!sentencias.isEmpty());
        ConsultaSQL q(ed->conexion(), QStringLiteral("prueba"));
        QVERIFY(EjecutarTrasPrevias(q, sentencias,
            QStringLiteral("SELECT CONCAT_WS('|', %1) FROM TMP_Comprobante WHERE (Id_TmpComp = %2);")
                .arg(columnas)
                .arg(ed->IdCompTmp)));
        QVERIFY(q.siguiente());
        QCOMPARE(q.valor(0).toString(), esperada);
        GanchosOperaciones::SQLSaldoCtaCte = nullptr;
        GanchosOperaciones::GetSaldoCtaCte = nullptr;
    }

    // In a reading scope the document's start reads the server's time and the rates with its first
    // header read, and the look-ups that follow answer from it.
    void inicioLeeHoraYCotizacionesConLaCabecera()
    {
        int preguntadas = 0;
        GanchosFacturacion::cargaFormularioImpresion = [](bool, bool, int, quint8) { return true; };
        GanchosFacturacion::cotizacionDivisa = [&preguntadas](QChar) {
            ++preguntadas;
            return 3.0;
        };
        GanchosFacturacion::sqlCotizacionDivisa = [](QChar) { return QStringLiteral("(SELECT 2.5)"); };
        auto ed = editor(TFFactArticulos, 13);
        ed->MuestraDlgs = false;
        {
            TLecturasEnCache alcance;
            const QDateTime antes = QDateTime::currentDateTime();
            QVERIFY(ed->InicComprobante());
            QCOMPARE(CotizacionDivisaFacturador(u'P'), 2.5);
            QCOMPARE(preguntadas, 0);
            QVERIFY(qAbs(FechaHoraServidorDelDocumento().secsTo(antes)) < 120);
            QCOMPARE(valor(QStringLiteral("SELECT CotizacionDivisaComprobante + 0e0 FROM TMP_Comprobante")).toDouble(), 2.5);
        }
        // Outside a scope each look-up asks.
        QCOMPARE(CotizacionDivisaFacturador(u'P'), 3.0);
        QCOMPARE(preguntadas, 1);
        GanchosFacturacion::cargaFormularioImpresion = nullptr;
        GanchosFacturacion::cotizacionDivisa = nullptr;
        GanchosFacturacion::sqlCotizacionDivisa = nullptr;
    }

    void renglonNuevoConSuSentencia()
    {
        auto ed = editor(TFFactArticulos, 1);
        renglon(*ed, 5, 1, 10);
        const QString deLaNueva = QStringLiteral(
            "UPDATE TMP_ComprobanteDetalle SET Descripcion = 'nueva' WHERE (Id_TmpCompDet = LAST_INSERT_ID());");
        QVERIFY(AgregarRenglon(1, deLaNueva));
        QVERIFY(ed->IdRenglonActual != 0);
        // The statement found the line just added, which is the current one.
        QCOMPARE(filas(QStringLiteral("Id_TmpCompDet, Tipo, Estado"),
                     QStringLiteral("TMP_ComprobanteDetalle WHERE Descripcion = 'nueva'")),
            QStringList { QStringLiteral("%1|1|20").arg(ed->IdRenglonActual) });
        // A statement that fails leaves no current line and says so.
        m_firma.mensajes().limpiar();
        QVERIFY(!AgregarRenglon(2, QStringLiteral("UPDATE TMP_ComprobanteDetalle SET NoExiste = 1 WHERE (Id_TmpCompDet = LAST_INSERT_ID());")));
        QCOMPARE(ed->IdRenglonActual, 0);
        QVERIFY(m_firma.mensajes().textos().join(u'|').contains(QStringLiteral("NoExiste")));
        m_firma.mensajes().limpiar();
    }

    void cancelarBorraElBorradorYReinicia()
    {
        struct TVentana : TVentanaFacturador {
            QStringList pasos;
            void PreparaBotones() override { pasos << QStringLiteral("botones"); }
            void reiniciar(bool express) override { pasos << QStringLiteral("reiniciar %1").arg(express); }
        } ventana;
        auto ed = editor(TFFactArticulos, 13);
        ed->setVentana(&ventana);
        renglon(*ed, 1, 2, 10);
        ejecutar(QStringLiteral("INSERT INTO TMP_CompCobroMixto (Id_CompTmp, Importe) VALUES (%1, 5)").arg(ed->IdCompTmp));
        ejecutar(QStringLiteral("INSERT INTO TMP_CompOtrosTributos (Id_TmpComp, Importe) VALUES (%1, 5)").arg(ed->IdCompTmp));
        const qint64 anterior = ed->IdCompTmp;
        ed->InicializoComp = true;

        CancelarComprobante(false);
        QCOMPARE(ventana.pasos, QStringList { QStringLiteral("botones") });
        QVERIFY(!ed->InicializoComp);
        for (const char* consulta : { "SELECT COUNT(*) FROM TMP_Comprobante", "SELECT COUNT(*) FROM TMP_ComprobanteDetalle",
                 "SELECT COUNT(*) FROM TMP_CompCobroMixto", "SELECT COUNT(*) FROM TMP_CompOtrosTributos" })
            QCOMPARE(valor(QLatin1String(consulta)).toInt(), 0);

        // Restarted: a new draft and the window's own part.
        ed.reset();
        ed = editor(TFFactArticulos, 13);
        ed->setVentana(&ventana);
        ventana.pasos.clear();
        const qint64 segundo = ed->IdCompTmp;
        CancelarComprobante(true);
        QCOMPARE(ventana.pasos, (QStringList { QStringLiteral("botones"), QStringLiteral("reiniciar 0") }));
        QVERIFY(ed->IdCompTmp != 0 && ed->IdCompTmp != segundo && ed->IdCompTmp != anterior);
        QCOMPARE(valor(QStringLiteral("SELECT GROUP_CONCAT(Id_TmpComp) FROM TMP_Comprobante")).toLongLong(), ed->IdCompTmp);
        ejecutar(QStringLiteral("DELETE FROM TMP_CompCobroMixto"));
        ejecutar(QStringLiteral("DELETE FROM TMP_CompOtrosTributos"));
    }

    void volcadoDeLaCopia()
    {
        const QByteArray xdgAnterior = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("datos"))));
        const QString ini = m_dir.filePath(QStringLiteral("norvaxa.ini"));
        FijarArchivoIni(ini, QStringLiteral("Norvaxa"));
        SetRelojQueryDebug([] { return QTime(14, 5, 9); });
        auto escribirIni = [&](const char* valor) {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray("[Norvaxa]\r\nQUERYDEBUG=") + valor + "\r\n");
        };
        const QDir carpeta(CarpetaQueryDebug());
        const QString archivo = QStringLiteral("FrmFacturador_MySptTMP_140509.Sql");

        escribirIni("SI");
        ActualizarQueryDebug();
        auto ed = editor(TFFactArticulos, 13);
        QVERIFY(CopiarCalculoAComprobanteTmp(kFactura));
        escribirIni("NO");
        ActualizarQueryDebug();
        // The second script (the lines) of the same second replaced the header's.
        QFile f(carpeta.filePath(archivo));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray texto = f.readAll();
        f.close();
        QVERIFY(texto.startsWith("DELETE FROM TMP_ComprobanteDetalle"));
        QVERIFY(texto.contains("INSERT INTO TMP_ComprobanteDetalle"));
        QVERIFY(!texto.contains("ComprobantesCalc AS CL"));
        QVERIFY(!QFile::exists(QDir::current().filePath(archivo)));

        // Switched off: no file.
        QVERIFY(QFile::remove(carpeta.filePath(archivo)));
        QVERIFY(CopiarCalculoAComprobanteTmp(kFactura));
        QVERIFY(!QFile::exists(carpeta.filePath(archivo)));

        SetRelojQueryDebug({});
        if (xdgAnterior.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", xdgAnterior);
    }
};

QTEST_GUILESS_MAIN(TstBorradorComprobante)
#include "tst_BorradorComprobante.moc"
