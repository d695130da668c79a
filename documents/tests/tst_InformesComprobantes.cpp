// The filter dialog of the document listing reports and the company labels, driven offscreen
// against a firm database made by the program's own creation routine. Fixture: own company 1 with
// points of sale 1 "0001", 2 "0002", 3 "0003" and 4 "0004" (deleted); seller "V01" (class V);
// customers "C01" (category 1), "C02" (category 5, "Mayoristas"), "C03" (no category) and "C04"
// (deleted).

#include "ClasesEmpresas.h"
#include "ComprobantesRptFiltrarPor.h"
#include "Empresas.h"
#include "EtiquetasEmpresas.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "qmkAppMessage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QtTest>

namespace {

// Returns the texts of the ticked rows in list order, so comparing the result with an expected
// list checks the order as well as the ticks.
QStringList marcados(QListWidget* l)
{
    QStringList r;
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->checkState() == Qt::Checked)
            r << l->item(i)->text();
    return r;
}

// Types a code as a user would, then emits editingFinished by hand, because key clicks without
// Enter or a change of focus do not raise it. The box's filter has to be ticked first: a disabled
// line edit ignores keys.
void codigo(QDialog* d, const char* caja, const QString& texto)
{
    auto* e = hijo<QLineEdit>(d, caja);
    e->setFocus();
    QTest::keyClicks(e, texto);
    emit e->editingFinished();
}

} // namespace

// Qt Test runs the private slots in the order they are declared, initTestCase once before them.
// The rows inserted there are shared by the tests, which only read them, so a new row there can
// change the lists expected further down.
class TstInformesComprobantes : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_informescomp"), false };
    // Built from m_db, and m_msj is a reference obtained from it. Members are initialised in
    // declaration order, so these three must keep theirs.
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        // A failed check returns from initTestCase and Qt Test then skips the tests, so none of
        // them runs on a half-made firm.
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        m_firma.ejecutar(QStringLiteral(
            "INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, Id_PtoVtaClase, NroPtoVta, Descripcion, Estado) "
            "VALUES (1, 1, 1, '0001', 'Mostrador', 20), (2, 1, 1, '0002', 'Reparto', 20), "
            "(3, 1, 2, '0003', 'Fiscal', 20), (4, 1, 1, '0004', 'Baja', 22)"));
        // The names are chosen so that name order differs from code order: C01 is "Zeta", last by
        // name though first by code.
        m_firma.ejecutar(QStringLiteral("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, Clase, Estado) "
                                        "VALUES (10, 1, 'V01', 'Gómez Vendedor', 'V', 20), "
                                        "(11, 1, 'C01', 'Zeta Cliente', 'C', 20)"));
        m_firma.ejecutar(QStringLiteral("INSERT INTO Empresas_Categorias (Id_Categoria, Id_Entidad, Categoria, Estado) "
                                        "VALUES (1, 1, 'General', 20), (5, 1, 'Mayoristas', 20), (6, 1, 'Baja', 22)"));
        m_firma.ejecutar(QStringLiteral("UPDATE Empresas SET Id_Categoria = 1 WHERE Id_Empresa = 11"));
        // C03 has a NULL category and must still be listed when the category does not filter. C04
        // shares category 5 with C02 but has state 22, so it shows whether deleted companies are
        // left out.
        m_firma.ejecutar(QStringLiteral(
            "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, Clase, Estado, Id_Categoria) "
            "VALUES (12, 1, 'C02', 'Alfa Mayorista', 'C', 20, 5), (13, 1, 'C03', 'Beta Cliente', 'C', 20, NULL), "
            "(14, 1, 'C04', 'Borrado', 'C', 22, 5)"));
        CreaDtModEmpresas();
        QVERIFY(CreaClasesEmpresaPorDefecto(1));
    }
    // Releases in the reverse order of the set-up: the companies module first, then the firm it
    // was created on.
    void cleanupTestCase()
    {
        LiberaDtModEmpresas();
        m_firma.liberar();
    }
    // Runs before each test and each data row, so the check in cleanup concerns only the messages
    // of the test just finished.
    void init() { m_msj.limpiar(); }
    void cleanup() { m_firma.verificarSinMensajes(); }

    // The filter arrives with stale values (points of sale "9", class C, seller 5). Accepting with
    // nothing ticked must overwrite them with the neutral ones: an empty list, '*' and 0.
    void nadaMarcado()
    {
        TFiltroRptComprobantes f;
        f.IdsPtoVtaIN = QStringLiteral("9");
        f.ClaseEmpresa = u'C';
        f.Vendedor.IdEmpresa = 5;
        // Switched off first so that the change made by the dialog can be seen: on while it is
        // open, off again once it has closed.
        DesactivarEnterComoTab();
        bool enterComoTab = false;
        // The handler has to be registered before the call that opens the dialog, since that call
        // returns only when the dialog closes. The handler must therefore close it.
        alAbrirse([&](QDialog* d) {
            enterComoTab = EnterComoTabActivo();
            QCOMPARE(d->windowTitle(), QStringLiteral("Opciones de Busqueda"));
            // Typing into a box whose filter is not ticked is not possible.
            QVERIFY(!hijo<QLineEdit>(d, "EdtVendedor")->isEnabled());
            QVERIFY(!hijo<QListWidget>(d, "LstPtosVta")->isEnabled());
            pulsar(d, Qt::Key_F2);
        });
        QCOMPARE(AbrirComprobantesRptFiltrarPor(f), int(mrOk));
        QVERIFY(enterComoTab);
        QVERIFY(!EnterComoTabActivo());
        QCOMPARE(f.ClaseEmpresa, QChar(u'*'));
        QCOMPARE(f.IdsPtoVtaIN, QString());
        QCOMPARE(f.Vendedor.IdEmpresa, 0);
        QCOMPARE(f.Empresa.IdEmpresa, 0);
        QCOMPARE(f.CodProvincia, quint16(0));
    }

    // Unticked points of sale are left out; unticking the filter and ticking it again lists every
    // point of sale ticked. The ticked filters are copied even when the dialog is cancelled.
    void puntosDeVentaYCancelar()
    {
        TFiltroRptComprobantes f;
        alAbrirse([&](QDialog* d) {
            auto* chk = hijo<QCheckBox>(d, "ChkPtosVta");
            auto* lista = hijo<QListWidget>(d, "LstPtosVta");
            chk->setChecked(true);
            const QStringList todos { QStringLiteral("0001 - Mostrador"), QStringLiteral("0002 - Reparto"),
                QStringLiteral("0003 - Fiscal") };
            QCOMPARE(marcados(lista), todos);
            // Row 1 is "0002". This tick is lost when the filter is ticked again, which is why the
            // row is unticked a second time below.
            lista->item(1)->setCheckState(Qt::Unchecked);
            chk->setChecked(false);
            chk->setChecked(true);
            QCOMPARE(marcados(lista), todos);
            lista->item(1)->setCheckState(Qt::Unchecked);

            hijo<QCheckBox>(d, "ChkVendedor")->setChecked(true);
            codigo(d, "EdtVendedor", QStringLiteral("V01"));
            QCOMPARE(hijo<QLabel>(d, "LblVendedor")->text(), QStringLiteral("Gómez Vendedor"));
            // A customer is not taken as a transport company, nor is an unknown code.
            hijo<QCheckBox>(d, "ChkTransporte")->setChecked(true);
            codigo(d, "EdtTransporte", QStringLiteral("C01"));
            hijo<QCheckBox>(d, "ChkEmpresa")->setChecked(true);
            codigo(d, "EdtEmpresa", QStringLiteral("C01"));
            hijo<QCheckBox>(d, "ChkProvincia")->setChecked(true);
            auto* provincia = hijo<QComboBox>(d, "CmbProvincia");
            // Index 2 is chosen next, so the list needs at least three entries.
            QVERIFY(provincia->count() > 2);
            provincia->setCurrentIndex(2);
            pulsar(d, Qt::Key_Escape);
        });
        QCOMPARE(AbrirComprobantesRptFiltrarPor(f), int(mrCancel));
        // Ids, not the "0001" numbers, joined by commas. Row 1 (id 2) was unticked, which leaves 1
        // and 3.
        QCOMPARE(f.IdsPtoVtaIN, QStringLiteral("1,3"));
        QCOMPARE(f.Vendedor.IdEmpresa, 10);
        // The same code C01 gives 0 here and 11 in the company box, so the transport box also
        // looks at the company's class.
        QCOMPARE(f.Transporte.IdEmpresa, 0);
        QCOMPARE(f.Empresa.IdEmpresa, 11);
        QVERIFY(f.CodProvincia > 0);
        QCOMPARE(f.ClaseEmpresa, QChar(u'*'));

        // A ticked list with nothing ticked copies nothing.
        alAbrirse([&](QDialog* d) {
            hijo<QCheckBox>(d, "ChkPtosVta")->setChecked(true);
            auto* lista = hijo<QListWidget>(d, "LstPtosVta");
            for (int i = 0; i < lista->count(); ++i)
                lista->item(i)->setCheckState(Qt::Unchecked);
            pulsar(d, Qt::Key_F2);
        });
        // The same filter is passed again, still holding "1,3" and seller 10. Both must be
        // cleared, so ticks from the earlier opening do not carry over.
        QCOMPARE(AbrirComprobantesRptFiltrarPor(f), int(mrOk));
        QCOMPARE(f.IdsPtoVtaIN, QString());
        QCOMPARE(f.Vendedor.IdEmpresa, 0);
    }

    // The companies offered for labels: the class chosen unless every class is; categories 0 and 1
    // do not filter; by code or by name.
    void empresasParaEtiquetas_data()
    {
        // Qt Test pairs this slot with empresasParaEtiquetas by the _data suffix and runs that
        // test once per row. The column types must match those in QFETCH.
        QTest::addColumn<QChar>("clase");
        QTest::addColumn<int>("categoria");
        QTest::addColumn<bool>("porNombre");
        QTest::addColumn<QStringList>("codigos");
        const QStringList clientes { "C01", "C02", "C03" };
        QTest::newRow("clientes, categoría 0") << QChar(u'C') << 0 << false << clientes;
        QTest::newRow("clientes, categoría 1") << QChar(u'C') << 1 << false << clientes;
        // By name the order is Alfa (C02), Beta (C03), Zeta (C01).
        QTest::newRow("clientes por nombre") << QChar(u'C') << 0 << true << QStringList { "C02", "C03", "C01" };
        QTest::newRow("mayoristas") << QChar(u'C') << 5 << false << QStringList { "C02" };
        QTest::newRow("todas las clases") << QChar(u'*') << 1 << false << QStringList { "C01", "C02", "C03", "V01" };
        QTest::newRow("vendedores") << QChar(u'V') << 0 << false << QStringList { "V01" };
        // The query must still open and return no rows. A quote pasted unescaped into the SQL text
        // would break the statement.
        QTest::newRow("clase con comilla") << QChar(u'\'') << 0 << false << QStringList {};
    }
    void empresasParaEtiquetas()
    {
        QFETCH(QChar, clase);
        QFETCH(int, categoria);
        QFETCH(bool, porNombre);
        QFETCH(QStringList, codigos);
        QSqlQueryModel m;
        QVERIFY(AbrirEmpresasEtiquetas(&m, clase, categoria, porNombre));
        QStringList r;
        // Column 1 of the model holds the code. The codes are compared in row order, so the
        // sorting is tested too.
        for (int f = 0; f < m.rowCount(); ++f)
            r << m.index(f, 1).data().toString().trimmed();
        QCOMPARE(r, codigos);
    }

    // Printing goes through the label forms: without them the button is off; printing without a
    // preview prints nothing; after printing the preview is empty.
    void imprimirEtiquetas()
    {
        QStringList llamadas;
        // The load hook reads this by reference at each call, so changing it later makes the form
        // fail to load while the dialog is still open.
        bool cargado = true;
        alAbrirse([](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Impresión de Etiquetas"));
            QVERIFY(!hijo<QPushButton>(d, "BtnImprimir")->isEnabled());
            d->reject();
        });
        AbrirEtiquetasEmpresas();

        GanchosEtiquetasEmpresas::cargaFormularioEtiqueta = [&](quint8 n) {
            llamadas << QStringLiteral("carga %1").arg(n);
            return cargado;
        };
        // The two-string arg fills %1 and %2 in one pass and the next one fills %3, giving for
        // example "imprime EtiClientes 11,12,13 1".
        GanchosEtiquetasEmpresas::imprimeEtiquetasEmpresas = [&](const QString& prefijo, const QString& ids, int copias) {
            llamadas << QStringLiteral("imprime %1 %2 %3").arg(prefijo, ids).arg(copias);
        };
        alAbrirse([&](QDialog* d) {
            auto* grilla = hijo<QTableView>(d, "GrillaEmpresas");
            QCOMPARE(hijo<QComboBox>(d, "CmbClase")->currentData().toChar(), QChar(u'C'));
            // Category 1 does not filter, so the preview below lists all three customers.
            QCOMPARE(hijo<QComboBox>(d, "CmbCategoria")->currentData().toInt(), 1);
            auto* imprimir = hijo<QPushButton>(d, "BtnImprimir");
            QVERIFY(imprimir->isEnabled());
            // The button is enabled, but with no preview yet the click must reach neither hook.
            imprimir->click();
            QVERIFY(llamadas.isEmpty());

            hijo<QPushButton>(d, "BtnPrevisualizar")->click();
            QCOMPARE(grilla->model()->rowCount(), 3);
            // F7 prints like the button. The form is loaded first, then the ids of the previewed
            // rows go out in code order.
            QTest::keyClick(d, Qt::Key_F7);
            QCOMPARE(grilla->model()->rowCount(), 0);
            QCOMPARE(llamadas, (QStringList { "carga 1", "imprime EtiClientes 11,12,13 1" }));

            // A form that does not load prints nothing.
            llamadas.clear();
            cargado = false;
            // A new preview is needed because the last printing emptied the grid. Without it the
            // click would stop before the load hook and the failure would not be tested.
            hijo<QPushButton>(d, "BtnPrevisualizar")->click();
            imprimir->click();
            QCOMPARE(llamadas, QStringList { "carga 1" });
            d->reject();
        });
        AbrirEtiquetasEmpresas();
        // The hooks outlive this test but capture its local variables by reference, so they must
        // be reset before it returns.
        GanchosEtiquetasEmpresas::cargaFormularioEtiqueta = nullptr;
        GanchosEtiquetasEmpresas::imprimeEtiquetasEmpresas = nullptr;
    }
};

// The class is declared in a .cpp file, so the moc output has to be included after it for its
// slots to be found.
QTEST_MAIN(TstInformesComprobantes)
#include "tst_InformesComprobantes.moc"
