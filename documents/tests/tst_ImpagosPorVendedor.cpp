// The unpaid documents report by company and by seller, checked on the engine's laid-out rows
// against a firm database made by the program's own creation routine. Fixture (sales invoices A,
// kind 12, unless said): sellers V01 and V02 (seller category 7); customers C01 (category 5, zone
// Z1), C02 (category 6, zone Z1) and the transport company R01 (class R, zone Z2). Documents:
//   1 C01/V01 2026-10-05 unpaid, balance 100      5 R01/V02 2026-10-07 unpaid, balance 10
//   2 C01/V01 2026-10-20 unpaid, balance 50       6 C01/V02 2026-08-01 unpaid, balance 5
//   3 C01/V01 2026-10-21 paid (state 1), 70       7 C02 without seller 2026-10-08 unpaid, 20
//   4 C02/V02 2026-10-06 unpaid, balance 40       8 C02, seller 0, 2026-10-09 unpaid, 30
// The session user 7 holds the zones action.

#include "ClasesEmpresas.h"
#include "ComprobantesRptImpagosPorVendedor.h"
#include "Empresas.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "TiposComprobantes.h"
#include "qmkReporte.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using Accion = std::function<void(QDialog*)>;

// Lets QTest::addColumn and QFETCH carry these types inside a QVariant. The macro has to stand
// outside any namespace, and declaring Accion also covers the QList<Accion> column.
Q_DECLARE_METATYPE(TParamImpagos)
Q_DECLARE_METATYPE(Accion)

namespace {

// Clicks the accept button so that the dialog's own handler runs. Where there is no BtnAceptar, or
// it is disabled, the dialog is accepted directly, so a run never stalls on it.
Accion acepta()
{
    return [](QDialog* d) {
        auto* b = d->findChild<QPushButton*>(QStringLiteral("BtnAceptar"));
        if (b && b->isEnabled())
            b->click();
        else
            d->accept();
    };
}

// The kinds dialog with every kind ticked.
Accion todosLosTipos()
{
    // A failed QVERIFY returns from this lambda only, which compiles because Accion returns void.
    return [](QDialog* d) {
        auto* todos = hijo<QCheckBox>(d, "ChkTodosTipos");
        QVERIFY(todos);
        todos->setChecked(true);
        acepta()(d);
    };
}

// Closes the dialog as Cancel or Escape would, without needing to know the name of its button.
Accion cancela()
{
    return [](QDialog* d) { d->reject(); };
}

// The company browser with the company found by its code and chosen.
Accion empresa(const QString& codigo)
{
    // The code is captured by value because the step runs much later, when the data function that
    // built it has already returned.
    return [codigo](QDialog* d) {
        auto* busca = hijo<QLineEdit>(d, "EdtBuscaCodigo");
        auto* grilla = hijo<QTableView>(d, "cxGridEmpresas");
        QVERIFY(busca && grilla);
        busca->setText(codigo);
        busca->setFocus();
        // The first Return, in the search box, looks the code up; the second, in the grid, chooses
        // the row found. Each widget gets the focus before its key.
        QTest::keyClick(busca, Qt::Key_Return);
        grilla->setFocus();
        QTest::keyClick(grilla, Qt::Key_Return);
    };
}

// The dates dialog without a period: every date.
Accion sinFechas()
{
    return [](QDialog* d) {
        auto* sinPeriodo = hijo<QRadioButton>(d, "RdoBtnSinFechas");
        QVERIFY(sinPeriodo);
        // click() and not setChecked(), so that clicked is emitted as it would be for a user.
        sinPeriodo->click();
        acepta()(d);
    };
}

// The company-code dialog with the code typed.
Accion vendedor(const QString& codigo)
{
    return [codigo](QDialog* d) {
        auto* c = hijo<QLineEdit>(d, "JvEditCod");
        QVERIFY(c);
        c->setText(codigo);
        // setText() does not emit editingFinished, so it is emitted by hand before accepting;
        // otherwise nothing connected to it would run for the typed code.
        emit c->editingFinished();
        acepta()(d);
    };
}

// Collects the texts of one named field over all pages, in page order, so the expected lists also
// fix the order of groups and documents and do not depend on where a page breaks.
QStringList textos(const TReporteCompuesto& r, const QString& nombre)
{
    QStringList t;
    for (const TPaginaReporte& p : r.paginas)
        t += p.Textos(nombre);
    return t;
}

} // namespace

// One database is built in initTestCase and shared by all the tests. A test that changes it puts
// the rows back before its checks, because a failed check returns at once and would leave the
// change to the tests that follow.
class TstImpagosPorVendedor : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_impagosvend"), false };
    // Built from m_db, and m_msj below refers into it, so these three members have to keep their
    // order.
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }

    // Takes the zones action from the session user (or gives it back).
    void quitaAccionZonas(bool quitar)
    {
        // The row is kept and only its state changes, 22 for withdrawn and 20 for held. The filter
        // is the user alone, not the action, so any other special action given to user 7 would be
        // switched along with it.
        ejecutar(QStringLiteral("UPDATE UsuariosAListsEspeciales SET Estado = %1 WHERE Id_Usuario = 7")
                     .arg(quitar ? 22 : 20));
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
        CreaDtModEmpresas();
        QVERIFY(CreaClasesEmpresaPorDefecto(1));
        // Fixed ids, because the zones, the documents and the filters of the tests refer to them.
        // V01 has no category, so a filter by seller category 7 can only reach V02.
        ejecutar(QStringLiteral("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, Clase, "
                                "Estado, Id_Categoria, Direccion, "
                                "Localidad, Telefono) VALUES "
                                "(1, 1, 'V01', 'Vendedor Uno', 'V', 20, NULL, NULL, NULL, NULL), "
                                "(2, 1, 'V02', 'Vendedor Dos', 'V', 20, 7, NULL, NULL, NULL), "
                                "(11, 1, 'C01', 'Almacén Norte', 'C', 20, 5, 'Mitre 10', 'Rosario', '4400'), "
                                "(12, 1, 'C02', 'Bazar Sur', 'C', 20, 6, 'Roca 5', 'Funes', '4500'), "
                                "(13, 1, 'R01', 'Expreso Oeste', 'R', 20, 6, 'Ruta 9', 'Roldán', '4600')"));
        ejecutar(QStringLiteral("INSERT INTO Zonas (Id_Zona, Id_Entidad, Codigo, Descripcion, Estado) VALUES "
                                "(1, 1, 'Z1', 'Centro', 20), (2, 1, 'Z2', 'Oeste', 20)"));
        ejecutar(QStringLiteral("INSERT INTO Empresas_Zonas (Id_Empresa, Id_Zona, Estado) VALUES "
                                "(11, 1, 20), (12, 1, 20), (13, 2, 20)"));
        // Saldo differs from Total in each row (100 against 121 in the first), so a report that
        // added up the wrong column would fail. Document 3 is the only one in state 1, and 7 and 8
        // cover the two ways of having no seller, NULL and 0.
        ejecutar(QStringLiteral(
            "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, TipoComprobante, NroPtoVta, "
            "NroComprobante, Fecha, Vence, Id_Empresa, CodigoEmpresa, NombreEmpresa, Id_Vendedor, SubTotal, "
            "Total, "
            "Saldo, Estado) VALUES "
            "(1, 1, 1, 12, '0001', '1', '2026-10-05', '2026-11-05', 11, 'C01', 'Almacén Norte', 1, 100, 121, "
            "100, 2), "
            "(2, 1, 1, 12, '0001', '2', '2026-10-20', '2026-11-20', 11, 'C01', 'Almacén Norte', 1, 50, 60.5, "
            "50, 2), "
            "(3, 1, 1, 12, '0001', '3', '2026-10-21', '2026-11-21', 11, 'C01', 'Almacén Norte', 1, 70, 84.7, "
            "70, 1), "
            "(4, 1, 1, 12, '0001', '4', '2026-10-06', '2026-11-06', 12, 'C02', 'Bazar Sur', 2, 40, 48.4, 40, "
            "2), "
            "(5, 1, 1, 12, '0001', '5', '2026-10-07', '2026-11-07', 13, 'R01', 'Expreso Oeste', 2, 10, 12.1, "
            "10, 2), "
            "(6, 1, 1, 12, '0001', '6', '2026-08-01', '2026-09-01', 11, 'C01', 'Almacén Norte', 2, 5, 6.05, "
            "5, 2), "
            "(7, 1, 1, 12, '0001', '7', '2026-10-08', '2026-11-08', 12, 'C02', 'Bazar Sur', NULL, 20, 24.2, "
            "20, 2), "
            "(8, 1, 1, 12, '0001', '8', '2026-10-09', '2026-11-09', 12, 'C02', 'Bazar Sur', 0, 30, 36.3, 30, "
            "2)"));
        // The same id is written in the INSERT below and in quitaAccionZonas; the three have to
        // change together.
        UsuarioActivo.IdUsuario = 7;
        // The action's id is looked up by name in the shared zttables database, so the test does
        // not depend on its number. If the name were not found, the SELECT would insert nothing
        // and the user would lack the action.
        ejecutar(QStringLiteral(
            "INSERT INTO UsuariosAListsEspeciales (Id_Usuario, Id_AListEsp) SELECT 7, Id_AListEsp "
            "FROM zttables.ActionsListsEspeciales WHERE ActionListName = 'ActEmpresasZonasDatos'"));
    }
    // The PDF destination is cleared first, since the functions the tests install refer to their
    // local variables. The rest is taken down in the reverse of the order in which initTestCase
    // set it up.
    void cleanupTestCase()
    {
        SetDestinoPdfImpagos(nullptr);
        LiberaDtModEmpresas();
        m_firma.liberar();
    }
    // Each test or data row starts with no messages, and cleanup checks that none is left, so a
    // test that expects messages compares them and then clears them itself.
    void init() { m_msj.limpiar(); }
    void cleanup() { m_firma.verificarSinMensajes(); }

    // Groups are chosen by every filter; under each, every unpaid document of the kinds, dates and
    // scope. A paid document is never listed.
    void grupos_data()
    {
        QTest::addColumn<TParamImpagos>("p");
        QTest::addColumn<QStringList>("grupos");
        QTest::addColumn<QStringList>("numeros");
        QTest::addColumn<QStringList>("totalesGrupo");
        QTest::addColumn<QString>("saldo");

        // Default parameters filter nothing. Inside a group the documents run by date, so number
        // 6, from August, comes before 1 and 2. The totals are 5 + 100 + 50 = 155, 40 + 20 + 30 =
        // 90 and 10, which make 255.
        TParamImpagos todos;
        QTest::newRow("por empresa, todo")
            << todos
            << QStringList { "C01 - Almacén Norte - Mitre 10 - Rosario - 4400",
                   "C02 - Bazar Sur - Roca 5 - Funes - 4500", "R01 - Expreso Oeste - Ruta 9 - Roldán - 4600" }
            << QStringList { "0001-00000006", "0001-00000001", "0001-00000002", "0001-00000004",
                   "0001-00000007", "0001-00000008", "0001-00000005" }
            << QStringList { "155.00", "90.00", "10.00" } << QStringLiteral("255.00");

        // Category 5 holds only C01. October leaves out document 6, and document 3 falls inside
        // the dates but is paid, so 100 + 50 = 150.
        TParamImpagos categoria;
        categoria.IdCat = 5;
        categoria.Desde = QDate(2026, 10, 1);
        categoria.Hasta = QDate(2026, 10, 31);
        QTest::newRow("categoría, octubre") << categoria << QStringList { "C01 - Almacén Norte - Mitre 10 - Rosario - 4400" }
                                            << QStringList { "0001-00000001", "0001-00000002" }
                                            << QStringList { "150.00" } << QStringLiteral("150.00");

        // The class chooses which sellers appear, not which documents. Only document 5 belongs to
        // a class R company and its seller is V02, so V02 is listed with all its documents: 5 + 40
        // + 10 = 55.
        TParamImpagos vendedores;
        vendedores.PorVendedores = true;
        vendedores.Clases = SetOfClasesEmpresas { 'R' };
        QTest::newRow("por vendedor, clase R") << vendedores << QStringList { "V02 - Vendedor Dos" }
                                               << QStringList { "0001-00000006", "0001-00000004", "0001-00000005" }
                                               << QStringList { "55.00" } << QStringLiteral("55.00");

        // Documents without a seller (none or 0) make one group of their own.
        TParamImpagos porVendedor;
        // The group without a seller has an empty header and sorts first: 20 + 30 = 50, then 100 +
        // 50 = 150 for V01 and 55 for V02, which again make 255.
        porVendedor.PorVendedores = true;
        QTest::newRow("por vendedor, todo")
            << porVendedor << QStringList { "", "V01 - Vendedor Uno", "V02 - Vendedor Dos" }
            << QStringList { "0001-00000007", "0001-00000008", "0001-00000001", "0001-00000002",
                   "0001-00000006", "0001-00000004", "0001-00000005" }
            << QStringList { "50.00", "150.00", "55.00" } << QStringLiteral("255.00");

        // The companies of a seller category's sellers: the header names the seller by its code.
        TParamImpagos categoriaVendedor;
        // Groups are still one per company, which is why V02 appears three times. Each group holds
        // only that seller's documents: C01 shows 5.00 and not the 155.00 it has without filters.
        categoriaVendedor.IdCatVen = 7;
        QTest::newRow("categoría de vendedor")
            << categoriaVendedor << QStringList { "V02", "V02", "V02" }
            << QStringList { "0001-00000006", "0001-00000004", "0001-00000005" }
            << QStringList { "5.00", "40.00", "10.00" } << QStringLiteral("55.00");

        // Both filters apply together: of the three companies V02 sold to, R01 is in zone 2 and
        // drops out, leaving 5 + 40 = 45.
        TParamImpagos zona;
        zona.IdVendedor = 2;
        zona.IdZona = 1;
        zona.OrderByNombreEmpresa = true;
        QTest::newRow("vendedor y zona") << zona
                                         << QStringList { "C01 - Almacén Norte - Mitre 10 - Rosario - 4400",
                                                "C02 - Bazar Sur - Roca 5 - Funes - 4500" }
                                         << QStringList { "0001-00000006", "0001-00000004" }
                                         << QStringList { "5.00", "40.00" } << QStringLiteral("45.00");
    }
    void grupos()
    {
        QFETCH(TParamImpagos, p);
        QFETCH(QStringList, grupos);
        QFETCH(QStringList, numeros);
        QFETCH(QStringList, totalesGrupo);
        QFETCH(QString, saldo);
        int documentos = 0;
        const TReporteCompuesto r = ComponerImpagos(p, &documentos);
        QCOMPARE(textos(r, QStringLiteral("Grupo")), grupos);
        QCOMPARE(textos(r, QStringLiteral("NroComprobanteLegal")), numeros);
        QCOMPARE(textos(r, QStringLiteral("TotalGrupo")), totalesGrupo);
        // The count is checked twice: as returned through the pointer and as printed. The printed
        // count and the total balance are read from the last page, where the report closes.
        QCOMPARE(documentos, numeros.size());
        QCOMPARE(r.paginas.last().Texto(QStringLiteral("Cantidad")), QString::number(numeros.size()));
        QCOMPARE(r.paginas.last().Texto(QStringLiteral("TotalSaldo")), saldo);
        QCOMPARE(textos(r, QStringLiteral("Fecha")).value(0).size(), 8); // dd/mm/yy
        // The label follows the header text: a seller category also gives the seller label,
        // although its groups are companies.
        QCOMPARE(textos(r, QStringLiteral("RotuloGrupo")).value(0),
            p.PorVendedores || p.IdCatVen ? QStringLiteral("Vendedor : ") : QStringLiteral("Empresa :"));
    }

    void titulo()
    {
        TParamImpagos p;
        p.IdVendedor = 2;
        p.CodVendedor = QStringLiteral("V02");
        p.NombreVendedor = QStringLiteral("Vendedor Dos");
        p.IdZona = 1;
        p.CodZona = QStringLiteral("Z1");
        p.Desde = QDate(2026, 10, 1);
        p.Hasta = QDate(2026, 10, 31);
        QCOMPARE(TituloImpagos(p, QStringLiteral("Vendedor")),
            QStringLiteral("Reporte Comprobantes Impagos  del Vendedor (V02) Vendedor Dos Zona :Z1 desde 01/10/2026 al 31/10/2026"));
        // The same parameters with a category added: the seller part disappears from the title
        // although IdVendedor is still set, while the zone and the dates stay. The double spaces
        // belong to the expected text.
        p.IdCat = 5;
        p.Cat = QStringLiteral("Mayoristas");
        QCOMPARE(TituloImpagos(p, QStringLiteral("Vendedor")),
            QStringLiteral("Reporte Comprobantes Impagos  Categoria ( Mayoristas )  Zona :Z1 desde 01/10/2026 al 31/10/2026"));
    }

    void sinResultado()
    {
        ImprimeImpagosPorVendedorEmpresa(1, SCVentas); // the seller has no document of its own
        QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("Consulta sin Resultado.") });
        // Cleared so that the two calls below are judged on their own: with company 0 or with no
        // kinds the report has to end without any message, which cleanup verifies.
        m_msj.limpiar();
        ImprimeImpagosPorVendedorEmpresa(0, SCVentas);
        ImprimeImpagosPorVendedorEmpresa(11, SetOfTipoComprobante {});
    }

    // Answering No to the previews prints one report per zone and seller with documents.
    void porZonasSinPrevisualizar()
    {
        QTemporaryDir carpeta;
        int n = 0;
        // Called once for each report that is printed, so n counts the reports and each one gets
        // its own file name.
        SetDestinoPdfImpagos([&] { return carpeta.filePath(QStringLiteral("impagos%1.pdf").arg(++n)); });
        // Answers are queued before the run, in the order of the questions: Yes to going on, No to
        // previewing each report.
        m_msj.responder(mrYes);
        m_msj.responder(mrNo);
        ImprimeImpagosPorZonas();
        // The function refers to carpeta and n, which die with this test, so it is removed before
        // the first check that could return early.
        SetDestinoPdfImpagos(nullptr);
        // Z1: V01 (C01) and V02 (C01, C02); Z2: V02 (R01).
        QCOMPARE(n, 3);
        for (int i = 1; i <= n; ++i) {
            QFile f(carpeta.filePath(QStringLiteral("impagos%1.pdf").arg(i)));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.read(5) == "%PDF-");
        }
        // Only the two questions are compared; whatever message may come after them is left out of
        // the check.
        QCOMPARE(m_msj.textos().mid(0, 2),
            (QStringList { QStringLiteral("Este procedimiento generará múltiples informes y puede tomar tiempo. Desea continuar?"),
                QStringLiteral("Este procedimiento puede generar múltiples informes,\r        desea previsualizar cada uno de estos?") }));
        m_msj.limpiar();
    }

    // The per-seller report as a PDF file a reader opens; NV_PDF_IMPAGOS keeps it for a person to
    // look at.
    void pdfPorVendedor()
    {
        TParamImpagos p;
        p.PorVendedores = true;
        // The fallback path is used only when the variable is not set at all; a variable set to an
        // empty text would give an empty file name.
        const QString archivo = qEnvironmentVariable("NV_PDF_IMPAGOS", m_firma.archivo(QStringLiteral("impagos.pdf")));
        QVERIFY(GuardarReportePdf(ComponerImpagos(p), archivo));
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(5) == "%PDF-");
    }

    void porZonasSinZonas()
    {
        ejecutar(QStringLiteral("UPDATE Zonas SET Estado = 22"));
        m_msj.responder(mrYes);
        ImprimeImpagosPorZonas();
        // Restored before the check, since the other tests need both zones active and a failed
        // QCOMPARE would skip this line.
        ejecutar(QStringLiteral("UPDATE Zonas SET Estado = 20"));
        QCOMPARE(m_msj.textos().last(), QStringLiteral("No se encuentran Zonas disponibles."));
        m_msj.limpiar();
    }

    // The questions through the real dialogs, in their order: Cancel of the kinds or of a company
    // choice ends the run, Cancel of the dates goes back to the kinds; the zone picker is offered
    // only to a user who holds the zones action.
    void preguntas_data()
    {
        // entrada selects the entry point run by preguntas. pasos has one action for each dialog,
        // in the order they open; respuestas feeds the message boxes; vistos lists the dialog
        // titles expected in that same order.
        QTest::addColumn<int>("entrada");
        QTest::addColumn<QList<Accion>>("pasos");
        QTest::addColumn<QList<int>>("respuestas");
        QTest::addColumn<QStringList>("vistos");
        const QString tipos = QStringLiteral("Tipo de Comprobantes y Estados");
        const QString fechas = QStringLiteral("Comprobantes Impagos entre Fechas");
        const QString reporte = QStringLiteral("Listado Comprobantes Impagos Por Vendedor");
        QTest::newRow("por empresa: cancela los tipos")
            << 0 << QList<Accion> { cancela() } << QList<int> {} << QStringList { tipos };
        QTest::newRow("por empresa: cancela la empresa")
            << 0 << QList<Accion> { acepta(), cancela() } << QList<int> { mrYes }
            << QStringList { tipos, QStringLiteral("Muestra Empresas") };
        // Answering No leads to the company class dialog instead of the company browser. The dates
        // are then cancelled, the kinds come back, and the fourth step cancels them to end the
        // run.
        QTest::newRow("por empresa: cancela las fechas y vuelve a los tipos")
            << 0 << QList<Accion> { acepta(), acepta(), cancela(), cancela() } << QList<int> { mrNo }
            << QStringList { tipos, QStringLiteral("Clase de Empresa"), fechas, tipos };
        // Answering Yes opens the company browser, where C01 is chosen. The last step only closes
        // the report dialog.
        QTest::newRow("por empresa: una empresa, hasta el reporte")
            << 0 << QList<Accion> { todosLosTipos(), empresa(QStringLiteral("C01")), sinFechas(), cancela() }
            << QList<int> { mrYes }
            << QStringList { tipos, QStringLiteral("Muestra Empresas"), fechas, reporte };
        // The steps are positional, so the second pass through the kinds needs its own action;
        // this time every kind is ticked and the run goes on to the report.
        QTest::newRow("por vendedor: cancela las fechas y vuelve a los tipos")
            << 1 << QList<Accion> { acepta(), cancela(), todosLosTipos(), sinFechas(), cancela() }
            << QList<int> {} << QStringList { tipos, fechas, tipos, fechas, reporte };
        QTest::newRow("por categoría: cancela las fechas")
            << 2 << QList<Accion> { cancela() } << QList<int> {}
            << QStringList { QStringLiteral("Comprobantes entre Fechas") };
        // Five steps: dates, seller, category, zone and report. Cancelling the category or the
        // zone does not end this run, since the report dialog still opens after them.
        const QList<Accion> categoria { sinFechas(), vendedor(QStringLiteral("V02")), cancela(), cancela(),
            cancela() };
        QTest::newRow("por categoría, con la acción de zonas")
            << 2 << categoria << QList<int> { mrNo }
            << QStringList { QStringLiteral("Comprobantes entre Fechas"),
                   QStringLiteral("Seleccione Vendedor"),
                   QStringLiteral("Seleccione una Categoria de Empresa"),
                   QStringLiteral("Seleccione la Zona"), reporte };
        QTest::newRow("por categoría, sin la acción de zonas")
            << 3 << categoria.mid(0, 4) << QList<int> { mrNo }
            << QStringList { QStringLiteral("Comprobantes entre Fechas"),
                   QStringLiteral("Seleccione Vendedor"),
                   QStringLiteral("Seleccione una Categoria de Empresa"), reporte };
    }

    void preguntas()
    {
        QFETCH(int, entrada);
        QFETCH(QList<Accion>, pasos);
        QFETCH(QList<int>, respuestas);
        QFETCH(QStringList, vistos);
        // Entry 3 is the category run again, through the default branch of the switch, but with
        // the zones action withdrawn.
        const bool zonas = entrada != 3;
        if (!zonas)
            quitaAccionZonas(true);
        for (int r : respuestas)
            m_msj.responder(r);
        QStringList abiertos;
        QObject ambito;
        // Armed before the run, because the functions below work through their dialogs and return
        // only once those are closed.
        alAbrirseEnOrden(nullptr, &abiertos, pasos, &ambito);
        switch (entrada) {
        case 0:
            ImprimeImpagosPorVendedor();
            break;
        case 1:
            ImprimeImpagosAgrupadosPorVendedor();
            break;
        default:
            ImprimeImpagosPorCategoria();
        }
        // Given back before the comparison, so that a failing row does not leave the next ones
        // without the action.
        if (!zonas)
            quitaAccionZonas(false);
        QCOMPARE(abiertos, vistos);
        m_msj.limpiar();
    }

    // Without the zones action no zone is available for the run by zones: nothing is printed.
    void porZonasSinLaAccion()
    {
        QTemporaryDir carpeta;
        int n = 0;
        // Installed only to count: it would be asked for a path if a report were printed, so n
        // staying at 0 shows that none was.
        SetDestinoPdfImpagos([&] { return carpeta.filePath(QStringLiteral("impagos%1.pdf").arg(++n)); });
        quitaAccionZonas(true);
        m_msj.responder(mrYes);
        ImprimeImpagosPorZonas();
        quitaAccionZonas(false);
        SetDestinoPdfImpagos(nullptr);
        QCOMPARE(n, 0);
        QCOMPARE(m_msj.textos().last(), QStringLiteral("No se encuentran Zonas disponibles."));
        m_msj.limpiar();
    }
};

QTEST_MAIN(TstImpagosPorVendedor)
#include "tst_ImpagosPorVendedor.moc"
