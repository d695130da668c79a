// The lines screen with pending quantities, the line picker and the line dialog, against a firm
// database made by the program's own creation routine. Any message a test did not expect fails it.
//
// Fixture: own company 1, branch 1, VAT rates of the company; articles 1 "T1" (public price 10,
// half taxed at 21 %), 2 "X2" with extended code "ABCDEFGHIJK", 3 "D3" deactivated, 4 whose code
// is "ABCDEFGHIJK". Documents (made by each test that needs them): an order or a delivery note with
// a line partly delivered, one fully delivered, one without article and one deleted.

#include "ComprobanteDetalle.h"
#include "ComprobanteDetallePendientes.h"
#include "DlgComprobanteDetalle.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "TiposComprobantes.h"
#include "ZtWinReg.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTableView>

// Drives the document detail screen, the line picker and the line dialog through their real
// widgets, and calls the pending-quantity update directly. Tests that need a document first call
// documento, which rebuilds it with known lines, then register a callback that works the dialog
// once it opens and closes it with a key. Values seen in the callback go into locals and are
// compared after the blocking call returns, along with the database state that estados sums up as
// text. Messages are recorded throughout, so a test that expects one must clear it before cleanup
// runs.
Q_DECLARE_METATYPE(Conjunto256)

namespace {

constexpr int kPedido = 6;
constexpr int kRemito = 25;
constexpr int kFacturaA = 12;
// documento also stores a document 101 of the same kind with no lines, for the case of a document
// without detail.
constexpr int kDoc = 100;
// The lines of the fixture document.
constexpr int kParcial = 1001; // 10 ordered, 4 delivered, 6 pending
constexpr int kEntregada = 1002; // 5 ordered, 5 delivered
constexpr int kSinArticulo = 1003; // a text line
constexpr int kBorrada = 1004; // deleted, 3 pending

// Lists the line ids as the user sees them, since rows are read through the proxy with its order
// and filter. The column number comes from the source query, which works while the proxy keeps the
// source's columns. The casts are unchecked, so a change of the grid's model classes has to be
// followed here and in columnaVisible.
QStringList idsGrilla(QDialog* d)
{
    auto* g = hijo<QTableView>(d, "cxGridDetalle");
    const auto* proxy = static_cast<QSortFilterProxyModel*>(g->model());
    const auto* q = static_cast<QSqlQueryModel*>(proxy->sourceModel());
    const int c = q->record().indexOf(QStringLiteral("Id_Venta"));
    QStringList r;
    for (int f = 0; f < proxy->rowCount(); ++f)
        r << proxy->index(f, c).data(Qt::EditRole).toString();
    return r;
}

// Takes the column's position from the query's record, so a test names the field and does not
// depend on the order of columns.
bool columnaVisible(QDialog* d, const char* campo)
{
    auto* g = hijo<QTableView>(d, "cxGridDetalle");
    const auto* q = static_cast<QSqlQueryModel*>(static_cast<QSortFilterProxyModel*>(g->model())->sourceModel());
    return !g->isColumnHidden(q->record().indexOf(QLatin1String(campo)));
}

} // namespace

class TstRenglonesComprobante : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_renglones"), false };
    // Needs m_db already built and provides m_mensajes, so the three members must stay in this
    // order.
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_mensajes = m_firma.mensajes();

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }

    // The document kDoc of the kind with the four lines, replacing whatever was there.
    void documento(int tipo)
    {
        // The three tables are emptied first, because the rows below use fixed ids and several
        // tests build the document again.
        ejecutar("DELETE FROM Facturas");
        ejecutar("DELETE FROM Ventas");
        ejecutar("DELETE FROM CompDetallesCalc");
        ejecutar(QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, "
                                "TipoComprobante, NroPtoVta, NroComprobante, Fecha, Id_Empresa, CodigoEmpresa, "
                                "NombreEmpresa, Total, Saldo, Estado) VALUES "
                                "(%1, 1, 1, 1, %2, '0001', '7', '2024-06-03', 1, 'C1', 'Ferreteria Sur', 100, "
                                "100, 8), (101, 1, 1, 1, %2, '0001', '8', '2024-06-03', 1, 'C1', 'Ferreteria Sur', "
                                "0, 0, 8)")
                     .arg(kDoc)
                     .arg(tipo));
        // Line states are 8 for a line still open, 42 for a finished one and 22 for a deleted one.
        // Each arg call fills the lowest placeholder left, so the calls follow %1 to %6 and not
        // the order in the text.
        ejecutar(QStringLiteral(
            "INSERT INTO Ventas (Id_Venta, Id_Comprobante, TipoComprobante, NroDeRenglon, Id_Articulo, CodigoArticulo, "
            "DescripcionArticulo, Cantidad, Precio, Estado) VALUES "
            "(%1, %5, %6, 1, 1, 'T1', 'Tornillo', 10, 2, 8), (%2, %5, %6, 2, 1, 'T1', 'Tornillo', 5, 2, 42), "
            "(%3, %5, %6, 3, 0, NULL, 'Flete', 1, 50, 42), (%4, %5, %6, 4, 1, 'T1', 'Tornillo', 3, 2, 22)")
                     .arg(kParcial)
                     .arg(kEntregada)
                     .arg(kSinArticulo)
                     .arg(kBorrada)
                     .arg(kDoc)
                     .arg(tipo));
        // The snapshot agrees with Ventas: 4 delivered and 6 pending make the 10 ordered. The
        // deleted line keeps 3 pending, so the tests can show that it does not hold the order
        // open.
        ejecutar(QStringLiteral("INSERT INTO CompDetallesCalc (Id_Comp, Id_CompDetalle, ENTREGADO, Pendiente, Estado, "
                                "Observacion) VALUES "
                                "(%5, %1, 4, 6, 8, 'Urgente'), (%5, %2, 5, 0, 42, NULL), (%5, %3, 0, 0, 42, NULL), "
                                "(%5, %4, 0, 3, 22, NULL)")
                     .arg(kParcial)
                     .arg(kEntregada)
                     .arg(kSinArticulo)
                     .arg(kBorrada)
                     .arg(kDoc));
    }

    TRComprobante leer(int id)
    {
        TRComprobante c;
        LeerComprobante(id, c);
        return c;
    }

    // State of the document, then each line's state in Ventas and in the snapshot and its pending.
    QString estados()
    {
        QStringList r { m_db.valor(QStringLiteral("SELECT Estado FROM Facturas WHERE Id_Comprobante = %1").arg(kDoc))
                            .toString() };
        QSqlQuery q(m_db.db());
        // The inner join drops a line that has no snapshot row, so a lost snapshot shows up as a
        // missing entry in the text.
        q.exec(QStringLiteral("SELECT V.Id_Venta, V.Estado, C.Estado, C.Pendiente FROM Ventas AS V JOIN "
                              "CompDetallesCalc AS C ON C.Id_CompDetalle = V.Id_Venta WHERE V.Id_Comprobante = %1 "
                              "ORDER BY V.Id_Venta")
                   .arg(kDoc));
        // Each line reads id:state in Ventas/state in the snapshot/pending, so 1001:8/8/2.5 is a
        // line open in both tables with 2.5 pending.
        while (q.next())
            r << QStringLiteral("%1:%2/%3/%4")
                     .arg(q.value(0).toInt())
                     .arg(q.value(1).toInt())
                     .arg(q.value(2).toInt())
                     .arg(q.value(3).toDouble());
        return r.join(u' ');
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        // Points the settings at an ini file of the test firm, ahead of connecting DtMod and
        // opening any screen.
        FijarArchivoIni(m_firma.archivo(QStringLiteral("Norvaxa.ini")), QStringLiteral("Norvaxa"));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        ejecutar("CALL InicTasasIVA(1)");
        // Article 4's plain code equals article 2's extended code, so a look-up of that text shows
        // which of the two is tried. T1 has 50 in GravadoIVA, so half its amount is taxed; state
        // 21 marks D3 as deactivated.
        ejecutar("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, CodigoExtenso, Descripcion, PrecioVenta1, "
                 "CostoUltimaCompra, GravadoIVA, Id_TasaIVA, TipoArticulo, Estado) VALUES "
                 "(1, 1, 'T1', NULL, 'Tornillo', 10, 4, 50, 5, 1, 20), "
                 "(2, 1, 'X2', 'ABCDEFGHIJK', 'Tuerca extensa', 7, 3, 100, 5, 1, 20), "
                 "(3, 1, 'D3', NULL, 'Arandela vieja', 1, 1, 100, 5, 1, 21), "
                 "(4, 1, 'ABCDEFGHIJK', NULL, 'Codigo que parece extenso', 99, 1, 100, 5, 1, 20)");
        // Only user 7 gets permission 19; user 8 has no row, which cambiarPendienteSinPermiso uses
        // to be refused.
        ejecutar("INSERT INTO UsuariosPermisos (Id_Usuario, Id_Permiso, Valor, Estado) VALUES (7, 19, '', 20)");
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});
    }

    void cleanupTestCase() { m_firma.liberar(); }
    // Restores user 7 before each test and data row, since cambiarPendienteSinPermiso leaves user
    // 8 active.
    void init()
    {
        m_mensajes.limpiar();
        UsuarioActivo.IdUsuario = 7;
    }
    // Fails a test that left a message recorded, so tests that expect messages check them and then
    // call limpiar.
    void cleanup() { m_firma.verificarSinMensajes(); }

    void modoPendientes_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("seleccion");
        QTest::addColumn<bool>("pendientes");
        QTest::newRow("pedido") << kPedido << false << true;
        QTest::newRow("orden de compra") << 10 << false << true;
        QTest::newRow("orden de trabajo") << 126 << false << true;
        QTest::newRow("remito") << kRemito << false << true;
        QTest::newRow("factura sin la opcion") << kFacturaA << false << false;
        // The two purchase kinds are asked with the picker flag on, unlike the kinds above.
        QTest::newRow("presupuesto de compra en el selector") << 95 << true << true;
        QTest::newRow("remito de compra en el selector") << 114 << true << true;
    }

    void modoPendientes()
    {
        QFETCH(int, tipo);
        QFETCH(bool, seleccion);
        QFETCH(bool, pendientes);
        QCOMPARE(DetalleConPendientes(tipo, seleccion), pendientes);
    }

    // An order shows delivered and pending quantities and the panel on its partly delivered line;
    // the edit stops at what is left to deliver and the change needs a different value.
    void pedidoConPendientes()
    {
        documento(kPedido);
        QStringList ids;
        bool panel = false;
        double maximo = -1;
        // The locals start at values opposite to the expected ones, so the checks fail if the
        // callback never ran.
        bool cambiarAlAbrir = true;
        bool cambiarConOtroValor = false;
        double tope = -1;
        alAbrirse([&](QDialog* d) {
            ids = idsGrilla(d);
            QVERIFY(columnaVisible(d, "Pendiente") && columnaVisible(d, "Entregado"));
            QVERIFY(d->windowTitle().startsWith(QStringLiteral("Detalle de Nota-Pedido")));
            panel = hijo<QWidget>(d, "PnlPendiente")->isVisible();
            auto* edit = hijo<QDoubleSpinBox>(d, "EdtPendiente");
            auto* cambiar = hijo<QPushButton>(d, "BtnCambiarPendiente");
            // The limit is what is still to be delivered: 10 ordered less 4 delivered leaves 6.
            maximo = edit->maximum();
            cambiarAlAbrir = cambiar->isEnabled();
            // The spin box cuts 9 down to its maximum, so the value read back is 6.
            edit->setValue(9);
            tope = edit->value();
            // A value other than the stored 6 enables the button; once the click has stored 2,
            // edit and stored value agree and it is disabled again.
            edit->setValue(2);
            cambiarConOtroValor = cambiar->isEnabled();
            cambiar->click();
            QVERIFY(!cambiar->isEnabled());
            pulsar(d, Qt::Key_Escape);
        });
        AbrirComprobanteDetalle(leer(kDoc));
        QCOMPARE(ids, (QStringList { "1001", "1002", "1003" }));
        QVERIFY(panel);
        QCOMPARE(maximo, 6.0);
        QVERIFY(!cambiarAlAbrir);
        QCOMPARE(tope, 6.0);
        QVERIFY(cambiarConOtroValor);
        // With 2 still pending the order and its partly delivered line stay at 8; the other lines
        // keep their states.
        QCOMPARE(estados(), QStringLiteral("8 1001:8/8/2 1002:42/42/0 1003:42/42/0 1004:22/22/3"));
    }

    // A sales invoice (without the branch option) shows no pending quantities; one made of
    // concepts shows neither code, quantity nor unit price, and its description is the concept.
    void facturaSinPendientes_data()
    {
        QTest::addColumn<bool>("concepto");
        QTest::newRow("de articulos") << false;
        QTest::newRow("por conceptos") << true;
    }

    void facturaSinPendientes()
    {
        QFETCH(bool, concepto);
        documento(kFacturaA);
        ejecutar("DELETE FROM ComprobantesCalc");
        // EsConcepto in this table is what tells the two cases apart; the document and its lines
        // are the same in both.
        ejecutar(QStringLiteral("INSERT INTO ComprobantesCalc (Id_Comp, EsConcepto) VALUES (%1, %2)")
                     .arg(kDoc)
                     .arg(concepto ? 1 : 0));
        bool pendiente = true;
        bool panel = true;
        QStringList visibles;
        QString titulo;
        alAbrirse([&](QDialog* d) {
            pendiente = columnaVisible(d, "Pendiente") || columnaVisible(d, "Entregado");
            panel = hijo<QWidget>(d, "PnlPendiente")->isVisible();
            // Collects which of the four columns are shown: all of them for articles, only the
            // line total for concepts.
            for (const char* campo : { "CodigoArticulo", "Cantidad", "PreciounitRenglon", "PrecioTotalRenglon" })
                if (columnaVisible(d, campo))
                    visibles << QLatin1String(campo);
            auto* g = hijo<QTableView>(d, "cxGridDetalle");
            const auto* q
                = static_cast<QSqlQueryModel*>(static_cast<QSortFilterProxyModel*>(g->model())->sourceModel());
            titulo = g->model()->headerData(q->record().indexOf(QStringLiteral("DescripcionArticulo")), Qt::Horizontal)
                         .toString();
            pulsar(d, Qt::Key_Escape);
        });
        AbrirComprobanteDetalle(leer(kDoc));
        // Cleared before the checks, because a failed check returns at once and documento does not
        // empty this table.
        ejecutar("DELETE FROM ComprobantesCalc");
        QVERIFY(!pendiente);
        QVERIFY(!panel);
        if (concepto) {
            QCOMPARE(visibles, QStringList { "PrecioTotalRenglon" });
            QCOMPARE(titulo, QStringLiteral("Concepto"));
        } else {
            QCOMPARE(visibles.size(), 4);
            QCOMPARE(titulo, QStringLiteral("Descripción"));
        }
    }

    void sinDetalle()
    {
        documento(kPedido);
        AbrirComprobanteDetalle(leer(101));
        QString ids = QStringLiteral("x");
        // The picker returns 0 and reports the lack of lines just as the detail screen does, so
        // the same message is expected twice. No callback is registered, as no dialog should open.
        QCOMPARE(SeleccionaRenglonesComprobante(leer(101), false, ids, {}), quint8(0));
        QCOMPARE(m_mensajes.textos(),
            (QStringList { "El Comprobante no posee Detalle.", "El Comprobante no posee Detalle." }));
        m_mensajes.limpiar();
    }

    // The last pending quantity set to 0 ends the order and all its lines; any left pending keeps
    // them at 8. A deleted line keeps its state and does not hold the order open.
    void cambiaPendiente_data()
    {
        QTest::addColumn<double>("pendiente");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("ultimo a cero") << 0.0 << "42 1001:42/42/0 1002:42/42/0 1003:42/42/0 1004:22/22/3";
        QTest::newRow("queda pendiente") << 2.5 << "8 1001:8/8/2.5 1002:42/42/0 1003:42/42/0 1004:22/22/3";
        // The quantity is stored rounded to two decimals, so 1.006 becomes 1.01.
        QTest::newRow("dos decimales") << 1.006 << "8 1001:8/8/1.01 1002:42/42/0 1003:42/42/0 1004:22/22/3";
    }

    void cambiaPendiente()
    {
        QFETCH(double, pendiente);
        QFETCH(QString, esperado);
        documento(kPedido);
        QVERIFY(CambiaPendienteRenglon(kDoc, kParcial, pendiente));
        QCOMPARE(estados(), esperado);
    }

    // A statement that fails half-way leaves every state and quantity as it was.
    void cambiaPendienteFallidoNoDejaNada()
    {
        documento(kPedido);
        const QString antes = estados();
        // Makes any update of Facturas fail. Pending 0 ends the order, so its header has to change
        // state, and that update hits the trigger.
        ejecutar("CREATE TRIGGER tst_FallaFacturas BEFORE UPDATE ON Facturas FOR EACH ROW "
                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla de prueba'");
        const bool ok = CambiaPendienteRenglon(kDoc, kParcial, 0);
        // Dropped before the first check, because a failed check would return and leave the
        // trigger to break the tests that follow.
        ejecutar("DROP TRIGGER tst_FallaFacturas");
        QVERIFY(!ok);
        // Comparing the whole text shows that the line's quantity and states were undone too, not
        // just the header.
        QCOMPARE(estados(), antes);
        QVERIFY(!m_mensajes.vacio()); // the failure was reported
        m_mensajes.limpiar();
    }

    void cambiarPendienteSinPermiso()
    {
        documento(kPedido);
        UsuarioActivo.IdUsuario = 8;
        const QString antes = estados();
        alAbrirse([&](QDialog* d) {
            // The value 1 is within the limit and differs from the stored 6, so the missing
            // permission is the only reason left for a refusal.
            hijo<QDoubleSpinBox>(d, "EdtPendiente")->setValue(1);
            hijo<QPushButton>(d, "BtnCambiarPendiente")->click();
            pulsar(d, Qt::Key_Escape);
        });
        AbrirComprobanteDetalle(leer(kDoc));
        QCOMPARE(estados(), antes);
        // One click gives one message, and the screen still closes normally afterwards.
        QCOMPARE(m_mensajes.textos().size(), 1);
        QVERIFY(m_mensajes.ultimo().texto.contains(QStringLiteral("no posee permisos")));
        m_mensajes.limpiar();
    }

    // The picker offers no deleted line; pending-only leaves out what was fully delivered but keeps
    // the lines without article. Every line starts chosen; none chosen gives an empty list.
    void selector_data()
    {
        QTest::addColumn<bool>("soloPendientes");
        QTest::addColumn<TSOBTiposArticulos>("tipos");
        QTest::addColumn<bool>("ninguno");
        QTest::addColumn<QStringList>("mostrados");
        QTest::addColumn<QString>("ids");
        QTest::newRow("todas") << false << TSOBTiposArticulos {} << false
                               << QStringList { "1001", "1002", "1003" } << "1001,1002,1003";
        QTest::newRow("solo pendientes") << true << TSOBTiposArticulos {} << false
                                         << QStringList { "1001", "1003" } << "1001,1003";
        QTest::newRow("tipo de articulo") << false << TSOBTiposArticulos { 1 } << false
                                          << QStringList { "1001", "1002" } << "1001,1002";
        QTest::newRow("ninguna elegida") << true << TSOBTiposArticulos {} << true
                                         << QStringList { "1001", "1003" } << "";
    }

    void selector()
    {
        QFETCH(bool, soloPendientes);
        QFETCH(TSOBTiposArticulos, tipos);
        QFETCH(bool, ninguno);
        QFETCH(QStringList, mostrados);
        QFETCH(QString, ids);
        documento(kRemito);
        QStringList vistos;
        bool todosMarcado = false;
        alAbrirse([&](QDialog* d) {
            vistos = idsGrilla(d);
            todosMarcado = d->findChild<QCheckBox*>()->isChecked();
            // All lines start chosen, so F10 clears the choice; F2 then accepts with an empty
            // selection.
            if (ninguno)
                pulsar(d, Qt::Key_F10);
            pulsar(d, Qt::Key_F2);
        });
        // Starts with a text that is no list of ids, so the case with none chosen proves that the
        // picker wrote an empty list.
        QString elegidos = QStringLiteral("x");
        // Accepting with nothing chosen still returns mrOk, so a caller has to look at the list as
        // well as the result.
        QCOMPARE(SeleccionaRenglonesComprobante(leer(kDoc), soloPendientes, elegidos, tipos), quint8(mrOk));
        QCOMPARE(vistos, mostrados);
        QVERIFY(todosMarcado);
        QCOMPARE(elegidos, ids);
    }

    // The line dialog: which article a code finds, what confirms, and the amounts worked out.
    void dialogoLinea_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<double>("cantidad"); // -1: left as the look-up put it
        QTest::addColumn<double>("total"); // -1: not typed
        QTest::addColumn<bool>("acepta");
        QTest::addColumn<QString>("barra");
        QTest::addColumn<int>("idArticulo");
        QTest::addColumn<double>("precio");
        QTest::addColumn<double>("neto");
        QTest::addColumn<double>("iva");
        // The text matches article 2's extended code and article 4's plain code, and article 2
        // must win: 2 at 7 give 14, wholly taxed, with 2.94 of VAT at 21 %.
        QTest::newRow("codigo de 11 es extenso") << "ABCDEFGHIJK" << 2.0 << -1.0 << true << "" << 2 << 7.0 << 14.0
                                                 << 2.94;
        QTest::newRow("desactivado") << "D3" << -1.0 << -1.0 << false
                                     << "El Artículo \"D3\" se encuentra desactivo." << 0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("no existe") << "ZZ9" << -1.0 << -1.0 << false << "El Artículo \"ZZ9\" no existe" << 0 << 0.0
                                   << 0.0 << 0.0;
        // A typed total with quantity 0 leaves the unit price at 0 and does not divide. Half of
        // 100 is taxed, giving 50 net and 10.5 of VAT.
        QTest::newRow("total con cantidad 0") << "T1" << 0.0 << 100.0 << true << "" << 1 << 0.0 << 50.0 << 10.5;
        // With quantity 1 the unit price is worked back from the typed total, so it becomes 100
        // and not the article's 10.
        QTest::newRow("gravado 50 al 21") << "T1" << 1.0 << 100.0 << true << "" << 1 << 100.0 << 50.0 << 10.5;
        // Without a typed total the article's price rules: 3 by 10 are 30, half of it taxed is 15,
        // and 21 % of that is 3.15.
        QTest::newRow("precio por cantidad") << "T1" << 3.0 << -1.0 << true << "" << 1 << 10.0 << 15.0 << 3.15;
    }

    void dialogoLinea()
    {
        QFETCH(QString, codigo);
        QFETCH(double, cantidad);
        QFETCH(double, total);
        QFETCH(bool, acepta);
        QFETCH(QString, barra);
        QFETCH(int, idArticulo);
        QFETCH(double, precio);
        QFETCH(double, neto);
        QFETCH(double, iva);
        TRCompDetalle linea;
        // The id and date play no part in the look-up; they are set to check that accepting keeps
        // them.
        linea.IdVenta = 55;
        linea.Cantidad = 1;
        linea.Fecha = QDate(2024, 6, 3);
        const TRCompDetalle original = linea;
        QString mensaje;
        bool abiertoTrasF2 = false;
        bool buscarHabilitado = true;
        alAbrirse([&](QDialog* d) {
            buscarHabilitado = hijo<QPushButton>(d, "BtnBuscarArticulo")->isEnabled();
            auto* caja = hijo<QLineEdit>(d, "EdtCodigo");
            caja->setText(codigo);
            // Setting the text from code does not emit editingFinished, so it is emitted by hand
            // to start the look-up; escribir does the same for the amounts.
            emit caja->editingFinished();
            const auto escribir = [d](const char* nombre, double valor) {
                auto* e = hijo<QDoubleSpinBox>(d, nombre);
                e->setValue(valor);
                emit e->editingFinished();
            };
            // The quantity is entered before the total, because the unit price is worked out from
            // both.
            if (cantidad >= 0)
                escribir("EdtCantidad", cantidad);
            if (total >= 0)
                escribir("EdtTotal", total);
            // Read before F2, so it is the message left by the look-up and the edits, not by the
            // attempt to accept.
            mensaje = hijo<QStatusBar>(d, "StatusBar")->currentMessage();
            pulsar(d, Qt::Key_F2);
            // F2 must not close the dialog while the code is not usable; Esc then ends it so that
            // the blocking call can return.
            abiertoTrasF2 = d->isVisible();
            if (abiertoTrasF2)
                pulsar(d, Qt::Key_Escape);
        });
        QCOMPARE(AbrirDlgComprobanteDetalle(QString(), 2, linea), acepta);
        QVERIFY(!buscarHabilitado); // the article browser is not there yet
        QCOMPARE(abiertoTrasF2, !acepta);
        QCOMPARE(mensaje, barra);
        if (!acepta) {
            // A refused code must leave the caller's record exactly as it was, so the amounts
            // below are not checked.
            QCOMPARE(linea, original);
            return;
        }
        QCOMPARE(linea.IdArticulo, idArticulo);
        QCOMPARE(linea.IdVenta, 55);
        QCOMPARE(linea.Fecha, QDate(2024, 6, 3));
        QCOMPARE(linea.Precio, precio);
        QCOMPARE(linea.NetoGravado, neto);
        QCOMPARE(linea.ImporteIVA, iva);
    }

    // A code not found disables OK until a code that exists is typed.
    void aceptarVuelveConUnCodigoValido()
    {
        TRCompDetalle linea;
        alAbrirse([&](QDialog* d) {
            auto* caja = hijo<QLineEdit>(d, "EdtCodigo");
            auto* aceptar = hijo<QPushButton>(d, "BtnAceptar");
            caja->setText(QStringLiteral("NOHAY"));
            emit caja->editingFinished();
            // The failed look-up itself disables the button, before any attempt to accept.
            QVERIFY(!aceptar->isEnabled());
            caja->setText(QStringLiteral("T1"));
            emit caja->editingFinished();
            QVERIFY(aceptar->isEnabled());
            QCOMPARE(hijo<QLineEdit>(d, "EdtDescripcion")->text(), QStringLiteral("Tornillo"));
            pulsar(d, Qt::Key_F2);
        });
        QVERIFY(AbrirDlgComprobanteDetalle(QStringLiteral("Seleccione un Ítem"), 2, linea));
        QCOMPARE(linea.CodigoArticulo, QStringLiteral("T1"));
        QCOMPARE(linea.DescripcionArticulo, QStringLiteral("Tornillo"));
        // Cost and price come from the article's last purchase cost, 4, and its first sale price,
        // 10.
        QCOMPARE(linea.PrecioCosto, 4.0);
        QCOMPARE(linea.Precio, 10.0);
    }

    // Cancel leaves the caller's line as it came, whatever was typed.
    void cancelarNoTocaLaLinea()
    {
        TRCompDetalle linea;
        linea.IdArticulo = 1;
        linea.CodigoArticulo = QStringLiteral("T1");
        linea.DescripcionArticulo = QStringLiteral("Tornillo a medida");
        linea.Cantidad = 2;
        linea.Precio = 9;
        linea.NetoGravado = 9;
        const TRCompDetalle original = linea;
        alAbrirse([&](QDialog* d) {
            // The total is worked out on opening from the line received: 2 by 9 are 18.
            QCOMPARE(hijo<QDoubleSpinBox>(d, "EdtTotal")->value(), 18.0);
            auto* caja = hijo<QLineEdit>(d, "EdtCodigo");
            // Another valid article is loaded into the dialog, so there are real changes for Esc
            // to discard.
            caja->setText(QStringLiteral("X2"));
            emit caja->editingFinished();
            pulsar(d, Qt::Key_Escape);
        });
        QVERIFY(!AbrirDlgComprobanteDetalle(QString(), 2, linea));
        QCOMPARE(linea, original);
    }
};

// These tests open real widgets, so they need the full application object that this macro creates.
QTEST_MAIN(TstRenglonesComprobante)
#include "tst_RenglonesComprobante.moc"
