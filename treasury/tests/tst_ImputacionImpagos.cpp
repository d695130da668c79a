// The application of an amount to a company's unpaid documents and the amount dialog before it,
// against a firm database made by the program's own creation routine: the dialog driven with the
// keys a user presses, the same figures without the dialog, and the rows offered.
//
// Fixture: own company 1, branch 1 in pesos ("$"); session user 7 with permission 6. Customer 50
// with sale invoices 1001 (100, the older) and 1002 (200) unpaid, 1005 paid and purchase invoice
// 2001 unpaid (a collection settles none of these two); customer 52 without documents; customer 55
// with 101 unpaid invoices, one a day; customer 56 with invoices 3001 (balance 100.004) and 3002
// (50).

#include "CobrosPagosImputarComprobrobantesImpagos.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "EmpresaImporteAImputar.h"
#include "Empresas.h"
#include "ImputacionImpagos.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "RegistrarTesoreria.h"
#include "TiposComprobantes.h"
#include "qmkGanchos.h"
#include "qmkNumero.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>

namespace {

// The documents of the array as "id:applied:left:state", in the array's order.
QString Aplicados(const TAComprobantesImpagos& impagos)
{
    // Slots whose IdComprobante is 0 are free and are skipped, so an array with nothing applied
    // gives an empty string, which the cancelled rows of dialogo compare with. Amounts go out with
    // two decimals: 150 applied to a balance of 200 reads "1002:150.00:50.00:2".
    QStringList r;
    for (const TRComprobanteImpago& s : impagos)
        if (s.C.IdComprobante != 0)
            r << QStringLiteral("%1:%2:%3:%4")
                     .arg(s.C.IdComprobante)
                     .arg(s.ImporteAImputar, 0, 'f', 2)
                     .arg(s.SaldoRestante, 0, 'f', 2)
                     .arg(s.EstadoPos);
    return r.join(u'|');
}

// One step of the user in the application dialog.
void Paso(QDialog* d, const QString& paso)
{
    // A step is a key name or "name:value". section takes what follows the first colon, so
    // "imp:150" gives "150", while "F7" gives an empty text that its branch does not use. A step
    // that matches no branch fails the test with its own text.
    const QString valor = paso.section(u':', 1);
    if (paso == QLatin1String("F7"))
        pulsar(d, Qt::Key_F7);
    else if (paso == QLatin1String("F2"))
        pulsar(d, Qt::Key_F2);
    else if (paso == QLatin1String("Esc"))
        pulsar(d, Qt::Key_Escape);
    else if (paso == QLatin1String("abajo"))
        pulsar(d, Qt::Key_Down);
    else if (paso == QLatin1String("arriba"))
        pulsar(d, Qt::Key_Up);
    else if (paso == QLatin1String("restTodo"))
        hijo<QPushButton>(d, "JvXPBtnRestTodo")->click();
    else if (paso.startsWith(QLatin1String("imp:"))) {
        // Typed into the per-document edit; Enter there applies it to the current row.
        auto* e = hijo<QLineEdit>(d, "cxCurrEditImporte");
        // Selecting the whole text first makes the typed digits replace the figure already there
        // instead of being inserted into it.
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, valor);
        QTest::keyClick(e, Qt::Key_Return);
    } else if (paso.startsWith(QLatin1String("total:"))) {
        // Enter ends the entry; whether the new total is taken is up to the dialog, which refuses
        // a lower one and accepts a higher one (see the "total:" rows of dialogo_data).
        auto* e = hijo<QDoubleSpinBox>(d, "cxCurrEditTotalAImputar");
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, valor);
        QTest::keyClick(e, Qt::Key_Return);
    } else
        QFAIL(qPrintable(QStringLiteral("paso desconocido ") + paso));
}

} // namespace

// The companies and documents are inserted once in initTestCase and not restored between tests, so
// a test must leave Facturas as it found it. What a test changes is its own company record, its
// own array of documents and the message log, which is emptied before each test.
class TstImputacionImpagos : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_imputacionimpagos"), false };
    // Built on m_db, so it has to stay declared after it: members are initialised in the order of
    // declaration.
    NvFirmaPrueba m_firma { m_db };
    // A reference into m_firma. Tests queue answers with responder() before the question can
    // appear, and read the shown texts with textos().
    RegistroMensajes& m_mensajes = m_firma.mensajes();

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }

    // The code goes in twice, as Codigo and inside Nombre, because arg() replaces each occurrence
    // of %2. Company 52 is therefore "VACIO" and "Empresa VACIO", the two names the question in
    // sinComprobantesImpagos shows.
    void empresa(int id, const QString& codigo)
    {
        ejecutar(QStringLiteral(
            "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, Clase, CuentaCC, Divisa, "
            "Estado) VALUES (%1, 1, '%2', 'Empresa %2', 'C', 1, 'P', 20)")
                     .arg(id)
                     .arg(codigo));
    }

    // The id doubles as the document number (%1 appears twice). The arg() calls follow the
    // numbering of the placeholders, with the date before the company, not the order of the
    // parameters. Doubles are written with six significant digits, which is enough for 100.004.
    // The default state 2 goes with an open balance; a settled document is passed with balance 0
    // and state 1.
    void documento(
        int id, int tipo, int idEmpresa, const QString& fecha, double total, double saldo, int estado = 2)
    {
        ejecutar(
            QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, "
                           "TipoComprobante, NroPtoVta, NroComprobante, Fecha, Id_Empresa, Divisa, "
                           "CotizacionDivisa, Total, Saldo, Estado) VALUES (%1, 1, 1, 1, %2, '0001', '%1', "
                           "'%3', %4, 'P', 1, %5, %6, %7)")
                .arg(id)
                .arg(tipo)
                .arg(fecha)
                .arg(idEmpresa)
                .arg(total)
                .arg(saldo)
                .arg(estado));
    }

    // Reads the company again on each call, so a test that alters its record, as saldoDeLaEmpresa
    // does with the balance, does not affect the others.
    TREmpresa leerEmpresa(int id)
    {
        TREmpresa e;
        LeerEmpresa(LeerEmpXId, id, e);
        return e;
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        // The same currency code that empresa() and documento() give to their rows, so company,
        // branch and documents agree.
        ejecutar("UPDATE Sucursales SET Moneda = 'P' WHERE Id_Sucursal = 1");
        // The Id_Usuario of this row has to match the UsuarioActivo.IdUsuario set below.
        ejecutar("INSERT INTO UsuariosPermisos (Id_Usuario, Usuario, Id_Permiso, Estado) VALUES (7, "
                 "'cajero', 6, 20)");
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        CreaDtModEmpresas();
        UsuarioActivo.IdUsuario = 7;
        UsuarioActivo.Usuario = QStringLiteral("cajero");
        LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});
        RegistrarTesoreria();
        // The fixture rests on this: sale documents use type 12 and the purchase invoice type 26.
        // If the sets were filled differently, the expected rows of the dialog would be wrong for
        // a reason that has nothing to do with the dialog.
        QVERIFY(SCDebitos.contiene(12) && !SCDebitos.contiene(26));

        empresa(50, "CLI");
        empresa(52, "VACIO");
        empresa(55, "MUCHOS");
        empresa(56, "CENT");
        // 1001 is dated a day before 1002. The expected figures depend on that order, since an
        // automatic application starts with the older document.
        documento(1001, 12, 50, "2024-05-01", 100, 100);
        documento(1002, 12, 50, "2024-05-02", 200, 200);
        // This one and 2001 are dated before 1001, so if either got past the filter it would head
        // the list and take the amount first.
        documento(1005, 12, 50, "2024-04-01", 70, 0, 1);
        documento(2001, 26, 50, "2024-04-01", 300, 300);
        // seq_1_to_101 is a table of MariaDB's sequence engine. It gives ids 10001 to 10101, dated
        // one day apart from 2024-01-02, one document more than the hundred that
        // primerosCienPorFecha expects.
        ejecutar("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComprobante, "
                 "NroPtoVta, "
                 "NroComprobante, Fecha, Id_Empresa, Divisa, CotizacionDivisa, Total, Saldo, Estado) "
                 "SELECT 10000 + seq, 1, 1, 1, 12, '0002', seq, DATE_ADD('2024-01-01', INTERVAL seq DAY), "
                 "55, 'P', 1, "
                 "10, 10, 2 FROM seq_1_to_101");
        // The third decimal is there for sumaDeImpagosElegidos: 100.004 + 50 is 150.004, which has
        // to come out as 150.
        documento(3001, 12, 56, "2024-05-01", 100.004, 100.004);
        documento(3002, 12, 56, "2024-05-02", 50, 50);
    }

    void cleanupTestCase() { m_firma.liberar(); }
    void init() { m_mensajes.limpiar(); }
    // Runs after each test and each data row, so a test that expects messages compares them and
    // then calls limpiar() before it ends.
    void cleanup() { m_firma.verificarSinMensajes(); }

    // ---- The application dialog ----

    void dialogo_data()
    {
        // "respuestas" are the answers to the questions in the order they appear. "resta" is the
        // text of the remaining amount just before the last step, and "importeFinal" is the amount
        // the caller gets back through the reference.
        QTest::addColumn<double>("importe");
        QTest::addColumn<QStringList>("pasos");
        QTest::addColumn<QList<int>>("respuestas");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<QString>("aplicados");
        QTest::addColumn<double>("importeFinal");
        QTest::addColumn<QString>("resta");
        QTest::addColumn<QStringList>("mensajes");

        const QString cancela = QStringLiteral("Cancela la operación?.");
        // Takes the remainder as text, already with two decimals, because it has to match the
        // shown message character by character.
        const auto restan = [](const char* resta) {
            return QStringLiteral("Todavía restan $ %1\n sin aplicar a ningun Comprobante.\n"
                                  "Desea realizar un pago a cuenta y continuar con la operación ?")
                .arg(QLatin1String(resta));
        };
        // 1001 takes its whole 100 and ends in state 1. The other 150 go to 1002, which keeps 50
        // of its 200 and so stays in state 2.
        QTest::newRow("automatico: 250 sobre 100 (el mas viejo) y 200")
            << 250.0 << QStringList { "F7", "F2" } << QList<int> {} << int(mrOk)
            << "1001:100.00:0.00:1|1002:150.00:50.00:2" << 250.0 << "0.00" << QStringList {};
        // 150 would fit in the 250 available but not in the balance of 100 of 1001, the first row.
        // The entry is refused, and the remainder is still 250.
        QTest::newRow("manual por encima del saldo")
            << 250.0 << QStringList { "imp:150", "Esc" } << QList<int> { mrYes } << int(mrCancel) << ""
            << 250.0 << "250.00"
            << QStringList { "No puede Imputar un Importe Mayor al Saldo del Comprobante.", cancela };
        // The opposite limit: 80 fits in the balance of 100 but not in the 50 available, so the
        // message names what is available.
        QTest::newRow("manual por encima de lo que resta")
            << 50.0 << QStringList { "imp:80", "Esc" } << QList<int> { mrYes } << int(mrCancel) << "" << 50.0
            << "50.00" << QStringList { "Insuficiente importe imputable, disponible $ 50.00", cancela };
        // There is no "abajo" between the two entries: Enter on the first row moves on to the
        // second. 250 - 60 leaves 190, which 1002 takes, keeping 10 of its 200.
        QTest::newRow("manual en dos filas")
            << 250.0 << QStringList { "imp:60", "imp:190", "F2" } << QList<int> {} << int(mrOk)
            << "1001:60.00:40.00:2|1002:190.00:10.00:2" << 250.0 << "0.00" << QStringList {};
        // F7 gives 100 to 1001 and 150 to 1002. The zero then lands on 1001, frees its 100 and
        // leaves 1002 alone. With 100 unapplied and 1001 unpaid again, F2 asks before closing.
        QTest::newRow("cero deshace lo aplicado")
            << 250.0 << QStringList { "F7", "imp:0", "F2" } << QList<int> { mrYes } << int(mrOk)
            << "1002:150.00:50.00:2" << 250.0 << "100.00" << QStringList { restan("100.00") };
        // Both documents take 300 of the 400. The other 100 raise no question because no balance
        // is left that they could go to.
        QTest::newRow("sobrante con todo pago no pregunta")
            << 400.0 << QStringList { "F7", "F2" } << QList<int> {} << int(mrOk)
            << "1001:100.00:0.00:1|1002:200.00:0.00:1" << 400.0 << "100.00" << QStringList {};
        // After the No the dialog is still open, so Esc brings up its own question. Cancelling
        // leaves the caller's array without the 100 that had been applied on screen.
        QTest::newRow("sobrante con impagos: No vuelve al dialogo")
            << 250.0 << QStringList { "imp:100", "F2", "Esc" } << QList<int> { mrNo, mrYes } << int(mrCancel)
            << "" << 250.0 << "150.00" << QStringList { restan("150.00"), cancela };
        QTest::newRow("cancelar con No sigue en el dialogo")
            << 250.0 << QStringList { "Esc", "F7", "F2" } << QList<int> { mrNo } << int(mrOk)
            << "1001:100.00:0.00:1|1002:150.00:50.00:2" << 250.0 << "0.00" << QStringList { cancela };
        // Nothing is shown when the lower total is refused; that it was refused can be seen in F7
        // still applying 250 and in the final amount.
        QTest::newRow("bajar el total se rechaza")
            << 250.0 << QStringList { "total:100", "F7", "F2" } << QList<int> {} << int(mrOk)
            << "1001:100.00:0.00:1|1002:150.00:50.00:2" << 250.0 << "0.00" << QStringList {};
        // What was applied stays as it was: 300 - 250 leaves 50, which F2 asks about, and the
        // caller's amount becomes 300.
        QTest::newRow("subir el total agranda lo que resta")
            << 250.0 << QStringList { "F7", "total:300", "F2" } << QList<int> { mrYes } << int(mrOk)
            << "1001:100.00:0.00:1|1002:150.00:50.00:2" << 300.0 << "50.00"
            << QStringList { restan("50.00") };
        // The result is mrOk with an empty array: the whole 250 is accepted as a payment on
        // account.
        QTest::newRow("restablecer todo vuelve al principio")
            << 250.0 << QStringList { "F7", "restTodo", "F2" } << QList<int> { mrYes } << int(mrOk) << ""
            << 250.0 << "250.00" << QStringList { restan("250.00") };
    }

    void dialogo()
    {
        QFETCH(double, importe);
        QFETCH(QStringList, pasos);
        QFETCH(QList<int>, respuestas);
        QFETCH(int, resultado);
        QFETCH(QString, aplicados);
        QFETCH(double, importeFinal);
        QFETCH(QString, resta);
        QFETCH(QStringList, mensajes);

        // Queued before the dialog opens, because the questions come up while the call below is
        // still running.
        for (const int r : respuestas)
            m_mensajes.responder(r);
        TREmpresa e = leerEmpresa(50);
        TAComprobantesImpagos impagos {};
        LimpiaAComprobantesImpagos(impagos);
        QString restaAlCerrar;
        QStringList filas;
        // Registered before the dialog is opened: the opening call returns when the dialog closes,
        // so the steps have to run from inside it.
        alAbrirse([&](QDialog* d) {
            auto* g = hijo<QTableView>(d, "MyQMuestraComprobantes");
            // The rows are read through the proxy, in the order the user sees them, while the
            // column is found by name in the query's record. Both casts are unchecked and tie the
            // test to a grid with a sort proxy over a QSqlQueryModel.
            const auto* proxy = static_cast<QSortFilterProxyModel*>(g->model());
            const auto* q = static_cast<QSqlQueryModel*>(proxy->sourceModel());
            for (int f = 0; f < proxy->rowCount(); ++f)
                filas << proxy->index(f, q->record().indexOf(QStringLiteral("Id_Comprobante")))
                             .data(Qt::EditRole)
                             .toString();
            for (const QString& p : pasos) {
                // The last step closes the dialog, so the remainder has to be read before it is
                // played.
                if (p == pasos.last())
                    restaAlCerrar = hijo<QDoubleSpinBox>(d, "cxCurrEditResta")->text();
                Paso(d, p);
            }
        });
        QCOMPARE(
            AbrirCobrosPagosImputarComprobrobantesImpagos(TOCCobro, false, impagos, e, importe), resultado);
        // Only the unpaid documents a collection settles, the older first.
        QCOMPARE(filas, (QStringList { "1001", "1002" }));
        QCOMPARE(Aplicados(impagos), aplicados);
        QCOMPARE(importe, importeFinal);
        QCOMPARE(restaAlCerrar, resta);
        QCOMPARE(m_mensajes.textos(), mensajes);
        m_mensajes.limpiar();
        // The array holds the documents as they are stored.
        if (!aplicados.isEmpty())
            QCOMPARE(impagos[0].C.Total, impagos[0].C.IdComprobante == 1001 ? 100.0 : 200.0);
    }

    // Opening with an application being edited shows those documents as they were left, and
    // "Restablecer Todo" comes back to that, not to nothing.
    void edicionDeUnaAplicacion()
    {
        TREmpresa e = leerEmpresa(50);
        TAComprobantesImpagos impagos {};
        LimpiaAComprobantesImpagos(impagos);
        QVERIFY(LeerComprobante(1002, impagos[0].C));
        // An application in progress on 1002: 80 of its 200, so 120 left and state 2. The three
        // fields have to agree with each other, since they are what the dialog is given as the
        // starting point.
        impagos[0].ImporteAImputar = 80;
        impagos[0].SaldoRestante = 120;
        impagos[0].EstadoPos = 2;
        double importe = 80;
        QString restaDespues;
        // The zero first changes the application that was loaded, so that restoring has something
        // to bring back. The remainder is read after restoring and before F2 closes the dialog.
        alAbrirse([&](QDialog* d) {
            Paso(d, QStringLiteral("imp:0"));
            Paso(d, QStringLiteral("arriba"));
            Paso(d, QStringLiteral("restTodo"));
            restaDespues = hijo<QDoubleSpinBox>(d, "cxCurrEditResta")->text();
            Paso(d, QStringLiteral("F2"));
        });
        m_mensajes.responder(mrYes);
        QCOMPARE(
            AbrirCobrosPagosImputarComprobrobantesImpagos(TOCCobro, false, impagos, e, importe), int(mrOk));
        QCOMPARE(Aplicados(impagos), QStringLiteral("1002:80.00:120.00:2"));
        // The expected remainder is the 80 passed in, next to the 80 that 1002 holds again: the
        // amount is not reduced by the application the dialog was opened with.
        QCOMPARE(restaDespues, QStringLiteral("80.00"));
        QCOMPARE(m_mensajes.textos().size(), 1);
        m_mensajes.limpiar();
    }

    void sinComprobantesImpagos_data()
    {
        QTest::addColumn<int>("respuesta");
        QTest::newRow("Si: pago a cuenta") << int(mrYes);
        QTest::newRow("No") << int(mrNo);
    }

    // Company 52 has no documents, so a question takes the place of the dialog and no steps are
    // registered. Yes returns mrOk with an empty array and the amount untouched, a payment on
    // account; No returns mrCancel.
    void sinComprobantesImpagos()
    {
        QFETCH(int, respuesta);
        m_mensajes.responder(respuesta);
        TREmpresa e = leerEmpresa(52);
        TAComprobantesImpagos impagos {};
        LimpiaAComprobantesImpagos(impagos);
        double importe = 90;
        QCOMPARE(AbrirCobrosPagosImputarComprobrobantesImpagos(TOCCobro, false, impagos, e, importe),
            respuesta == mrYes ? int(mrOk) : int(mrCancel));
        QCOMPARE(m_mensajes.textos(),
            QStringList {
                "La empresa (VACIO - Empresa VACIO) no posee Comprobantes Impagos.\nDesea realizar un Pago a "
                "cuenta ?" });
        QVERIFY(!TieneDatosAComprobantesImpagos(impagos));
        QCOMPARE(importe, 90.0);
        m_mensajes.limpiar();
    }

    // A zero amount ends with a message and the result 0, which is neither mrOk nor mrCancel, so
    // callers have to compare with mrOk.
    void importeNuloCancela()
    {
        TREmpresa e = leerEmpresa(50);
        TAComprobantesImpagos impagos {};
        LimpiaAComprobantesImpagos(impagos);
        double importe = 0;
        QCOMPARE(AbrirCobrosPagosImputarComprobrobantesImpagos(TOCCobro, false, impagos, e, importe), 0);
        QCOMPARE(m_mensajes.textos(), QStringList { "Operación Cancelada" });
        m_mensajes.limpiar();
    }

    // ---- Without the dialog ----

    void automatico_data()
    {
        // "previo" is the id of a document placed in the array beforehand, or 0 for an empty
        // array. With 1002 given, the 80 go to it and not to the older 1001: 200 - 80 leaves 120.
        QTest::addColumn<double>("importe");
        QTest::addColumn<int>("previo");
        QTest::addColumn<QString>("aplicados");
        QTest::newRow("250 sobre 100 y 200") << 250.0 << 0 << "1001:100.00:0.00:1|1002:150.00:50.00:2";
        QTest::newRow("menos que el mas viejo") << 50.0 << 0 << "1001:50.00:50.00:2";
        // The 100 that fit nowhere are dropped without a question and without failing.
        QTest::newRow("mas que todo") << 400.0 << 0 << "1001:100.00:0.00:1|1002:200.00:0.00:1";
        // As the document editor's save uses it: the array holds the new document alone.
        QTest::newRow("sobre el documento dado") << 80.0 << 1002 << "1002:80.00:120.00:2";
    }

    void automatico()
    {
        QFETCH(double, importe);
        QFETCH(int, previo);
        QFETCH(QString, aplicados);
        TAComprobantesImpagos impagos {};
        LimpiaAComprobantesImpagos(impagos);
        if (previo != 0) {
            QVERIFY(LeerComprobante(previo, impagos[0].C));
            // Nothing applied yet: what is left is the stored balance and the state is the stored
            // one.
            impagos[0].SaldoRestante = impagos[0].C.Saldo;
            impagos[0].EstadoPos = impagos[0].C.Estado;
        }
        QVERIFY(ImputarComprobantesImpagosAutomatico(TOCCobro, leerEmpresa(50), impagos, importe));
        QCOMPARE(Aplicados(impagos), aplicados);
        // The same through the dialog's entry with the automatic flag: nothing is shown.
        LimpiaAComprobantesImpagos(impagos);
        // Filled again because the first run left its application in the array.
        if (previo != 0) {
            QVERIFY(LeerComprobante(previo, impagos[0].C));
            impagos[0].SaldoRestante = impagos[0].C.Saldo;
            impagos[0].EstadoPos = impagos[0].C.Estado;
        }
        TREmpresa e = leerEmpresa(50);
        QCOMPARE(
            AbrirCobrosPagosImputarComprobrobantesImpagos(TOCCobro, true, impagos, e, importe), int(mrOk));
        QCOMPARE(Aplicados(impagos), aplicados);
    }

    // Rebuilding the rows inside a transaction leaves it open: the write before it is rolled back
    // with it.
    void dentroDeUnaTransaccion()
    {
        TAComprobantesImpagos impagos {};
        LimpiaAComprobantesImpagos(impagos);
        // The final "false" makes EjecutaTransaccion roll back after the other steps have run. If
        // building the rows committed on the way, as a statement with an implicit commit would,
        // the mark written first would survive.
        QVERIFY(!EjecutaTransaccion(QStringLiteral("Prueba"), [&] {
            return EjecutaSQL(QStringLiteral("Prueba"),
                       QStringLiteral("UPDATE Facturas SET Concepto = 'marca' WHERE Id_Comprobante = 1001"))
                && ImputarComprobantesImpagosAutomatico(TOCCobro, leerEmpresa(50), impagos, 250)
                && TieneDatosAComprobantesImpagos(impagos) && false;
        }));
        // This is the real check: the mark is gone. IFNULL makes an unset Concepto compare equal
        // to the empty text.
        QCOMPARE(valor("SELECT IFNULL(Concepto, '') FROM Facturas WHERE Id_Comprobante = 1001").toString(),
            QString());
    }

    void primerosCienPorFecha()
    {
        TAComprobantesImpagos impagos {};
        LimpiaAComprobantesImpagos(impagos);
        QList<TRFilaImpago> filas;
        QVERIFY(CargarComprobantesImpagos(TOCCobro, leerEmpresa(55), impagos, filas));
        // Of the 101 documents the newest, 10101, is left out. The legal number joins the point of
        // sale and the number padded to eight digits: "0002" and 1 give "0002-00000001".
        QCOMPARE(filas.size(), 100);
        QCOMPARE(filas.first().IdComprobante, 10001);
        QCOMPARE(filas.last().IdComprobante, 10100);
        QCOMPARE(filas.first().NroComprobanteLegal, QStringLiteral("0002-00000001"));
    }

    // ---- The amount dialog ----

    void saldoDeLaEmpresa_data()
    {
        QTest::addColumn<double>("saldo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("color");
        // The sign is not shown as such: a negative balance becomes "Acreedor" in green, a
        // positive one "Deudor" in red, and zero gets neither word nor colour, though the space
        // after the figure stays.
        QTest::newRow("acreedor") << -1500.0 << "$ 1500.00 Acreedor"
                                  << "green";
        QTest::newRow("deudor") << 20.5 << "$ 20.50 Deudor"
                                << "red";
        QTest::newRow("sin saldo") << 0.0 << "$ 0.00 "
                                   << "";
    }

    void saldoDeLaEmpresa()
    {
        QFETCH(double, saldo);
        QFETCH(QString, texto);
        QFETCH(QString, color);
        TREmpresa e = leerEmpresa(50);
        e.SaldoCtaCteTMP = saldo;
        double importe = 0;
        QString visto;
        QString estilo;
        QString leyenda;
        // Both flags start with the opposite of the expected value, so the test fails if the steps
        // did not run.
        bool aceptarHabilitado = true;
        bool sigueAbierto = false;
        alAbrirse([&](QDialog* d) {
            visto = hijo<QLabel>(d, "LblSaldoCtaCte")->text();
            estilo = hijo<QLabel>(d, "LblSaldoCtaCte")->styleSheet();
            leyenda = hijo<QLabel>(d, "LblImpAImputar")->text();
            aceptarHabilitado = hijo<QPushButton>(d, "JvXPBtnAceptar")->isEnabled();
            // With nothing to apply F2 does nothing.
            pulsar(d, Qt::Key_F2);
            sigueAbierto = d->isVisible();
            pulsar(d, Qt::Key_Escape);
        });
        QCOMPARE(AbrirEmpresaImporteAImputar(e, importe), int(mrCancel));
        QCOMPARE(visto, texto);
        // Each colour is checked for presence and absence, so a zero balance must have neither.
        QCOMPARE(estilo.contains(QStringLiteral("green")), color == QLatin1String("green"));
        QCOMPARE(estilo.contains(QStringLiteral("red")), color == QLatin1String("red"));
        QCOMPARE(leyenda, QStringLiteral("Importe a Imputar en PESOS :"));
        QVERIFY(!aceptarHabilitado);
        QVERIFY(sigueAbierto);
    }

    // The sum of the chosen unpaid documents, rounded to cents, is the amount; F2 then accepts.
    void sumaDeImpagosElegidos()
    {
        TREmpresa e = leerEmpresa(56);
        double importe = 0;
        bool habilitado = false;
        QStringList titulos;
        alAbrirse([&](QDialog* d) {
            // The browser opens from the dialog's F4, modal over it: chosen before F4 returns.
            auto* reloj = new QTimer(d);
            reloj->setInterval(5);
            // Pressing F4 does not return while the browser is open, so the timer does the
            // choosing from the browser's own event loop. It waits until the active modal window
            // is a visible dialog other than the amount dialog.
            QObject::connect(reloj, &QTimer::timeout, reloj, [d, reloj, &titulos] {
                auto* lista = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!lista || lista == d || !lista->isVisible())
                    return;
                // Stopped before acting, so that the timer does not fire again while the choice is
                // being made.
                reloj->stop();
                titulos << lista->windowTitle();
                auto* g = lista->findChild<QTableView*>(QStringLiteral("cxGridComprobantes"));
                QVERIFY(g);
                g->selectAll();
                pulsar(lista, Qt::Key_F2);
            });
            reloj->start();
            pulsar(d, Qt::Key_F4);
            habilitado = hijo<QPushButton>(d, "JvXPBtnAceptar")->isEnabled();
            pulsar(d, Qt::Key_F2);
        });
        QCOMPARE(AbrirEmpresaImporteAImputar(e, importe), int(mrOk));
        // 100.004 + 50 = 150.004, rounded to 150.
        QCOMPARE(importe, 150.0);
        QVERIFY(habilitado);
        QCOMPARE(titulos, QStringList { "Comprobantes Impagos de Empresa CENT" });
    }

    // This button returns mrAbort, where Esc returns mrCancel, so the caller can tell them apart;
    // the 35 passed in come back unchanged.
    void volverDevuelveAbort()
    {
        TREmpresa e = leerEmpresa(50);
        double importe = 35;
        alAbrirse([](QDialog* d) { hijo<QPushButton>(d, "JvXPBtnVolver")->click(); });
        QCOMPARE(AbrirEmpresaImporteAImputar(e, importe), int(mrAbort));
        QCOMPARE(importe, 35.0);
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this .cpp and not in a
// header.
QTEST_MAIN(TstImputacionImpagos)
#include "tst_ImputacionImpagos.moc"
