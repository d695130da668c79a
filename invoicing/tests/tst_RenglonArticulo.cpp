// Filling an editor's line from an article in a firm database made by the program's own scripts:
// the defaults of an empty line, the price as a table of cases (surcharge, special list on a sale
// and not on a purchase, a dollar article on a peso sale, a descriptive article, a percentage over
// the other lines with and without taxes, an article priced from its components, the last
// purchase's cascaded discount), the document's price type, the article search and the reads of
// the mixed payment.

#include "CobroMixtoTmp.h"
#include "DtMod.h"
#include "EditorFacturador.h"
#include "GanchosFacturacion.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "RenglonArticulo.h"
#include "DtModArticulos.h"
#include "PreciosArticulos.h"
#include "ZtWinReg.h"

#include <QtTest>

namespace {

constexpr double kCotizacionDolar = 1000.1;
constexpr int kListaEspecial = 9;
constexpr int kProveedor = 300;

double cotizacion(QChar d)
{
    return d == u'D' ? kCotizacionDolar : 1.0;
}

} // namespace

class TstRenglonArticulo : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_renglonart"), false };
    NvFirmaPrueba m_firma { m_db };
    QTemporaryDir m_dir;

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }

    struct TDoc {
        std::unique_ptr<TEditorFacturador> ed;
        TInteraccionGuion* guion = nullptr;
    };
    // An editor of the kind with a scripted interaction and a draft whose header gets the values.
    TDoc documento(TFacturador tipo, const QString& encabezado = QString())
    {
        TDoc d;
        d.ed = std::make_unique<TEditorFacturador>(tipo);
        auto guion = std::make_unique<TInteraccionGuion>();
        d.guion = guion.get();
        d.ed->setInteraccion(std::move(guion));
        d.ed->leerSucursal();
        d.ed->CreaComprobanteTmp();
        ejecutar(QStringLiteral("UPDATE TMP_Comprobante SET Tipo = %1, DivisaComprobante = 'P', "
                                "CotizacionDivisaComprobante = 1 WHERE Id_TmpComp = %2")
                     .arg(d.ed->EsCompra ? 27 : 13)
                     .arg(d.ed->IdCompTmp));
        if (!encabezado.isEmpty())
            ejecutar(QStringLiteral("UPDATE TMP_Comprobante SET %1 WHERE Id_TmpComp = %2")
                         .arg(encabezado)
                         .arg(d.ed->IdCompTmp));
        return d;
    }
    QString renglon(qint64 id, const QString& columnas)
    {
        return valor(QStringLiteral("SELECT CONCAT_WS('|', %1) FROM TMP_ComprobanteDetalle WHERE Id_TmpCompDet = %2")
                         .arg(columnas)
                         .arg(id))
            .toString();
    }
    TRArticulo articulo(int id)
    {
        TRArticulo a;
        [&] { QVERIFY(LeerArticulo(LeerArtXId, id, a)); }();
        return a;
    }
    void articuloFila(int id, int tipo, const QString& columnas, const QString& valores)
    {
        ejecutar(QStringLiteral("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, TipoArticulo, "
                                "Divisa, Estado%3) VALUES (%1, 1, 'A%1', 'Articulo %1', %2, 'P', 20%4)")
                     .arg(id)
                     .arg(tipo)
                     .arg(columnas.isEmpty() ? QString() : QStringLiteral(", ") + columnas,
                         valores.isEmpty() ? QString() : QStringLiteral(", ") + valores));
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        ejecutar(QStringLiteral("UPDATE Sucursales SET DecimalesPrecios = 2, PrecioFactCliente = 4"));
        GanchosFacturacion::cotizacionDivisa = cotizacion;
        GanchosFacturacion::convertirDivisa = [](QChar desde, QChar hacia, double importe) {
            return desde == hacia ? importe : importe * cotizacion(desde) / cotizacion(hacia);
        };
        GanchosFacturacion::convertirImporteADivisa = [](QChar divisa, double importe, double cot) {
            return cot == 0 ? importe : importe * cot / cotizacion(divisa);
        };

        articuloFila(1, 1, QStringLiteral("PrecioVenta1, CostoUltimaCompra, Recargos1, CantidadXPaquete, Id_Unidad"),
            QStringLiteral("100, 60, 40, 12, 7"));
        articuloFila(2, 1, QStringLiteral("PrecioVenta1"), QStringLiteral("1.2345"));
        ejecutar(QStringLiteral("UPDATE Articulos SET Divisa = 'D' WHERE Id_Articulo = 2"));
        articuloFila(3, 1, QStringLiteral("PrecioVenta1, Descriptivo, ImpIntFijo, RetunitFija"),
            QStringLiteral("50, TRUE, 5, 2"));
        articuloFila(4, 7, QStringLiteral("RecargoPorPorcetaje, Porcentaje, RecargoSobreTotalFinal"),
            QStringLiteral("TRUE, 5, FALSE"));
        articuloFila(5, 7, QStringLiteral("RecargoPorPorcetaje, Porcentaje, RecargoSobreTotalFinal"),
            QStringLiteral("TRUE, 5, TRUE"));
        articuloFila(6, 8, QStringLiteral("PrecioVenta1, CostoUltimaCompra"), QStringLiteral("0, 0"));
        articuloFila(7, 1, QStringLiteral("PrecioVenta1, CostoUltimaCompra"), QStringLiteral("20, 10"));
        articuloFila(8, 1, QStringLiteral("PrecioVenta1, CostoUltimaCompra"), QStringLiteral("8, 4"));
        ejecutar(QStringLiteral("INSERT INTO Articulos_Insumos (Id_Entidad, Id_Articulo, Id_ArtInsumo, Cantidad, "
                                "Estado) VALUES (1, 6, 7, 2, 20), (1, 6, 8, 0.5, 20)"));
        ejecutar(QStringLiteral("INSERT INTO ListasPreciosEspecialesArticulos (Id_ListaPrecioEsp, Id_Articulo, Precio) "
                                "VALUES (%1, 1, 95)")
                     .arg(kListaEspecial));
        ejecutar(QStringLiteral("INSERT INTO UsuariosAlistsEspeciales (Id_Usuario, Id_AListEsp) VALUES (7, 308)"));
        // The supplier's last purchase of article 1 (a purchase invoice) carried a cascaded discount.
        GanchosPreciosArticulos::facturasCompra = [] { return SetOfTipoComprobante { 27 }; };
        ejecutar(QStringLiteral(
            "INSERT INTO Ventas (Id_Entidad, Id_Comprobante, TipoComprobante, Fecha, Id_Empresa, Id_Articulo, "
            "PorcDescuentoStr, Descuento, NetoGravado, Estado) VALUES (1, 10, 27, '2024-01-10', %1, 1, '10+5', "
            "14.5, 85.5, 20)")
                     .arg(kProveedor));
    }

    void cleanupTestCase()
    {
        GanchosFacturacion::cotizacionDivisa = nullptr;
        GanchosFacturacion::convertirDivisa = nullptr;
        GanchosFacturacion::convertirImporteADivisa = nullptr;
        GanchosPreciosArticulos::facturasCompra = nullptr;
        m_firma.liberar();
    }

    void init()
    {
        ejecutar(QStringLiteral("DELETE FROM TMP_Comprobante"));
        ejecutar(QStringLiteral("DELETE FROM TMP_ComprobanteDetalle"));
        ejecutar(QStringLiteral("DELETE FROM TMP_CompCobroMixto"));
        m_firma.mensajes().limpiar();
    }

    void cleanup() { m_firma.verificarSinMensajes(); }

    void renglonVacioTomaLosValoresPorDefecto()
    {
        TDoc d = documento(TFFactArticulos, QStringLiteral("Id_PtoVta = 3"));
        // A line left with another article's values is reset as well.
        ejecutar(QStringLiteral("INSERT INTO TMP_ComprobanteDetalle (Id_TmpComp, Id_Articulo, TipoArticulo, Cantidad, "
                                "Id_TasaIva, PorcAlicuotaIVA, PorcGravadoIVA, PrecioBase) "
                                "VALUES (%1, 7, 3, 9, 4, 10.5, 50, 80)")
                     .arg(d.ed->IdCompTmp));
        const qint64 usado = valor(QStringLiteral("SELECT MAX(Id_TmpCompDet) FROM TMP_ComprobanteDetalle")).toLongLong();
        d.ed->IdRenglonActual = usado;
        InicializarRenglon();
        QCOMPARE(renglon(usado,
                     QStringLiteral("Id_Articulo, TipoArticulo, Cantidad + 0e0, CantTotal + 0e0, Id_TasaIva, "
                                    "PorcAlicuotaIVA + 0e0, PorcGravadoIVA + 0e0, PrecioBase + 0e0, Id_Unidad, Id_PtoVta, "
                                    "Tipo, PuedeSuperarCantidad, Inicializo")),
            QStringLiteral("0|1|1|1|5|21|100|0|7|3|13|1|1"));

        // Without a current line a new one is appended.
        d.ed->IdRenglonActual = 0;
        InicializarRenglon();
        QVERIFY(d.ed->IdRenglonActual != 0 && d.ed->IdRenglonActual != usado);
        QCOMPARE(renglon(d.ed->IdRenglonActual, QStringLiteral("Cantidad + 0e0, Id_TasaIva, Id_TmpComp")),
            QStringLiteral("1|5|%1").arg(d.ed->IdCompTmp));
    }

    void precioDelRenglon_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("encabezado");
        QTest::addColumn<int>("articulo");
        QTest::addColumn<bool>("conListaEspecial");
        QTest::addColumn<QString>("columnas");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<bool>("yaAplicoRecargo");
        QTest::addColumn<bool>("descuentoCompuesto");

        const QString precio = QStringLiteral("PrecioBase + 0e0, PrecioOriginalArticulo + 0e0");
        QTest::newRow("recargo 10 % sobre 100") << int(TFFactArticulos)
                                               << QStringLiteral("PrecioSeleccionado = 2, PorcRecargo = 10") << 1
                                               << false << precio << QStringLiteral("110|100") << true << false;
        QTest::newRow("lista especial en una venta") << int(TFFactArticulos)
                                                     << QStringLiteral("PrecioSeleccionado = 2, PorcRecargo = 10") << 1
                                                     << true << precio << QStringLiteral("95|100") << true << false;
        QTest::newRow("lista especial no en una compra")
            << int(TFFCompraArticulos) << QStringLiteral("PrecioSeleccionado = 1") << 1 << true << precio
            << QStringLiteral("60|60") << true << false;
        QTest::newRow("dolar en una venta en pesos")
            << int(TFFactArticulos) << QStringLiteral("PrecioSeleccionado = 2") << 2 << false
            << QStringLiteral("PrecioBase + 0e0, CotizacionDivisa + 0e0, DivisaArticulo")
            << QStringLiteral("1234.62|1000.1|D") << true << false;
        QTest::newRow("descriptivo sin importes")
            << int(TFFactArticulos) << QStringLiteral("PrecioSeleccionado = 2") << 3 << false
            << QStringLiteral("PrecioBase + 0e0, ImporteImpInternoFijoBase + 0e0, ImporteRetencionunitaria + 0e0, NOFACTURAR")
            << QStringLiteral("0|0|0|1") << true << false;
        QTest::newRow("tipo 7 sin impuestos") << int(TFFactArticulos) << QStringLiteral("PrecioSeleccionado = 2") << 4
                                              << false << QStringLiteral("PrecioBase + 0e0") << QStringLiteral("50") << false << false;
        QTest::newRow("tipo 7 con impuestos") << int(TFFactArticulos) << QStringLiteral("PrecioSeleccionado = 2") << 5
                                              << false << QStringLiteral("PrecioBase + 0e0") << QStringLiteral("60.5") << false << false;
        QTest::newRow("tipo 8 de sus componentes")
            << int(TFFactArticulos) << QStringLiteral("PrecioSeleccionado = 2") << 6 << false
            << QStringLiteral("CostoNeto + 0e0, CostoPantallaunitario + 0e0, PrecioOriginalArticulo + 0e0, PrecioBase + 0e0")
            << QStringLiteral("22|22|44|44") << true << false;
        QTest::newRow("compra con el descuento de la ultima compra")
            << int(TFFCompraArticulos) << QStringLiteral("PrecioSeleccionado = 1") << 1 << false
            << QStringLiteral("PrecioBase + 0e0, PorcDescuento + 0e0, PorcDescuentoStr") << QStringLiteral("85.5|14.5|10+5") << true << true;
    }

    void precioDelRenglon()
    {
        QFETCH(int, tipo);
        QFETCH(QString, encabezado);
        QFETCH(int, articulo);
        QFETCH(bool, conListaEspecial);
        QFETCH(QString, columnas);
        QFETCH(QString, esperado);
        QFETCH(bool, yaAplicoRecargo);
        QFETCH(bool, descuentoCompuesto);

        TDoc d = documento(TFacturador(tipo), encabezado);
        d.ed->DescuentoCompuestoEnDetalle = descuentoCompuesto;
        d.ed->Emp.IdEmpresa = kProveedor;
        d.ed->Emp.IdListaEspecial = conListaEspecial ? kListaEspecial : 0;
        // Lines of types 1, 2, 5 and 6 worth 1,000.00 without taxes and 1,210.00 with them; a line of
        // another type and a deleted one do not count.
        ejecutar(QStringLiteral("INSERT INTO TMP_ComprobanteDetalle (Id_TmpComp, TipoArticulo, Cantidad, "
                                "TotalSinImpuestoIncluidoFinal, TotalImpuestoIncluidoFinal, Estado) VALUES "
                                "(%1, 1, 2, 100, 121, 20), (%1, 2, 1, 300, 363, 20), (%1, 5, 4, 50, 60.5, 20), "
                                "(%1, 6, 1, 300, 363, 20), (%1, 3, 1, 999, 999, 20), (%1, 1, 1, 500, 605, 22)")
                     .arg(d.ed->IdCompTmp));
        QCOMPARE(SumaRenglones(false, Conjunto256 { 1, 2, 5, 6 }), 1000.0);

        d.ed->YaAplicoRecargo = false;
        InicializarRenglon(this->articulo(articulo));
        QCOMPARE(renglon(d.ed->IdRenglonActual, columnas), esperado);
        QCOMPARE(d.ed->YaAplicoRecargo, yaAplicoRecargo);
        QCOMPARE(renglon(d.ed->IdRenglonActual, QStringLiteral("Id_Articulo, CodigoArticulo")),
            QStringLiteral("%1|A%1").arg(articulo));
    }

    void elegirPrecioComprobante_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<int>("tipoPrecioEmpresa");
        QTest::addColumn<int>("esperado");
        QTest::addColumn<int>("preguntas");

        QTest::newRow("compra: costo") << int(TFFCompraArticulos) << kProveedor << 3 << 1 << 0;
        QTest::newRow("orden de compra: costo") << int(TFNOrdenCompraArticulos) << kProveedor << 3 << 1 << 0;
        QTest::newRow("venta: el de la empresa") << int(TFFactArticulos) << 5 << 3 << 3 << 0;
        QTest::newRow("venta sin empresa: el de la sucursal") << int(TFFactArticulos) << 0 << 3 << 4 << 0;
        // The chooser cannot be left without a choice: the first answer cancels, the second chooses.
        QTest::newRow("127 pregunta hasta elegir") << int(TFFactArticulos) << 5 << 127 << 6 << 2;
    }

    void elegirPrecioComprobante()
    {
        QFETCH(int, tipo);
        QFETCH(int, empresa);
        QFETCH(int, tipoPrecioEmpresa);
        QFETCH(int, esperado);
        QFETCH(int, preguntas);

        TDoc d = documento(TFacturador(tipo));
        d.guion->responder(QVariant());
        d.guion->responder(6);
        TREmpresa emp;
        emp.IdEmpresa = empresa;
        emp.TipoPrecio = quint8(tipoPrecioEmpresa);
        ElegirPrecioComprobante(emp);
        QCOMPARE(valor(QStringLiteral("SELECT PrecioSeleccionado FROM TMP_Comprobante")).toInt(), esperado);
        QCOMPARE(d.guion->preguntas().size(), preguntas);
    }

    void buscarArticuloLeeElElegido()
    {
        TDoc d = documento(TFFactArticulos, QStringLiteral("PrecioSeleccionado = 2"));
        d.guion->responder(7);
        QVERIFY(BuscarArticulo(0));
        QCOMPARE(d.ed->Art.IdArticulo, 7);
        QCOMPARE(d.ed->Art.Codigo, QStringLiteral("A7"));
        // Cancelled: nothing read.
        d.ed->Art = TRArticulo {};
        QVERIFY(!BuscarArticulo(0));
        QCOMPARE(d.ed->Art.IdArticulo, 0);
    }

    void articuloSinCuentaContable()
    {
        // An installation that posts every article refuses one without an account, when it keeps
        // its books here.
        const QString ini = m_dir.filePath(QStringLiteral("norvaxa.ini"));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Norvaxa]\r\nEsPelvar=SI\r\n");
        f.close();
        FijarArchivoIni(ini, QStringLiteral("Norvaxa"));
        ejecutar(QStringLiteral("INSERT INTO UsuariosAlistsEspeciales (Id_Usuario, Id_AListEsp) VALUES (7, 3605)"));
        GanchosFacturacion::getCantImputacionContabObj = [](int tipo, qint64 id) { return tipo == 22 && id == 7 ? 1 : 0; };

        TDoc d = documento(TFFactArticulos, QStringLiteral("PrecioSeleccionado = 2"));
        InicializarRenglon(articulo(7));
        QVERIFY(d.ed->IdRenglonActual != 0);
        QVERIFY(m_firma.mensajes().vacio());
        d.ed->IdRenglonActual = 0;
        InicializarRenglon(articulo(8));
        QCOMPARE(m_firma.mensajes().textos(),
            QStringList { QStringLiteral("El articulo, no posee asignacion a ninguna cuenta del plan de cuentas.") });
        m_firma.mensajes().limpiar();
        QCOMPARE(d.ed->IdRenglonActual, qint64(0));
        QCOMPARE(valor(QStringLiteral("SELECT GROUP_CONCAT(Id_Articulo) FROM TMP_ComprobanteDetalle")).toString(),
            QStringLiteral("7"));

        GanchosFacturacion::getCantImputacionContabObj = nullptr;
        ejecutar(QStringLiteral("DELETE FROM UsuariosAlistsEspeciales WHERE Id_AListEsp = 3605"));
        QVERIFY(QFile::remove(ini));
    }

    void lecturasDelCobroMixto()
    {
        TDoc d = documento(TFFactArticulos);
        ejecutar(QStringLiteral("INSERT INTO TarjetasPlanes (Id_TarjetaPlan, Id_Tarjeta, NroPlan, Descripcion, Cuotas) "
                                "VALUES (41, 2, 1, '3 cuotas', 3)"));
        ejecutar(QStringLiteral(
            "INSERT INTO TMP_CompCobroMixto (Id_CompTmp, TipoMovCaja, Id_Tarjeta, Id_TarjetaPlan, Cuotas, Importe, "
            "ImporteRecargo, Estado) VALUES (%1, 3, 0, 0, 0, 100, 0, 20), (%1, 6, 2, 41, 3, 200, 30, 20), "
            "(%1, 15, 3, 0, 1, 50, 0, 20), (%1, 16, 0, 0, 0, 70, 0, 20), (%1, 6, 2, 41, 3, 999, 99, 22)")
                     .arg(d.ed->IdCompTmp));
        QCOMPARE(GetTotalRecargoCobroMixto(), 30.0);
        QString texto;
        GetDetalleCobroMixto(true, texto);
        QCOMPARE(texto, QStringLiteral("T.Cred.:VISA-3 cuotas : 200.00 en 3 PAGOS.|"));
        GetDetalleCobroMixto(false, texto);
        QCOMPARE(texto, QStringLiteral("Efvo: 100.00|T.Cred.:VISA en 3 PAGOS.|T.Deb: MASTER|CtaCte: 70.00"));
        ejecutar(QStringLiteral("DELETE FROM TarjetasPlanes WHERE Id_TarjetaPlan = 41"));

        // The surcharge line of a branch that collects mixed payments takes the cards' text and surcharge.
        ejecutar(QStringLiteral("UPDATE Sucursales SET UsaCobroMixtoAlFacturar = TRUE"));
        DtMod->RefrescaSucursal();
        ejecutar(QStringLiteral("INSERT INTO TarjetasPlanes (Id_TarjetaPlan, Id_Tarjeta, NroPlan, Descripcion, Cuotas) "
                                "VALUES (41, 2, 1, '3 cuotas', 3)"));
        InicializarRenglon(articulo(4));
        ejecutar(QStringLiteral("DELETE FROM TarjetasPlanes WHERE Id_TarjetaPlan = 41"));
        ejecutar(QStringLiteral("UPDATE Sucursales SET UsaCobroMixtoAlFacturar = FALSE"));
        DtMod->RefrescaSucursal();
        QCOMPARE(renglon(d.ed->IdRenglonActual, QStringLiteral("Descripcion, PrecioBase + 0e0")),
            QStringLiteral("T.Cred.:VISA-3 cuotas : 200.00 en 3 PAGOS.||30"));
    }
};

QTEST_GUILESS_MAIN(TstRenglonArticulo)
#include "tst_RenglonArticulo.moc"
