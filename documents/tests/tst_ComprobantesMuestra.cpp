// The document browser against a firm database made by the program's own creation routine: its
// list against the same list written with the stored functions, the name filter, the no-result
// texts, and the entry procedures driven as a user would. Any message a test did not expect fails
// it.
//
// Fixture: own company 1, branch 1; companies 1 "Ferreteria El Tornillo", 2 "Almacen 100% Barato",
// 3 "Almacen 100 Barato", 4 "Kiosco_Uno", 5 "KioscoXUno"; documents 12, 15, 16, 21 unpaid
// Factura-A (12 and 21 of company 1), 17 an order and 18 a quotation not invoiced, 19 paid, 20
// deleted.

#include "Acciones.h"
#include "ComprobantesBusqueda.h"
#include "ComprobantesMuestra.h"
#include "DtMod.h"
#include "Empresas.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "SqlMuestraReferencia.h"
#include "TiposComprobantes.h"
#include "ZtWinReg.h"
#include "qmkNumero.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>

// Test columns travel inside a QVariant, so a type that addColumn and QFETCH use must be known to
// Qt's metatype system.
Q_DECLARE_METATYPE(TBusquedaComprobantes)
Q_DECLARE_METATYPE(Conjunto256)

namespace {

// The eight document ids of the fixture, with the deleted 20 among them on purpose: a search over
// this list must give seven rows and leave 20 out.
const QString kTodos = QStringLiteral("12,15,16,17,18,19,20,21");

// Runs accion on the next modal dialog other than anterior (a dialog opened from a dialog).
void alAbrirseOtro(QWidget* anterior, std::function<void(QDialog*)> accion)
{
    // Polls every 5 ms and arms itself again until a visible dialog other than anterior is the
    // active modal one. The outer dialog stays active until the inner one opens, so without the
    // comparison accion would run on the wrong dialog. There is no limit on the attempts. anterior
    // is compared and not dereferenced.
    QTimer::singleShot(5, [anterior, accion] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || d == anterior || !d->isVisible()) {
            alAbrirseOtro(anterior, accion);
            return;
        }
        accion(d);
        // A dialog that accion left open would keep its caller waiting in the modal loop, so it is
        // cancelled here and the test goes on to fail on its own comparisons.
        if (d->isVisible())
            d->reject();
    });
}

QTableView* grilla(QDialog* d)
{
    return hijo<QTableView>(d, "cxGridComprobantes");
}

// The ids the grid shows, in its order.
QStringList idsGrilla(QDialog* d)
{
    // The grid's model has to be a sort proxy over a QSqlQueryModel, since both casts are
    // unchecked. The column is looked up by name in the query's record and then used on the proxy,
    // which works while the proxy keeps the query's columns; the rows come in the proxy's order,
    // as the user sees them.
    QTableView* g = grilla(d);
    const auto* proxy = static_cast<QSortFilterProxyModel*>(g->model());
    const auto* q = static_cast<QSqlQueryModel*>(proxy->sourceModel());
    const int c = q->record().indexOf(QStringLiteral("Id_Comprobante"));
    QStringList r;
    for (int f = 0; f < proxy->rowCount(); ++f)
        r << proxy->index(f, c).data(Qt::EditRole).toString();
    return r;
}

// Chooses or lets go of the grid's row showing the document.
void elegir(QDialog* d, const QString& id, bool elegida = true)
{
    // The row is found by document id, so callers do not depend on the sort order. An id that is
    // not shown fails the test, but QVERIFY2 returns from this helper alone and the caller's next
    // lines still run.
    const int fila = idsGrilla(d).indexOf(id);
    QVERIFY2(fila >= 0, qPrintable(id));
    QTableView* g = grilla(d);
    // Select adds to what is already selected, so a test that wants an exact choice calls
    // clearSelection first. The Rows flag widens the cell of column 0 to its whole row.
    g->selectionModel()->select(g->model()->index(fila, 0),
        (elegida ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
}

// Turns each row of an executed query into one text such as "Id_Comprobante=12|...", so that
// comparing two lists checks column names, column order, values and row order together.
QStringList filas(QSqlQuery& q)
{
    QStringList r;
    while (q.next()) {
        QStringList valores;
        for (int c = 0; c < q.record().count(); ++c)
            valores << q.record().fieldName(c) + u'=' + q.value(c).toString();
        r << valores.join(u'|');
    }
    return r;
}

} // namespace

class TstComprobantesMuestra : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_compmuestra"), false };
    // Members are built in declaration order: the firm takes m_db, and m_mensajes is a reference
    // obtained from the firm, so these three declarations must keep their order.
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_mensajes = m_firma.mensajes();

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }

    // A failing statement gives the single entry "error" instead of an empty list, so it can't
    // pass for a search without results.
    QStringList consulta(const QString& sql)
    {
        QSqlQuery q(DtMod->MyConnection());
        if (!q.exec(sql)) {
            qWarning() << q.lastError().text();
            return { QStringLiteral("error") };
        }
        return filas(q);
    }

private slots:
    // Runs once for the whole class, so the tests share these rows and one that changes them has
    // to put them back. The firm and its rows are written first, through the fixture; DtMod is
    // connected and company 1, branch 1 activated after that, and the program's own tables of
    // kinds and companies are loaded last.
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        FijarArchivoIni(m_firma.archivo(QStringLiteral("Norvaxa.ini")), QStringLiteral("Norvaxa"));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        // The names come in pairs that differ where a LIKE wildcard would match: read as a
        // pattern, "100%" would find companies 2 and 3, and "Kiosco_" would find 4 and 5.
        ejecutar("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, Estado) VALUES "
                 "(1, 1, 1, 'C1', 'Ferreteria El Tornillo', 'C', 20), (2, 1, 1, 'C2', 'Almacen 100% Barato', 'C', 20), "
                 "(3, 1, 1, 'C3', 'Almacen 100 Barato', 'C', 20), (4, 1, 1, 'C4', 'Kiosco_Uno', 'C', 20), "
                 "(5, 1, 1, 'C5', 'KioscoXUno', 'C', 20)");
        ejecutar("INSERT INTO CondicionesPago (Id_CondicionPago, Descripcion, DiasFVtoComprobante) VALUES "
                 "(900, '30 dias', 30)");
        // The rows differ where the list has to format or compute: sale point '1', '0001' and
        // NULL, a nine digit number, missing due dates and payment terms. In 12 the net 100 plus
        // VAT 21 gives the total 121, while 15 has net 40 and VAT 0 against a total of 50. 15 also
        // has a balance of 20, which tells total and balance apart.
        ejecutar(
            "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComprobante, NroPtoVta, "
            "NroComprobante, Fecha, Vence, Id_Empresa, CodigoEmpresa, NombreEmpresa, Id_CondicionPago, Total, "
            "Saldo, NetoGravado, IVA, Estado) VALUES "
            "(12, 1, 1, 1, 12, '1', '25', '2024-03-01', '2024-03-31', 1, 'C1', 'Ferreteria El Tornillo', 900, 121, "
            "121, 100, 21, 2), "
            "(15, 1, 1, 1, 12, '0001', '123456789', '2024-03-05', '2024-04-04', 2, 'C2', 'Almacen 100% Barato', "
            "NULL, 50, 20, 40, 0, 2), "
            "(16, 1, 1, 1, 12, '0001', '27', '2024-03-06', NULL, 3, 'C3', 'Almacen 100 Barato', 900, 10, 10, 10, 0, "
            "2), "
            "(17, 1, 1, 1, 6, '0001', '5', '2024-04-01', NULL, 1, 'C1', 'Ferreteria El Tornillo', 900, 30, 30, 30, "
            "0, 8), "
            "(18, 1, 1, 1, 22, '0001', '6', '2024-04-02', NULL, 4, 'C4', 'Kiosco_Uno', NULL, 40, 40, 40, 0, 8), "
            "(19, 1, 1, 1, 12, '0001', '28', '2024-04-03', NULL, 5, 'C5', 'KioscoXUno', 900, 60, 0, 60, 0, 1), "
            "(20, 1, 1, 1, 12, '0001', '29', '2024-04-04', NULL, 1, 'C1', 'Ferreteria El Tornillo', 900, 70, 70, "
            "70, 0, 22), "
            "(21, 1, 1, 1, 12, NULL, '30', '2024-05-01', '2024-05-31', 1, 'C1', 'Ferreteria El Tornillo', NULL, 80, "
            "80, 80, 0, 2)");
        // Covers the three cases of a remark: a text (12 and 18), a row holding NULL (17) and no
        // row at all (the other documents).
        ejecutar("INSERT INTO ComprobantesCalc (Id_Comp, Observaciones) VALUES (12, 'Entregar por la tarde'), "
                 "(17, NULL), (18, 'Con descuento')");
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});
        CreaDtModEmpresas();
    }

    void cleanupTestCase()
    {
        LiberaDtModEmpresas();
        m_firma.liberar();
    }
    // The message log is emptied before a test and must be empty after it. A test that provokes a
    // message therefore has to compare it and call limpiar itself, or cleanup fails it.
    void init() { m_mensajes.limpiar(); }
    void cleanup() { m_firma.verificarSinMensajes(); }

    // The browser's own statement gives what the plain one with a stored function per column gives.
    void mismaListaQueConFunciones_data()
    {
        QTest::addColumn<TBusquedaComprobantes>("busqueda");
        QTest::addColumn<int>("filas");
        TBusquedaComprobantes b;
        b.ids = kTodos;
        QTest::newRow("lista") << b << 7;
        // Grouping gives one row per company. The seven live documents belong to companies 1 (12,
        // 17 and 21), 2, 3, 4 and 5, hence five rows.
        TBusquedaComprobantes agrupado = b;
        agrupado.agrupado = true;
        QTest::newRow("por empresa") << agrupado << 5;
        // This flag and the one for remarks do not narrow the list: both still give the seven live
        // documents, even though 15 is the one whose net and VAT do not add up to its total.
        TBusquedaComprobantes balance = b;
        balance.sinBalancear = true;
        QTest::newRow("sin balancear") << balance << 7;
        TBusquedaComprobantes obs = b;
        obs.conObservaciones = true;
        QTest::newRow("observaciones") << obs << 7;
        TBusquedaComprobantes nombre = b;
        nombre.nombre = QStringLiteral("almacen");
        QTest::newRow("nombre") << nombre << 2;
    }

    void mismaListaQueConFunciones()
    {
        QFETCH(TBusquedaComprobantes, busqueda);
        QFETCH(int, filas);
        const QStringList propia = consulta(SqlBuscaComprobantes(busqueda));
        const QStringList referencia = consulta(SqlMuestraComprobantesConFunciones(busqueda));
        // The count is compared before the contents because two failing statements would both give
        // "error" and be equal to each other; one entry matches none of the expected counts 7, 5
        // and 2.
        QCOMPARE(propia.size(), filas);
        QCOMPARE(propia, referencia);
    }

    // The typed name matches itself: "%" and "_" are no wildcards, letter case does not count.
    void nombreLiteral_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QStringList>("ids");
        // Company 1 has four documents, but 20 is deleted, so the name finds 12, 17 and 21. The
        // ids are compared in order.
        QTest::newRow("ferre") << "ferre" << QStringList { "12", "17", "21" };
        QTest::newRow("mayusculas") << "FERRE" << QStringList { "12", "17", "21" };
        QTest::newRow("porciento") << "100%" << QStringList { "15" };
        QTest::newRow("guion bajo") << "Kiosco_" << QStringList { "18" };
        // The quote must reach the server as part of the name: the search has to open without an
        // error and give no rows, since a broken statement would fail the check on
        // AbrirBusquedaComprobantes.
        QTest::newRow("comilla") << "O'Brien" << QStringList {};
    }

    void nombreLiteral()
    {
        QFETCH(QString, nombre);
        QFETCH(QStringList, ids);
        TBusquedaComprobantes b;
        b.ids = kTodos;
        b.nombre = nombre;
        QSqlQueryModel modelo;
        QVERIFY(AbrirBusquedaComprobantes(&modelo, b));
        QStringList hallados;
        for (int f = 0; f < modelo.rowCount(); ++f)
            hallados << modelo.record(f).value(QStringLiteral("Id_Comprobante")).toString();
        QCOMPARE(hallados, ids);
    }

    void listaQueNoEsDeIdsNoLlegaAlServidor_data()
    {
        QTest::addColumn<QString>("ids");
        QTest::newRow("vacia") << "";
        QTest::newRow("parentesis") << "()";
        QTest::newRow("sentencia") << "12) OR (1=1";
        QTest::newRow("punto y coma") << "12;DROP TABLE Facturas";
    }

    // A list that is not made of ids gives an empty statement, and the entry procedures answer 0
    // and leave the caller's list as it was. No handler is armed for a dialog here, so one that
    // opened would leave the test waiting, and a message would fail it in cleanup.
    void listaQueNoEsDeIdsNoLlegaAlServidor()
    {
        QFETCH(QString, ids);
        TBusquedaComprobantes b;
        b.ids = ids;
        QVERIFY(SqlBuscaComprobantes(b).isEmpty());
        QString lista = ids;
        QCOMPARE(SeleccionaComprobantesXIds(QString(), lista), 0);
        QCOMPARE(lista, ids);
        QCOMPARE(SeleccionaComprobantesSinBalancear(QString(), lista), 0);
        TRComprobante c;
        QCOMPARE(MuestraComprobantesXIds(QString(), ids, c), 0);
    }

    void textoSinResultados_data()
    {
        // The kinds choose the noun and the states choose the word after it. Of several states one
        // is named, and not simply the highest number: {2, 8, 3} gives "Anulado" for purchases,
        // though 8 gives "No Facturado" for quotations.
        QTest::addColumn<SetOfTipoComprobante>("tipos");
        QTest::addColumn<SetOfEstadoComprobante>("estados");
        QTest::addColumn<bool>("unica");
        QTest::addColumn<QString>("texto");
        const SetOfEstadoComprobante ninguno;
        QTest::newRow("sin tipos") << SetOfTipoComprobante {} << ninguno << true << "No se encuentran \"Comprobantes ";
        QTest::newRow("presupuestos") << SCPedidosPresupuestos << SetOfEstadoComprobante { 8 } << true
                                      << "No se encuentran \"Presupuestos No Facturado\"";
        QTest::newRow("ventas") << SCVentas << SetOfEstadoComprobante { 1, 2 } << true
                                << "No se encuentran \"Comprobantes de Venta Impago\"";
        QTest::newRow("notas de credito") << SCNCreditoVenta + SCNCreditoCompra << ninguno << true
                                          << "No se encuentran \"Notas de Credito ";
        // With unica false the same credit note kinds fall back to the general "Comprobantes". The
        // last row shows the state 8 left unnamed with unica false too.
        QTest::newRow("notas de credito, lote")
            << SCNCreditoVenta + SCNCreditoCompra << ninguno << false << "No se encuentran \"Comprobantes ";
        QTest::newRow("compras") << SCCompras << SetOfEstadoComprobante { 2, 8, 3 } << true
                                 << "No se encuentran \"Comprobantes de Compra Anulado\"";
        QTest::newRow("remitos") << SCRemitos << SetOfEstadoComprobante { 35, 1, 36 } << true
                                 << "No se encuentran \"Remitos No Asignado\"";
        QTest::newRow("un tipo") << SetOfTipoComprobante { 12 } << SetOfEstadoComprobante { 21 } << true
                                 << "No se encuentran \"Factura-A Desactivo\"";
        QTest::newRow("estados de otra lista") << SetOfTipoComprobante { 12 } << SetOfEstadoComprobante { 7, 14 }
                                               << true << "No se encuentran \"Factura-A ";
        QTest::newRow("lote sin estados") << SCRemitos << SetOfEstadoComprobante { 8 } << false
                                          << "No se encuentran \"Remitos ";
    }

    void textoSinResultados()
    {
        QFETCH(SetOfTipoComprobante, tipos);
        QFETCH(SetOfEstadoComprobante, estados);
        QFETCH(bool, unica);
        QFETCH(QString, texto);
        QCOMPARE(TextoSinComprobantes(tipos, estados, unica), texto);
    }

    void observacionCortadaYSegura()
    {
        // The text has 8 + 90 = 98 characters, more than the column's limit, so it must be cut to
        // kLargoObservacionComprobante. The apostrophe is stored as an acute accent, one character
        // for another, which leaves the length unchanged.
        const QString larga = QStringLiteral("O'Brien ") + QString(90, u'x');
        QVERIFY(SetObservacionComprobante(18, larga));
        const QString guardada = m_db.valor("SELECT Observaciones FROM ComprobantesCalc WHERE Id_Comp = 18").toString();
        QCOMPARE(guardada.size(), kLargoObservacionComprobante);
        QVERIFY(guardada.startsWith(QStringLiteral("O´Brien xx")));
        QVERIFY(!SetObservacionComprobante(0, larga));
        // Puts the fixture's remark back, because the other tests read the same row.
        QVERIFY(SetObservacionComprobante(18, QStringLiteral("Con descuento")));
    }

    // "(12,15)" shows both; only 15 chosen gives "15"; the order of choice is kept.
    void seleccionXIds_data()
    {
        QTest::addColumn<QStringList>("elegidos");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("solo el segundo") << QStringList { "15" } << "15";
        QTest::newRow("en orden de eleccion") << QStringList { "15", "12" } << "15,12";
        QTest::newRow("ninguno") << QStringList {} << "";
    }

    void seleccionXIds()
    {
        QFETCH(QStringList, elegidos);
        QFETCH(QString, esperado);
        QString ids = QStringLiteral("(12,15)");
        QStringList mostrados;
        QString total;
        // The handler is armed before the call because the call blocks in the dialog's own event
        // loop and the handler runs inside it. Capturing locals by reference is sound for the same
        // reason: they outlive the call.
        alAbrirse([&](QDialog* d) {
            mostrados = idsGrilla(d);
            grilla(d)->clearSelection();
            for (const QString& id : std::as_const(elegidos))
                elegir(d, id);
            // Read before F2, while the dialog is still open. For document 15 it must be 20, the
            // balance, and not the total of 50.
            total = hijo<QLineEdit>(d, "EdtSaldoSelecc")->text();
            pulsar(d, Qt::Key_F2);
        });
        // The list is both input and output: it goes in as the documents to show and comes back as
        // those chosen, without parentheses. Accepting with nothing chosen still answers mrOk and
        // leaves it empty.
        QCOMPARE(SeleccionaComprobantesXIds(QString(), ids), int(mrOk));
        QCOMPARE(mostrados, (QStringList { "12", "15" }));
        QCOMPARE(ids, esperado);
        if (elegidos == QStringList { "15" })
            QCOMPARE(total, TextoImporte(20));
    }

    // A range without documents says so and asks the dates again; cancelling them answers cancel.
    void rangoVacioPreguntaDeNuevo()
    {
        int fechas = 0;
        // A std::function and not auto, because the handler passes itself on to answer the second
        // dates dialog. The first answer is January 2020, before any fixture document; the second
        // is Escape, which ends the call with mrCancel.
        std::function<void(QDialog*)> responder = [&](QDialog* d) {
            ++fechas;
            if (fechas == 1) {
                hijo<QDateEdit>(d, "DTPckFDesde")->setDate(QDate(2020, 1, 1));
                hijo<QDateEdit>(d, "DTPckFHasta")->setDate(QDate(2020, 1, 31));
                pulsar(d, Qt::Key_F2);
                alAbrirseOtro(d, responder);
            } else {
                pulsar(d, Qt::Key_Escape);
            }
        };
        alAbrirse(responder);
        TRComprobante c;
        QCOMPARE(AbrirComprobantesMuestra(QStringLiteral("Facturas"), true, false, c, SetOfEstadoComprobante { 2 },
                     SetOfTipoComprobante { 12 }, 0),
            int(mrCancel));
        QCOMPARE(fechas, 2);
        QCOMPARE(m_mensajes.textos(), QStringList { "No se encuentran \"Factura-A Impago\"" });
        m_mensajes.limpiar();
    }

    // The single pick preselects the given document and reads the chosen one back.
    void eleccionUnica()
    {
        QString actual;
        alAbrirse([&](QDialog* d) {
            const QStringList ids = idsGrilla(d);
            // value() gives an empty text when the grid has no current row, where indexing with -1
            // would abort. The rows are 12, 15, 16, 21, so with 15 current one press of Down leads
            // to 16.
            actual = ids.value(grilla(d)->currentIndex().row());
            QCOMPARE(ids, (QStringList { "12", "15", "16", "21" }));
            QTest::keyClick(grilla(d), Qt::Key_Down);
            pulsar(d, Qt::Key_F2);
        });
        TRComprobante c;
        c.IdComprobante = 15;
        QCOMPARE(AbrirComprobantesMuestra(QString(), false, false, c, SetOfEstadoComprobante { 2 },
                     SetOfTipoComprobante { 12 }, 0),
            int(mrOk));
        QCOMPARE(actual, QStringLiteral("15"));
        QCOMPARE(c.IdComprobante, 16);
        QCOMPARE(c.NombreEmpresa, QStringLiteral("Almacen 100 Barato"));
    }

    // Documents of two companies are refused and the screen stays; those of one company are taken.
    void impagosDeUnaSolaEmpresa()
    {
        bool abiertoTrasRechazo = false;
        QStringList mensajes;
        alAbrirse([&](QDialog* d) {
            QCOMPARE(idsGrilla(d), (QStringList { "12", "15", "16", "21" }));
            QCOMPARE(grilla(d)->currentIndex().row(), 1); // the row given
            // elegir adds 12 to the row already selected, document 15. These belong to companies 1
            // and 2, so F2 is refused. The message is read and cleared here, before the second
            // attempt in the same dialog, which takes 21 and 12, both of company 1.
            elegir(d, "12");
            pulsar(d, Qt::Key_F2);
            abiertoTrasRechazo = d->isVisible();
            mensajes = m_mensajes.textos();
            m_mensajes.limpiar();
            grilla(d)->clearSelection();
            elegir(d, "21");
            elegir(d, "12");
            pulsar(d, Qt::Key_F2);
        });
        // The row passed in counts from 1, so 2 is the grid's row index 1, document 15.
        int fila = 2;
        QString ids;
        TREmpresa e;
        QCOMPARE(MuestraComprobantesImpagos(QString(), SetOfTipoComprobante { 12 }, fila, ids, e), int(mrOk));
        QVERIFY(abiertoTrasRechazo);
        QCOMPARE(mensajes, QStringList { "Debe seleccionar solo una empresa." });
        QCOMPARE(ids, QStringLiteral("21,12"));
        QCOMPARE(e.IdEmpresa, 1);
        QCOMPARE(e.Codigo, QStringLiteral("C1"));
        QCOMPARE(fila, 2);
    }

    // Ctrl+B "ferre" keeps the documents of companies whose name holds it, among the same ones.
    void ctrlBFiltraPorNombre()
    {
        QStringList antes;
        QStringList despues;
        QString cantidad;
        alAbrirse([&](QDialog* d) {
            antes = idsGrilla(d);
            // Armed before the key press, since keyClick does not return until the name dialog
            // opened by Ctrl+B has closed. That is also why the filtered rows can be read straight
            // after it.
            alAbrirseOtro(d, [](QDialog* linea) {
                hijo<QLineEdit>(linea, "EditLinea")->setText(QStringLiteral("ferre"));
                pulsar(linea, Qt::Key_F2);
            });
            QTest::keyClick(grilla(d), Qt::Key_B, Qt::ControlModifier);
            despues = idsGrilla(d);
            for (auto* l : d->findChildren<QLabel*>())
                if (l->text().startsWith(QStringLiteral("Comprobantes mostrados")))
                    cantidad = l->text();
            pulsar(d, Qt::Key_Escape);
        });
        // Document 21 also belongs to a company with "ferre" in its name but is not in this list,
        // so it must not appear after filtering: the name narrows the given ids and does not
        // replace them.
        QString ids = QStringLiteral("12,15,17,18");
        QCOMPARE(SeleccionaComprobantesXIds(QString(), ids), int(mrCancel));
        QCOMPARE(antes, (QStringList { "12", "15", "17", "18" }));
        QCOMPARE(despues, (QStringList { "12", "17" }));
        QCOMPARE(cantidad, QStringLiteral("Comprobantes mostrados : 2"));
    }

    // A double click, or Alt+Enter, shows the document in the viewer instead of choosing it.
    void dobleClicMuestraElComprobante_data()
    {
        QTest::addColumn<bool>("teclado");
        QTest::newRow("doble clic") << false;
        QTest::newRow("Alt+Enter") << true;
    }

    void dobleClicMuestraElComprobante()
    {
        QFETCH(bool, teclado);
        QVariantList vistos;
        // Stands in for the document viewer and records the id it is asked to show. It holds a
        // reference to the local vistos, so it is removed again before the test returns.
        RegistroPantallas::Registrar(QStringLiteral("AbrirComprobantesABM"), [&](const QVariant& id) {
            vistos << id;
            return true;
        });
        bool sigueAbierto = false;
        alAbrirse([&](QDialog* d) {
            QTableView* g = grilla(d);
            // Row 1 of the list 12, 15 is document 15. The viewer must be asked for it exactly
            // once, and the browser must still be open afterwards, so that Escape is what ends it.
            const QModelIndex segunda = g->model()->index(1, 3);
            g->setCurrentIndex(segunda);
            if (teclado)
                QTest::keyClick(g, Qt::Key_Return, Qt::AltModifier);
            else
                emit g->doubleClicked(segunda);
            sigueAbierto = d->isVisible();
            pulsar(d, Qt::Key_Escape);
        });
        TRComprobante c;
        QCOMPARE(MuestraComprobantesXIds(QString(), QStringLiteral("12,15"), c), int(mrCancel));
        RegistroPantallas::Quitar(QStringLiteral("AbrirComprobantesABM"));
        QVERIFY(sigueAbierto);
        QCOMPARE(vistos, QVariantList { 15 });
    }

    // One row per company; OK gives every document of that company with the kinds and states.
    void lotePorEmpresa()
    {
        QStringList empresas;
        QString cantidad;
        alAbrirse([&](QDialog* d) {
            QTableView* g = grilla(d);
            const auto* proxy = g->model();
            const auto* q = static_cast<QSqlQueryModel*>(static_cast<QSortFilterProxyModel*>(g->model())->sourceModel());
            const int cEmp = q->record().indexOf(QStringLiteral("Id_Empresa"));
            const int cCant = q->record().indexOf(QStringLiteral("CantComp"));
            for (int f = 0; f < proxy->rowCount(); ++f)
                empresas << proxy->index(f, cEmp).data(Qt::EditRole).toString();
            cantidad = proxy->index(0, cCant).data(Qt::EditRole).toString();
            QVERIFY(!g->isColumnHidden(cCant));
            QVERIFY(g->isColumnHidden(q->record().indexOf(QStringLiteral("Total"))));
            QVERIFY(!hijo<QWidget>(d, "BtnDetalle")->isVisible());
            // No row is chosen first, so the row current on opening, company 1, is taken. Of its
            // documents 12, 17, 20 and 21, the 17 is of another kind and 20 is deleted, which
            // leaves 12 and 21 and the count of 2 read above.
            pulsar(d, Qt::Key_F2);
        });
        QString ids;
        QCOMPARE(SeleccionaComprobantesLote(
                     QString(), false, SetOfTipoComprobante { 12 }, ids, SetOfEstadoComprobante { 2 }),
            int(mrOk));
        QCOMPARE(empresas, (QStringList { "1", "2", "3" }));
        QCOMPARE(cantidad, QStringLiteral("2"));
        // The ids are sorted because this test asks for the right set of documents and not for an
        // order.
        QStringList lista = ids.split(u',');
        lista.sort();
        QCOMPARE(lista, (QStringList { "12", "21" }));
    }
};

// The tests open real dialogs, so they need the full application object. The moc file is included
// after the class because Q_OBJECT is used in a .cpp file.
QTEST_MAIN(TstComprobantesMuestra)
#include "tst_ComprobantesMuestra.moc"
