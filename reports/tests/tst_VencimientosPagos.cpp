// Unpaid documents by due date, documents carrying an article and paid documents, checked on the
// laid-out pages against a firm database. Fixture (own company 1, branch 1):
//   customer 11 "C01" class C with its contact data, customer 12 "R01" class R;
//   sellers 21 "V01" (dollars, worth 400, category 5), 22 "V02" (pesos, category 5),
//   23 "V03" (pesos, category 6).
//   documents (type, number, date, due, state, point of sale):
//     1 FactA 9   03-05 04-10 unpaid pos 1      6 FactB 2   03-05 04-12 unpaid pos 1
//     2 FactA 4   03-01 04-20 unpaid pos 2      7 FactA 10  03-05 04-11 unpaid pos 1 (class R)
//     3 FactA 5   03-05 04-15 paid on 04-18 by V01, commission 10.00 at a rate of 200
//     4 FactA 6   03-06 05-10 unpaid (due out of the range)
//     5 FactA 7   03-06 no due date, unpaid
//     8 own company 2, unpaid, due 04-10: never listed
//     9 FactB 3   03-07 04-12 paid on 04-10 by V02, commission 10.00 at a rate of 1
//    10 FactA 8   03-08 04-01 paid on 04-11 by V03
//   article 501 on three lines of document 1 and on one of 3 and 6; article 502 on document 2.

#include "ComprobantesRptVencimientosPagos.h"
#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "ReporteListado.h"
#include "TiposComprobantes.h"
#include "Usuarios.h"

#include <QCheckBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

// Expected amounts are formatted by TextoImporteReporte instead of being typed as text, so a check
// states only the number and leaves decimals and separators to that function.
QString importe(double v)
{
    return TextoImporteReporte(v);
}

// The statement from its WHERE on, after a SELECT written with the stored functions, with the
// lines the joins wrote in another way written back as the functions do.
QStringList formaFunciones(
    const QString& select, const QStringList& joins, const QList<std::pair<QString, QString>>& cambios = {})
{
    QStringList f { select };
    // Everything before the first line that starts with WHERE is dropped, because the given SELECT
    // brings its own columns and FROM. The search is case-sensitive and ignores indentation. With
    // no such line the index reaches the end and the result is the SELECT alone.
    int where = 0;
    while (where < joins.size() && !joins[where].trimmed().startsWith(QLatin1String("WHERE")))
        ++where;
    // Each line is taken by value, so the replacements touch a copy and the joins list stays as it
    // was. A text to replace that isn't found changes nothing, so the pairs must match the
    // generated SQL letter by letter.
    for (QString l : joins.mid(where)) {
        for (const auto& [de, a] : cambios)
            l.replace(de, a);
        f << l;
    }
    return f;
}

// With NV_CAPTURAS naming a folder, the laid-out report is written there as a PDF, to look at.
void guardarParaVer(const TReporteCompuesto& r, const QString& nombre)
{
    // The variable reads as empty when it isn't set, so an ordinary run writes no file here.
    const QString carpeta = qEnvironmentVariable("NV_CAPTURAS");
    if (!carpeta.isEmpty())
        GuardarReportePdf(r, carpeta + u'/' + nombre + QStringLiteral(".pdf"));
}

} // namespace

// The fixture is built once in initTestCase and the tests only read its rows, so they don't depend
// on each other's order. What they do share is the preview hook and m_vistos: a test that takes
// the hook away must put it back before it ends.
class TstVencimientosPagos : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_vencimientospagos"), false };
    // Built from m_db and then used to bind m_msj, so these three members must stay declared in
    // this order.
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
    // Reports that reach the preview hook, in order of arrival. The lambda set in initTestCase
    // appends to it and init empties it before each test.
    QList<TReporteCompuesto> m_vistos;

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }

    // Both statements give the same rows in the same order, value by value.
    void comparar(const QStringList& joins, const QStringList& funciones, int filas)
    {
        // The first query runs the statement under test and the second the one written with the
        // stored functions. A failed check leaves only this helper, so the calling test goes on to
        // its next comparison.
        QSqlQuery a(m_db.db()), b(m_db.db());
        // The pieces are joined with line breaks, which also keep the last word of one line apart
        // from the first of the next.
        QVERIFY2(a.exec(joins.join(u'\n')), qPrintable(a.lastError().text()));
        QVERIFY2(b.exec(funciones.join(u'\n')), qPrintable(b.lastError().text() + funciones.join(u'\n')));
        // Both sizes are checked against a fixed number, since two empty results would otherwise
        // pass as equal.
        QCOMPARE(a.size(), filas);
        QCOMPARE(b.size(), filas);
        const QSqlRecord rb = b.record();
        // The two results advance together, so a difference in order fails as much as one in
        // values. Columns are looked up by name in the first query, which lets it list them in
        // another order. Values are compared as trimmed text, so NULL and an empty string count as
        // equal.
        while (b.next()) {
            QVERIFY(a.next());
            for (int c = 0; c < rb.count(); ++c)
                QCOMPARE(a.value(rb.fieldName(c)).toString().trimmed(), b.value(c).toString().trimmed());
        }
    }

    // Base parameters for the due-date tests: April 2026 and types 12 and 13, the two the fixture
    // uses. Alone they select documents 1, 2, 6 and 7; each test then adds its own filters to its
    // copy.
    static TParamRptVencimientos paramVencimientos()
    {
        TParamRptVencimientos p;
        p.Desde = QDate(2026, 4, 1);
        p.Hasta = QDate(2026, 4, 30);
        p.Tipos = QStringLiteral("12,13");
        p.TituloMovimientos = QStringLiteral("Vendidos");
        return p;
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1, 2), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        InicTiposComprobantes(1);
        // This value is what converts the commission of document 3: 10.00 at the document's rate
        // of 200, divided by 400, gives the 5.00 expected in pagos.
        ejecutar(QStringLiteral("UPDATE Divisas SET Valor = 400 WHERE Codigo = 'D'"));
        // Each code is used once here, as the sub-selects by Codigo in joinIgualAFunciones need: a
        // sub-select used as a value may return one row at most. Only V01 has currency 'D', and
        // V03 is the one seller outside category 5.
        ejecutar(QStringLiteral("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, Clase, "
                                "Direccion, Localidad, Provincia, "
                                "Telefono, Contacto, Divisa, Id_Categoria, Estado) VALUES "
                                "(11, 1, 'C01', 'Almacén Norte', 'C', 'Mitre 120', 'Rosario', 'Santa Fe', "
                                "'341-4445555', 'Marta', 'P', 0, 20),"
                                "(12, 1, 'R01', 'Expreso Oeste', 'R', '', '', '', '', '', 'P', 0, 20),"
                                "(21, 1, 'V01', 'Vendedor Uno', 'V', '', '', '', '', '', 'D', 5, 20),"
                                "(22, 1, 'V02', 'Vendedor Dos', 'V', '', '', '', '', '', 'P', 5, 20),"
                                "(23, 1, 'V03', 'Vendedor Tres', 'V', '', '', '', '', '', 'P', 6, 20)"));
        // id, own company, point of sale, type, number, date, due, company, state, paid on, seller,
        // commission, rate
        struct Doc {
            int id, entidad, pto, tipo, numero;
            // A null pointer in vence or pago is stored as SQL NULL. In the same way a vendedor of
            // 0 means no seller: its id becomes NULL and its code an empty string.
            const char *fecha, *vence;
            int empresa, estado;
            const char* pago;
            int vendedor;
            double comision, cotizacion;
        };
        // State 2 marks the unpaid rows and state 1 the paid ones, which are the same rows that
        // carry a payment date and a seller. The ids must agree with those in the Ventas rows
        // below.
        const Doc docs[] = {
            { 1, 1, 1, 12, 9, "2026-03-05", "2026-04-10", 11, 2, nullptr, 0, 0, 1 },
            { 2, 1, 2, 12, 4, "2026-03-01", "2026-04-20", 11, 2, nullptr, 0, 0, 1 },
            { 3, 1, 1, 12, 5, "2026-03-05", "2026-04-15", 11, 1, "2026-04-18", 21, 10, 200 },
            { 4, 1, 1, 12, 6, "2026-03-06", "2026-05-10", 11, 2, nullptr, 0, 0, 1 },
            { 5, 1, 1, 12, 7, "2026-03-06", nullptr, 11, 2, nullptr, 0, 0, 1 },
            { 6, 1, 1, 13, 2, "2026-03-05", "2026-04-12", 11, 2, nullptr, 0, 0, 1 },
            { 7, 1, 1, 12, 10, "2026-03-05", "2026-04-11", 12, 2, nullptr, 0, 0, 1 },
            { 8, 2, 1, 12, 11, "2026-03-05", "2026-04-10", 11, 2, nullptr, 0, 0, 1 },
            { 9, 1, 1, 13, 3, "2026-03-07", "2026-04-12", 11, 1, "2026-04-10", 22, 10, 1 },
            { 10, 1, 1, 12, 8, "2026-03-08", "2026-04-01", 11, 1, "2026-04-11", 23, 4, 1 },
        };
        QStringList filas;
        for (const Doc& d : docs) {
            // Any company other than 11 is written as R01, so a third customer in the table would
            // need its own case here.
            const QString e = d.empresa == 11 ? QStringLiteral("'C01', 'Almacén Norte'")
                                              : QStringLiteral("'R01', 'Expreso Oeste'");
            // The quotes are added here and not in the template, because a quoted NULL would be a
            // string and not a missing date.
            const auto fecha = [](const char* f) {
                return f ? QStringLiteral("'%1'").arg(QLatin1String(f)) : QStringLiteral("NULL");
            };
            // The amounts are multiples of the id, so a total tells which documents were added: 1,
            // 2, 6 and 7 give 121 * 16 = 1936. The arg calls must follow the marker numbers, since
            // each one fills the lowest marker left, and every repetition of it. The two dates in
            // one call fill %6 and %7.
            filas << QStringLiteral(
                "(%1, %2, 1, %3, %4, '000%3', '%5', %6, %7, %8, %9, '20-1-1', 100 * %1, 21 * %1, "
                "121 * %1, 60 * %1, %10, %11, %12, %13, %14, %15, 'P')")
                         .arg(d.id)
                         .arg(d.entidad)
                         .arg(d.pto)
                         .arg(d.tipo)
                         .arg(d.numero)
                         .arg(fecha(d.fecha), fecha(d.vence))
                         .arg(d.empresa)
                         .arg(e)
                         .arg(d.estado)
                         .arg(fecha(d.pago))
                         .arg(d.vendedor ? QString::number(d.vendedor) : QStringLiteral("NULL"))
                         .arg(d.vendedor ? QStringLiteral("'V0%1'").arg(d.vendedor - 20)
                                         : QStringLiteral("''"))
                         .arg(d.comision)
                         .arg(d.cotizacion);
        }
        ejecutar(
            QStringLiteral(
                "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComprobante, "
                "NroPtoVta, NroComprobante, Fecha, Vence, Id_Empresa, CodigoEmpresa, NombreEmpresa, NroCUIT, "
                "SubTotal, IVA, Total, Saldo, Estado, FechaPago, Id_Vendedor, CodigoVendedor, "
                "ImporteComisionVendedor, CotizacionDivisa, Divisa) VALUES ")
            + filas.join(u','));
        // Runs after the insert because it updates its rows: documents 3, 9 and 10, the ones with
        // a seller. The commission amounts are stored on their own and aren't worked out from this
        // percentage.
        ejecutar(
            QStringLiteral("UPDATE Facturas SET PorcComisionVendedor = 2.5 WHERE Id_Vendedor IS NOT NULL"));
        // The three lines of document 1 would list it three times in a plain join with Ventas.
        // Document 2 carries only article 502, so it must stay out when 501 is asked for.
        ejecutar(QStringLiteral(
            "INSERT INTO Ventas (Id_Comprobante, NroDeRenglon, Id_Articulo, CodigoArticulo, Cantidad, "
            "Fecha, Estado) VALUES (1, 1, 501, 'A501', 1, '2026-03-05', 20), (1, 2, 501, 'A501', 2, "
            "'2026-03-05', 20), (1, 3, 501, 'A501', 3, '2026-03-05', 20), (3, 1, 501, 'A501', 1, "
            "'2026-03-05', 20), (6, 1, 501, 'A501', 1, '2026-03-05', 20), (2, 1, 502, 'A502', 1, "
            "'2026-03-01', 20)"));
        // The session user keeps to the active own company and branch.
        UsuarioActivo.IdUsuario = 7;
        // Document 8 fits the due-date report in type, state and due date, so its own company is
        // all that keeps it off the list.
        UsuarioActivo.FiltraSisXEntActiva = true;
        UsuarioActivo.FiltraSisXSucActiva = true;
        // With this hook set, a previewed report is added to m_vistos instead of opening a window
        // that would wait for a user. The lambda holds this, so cleanupTestCase must remove it
        // before the object goes away.
        FijarVistaPreviaReportes([this](const TReporteCompuesto& r) { m_vistos << r; });
    }
    void cleanupTestCase()
    {
        // The hook and the active user are global and outlive the tests, so both are reset before
        // the firm is released.
        FijarVistaPreviaReportes(nullptr);
        UsuarioActivo = TRUsuario {};
        m_firma.liberar();
    }
    void init()
    {
        // init also runs before each data row of vencimientos, so neither messages nor reports
        // carry over from one row to the next.
        m_msj.limpiar();
        m_vistos.clear();
    }
    // Runs after each test and each data row, so the tests need no check of their own for
    // messages.
    void cleanup() { m_firma.verificarSinMensajes(); }

    // The joins give, row by row and value by value, what the stored functions and sub-selects give.
    void joinIgualAFunciones()
    {
        TParamRptVencimientos v = paramVencimientos();
        // Class C leaves out document 7, whose customer is of class R, so three of the four
        // documents in range remain.
        v.Filtro.ClaseEmpresa = u'C';
        // The part from WHERE on comes from the tested statement itself, so this compares the
        // joined columns, while the rows a filter selects are checked in the tests below. EC.Clase
        // has to be rewritten because the second statement has no EC in its FROM.
        comparar(SqlRptVencimientos(v),
            formaFunciones(
                QStringLiteral(
                    "SELECT F.Fecha, F.Vence, GetNombreAbrevComprobante(F.TipoComprobante) AS "
                    "TipoComprobante, "
                    "CONCAT(F.NroPtoVta,'-',LPAD(F.NROCOMPROBANTE,8,'0')) AS NroComprobanteLegal, "
                    "F.CodigoEmpresa, "
                    "F.NombreEmpresa, (SELECT Contacto FROM Empresas WHERE Codigo = F.CodigoEmpresa) AS "
                    "ContactoEmpresa, "
                    "(SELECT Direccion FROM Empresas WHERE Codigo = F.CodigoEmpresa) AS DireccionEmpresa, "
                    "(SELECT Localidad FROM Empresas WHERE Codigo = F.CodigoEmpresa) AS LocalidadEmpresa, "
                    "(SELECT Provincia FROM Empresas WHERE Codigo = F.CodigoEmpresa) AS ProvinciaEmpresa, "
                    "(SELECT Telefono FROM Empresas WHERE Codigo = F.CodigoEmpresa) AS TelEmpresa, F.Total, "
                    "F.Saldo, "
                    "F.Estado, GetNombreEstado(F.Estado) AS EstadoComprobante FROM FACTURAS AS F"),
                SqlRptVencimientos(v),
                { { QStringLiteral("EC.Clase"), QStringLiteral("GetIdClaseEmpresa(F.Id_Empresa)") } }),
            3);

        TParamRptConArticulo a;
        a.Desde = QDate(2026, 1, 1);
        a.Hasta = QDate(2026, 12, 31);
        a.Articulo.IdArticulo = 501;
        // The second statement joins VENTAS and gets document 1 three times, which DISTINCT brings
        // down to one; the IN of the first never repeats it. Both give documents 1, 3 and 6. The
        // rewritten condition drops the dates of the lines, which changes nothing here because all
        // of them fall in 2026.
        comparar(SqlRptConArticulo(a),
            formaFunciones(
                QStringLiteral(
                    "SELECT DISTINCT GetNombreAbrevComprobante(F.TipoComprobante) AS TipoAbrev, "
                    "CONCAT(F.NroPtoVta,'-',LPAD(F.NROCOMPROBANTE,8,'0')) AS NroComprobanteLegal, F.Fecha, "
                    "F.Vence, "
                    "F.NombreEmpresa, F.NroCuit, F.SubTotal, F.IVA, F.IVARNI, F.Total, F.Saldo, "
                    "GetNombreEstado(F.Estado) AS EstadoComprobante FROM FACTURAS AS F, VENTAS AS V"),
                SqlRptConArticulo(a),
                { { QStringLiteral("F.Id_Comprobante IN (SELECT V.Id_Comprobante FROM Ventas AS V WHERE "
                                   "V.Id_Articulo = 501"
                                   " AND V.Fecha >= '2026-01-01' AND V.Fecha <= '2026-12-31')"),
                    QStringLiteral("(F.Id_Comprobante=V.Id_Comprobante) and (V.Id_Articulo=501)") } }),
            3);

        // Serves both payment reports, which are compared over the same columns. DATEDIFF takes
        // the due date from the payment date, so an early payment is negative: 04-10 against 04-12
        // gives -2.
        const QString selectPagos = QStringLiteral(
            "SELECT F.Fecha, GetNombreAbrevComprobante(F.TipoComprobante) AS TipoComprobante, "
            "CONCAT(F.NroPtoVta,'-',LPAD(F.NROCOMPROBANTE,8,'0')) AS NroComprobanteLegal, F.CodigoEmpresa, "
            "F.NombreEmpresa, F.Total, F.CodigoVendedor, (SELECT Nombre FROM Empresas WHERE Id_Empresa = "
            "F.Id_Vendedor) "
            "AS NombreVendedor, F.PorcComisionVendedor, PasarADivisaXCotizaciones(F.ImporteComisionVendedor, "
            "F.CotizacionDivisa, GetValorDivisa(GetDivisaEmpresa(F.Id_Vendedor))) AS "
            "ImporteComisionVendedor, F.Divisa, "
            "F.Vence, F.FechaPago, DATEDIFF(F.FechaPago,F.Vence) AS DifDias FROM FACTURAS AS F");
        TParamRptPagos p;
        p.Desde = QDate(2026, 4, 1);
        p.Hasta = QDate(2026, 4, 30);
        // Documents 3, 9 and 10 were paid in April. The WHERE needs no rewriting here, as its text
        // also runs with F alone.
        comparar(SqlRptPagos(p), formaFunciones(selectPagos, SqlRptPagos(p)), 3);
        TParamRptPagosXVendedor c;
        c.Desde = p.Desde;
        c.Hasta = p.Hasta;
        c.IdCategoria = 5;
        // Category 5 holds V01 and V02, so documents 3 and 9 remain and document 10, sold by V03,
        // drops out.
        comparar(SqlRptPagosXVendedor(c),
            formaFunciones(selectPagos, SqlRptPagosXVendedor(c),
                { { QStringLiteral("VE.Id_Categoria"),
                    QStringLiteral("GetIdCategoriaEmpresa(F.Id_Vendedor)") } }),
            2);
    }

    // Only unpaid documents with a due date inside the range, by issue date, type and number (9
    // before 10); the points of sale of either dialog restrict it when chosen.
    void vencimientos_data()
    {
        // The points of sale come from two dialogs and are kept in separate parameters, so each
        // row fills one, the other, both or neither.
        QTest::addColumn<QString>("ptosMovimientos");
        QTest::addColumn<QString>("ptosFiltro");
        QTest::addColumn<QStringList>("numeros");
        // These are documents 2, 1, 7 and 6. Document 2 has the earliest date; the others share
        // 03-05, where type 12 goes before 13. Numbers 9 and 10 agree in date and type, and
        // comparing them as text would put 10 first.
        const QStringList todos { QStringLiteral("0002-00000004"), QStringLiteral("0001-00000009"),
            QStringLiteral("0001-00000010"), QStringLiteral("0001-00000002") };
        QTest::newRow("todos") << QString() << QString() << todos;
        QTest::newRow("movimientos") << QStringLiteral("2") << QString() << QStringList { todos[0] };
        QTest::newRow("filtro") << QString() << QStringLiteral("1") << todos.mid(1);
        // Both restrictions apply together: no document is on point 2 and on point 1 at once, so
        // the list is empty.
        QTest::newRow("ambos") << QStringLiteral("2") << QStringLiteral("1") << QStringList {};
    }
    void vencimientos()
    {
        QFETCH(QString, ptosMovimientos);
        QFETCH(QString, ptosFiltro);
        QFETCH(QStringList, numeros);
        TParamRptVencimientos p = paramVencimientos();
        p.IdsPtosVta = ptosMovimientos;
        p.Filtro.IdsPtoVtaIN = ptosFiltro;
        int filas = 0;
        const TReporteCompuesto r = ComponerRptVencimientos(p, &filas);
        QCOMPARE(filas, numeros.size());
        // The row without documents gets here too, so even an empty report must have a first page.
        // The reference points into r, which has to outlive it.
        const TPaginaReporte& pg = r.paginas.first();
        QStringList vistos = pg.Textos(QStringLiteral("NroComprobanteLegal"));
        // The cell may carry other text before the number, so only its last 13 characters are
        // kept: four for the point of sale, the hyphen and eight for the number.
        for (QString& n : vistos)
            n = n.right(13);
        QCOMPARE(vistos, numeros);
        // These values hold only for the unrestricted row. Its first line is document 2, of
        // customer 11, the one with an address, a telephone and a contact.
        if (filas == 4) {
            QCOMPARE(pg.Textos(QStringLiteral("Domicilio")).first(),
                QStringLiteral("Mitre 120 - Rosario - Santa Fe"));
            QCOMPARE(pg.Textos(QStringLiteral("TelContacto")).first(), QStringLiteral("341-4445555 / Marta"));
            // The ids add up to 16, so the total is 121 * 16 = 1936 and the balance below is 60 *
            // 16 = 960.
            QCOMPARE(pg.Texto(NombresListado::TotalFinal + QStringLiteral("Total")),
                importe(121 * (2 + 1 + 7 + 6)));
            QCOMPARE(pg.Texto(NombresListado::TotalFinal + QStringLiteral("Saldo")),
                importe(60 * (2 + 1 + 7 + 6)));
            QCOMPARE(pg.Texto(NombresListado::CantReng), QStringLiteral("4"));
        }
    }

    void titulos()
    {
        TParamRptVencimientos p = paramVencimientos();
        QCOMPARE(TitulosRptVencimientos(p).titulo,
            QStringLiteral(
                "Reporte Vencimientos de Comprobantes Grupo Vendidos Impagos s Vencer de ClaseEmp: (*)"));
        p.Filtro.Empresa.IdEmpresa = 11;
        p.Filtro.Empresa.Codigo = QStringLiteral("C01");
        p.Filtro.Empresa.Nombre = QStringLiteral("Almacén Norte");
        p.Filtro.CodProvincia = 3;
        // A chosen company and province are named in the label, while the class left unset still
        // shows as (*).
        QCOMPARE(TitulosRptVencimientos(p).etiqueta,
            QStringLiteral("Comprobantes Grupo Vendidos Impagos a Vencer de la Empresa(C01)Almacén Norte de "
                           "Prov: (3) de "
                           "ClaseEmp: (*)"));
        TParamRptPagosXVendedor v;
        v.Desde = QDate(2026, 4, 1);
        v.Hasta = QDate(2026, 4, 30);
        v.Vendedor.IdEmpresa = 21;
        v.Vendedor.Codigo = QStringLiteral("V01");
        v.Vendedor.Nombre = QStringLiteral("Vendedor Uno");
        // The expected dates are formatted with the locale in use and its short format, so the
        // check isn't tied to one country's date order.
        const QString fechas = QStringLiteral(" del ") + QLocale().toString(v.Desde, QLocale::ShortFormat)
            + QStringLiteral(" al ") + QLocale().toString(v.Hasta, QLocale::ShortFormat);
        QCOMPARE(TitulosRptPagosXVendedor(v).titulo,
            QStringLiteral("Reporte Comprobantes de Venta Pagos del Vendedor (V01) Vendedor Uno") + fechas);
    }

    // A document whose article is on three of its lines is listed once and added once.
    void conArticulo()
    {
        TParamRptConArticulo p;
        p.Desde = QDate(2026, 3, 1);
        p.Hasta = QDate(2026, 3, 31);
        p.Articulo.IdArticulo = 501;
        // The id selects the rows and the code appears in the title, so a test that checks both
        // must fill both.
        p.Articulo.Codigo = QStringLiteral("A501");
        int filas = 0;
        const TReporteCompuesto r = ComponerRptConArticulo(p, &filas);
        guardarParaVer(r, QStringLiteral("con_articulo"));
        QCOMPARE(filas, 3);
        // The ids add up to 10, so the total is 1210; counting document 1 once for each of its
        // lines would give 121 * 12 = 1452.
        QCOMPARE(r.paginas.first().Texto(NombresListado::TotalFinal + QStringLiteral("Total")),
            importe(121 * (1 + 3 + 6)));
        QCOMPARE(r.paginas.first().Texto(NombresListado::TituloEtiqueta),
            QStringLiteral("Reporte Comprobantes con Artículo (A501) de ClaseEmp: (*)"));
        // A province narrows the documents, as its title says.
        p.Filtro.CodProvincia = 9;
        // Checked on the text of the statement because the fixture gives its documents no
        // province, so there are no rows of province 9 to count.
        QVERIFY(SqlRptConArticulo(p).contains(QStringLiteral("AND(F.CodigoProvincia = 9)")));
    }

    // Days paid after the due date (3, and -2 when early), the commission in the seller's currency
    // (10.00 at 200 for a seller whose currency is worth 400 is 5.00); by category, every seller of it.
    void pagos()
    {
        TParamRptPagos p;
        p.Desde = QDate(2026, 4, 1);
        p.Hasta = QDate(2026, 4, 30);
        int filas = 0;
        TReporteCompuesto r = ComponerRptPagos(p, &filas);
        guardarParaVer(r, QStringLiteral("pagos"));
        QCOMPARE(filas, 3);
        // The reference points into r, which is assigned again for the seller reports below, so it
        // must not be used after that.
        const TPaginaReporte& pg = r.paginas.first();
        // By payment date: 9 (04-10), 10 (04-11), 3 (04-18).
        QCOMPARE(pg.Textos(QStringLiteral("DifDias")),
            (QStringList { QStringLiteral("-2"), QStringLiteral("10"), QStringLiteral("3") }));
        // In the same order as the days. The commissions of 9 and 10, stored at a rate of 1 for
        // sellers in pesos, come out unchanged, and that of 3 is 10 * 200 / 400 = 5.
        QCOMPARE(pg.Textos(QStringLiteral("ImporteComisionVendedor")),
            (QStringList { importe(10), importe(4), importe(5) }));
        // Document 3 was paid last, so the last cell is that of V01. The column joins the seller's
        // code and name.
        QCOMPARE(pg.Textos(QStringLiteral("Vendedor")).last(), QStringLiteral("V01 Vendedor Uno"));
        QCOMPARE(pg.Textos(QStringLiteral("PorcComisionVendedor")).first(), importe(2.5));
        // Adds the converted amounts, 10 + 4 + 5 = 19; the stored ones would add up to 24.
        QCOMPARE(
            pg.Texto(NombresListado::TotalFinal + QStringLiteral("ImporteComisionVendedor")), importe(19));

        TParamRptPagosXVendedor c;
        c.Desde = p.Desde;
        c.Hasta = p.Hasta;
        c.IdCategoria = 5;
        r = ComponerRptPagosXVendedor(c, &filas);
        QCOMPARE(filas, 2);
        // The category goes back to 0 so that the seller alone selects the rows. V03 belongs to
        // category 6, and its only paid document is 10.
        c.IdCategoria = 0;
        c.Vendedor.IdEmpresa = 23;
        r = ComponerRptPagosXVendedor(c, &filas);
        QCOMPARE(filas, 1);
        QCOMPARE(r.paginas.first().Textos(QStringLiteral("DifDias")), QStringList { QStringLiteral("10") });
    }

    // The PDF of the due dates opens and carries the rows and the summary; the preview window
    // shows the laid-out pages.
    void pdfYVistaPrevia()
    {
        const TReporteCompuesto r = ComponerRptVencimientos(paramVencimientos());
        guardarParaVer(r, QStringLiteral("vencimientos"));
        const QString pdf = m_firma.archivo(QStringLiteral("vencimientos.pdf"));
        QVERIFY(GuardarReportePdf(r, pdf));
        QProcess texto;
        // Needs the pdftotext program on the path; if it can't be started, the wait returns false
        // and the test fails. The final hyphen sends the text to standard output, and -layout
        // keeps the cells of a row side by side.
        texto.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
        QVERIFY(texto.waitForFinished(30000));
        const QString salida = QString::fromUtf8(texto.readAllStandardOutput());
        QVERIFY2(salida.contains(QStringLiteral("Cantidad de Comprobantes : 4")), qPrintable(salida));
        QVERIFY(salida.contains(QStringLiteral("Mitre 120 - Rosario - Santa Fe")));
        QVERIFY(salida.contains(importe(121 * 16)));

        // The hook is taken away so that PrevisualizarReporte opens its real window.
        FijarVistaPreviaReportes(nullptr);
        bool vista = false;
        // Set up before the preview is called, because the handler is what closes the window. It
        // writes to vista by reference, and the flag stays false if no window opens or its title
        // is another one.
        alAbrirse([&vista](QDialog* d) {
            capturarVentana(d, QStringLiteral("vista_previa_vencimientos"));
            vista = d->windowTitle().startsWith(QStringLiteral("Reporte Vencimientos"));
            d->reject();
        });
        PrevisualizarReporte(r);
        // Put back before vista is checked, so that a failed check can't leave the next test
        // without the hook it relies on.
        FijarVistaPreviaReportes([this](const TReporteCompuesto& v) { m_vistos << v; });
        QVERIFY(vista);
    }

    // The entry asks the movements, the dates and the filters; a cancel anywhere shows nothing.
    void pasosDelMenu()
    {
        const auto vendidos = [](QDialog* d) {
            auto* c = hijo<QCheckBox>(d, "cxChkBoxVendidos");
            QVERIFY(c);
            c->click();
            pulsar(d, Qt::Key_F2);
        };
        // Chooses the option without dates and accepts through the dialog's own button where there
        // is one, so that whatever is tied to its click also runs. A dialog without that button is
        // accepted directly.
        const auto sinFechas = [](QDialog* d) {
            auto* s = hijo<QRadioButton>(d, "RdoBtnSinFechas");
            QVERIFY(s);
            s->click();
            if (auto* b = d->findChild<QPushButton*>(QStringLiteral("BtnAceptar")))
                b->click();
            else
                d->accept();
        };
        const auto acepta = [](QDialog* d) { d->accept(); };
        const auto cancela = [](QDialog* d) { d->reject(); };
        QStringList vistos;
        {
            QObject ambito;
            // The same three steps as the run below, except that the last dialog is cancelled,
            // after the movements and the dates have already been accepted.
            alAbrirseEnOrden(nullptr, &vistos, { vendidos, sinFechas, cancela }, &ambito);
            AbrirComprobantesRptVencimientos();
        }
        QVERIFY(m_vistos.isEmpty());
        {
            QObject ambito;
            alAbrirseEnOrden(nullptr, &vistos, { vendidos, sinFechas, acepta }, &ambito);
            AbrirComprobantesRptVencimientos();
        }
        // The list keeps growing over both runs, so its first three entries belong to the
        // cancelled one. The third title is compared with itself: its text is left open, but a
        // third window must have appeared, or the lists would differ in length.
        QCOMPARE(vistos.mid(0, 3),
            (QStringList { QStringLiteral("Movimientos a Incluir"),
                QStringLiteral("Comprobantes a Vencer Entre Fechas"), vistos.value(2) }));
        // A failed comparison returns from the test here, so the calls to first() below are not
        // reached with an empty list.
        QCOMPARE(m_vistos.size(), 1);
        // Without dates every unpaid document with a due date: 1, 2, 4, 6 and 7.
        QCOMPARE(m_vistos.first().paginas.first().filasDetalle, 5);
        // Only the beginning is compared, since the rest of the title depends on the filters.
        QVERIFY(m_vistos.first().titulo.startsWith(
            QStringLiteral("Reporte Vencimientos de Comprobantes Grupo Vendidos")));
    }
};

// Provides the main function that runs the private slots. The class is declared in a .cpp file, so
// the output of moc has to be included after it.
QTEST_MAIN(TstVencimientosPagos)
#include "tst_VencimientosPagos.moc"
