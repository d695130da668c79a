// Stored functions and procedures of a firm database, run on a database made by the program's own
// creation routine, with a small firm inserted by the test.

#include "CrearBaseDatos.h"
#include "NvTestDb.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

// The type lists of the classification functions, written out independently of the SQL.
QSet<int> rango(int desde, int hasta)
{
    // Both ends belong to the set, so rango(12, 20) holds nine types; with desde above hasta the
    // loop never runs and the set is empty.
    QSet<int> s;
    for (int i = desde; i <= hasta; ++i)
        s.insert(i);
    return s;
}

} // namespace

// Qt Test runs initTestCase first and then the slots in the order they are declared, calling a
// slot once for each row that its _data twin adds. They share one database and the small firm that
// initTestCase inserts, and most checks go through valor() as a SELECT of one expression. Several
// tests count whole tables or sum over them, so a test that adds rows either deletes them at its
// end or, as with CCEmpre and Caja, guards the insert and leaves them for its later rows.
class TstRutinasFirma : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void nombresYAbreviaturas_data();
    void nombresYAbreviaturas();
    void clasificacionDeTipos_data();
    void clasificacionDeTipos();
    void letraDeTodosLosTipos();
    void ultimoCosto();
    void aritmetica_data();
    void aritmetica();
    void proximoNumero();
    void ultimoNumeroUsado();
    void stock();
    void saldosCuentaCorriente_data();
    void saldosCuentaCorriente();
    void totalesDeCaja_data();
    void totalesDeCaja();
    void borradoFisicoDeEmpresa();
    void tasasIvaYRubros();
    void busquedaAmbiguaDaError();

private:
    // Runs a statement that must succeed.
    void ejecutar(const QString& sql);
    // The value of a one-column SELECT; fails the test when the statement fails.
    QVariant valor(const QString& sql);

    // Held by the test object, so one connection serves the run. The USE in initTestCase is a
    // setting of that session, and the later statements name their tables without a database.
    NvTestDb m_db { QStringLiteral("tst_rutinas"), false };
};

// QFAIL records the failure and returns from this helper, not from the test that called it, so the
// caller goes on to its next statement. It also serves SELECTs of functions that write; their
// result is dropped with q.
void TstRutinasFirma::ejecutar(const QString& sql)
{
    QSqlQuery q(m_db.db());
    if (!q.exec(sql))
        QFAIL(qPrintable(sql + QStringLiteral("\n") + q.lastError().text()));
}

// Gives the first column of the first row. A SQL NULL comes back as a null variant and is no
// failure, while a failed statement or an empty result marks the test as failed and returns an
// invalid variant. Callers convert that to 0 or an empty text and carry on, which may even match
// their expected value, but the failure is already recorded.
QVariant TstRutinasFirma::valor(const QString& sql)
{
    QSqlQuery q(m_db.db());
    if (!q.exec(sql)) {
        // QFAIL ends in a return without a value, which does not compile in a function that
        // returns QVariant; qFail only records, so the return must follow by hand.
        QTest::qFail(qPrintable(sql + QStringLiteral("\n") + q.lastError().text()), __FILE__, __LINE__);
        return {};
    }
    if (!q.next()) {
        QTest::qFail(qPrintable(QStringLiteral("sin filas: ") + sql), __FILE__, __LINE__);
        return {};
    }
    return q.value(0);
}

// The rows here are chosen for the expected values in the tests below: a changed code, state,
// number or amount changes results in several of them. Estado 22 marks the deleted rows, which
// look-ups must skip.
void TstRutinasFirma::initTestCase()
{
    NV_REQUIRE_DB(m_db);
    QString error;
    QVERIFY2(CrearBaseDeDatosFirma(m_db.db(), m_db.nombre(), &error), qPrintable(error));
    ejecutar(QStringLiteral("USE `%1`").arg(m_db.nombre()));

    // Two own companies, one branch, two points of sale.
    ejecutar(QStringLiteral("INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial) VALUES "
                            "(1, '20123456789', 'Firma Uno'), (2, '20987654321', 'Firma Dos')"));
    // Three decimals, because a branch that does not exist answers 2: with 2 here the two cases
    // could not be told apart.
    ejecutar(QStringLiteral("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre, DecimalesPrecios) "
                            "VALUES (1, 1, 'Central', 3)"));
    // Point of sale 2 gets no invoices, so it serves as the one without a last number; later it
    // also takes the duplicated numbering rows.
    ejecutar(
        QStringLiteral("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion) VALUES "
                       "(1, 1, '0001', 'Mostrador'), (2, 1, '0002', 'Deposito')"));
    // A customer with a name of the column's full 60 characters, a supplier, two live companies
    // sharing a code, and a deleted company that reuses the customer's code.
    ejecutar(QStringLiteral(
        "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, CuentaCC, Estado) "
        "VALUES "
        "(10, 1, 1, 'C1', 'Cliente Uno Sociedad Anonima Comercial Industrial y Servicio', 'C', TRUE, 20), "
        "(11, 1, 1, 'P1', 'Proveedor Uno', 'P', TRUE, 20), "
        "(12, 1, 1, 'DUP', 'Duplicada A', 'C', TRUE, 20), "
        "(13, 1, 1, 'DUP', 'Duplicada B', 'C', TRUE, 20), "
        "(14, 1, 1, 'C1', 'Borrada', 'C', TRUE, 22)"));
    // The code fills 20 characters and the description 80, so joined with " - " they make 103,
    // which shows any shorter limit in the function that joins them. The prices 150 and 180 differ
    // so that a result tells which column it came from.
    ejecutar(QStringLiteral("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Id_Sucursal, Codigo, "
                            "Descripcion, CostoUltimaCompra, "
                            "PrecioVenta1, PrecioVenta6) VALUES (100, 1, 1, 'ARTICULO-00000000001', "
                            "'Descripcion larga del articulo que ocupa los ochenta caracteres de su "
                            "columna...', 100, 150, 180)"));
    // Invoices A of point of sale 1 with numbers that do and do not count for the last number used.
    ejecutar(QStringLiteral(
        "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComprobante, "
        "NroPtoVta, "
        "NroComprobante, Id_Empresa, CodigoEmpresa, CodigoVendedor, Total, Saldo, Estado) VALUES "
        "(1000, 1, 1, 1, 12, '1', '25', 10, 'C1', NULL, 121, 121, 2), "
        "(1001, 1, 1, 1, 12, '1', '9', 10, 'C1', NULL, 10, 0, 1), "
        "(1002, 1, 1, 1, 12, '1', '10', 10, 'C1', NULL, 10, 0, 1), "
        "(1003, 1, 1, 1, 12, '1', '0001-00000025', 10, 'C1', NULL, 10, 0, 1), "
        "(1004, 1, 1, 1, 12, '1', 'A-12', 10, 'C1', NULL, 10, 0, 1), "
        "(1005, 1, 1, 1, 12, '1', '99', 10, 'C1', NULL, 10, 0, 22), "
        "(1006, 1, 1, 1, 13, '1', 'Sin Autorizar', 10, 'C1', 'V1', 10, -5, 2)"));
}

// Each row pairs an SQL expression with its expected value, and the type held by that QVariant
// selects the comparison: write 150.0 for a decimal result, 10 for an integer, a literal for text.
void TstRutinasFirma::nombresYAbreviaturas_data()
{
    QTest::addColumn<QString>("expresion");
    QTest::addColumn<QVariant>("esperado");
    // A default-constructed QVariant is invalid, and that is the mark for "must be NULL".
    const QVariant nulo;
    QTest::newRow("estado activo") << "GetNombreEstado(20)" << QVariant("Activo");
    QTest::newRow("estado anulado") << "GetNombreEstado(3)" << QVariant("Anulado");
    QTest::newRow("estado inexistente") << "GetNombreEstado(77)" << nulo;
    QTest::newRow("abreviatura factura A") << "GetNombreAbrevComprobante(12)" << QVariant("FactA");
    QTest::newRow("nombre factura B") << "GetNombreComprobante(13)" << QVariant("Factura-B");
    QTest::newRow("tipo por abreviatura") << "GetIdTipoComprobante('FactA')" << QVariant(12);
    QTest::newRow("letra A") << "GetModeloComprobante(26)" << QVariant("A");
    QTest::newRow("letra E") << "GetModeloComprobante(50)" << QVariant("E");
    QTest::newRow("remito sin letra") << "GetModeloComprobante(25)" << nulo;
    // Invoice 1000 is stored with point of sale '1' and number '25'; the function pads them to
    // four and eight digits, giving 0001-00000025.
    QTest::newRow("abreviatura y numero legal")
        << "GetNombreAbrevYNroLegalComprobante(1000)" << QVariant("FactA 0001-00000025");
    QTest::newRow("numero legal sin punto de venta")
        << "GetNroComprobanteLegalQel(NULL, '25')" << QVariant("25");
    // Nine digits are more than the eight of the padding. LPAD in MySQL also shortens longer text,
    // so padding without a check on the length would give 12345678.
    QTest::newRow("numero legal largo no se corta")
        << "GetNroComprobanteLegalQel('3', '123456789')" << QVariant("0003-123456789");
    QTest::newRow("numero sin ceros") << "GetNroComprobanteInt(1, 25)" << QVariant("1-25");
    QTest::newRow("nombre de 60 caracteres")
        << "GetNombreEmpresa('C1')"
        << QVariant("Cliente Uno Sociedad Anonima Comercial Industrial y Servicio");
    QTest::newRow("codigo por nombre") << "GetCodEmpresa('Proveedor Uno')" << QVariant("P1");
    // Companies 10 and 14 both have the code C1, but 14 is in Estado 22, so the look-up finds one
    // row and answers 10.
    QTest::newRow("id por codigo salta borradas") << "GetIdEmpresa('C1')" << QVariant(10);
    QTest::newRow("clase por codigo") << "GetTipoClaseEmpresa('P1')" << QVariant("P");
    QTest::newRow("codigo y descripcion completos")
        << "GetCodYDescripcionArticulo(100)"
        << QVariant(
               "ARTICULO-00000000001 - Descripcion larga del articulo que ocupa los ochenta caracteres de "
               "su columna...");
    // The second argument is a price list code and not the number of the column: 2 reads
    // PrecioVenta1 and 8 reads PrecioVenta6, while 127 has no fixed price and gives NULL.
    QTest::newRow("precio publico") << "GetPrecioArticulo(100, 2)" << QVariant(150.0);
    QTest::newRow("precio especial C") << "GetPrecioArticulo(100, 8)" << QVariant(180.0);
    QTest::newRow("precio a preguntar") << "GetPrecioArticulo(100, 127)" << nulo;
    QTest::newRow("decimales de la sucursal") << "GetDecimalesPrecios(1)" << QVariant(3);
    QTest::newRow("decimales sin sucursal") << "GetDecimalesPrecios(99)" << QVariant(2);
    // Invoice 1006 is stored with Saldo -5, which is reported as 0; a positive balance, such as
    // the 121 of invoice 1000, passes unchanged.
    QTest::newRow("saldo negativo da 0") << "GetComprobanteSaldo(1006)" << QVariant(0.0);
    QTest::newRow("saldo") << "GetComprobanteSaldo(1000)" << QVariant(121.0);
    // The number is a text of 13 characters here, so a parameter sized for digits alone would cut
    // it and find nothing. 1006 is also the one invoice with a seller code.
    QTest::newRow("comprobante por vendedor con numero de 13 caracteres")
        << "GetIdComprobanteXVendedor(13, '1', 'Sin Autorizar', 'V1')" << QVariant(1006);
    QTest::newRow("comprobante existe por numero")
        << "ExisteComprobanteXNro(1, 1, 1, 12, '25')" << QVariant(1);
    // Invoice 1005 does hold the number 99, but in Estado 22, so its row must not count as
    // existing.
    QTest::newRow("comprobante borrado no existe por numero")
        << "ExisteComprobanteXNro(1, 1, 1, 12, '99')" << QVariant(0);
    QTest::newRow("tipo de documento de empresa") << "GetTipoDocumentoEmpresa(2)" << QVariant("Interconsulta");
    QTest::newRow("tipo de documento de empresa inexistente") << "GetTipoDocumentoEmpresa(200)" << nulo;
    // Sums of the taxes of a document without such rows are 0.
    QTest::newRow("base de una tasa sin filas") << "GetBaseImpTasaIVAComprobante(5, 1000)" << QVariant(0.0);
    // SUM over no rows is NULL in SQL, so the functions have to turn it into 0 themselves; the 0.0
    // written here selects the branch that also rejects NULL.
    QTest::newRow("IVA de una tasa sin filas") << "GetImporteTasaIVAComprobante(5, 1000)" << QVariant(0.0);
    QTest::newRow("percepcion sin filas") << "GetImportePercComprobante(1, 1, 1000)" << QVariant(0.0);
    QTest::newRow("no gravados sin filas") << "GetTotalConceptosNoGravadosComprobante(1000, NULL)" << QVariant(0.0);
    QTest::newRow("percepciones sin filas") << "GetTotalPercepcionesComprobante(1000, 1, '')" << QVariant(0.0);
    QTest::newRow("otras percepciones sin filas")
        << "GetTotalOtrasPercepcionesComprobante(1000, NULL)" << QVariant(0.0);
    // As plain text '9' sorts after '10'. The comparison gives 1 only if CompletarCodigo brings
    // both codes to a form whose text order follows their numeric order.
    QTest::newRow("codigos ordenan como numeros")
        << "CompletarCodigo('9') < CompletarCodigo('10')" << QVariant(1);
}

void TstRutinasFirma::nombresYAbreviaturas()
{
    QFETCH(QString, expresion);
    QFETCH(QVariant, esperado);
    const QVariant v = valor(QStringLiteral("SELECT ") + expresion);
    // An invalid expected value asks for NULL, so a function that answers with an empty text or a
    // 0 fails here.
    if (!esperado.isValid()) {
        QVERIFY2(v.isNull(), qPrintable(v.toString()));
    } else if (esperado.typeId() == QMetaType::Double) {
        QVERIFY2(!v.isNull(), "NULL");
        QCOMPARE(v.toDouble(), esperado.toDouble());
    } else if (esperado.typeId() == QMetaType::Int) {
        // Compared as 64-bit integers, so the integer width that the driver picks for a function's
        // result does not matter.
        QCOMPARE(v.toLongLong(), esperado.toLongLong());
    } else {
        QCOMPARE(v.toString(), esperado.toString());
    }
}

// The classes are not a partition. 44, 45 and 46 are both sales and exports, and 48 is both a
// collection and an export, so a new type may have to be added to more than one list.
void TstRutinasFirma::clasificacionDeTipos_data()
{
    QTest::addColumn<QString>("funcion");
    QTest::addColumn<QSet<int>>("tipos");
    QTest::newRow("venta") << "EsComprobanteDeVenta"
                           << (QSet<int> { 1, 2, 44, 45, 46, 86, 87 } | rango(12, 20));
    QTest::newRow("compra") << "EsComprobanteDeCompra"
                            << (QSet<int> { 3, 26, 27, 28, 47, 49, 50, 51, 81, 88, 89 } | rango(31, 38));
    QTest::newRow("cobro") << "EsComprobanteDeCobro" << QSet<int> { 4, 24, 29, 30, 42, 48, 90 };
    QTest::newRow("pago") << "EsComprobanteDePago" << QSet<int> { 5 };
    QTest::newRow("exportacion") << "EsComprobanteDeExportacion" << QSet<int> { 44, 45, 46, 48 };
    QTest::newRow("presupuesto") << "EsComprobanteDePresupuesto" << QSet<int> { 22 };
    QTest::newRow("remitos") << "EsComprobanteDeRemitos" << QSet<int> { 21, 25, 102 };
}

// Asks the function about a whole range of numbers, so a type wrongly included is found as well as
// one left out. The list in tipos is the full answer: a number outside it must give false.
void TstRutinasFirma::clasificacionDeTipos()
{
    QFETCH(QString, funcion);
    QFETCH(QSet<int>, tipos);
    // Every byte and every type the program defines, several of which are above 255.
    QSqlQuery q(m_db.db());
    // The recursive part yields 0 to 255. UNION, unlike UNION ALL, drops duplicates, so a type
    // from TiposComprobantes that is already in that range is asked once.
    QVERIFY2(q.exec(QStringLiteral(
                 "WITH RECURSIVE T (N) AS (SELECT 0 UNION ALL SELECT N + 1 FROM T WHERE N < 255) "
                 "SELECT N, %1(N) FROM (SELECT N FROM T UNION SELECT Tipo FROM TiposComprobantes) AS X "
                 "ORDER BY N")
                        .arg(funcion)),
        qPrintable(q.lastError().text()));
    int filas = 0;
    while (q.next()) {
        const int tipo = q.value(0).toInt();
        // Comparing truth values in both directions: type 12 must be true for
        // EsComprobanteDeVenta, and type 3 must be false.
        QVERIFY2(q.value(1).toBool() == tipos.contains(tipo), qPrintable(QString::number(tipo)));
        ++filas;
    }
    // A result that ended early would pass the loop unnoticed, so the rows are counted: 256 for
    // the bytes plus the defined types above 255, which are the ones the UNION adds.
    QCOMPARE(filas,
        256 + valor(QStringLiteral("SELECT COUNT(*) FROM TiposComprobantes WHERE Tipo > 255")).toInt());
    // A document without a type belongs to no class; both NULL and 0 read as false here.
    QVERIFY(!valor(QStringLiteral("SELECT %1(NULL)").arg(funcion)).toBool());
}

// Walks the types the database defines, so a type added to TiposComprobantes is checked without
// touching this test: it must have no letter unless it is also entered in letras.
void TstRutinasFirma::letraDeTodosLosTipos()
{
    // No type stands under two letters. The search below relies on that, since QHash has no fixed
    // order and the last match would win.
    const QHash<QString, QSet<int>> letras {
        { QStringLiteral("A"), { 12, 15, 18, 24, 26, 31, 34, 58, 62, 66, 70, 81, 109 } },
        { QStringLiteral("B"), { 13, 16, 19, 27, 29, 32, 35, 59, 63, 67, 71 } },
        { QStringLiteral("C"), { 14, 17, 20, 28, 30, 33, 36, 60, 64 } },
        { QStringLiteral("E"), rango(44, 50) },
        { QStringLiteral("M"), { 117, 118, 119, 123, 124, 125 } },
    };
    QSqlQuery q(m_db.db());
    QVERIFY2(q.exec(QStringLiteral("SELECT Tipo, GetModeloComprobante(Tipo) FROM TiposComprobantes")),
        qPrintable(q.lastError().text()));
    int filas = 0;
    while (q.next()) {
        const int tipo = q.value(0).toInt();
        QString esperada;
        for (auto it = letras.cbegin(); it != letras.cend(); ++it) {
            if (it.value().contains(tipo))
                esperada = it.key();
        }
        // Both halves are needed: toString() gives an empty text for NULL, so the text alone would
        // accept '' where NULL is due. For type 25 esperada stays empty, and the function must
        // return NULL.
        QVERIFY2(q.value(1).isNull() == esperada.isEmpty() && q.value(1).toString() == esperada,
            qPrintable(QString::number(tipo)));
        ++filas;
    }
    // With an empty TiposComprobantes the loop would check nothing and the test would still pass.
    QVERIFY(filas > 0);
}

// For 2024-04-01 the nearest lines are the deleted one of 03-25 at 77 and the sale of 03-20 at 99;
// the answer 30, from 03-10, is right only if both are skipped. Types 26, 27 and 28 are the
// purchase invoices.
void TstRutinasFirma::ultimoCosto()
{
    // Purchase invoices of one article: two before the day asked for, one after it, a sale that
    // never counts and a deleted line.
    ejecutar(QStringLiteral(
        "INSERT INTO Ventas (Id_Comprobante, TipoComprobante, CodigoArticulo, Fecha, Precio, Estado) VALUES "
        "(2000, 26, 'COSTO', '2024-01-10', 10, 20), (2001, 27, 'COSTO', '2024-03-10', 30, 20), "
        "(2002, 28, 'COSTO', '2024-05-10', 50, 20), (2003, 12, 'COSTO', '2024-03-20', 99, 20), "
        "(2004, 26, 'COSTO', '2024-03-25', 77, 22)"));
    // The day asked for counts, so 2024-03-10 finds the purchase of that same day. The costs are
    // whole numbers, which a double holds exactly, so comparing with == is enough.
    const struct {
        const char* fecha;
        double costo;
    } casos[] = {
        { "2024-04-01", 30 }, // the latest one on or before the day
        { "2024-03-10", 30 },
        { "2024-02-01", 10 },
        { "2024-01-01", 10 }, // none before: the first one after
        { "2024-12-31", 50 },
    };
    for (const auto& c : casos)
        QVERIFY2(valor(QStringLiteral("SELECT GetUltimoCostoArticulo('COSTO', '%1')").arg(c.fecha)).toDouble()
                == c.costo,
            c.fecha);
    // An article code without purchases has no later line to fall back on either, and its cost
    // reads as 0.
    QCOMPARE(valor(QStringLiteral("SELECT GetUltimoCostoArticulo('OTRO', '2024-04-01')")).toDouble(), 0.0);
    ejecutar(QStringLiteral("DELETE FROM Ventas"));
}

void TstRutinasFirma::aritmetica_data()
{
    QTest::addColumn<QString>("expresion");
    QTest::addColumn<double>("esperado");
    // Each discount applies to what the one before left: 100 becomes 90 and then 81, not the 80 of
    // a single 20 percent.
    QTest::newRow("descuentos en cascada") << "AplicarDescuentoStr(100, '10+10')" << 81.0;
    // 1000 goes to 500, 250, 125 and 62.5, so a fourth discount that was ignored would show as
    // 125.
    QTest::newRow("cuatro descuentos") << "AplicarDescuentoStr(1000, '50+50+50+50')" << 62.5;
    QTest::newRow("descuento vacio") << "AplicarDescuentoStr(100, '')" << 100.0;
    // A missing discount leaves the amount as it is; plain SQL arithmetic with NULL would make the
    // whole result NULL.
    QTest::newRow("descuento nulo") << "AplicarDescuentoStr(100, NULL)" << 100.0;
    QTest::newRow("importe cero") << "AplicarDescuentoStr(0, '10')" << 0.0;
    // The line discount and the discount on the total also cascade: 100, 90, 81.
    QTest::newRow("renglon y total") << "AplicarDescuentosVenta(100, 10, 10)" << 81.0;
    QTest::newRow("agrega iva") << "AddIVA2Value(21, 100, 100)" << 121.0;
    // 60.5 is 50 * 1.21. The other half of the 100 is not carried into the result, which would
    // otherwise be 110.5.
    QTest::newRow("agrega iva gravado a medias") << "AddIVA2Value(21, 50, 100)" << 60.5;
    QTest::newRow("quita iva") << "DelIVA2Value(21, 100, 121)" << 100.0;
    QTest::newRow("agrega porcentaje") << "AddPorc2Value(10, 200)" << 220.0;
    // Undoes an addition and so divides: 220 / 1.10 is 200, whereas taking 10 percent off 220
    // would give 198.
    QTest::newRow("quita porcentaje") << "DelPorc2Value(10, 220)" << 200.0;
    QTest::newRow("porcentaje de un valor") << "GetPorcFrom2Value(21, 200)" << 42.0;
    QTest::newRow("valor de porcentaje") << "GetValueFromPerc(10.5, 3)" << 0.315;
    QTest::newRow("misma cotizacion") << "PasarADivisaXCotizaciones(7, 1000, 1000)" << 7.0;
    // The amount is multiplied by the first rate and divided by the second: 10 * 1000 / 1. With
    // equal rates, as in the row above, it stays the same.
    QTest::newRow("dolares a pesos") << "PasarADivisaXCotizaciones(10, 1000, 1)" << 10000.0;
}

// QCOMPARE allows doubles a small relative difference, so 0.315 need not match to the last bit.
// Against an expected 0 that margin vanishes and the result must be exactly 0.
void TstRutinasFirma::aritmetica()
{
    QFETCH(QString, expresion);
    QFETCH(double, esperado);
    QCOMPARE(valor(QStringLiteral("SELECT ") + expresion).toDouble(), esperado);
}

void TstRutinasFirma::proximoNumero()
{
    // Makes one numbering row for each document type at this point of sale, which is why the two
    // counts must agree.
    ejecutar(QStringLiteral("CALL InicNumeradoresComprobantes(1)"));
    QCOMPARE(
        valor(QStringLiteral("SELECT COUNT(*) FROM NumeradoresComprobantes WHERE Id_PtoVta = 1")).toInt(),
        valor(QStringLiteral("SELECT COUNT(*) FROM TiposComprobantes")).toInt());
    QCOMPARE(valor(QStringLiteral("SELECT GetProxNroTipoComprobante(1, 12)")).toLongLong(), 1);
    ejecutar(QStringLiteral("CALL IncProxNroComprobante(1, 12)"));
    ejecutar(QStringLiteral("CALL IncProxNroComprobante(1, 12)"));
    // Two advances take type 12 from 1 to 3, while type 13, checked next, stays at 1: each type
    // counts by itself.
    QCOMPARE(valor(QStringLiteral("SELECT GetProxNroTipoComprobante(1, 12)")).toLongLong(), 3);
    QCOMPARE(valor(QStringLiteral("SELECT GetProxNroTipoComprobante(1, 13)")).toLongLong(), 1);

    // A point of sale without numbering rows has no next number, and advancing it creates none.
    QVERIFY(valor(QStringLiteral("SELECT GetProxNroTipoComprobante(99, 12)")).isNull());
    ejecutar(QStringLiteral("CALL IncProxNroComprobante(99, 12)"));
    QCOMPARE(
        valor(QStringLiteral("SELECT COUNT(*) FROM NumeradoresComprobantes WHERE Id_PtoVta = 99")).toInt(),
        0);

    // Preparing the point of sale again starts every type at 1.
    ejecutar(QStringLiteral("CALL InicNumeradoresComprobantes(1)"));
    QCOMPARE(valor(QStringLiteral("SELECT GetProxNroTipoComprobante(1, 12)")).toLongLong(), 1);
    // The second preparation must replace the old rows. A second row for the same type would make
    // the look-up fail, as busquedaAmbiguaDaError shows.
    QCOMPARE(valor(QStringLiteral(
                       "SELECT COUNT(*) FROM NumeradoresComprobantes WHERE Id_PtoVta = 1 AND Tipo = 12"))
                 .toInt(),
        1);
    ejecutar(QStringLiteral("DELETE FROM NumeradoresComprobantes"));
}

void TstRutinasFirma::ultimoNumeroUsado()
{
    // 0001-00000025 and A-12 are not digits only, 99 is deleted, and 25 sorts above 9 and 10.
    QCOMPARE(
        valor(QStringLiteral("SELECT GetUltNroComprobanteXPtoVta(12, 1)")).toString(), QStringLiteral("25"));
    // With 25 out of the way 9 and 10 remain. Ordered as text the last would be 9, so the answer
    // 10 proves that the numbers are compared by value.
    ejecutar(QStringLiteral("UPDATE Facturas SET Estado = 22 WHERE Id_Comprobante = 1000"));
    QCOMPARE(
        valor(QStringLiteral("SELECT GetUltNroComprobanteXPtoVta(12, 1)")).toString(), QStringLiteral("10"));
    // Puts invoice 1000 back as initTestCase left it, since the rows of nombresYAbreviaturas count
    // on it being live.
    ejecutar(QStringLiteral("UPDATE Facturas SET Estado = 2 WHERE Id_Comprobante = 1000"));
    // No invoices at this point of sale means NULL, which is different from a last number of 0.
    QVERIFY(valor(QStringLiteral("SELECT GetUltNroComprobanteXPtoVta(12, 2)")).isNull());
}

// The arguments of InsertStockFunc are article, own company, deposit, three position keys,
// document and quantity. It is a function that writes, so it is called through a SELECT.
void TstRutinasFirma::stock()
{
    ejecutar(QStringLiteral("SELECT InsertStockFunc(100, 1, 1, NULL, NULL, NULL, NULL, 10)"));
    ejecutar(QStringLiteral("SELECT InsertStockFunc(100, 1, 1, 0, 0, 0, 5000, -3)"));

    // A NULL position is the 0 key: both movements fall on one key with one active row.
    QSqlQuery q(m_db.db());
    QVERIFY(
        q.exec(QStringLiteral("SELECT StkAnt, StkComp, Stock, Id_Comp FROM Stock "
                              "WHERE Activo AND Id_Articulo = 100 AND Id_Entidad = 1 AND Id_Deposito = 1")));
    QVERIFY(q.next());
    // The active row carries the running balance: 10 before, -3 moved, 7 after. Both the previous
    // and the new stock are stored, so the second movement must have read the first.
    QCOMPARE(q.value(0).toDouble(), 10.0);
    QCOMPARE(q.value(1).toDouble(), -3.0);
    QCOMPARE(q.value(2).toDouble(), 7.0);
    QCOMPARE(q.value(3).toLongLong(), 5000);
    // The row of the first movement must have lost its Activo mark; two active rows on one key
    // would count the stock twice.
    QVERIFY(!q.next());
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM StockInx WHERE Id_Articulo = 100")).toInt(), 1);

    ejecutar(QStringLiteral("SELECT InsertStockFunc(100, 1, 2, 0, 0, 0, 0, 2)"));
    ejecutar(QStringLiteral("SELECT InsertStockFunc(100, 2, 1, 0, 0, 0, 0, 4)"));

    // By now company 1 has 7 in deposit 1 and 2 in deposit 2, and company 2 has 4 in deposit 1.
    // Company 0 stands for all of them: 7 + 2 + 4 = 13 in general, and 7 + 4 = 11 for deposit 1.
    // An unknown deposit or article gives 0. Document 5000 is known from the second movement
    // above, 5001 from nowhere.
    const struct {
        const char* expresion;
        double esperado;
    } casos[] = {
        { "GetStockGral(1, 100)", 9 },
        { "GetStockGral(2, 100)", 4 },
        { "GetStockGral(0, 100)", 13 },
        { "GetStockDeposito(1, 100, 1)", 7 },
        { "GetStockDeposito(1, 100, 2)", 2 },
        { "GetStockDeposito(0, 100, 1)", 11 },
        { "GetStockDeposito(1, 100, 3)", 0 },
        { "GetStockGral(1, 999)", 0 },
        { "_ChkCompIsInCCEmpre(5000)", 1 },
        { "_ChkCompIsInCCEmpre(5001)", 0 },
    };
    // qFuzzyCompare works with a relative margin, which is useless when one side is 0; adding 1 to
    // both sides gives the rows that expect 0 a usable one.
    for (const auto& c : casos)
        QVERIFY2(qFuzzyCompare(1 + valor(QStringLiteral("SELECT ") + c.expresion).toDouble(), 1 + c.esperado),
            c.expresion);

    ejecutar(QStringLiteral("DELETE FROM Stock"));
    ejecutar(QStringLiteral("DELETE FROM StockInx"));
}

void TstRutinasFirma::saldosCuentaCorriente_data()
{
    QTest::addColumn<QString>("expresion");
    QTest::addColumn<double>("esperado");
    // Ledger of customer 10 in own company 1: 100, -30, an annulled 50, a deleted 20 and 5;
    // 1000 in own company 2.
    QTest::newRow("total") << "SumaSaldoTotalCCEmpre(1, 10)" << 75.0;
    QTest::newRow("total otra entidad") << "SumaSaldoTotalCCEmpre(2, 10)" << 1000.0;
    // The day itself is left out, so the -30 of 2024-02-10 does not count and 100 remains.
    QTest::newRow("anterior a una fecha") << "SumaSaldoAnteriorCCEmpre(1, 10, '2024-02-10')" << 100.0;
    // Both end days count: -30 + 5 = -25. The annulled 50 and the deleted 20 also fall between
    // these dates and must be skipped.
    QTest::newRow("entre fechas inclusive")
        << "SumaSaldoEntreFechasCCEmpre(1, 10, '2024-02-10', '2024-04-10')" << -25.0;
    // Strictly after the day. Together with the movement of the day itself the parts give the
    // total again: 100 - 30 + 5 = 75.
    QTest::newRow("posterior a una fecha") << "SumaSaldoPosteriorCCEmpre(1, 10, '2024-02-10')" << 5.0;
    QTest::newRow("empresa sin movimientos") << "SumaSaldoTotalCCEmpre(1, 11)" << 0.0;
}

void TstRutinasFirma::saldosCuentaCorriente()
{
    // This slot runs once per data row, so the ledger is inserted on the first run and found on
    // the others. Without the guard the second run would see each movement twice, and a total of
    // 150 in place of 75.
    if (valor(QStringLiteral("SELECT COUNT(*) FROM CCEmpre")).toInt() == 0) {
        ejecutar(QStringLiteral(
            "INSERT INTO CCEmpre (Id_Entidad, Id_Empresa, CodigoEmpresa, TipoComprobante, Fecha, Importe, "
            "Estado) "
            "VALUES (1, 10, 'C1', 12, '2024-01-10', 100, 20), (1, 10, 'C1', 4, '2024-02-10', -30, 20), "
            "(1, 10, 'C1', 12, '2024-03-10', 50, 3), (1, 10, 'C1', 12, '2024-03-15', 20, 22), "
            "(1, 10, 'C1', 12, '2024-04-10', 5, 20), (2, 10, 'C1', 12, '2024-01-10', 1000, 20)"));
    }
    QFETCH(QString, expresion);
    QFETCH(double, esperado);
    QCOMPARE(valor(QStringLiteral("SELECT ") + expresion).toDouble(), esperado);
}

// One argument list is used for three functions. In the first row company 9, branch 9, the dates
// of 2000 and currency D match no movement, and still the 200 of closing 7 is expected: a closing
// other than 0 overrides those filters.
void TstRutinasFirma::totalesDeCaja_data()
{
    QTest::addColumn<QString>("argumentos");
    QTest::addColumn<double>("ingresos");
    QTest::addColumn<double>("egresos");
    // Own companies, branches, user, means, from, to, currency, open box only, closing.
    QTest::newRow("un cierre, cualquier fecha y divisa")
        << "'9', '9', 0, '3', '2000-01-01', '2000-01-01', 'D', FALSE, 7" << 200.0 << 0.0;
    QTest::newRow("caja abierta de un usuario")
        << "'1', '1', 1, '3', '2024-05-01', '2024-05-31', 'P', TRUE, 0" << 100.0 << -30.0;
    // The one movement of user 2 belongs to closing 7, so it drops out when only the open box is
    // asked for and returns as 200 in the next row, where the flag is FALSE.
    QTest::newRow("usuario con caja cerrada, solo abierta")
        << "'1', '1', 2, '3', '2024-05-01', '2024-05-31', 'P', TRUE, 0" << 0.0 << 0.0;
    QTest::newRow("usuario con caja cerrada")
        << "'1', '1', 2, '3', '2024-05-01', '2024-05-31', 'P', FALSE, 0" << 200.0 << 0.0;
    // User 0 adds the users together: 100 + 200 coming in and -30 going out.
    QTest::newRow("todos los usuarios")
        << "'1', '1', 0, '3', '2024-05-01', '2024-05-31', 'P', FALSE, 0" << 300.0 << -30.0;
    // User 0 covers all users only while the open-box flag is FALSE. With TRUE both totals are 0,
    // although user 1 has 100 and -30 open.
    QTest::newRow("todos los usuarios, solo caja abierta")
        << "'1', '1', 0, '3', '2024-05-01', '2024-05-31', 'P', TRUE, 0" << 0.0 << 0.0;
    // The means of payment travel as one text with commas; adding 4 brings in the 50, so 100 + 50
    // = 150.
    QTest::newRow("dos medios de pago")
        << "'1', '1', 1, '3,4', '2024-05-01', '2024-05-31', 'P', FALSE, 0" << 150.0 << -30.0;
    QTest::newRow("otra divisa") << "'1', '1', 1, '3', '2024-05-01', '2024-05-31', 'D', FALSE, 0" << 70.0
                                 << 0.0;
    QTest::newRow("fuera de fechas") << "'1', '1', 1, '3', '2024-06-01', '2024-06-30', 'P', FALSE, 0" << 0.0
                                     << 0.0;
    QTest::newRow("otra entidad") << "'2', '1', 1, '3', '2024-05-01', '2024-05-31', 'P', FALSE, 0" << 0.0
                                  << 0.0;
}

void TstRutinasFirma::totalesDeCaja()
{
    if (valor(QStringLiteral("SELECT COUNT(*) FROM Caja")).toInt() == 0) {
        // An annulled 1000 never counts; 200 belongs to closing 7.
        ejecutar(QStringLiteral(
            "INSERT INTO Caja (Id_Entidad, Id_Sucursal, Fecha, TipoMovCaja, Importe, Divisa, Id_Cierre, "
            "Id_Usuario, Estado) VALUES "
            "(1, 1, '2024-05-01', 3, 100, 'P', NULL, 1, 20), (1, 1, '2024-05-01', 3, -30, 'P', NULL, 1, 20), "
            "(1, 1, '2024-05-02', 3, 200, 'P', 7, 2, 20), (1, 1, '2024-05-02', 4, 50, 'P', NULL, 1, 20), "
            "(1, 1, '2024-05-02', 3, 1000, 'P', NULL, 1, 3), (1, 1, '2024-05-02', 3, 70, 'D', NULL, 1, 20)"));
    }
    QFETCH(QString, argumentos);
    QFETCH(double, ingresos);
    QFETCH(double, egresos);
    QCOMPARE(valor(QStringLiteral("SELECT GetCajaTotalIngreso(%1)").arg(argumentos)).toDouble(), ingresos);
    QCOMPARE(valor(QStringLiteral("SELECT GetCajaTotalEgresos(%1)").arg(argumentos)).toDouble(), egresos);
    // Outgoing money is kept negative, so the balance is a sum and not a difference: 300 + (-30) =
    // 270.
    QCOMPARE(
        valor(QStringLiteral("SELECT GetCajaSaldoTotal(%1)").arg(argumentos)).toDouble(), ingresos + egresos);
}

void TstRutinasFirma::borradoFisicoDeEmpresa()
{
    // The balance rows made for a new company go with it when it is deleted physically.
    ejecutar(QStringLiteral("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase) "
                            "VALUES (40, 1, 1, 'BORRAR', 'A borrar', 'C')"));
    // The test inserts nothing in CCEmpreInxSaldos, so these rows come from the insert of the
    // company itself. Without this check the zero after the deletion would prove nothing.
    QVERIFY(valor(QStringLiteral("SELECT COUNT(*) FROM CCEmpreInxSaldos WHERE Id_Emp = 40")).toInt() > 0);
    // A real DELETE, unlike the Estado 22 that marks a company as deleted and leaves its row in
    // place.
    ejecutar(QStringLiteral("DELETE FROM Empresas WHERE Id_Empresa = 40"));
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM CCEmpreInxSaldos WHERE Id_Emp = 40")).toInt(), 0);
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM EmpresasInx WHERE Id_Emp = 40")).toInt(), 0);
}

void TstRutinasFirma::tasasIvaYRubros()
{
    // Every own company gets the same rate ids; a rate id alone must still answer.
    ejecutar(QStringLiteral("CALL InicTasasIVA(1)"));
    ejecutar(QStringLiteral("CALL InicTasasIVA(2)"));
    // Repeated for company 1 on purpose: the count of 8 that follows holds only if a second run
    // does not add the rates again.
    ejecutar(QStringLiteral("CALL InicTasasIVA(1)"));
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM TasasIVA WHERE Id_Entidad = 1")).toInt(), 8);
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM TasasIVA WHERE Id_TasaIVA = 7")).toInt(), 0);
    // Rate 4 now exists for companies 1 and 2, so a look-up by id alone meets two rows and must
    // still return the one percentage they share.
    QCOMPARE(valor(QStringLiteral("SELECT GetPorcTasaIVA(4)")).toDouble(), 10.5);
    QCOMPARE(valor(QStringLiteral("SELECT GetDescripcionTasaIVA(9)")).toString(),
        QStringLiteral("IVA 2.5% Ley 32978"));
    ejecutar(QStringLiteral("DELETE FROM TasasIVA"));

    // The category table always holds the codes 0 to 2047, named empty and active.
    QCOMPARE(
        valor(QStringLiteral("SELECT COUNT(*) FROM Articulos_Rubros WHERE Activo AND Nombre = ''")).toInt(),
        2048);
    // Together with the count of 2048 this bounds the range: the codes start at 0, so the highest
    // is one less than the count.
    QCOMPARE(valor(QStringLiteral("SELECT MAX(CodRubro) FROM Articulos_Rubros")).toInt(), 2047);
}

// Companies 12 and 13 share the code DUP and both are live, unlike the pair with C1, where one is
// deleted and the look-up succeeds. exec() is called directly because ejecutar() and valor() would
// record the expected error as a failure.
void TstRutinasFirma::busquedaAmbiguaDaError()
{
    // Two live companies with one code: the look-up must not pick one of them silently.
    QSqlQuery q(m_db.db());
    QVERIFY(!q.exec(QStringLiteral("SELECT GetNombreEmpresa('DUP')")));
    QVERIFY(!q.exec(QStringLiteral("SELECT GetIdEmpresa('DUP')")));

    // Two numbering rows for one point of sale and type.
    ejecutar(QStringLiteral(
        "INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, ProximoNro) VALUES (2, 12, 5), (2, 12, 8)"));
    // The rows hold 5 and 8; returning either could hand out a number already used, so the
    // statement itself has to fail.
    QVERIFY(!q.exec(QStringLiteral("SELECT GetProxNroTipoComprobante(2, 12)")));
    ejecutar(QStringLiteral("DELETE FROM NumeradoresComprobantes"));
}

// Runs on a QCoreApplication, so no display is needed. The moc file is included after it because
// the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TstRutinasFirma)
#include "tst_RutinasFirma.moc"
