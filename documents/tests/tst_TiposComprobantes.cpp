// The kind sets for every VAT condition of the own company, checked against the published member
// lists (not against the derivation rules the code uses), and the letter and base-kind rules.

#include "TiposComprobantes.h"

#include <QMap>
#include <QtTest>

namespace {

using Miembro = SetOfTipoComprobante TConjuntosTiposComprobantes::*;

// Pairs each set's name with a pointer to its member, so one loop can read any set as c.*pointer
// and find the expected value under the same name. The names must match the keys of General()
// exactly. The map is a function static returned by reference, so cbegin() and cend() taken from
// two separate calls still belong to the same map.
const QMap<QString, Miembro>& Conjuntos()
{
    static const QMap<QString, Miembro> m {
        { "SCTodos", &TConjuntosTiposComprobantes::SCTodos },
        { "SCVentas", &TConjuntosTiposComprobantes::SCVentas },
        { "SCCompras", &TConjuntosTiposComprobantes::SCCompras },
        { "SCFacturasVenta", &TConjuntosTiposComprobantes::SCFacturasVenta },
        { "SCFacturasCompra", &TConjuntosTiposComprobantes::SCFacturasCompra },
        { "SCNCreditoVenta", &TConjuntosTiposComprobantes::SCNCreditoVenta },
        { "SCNDebitoVenta", &TConjuntosTiposComprobantes::SCNDebitoVenta },
        { "SCNCreditoCompra", &TConjuntosTiposComprobantes::SCNCreditoCompra },
        { "SCNDebitoCompra", &TConjuntosTiposComprobantes::SCNDebitoCompra },
        { "SCRemitos", &TConjuntosTiposComprobantes::SCRemitos },
        { "SCRecibos", &TConjuntosTiposComprobantes::SCRecibos },
        { "SCExportacion", &TConjuntosTiposComprobantes::SCExportacion },
        { "SCFactCredito", &TConjuntosTiposComprobantes::SCFactCredito },
        { "SCFactCredCompra", &TConjuntosTiposComprobantes::SCFactCredCompra },
        { "SCFactCredEnd", &TConjuntosTiposComprobantes::SCFactCredEnd },
        { "SCRecibosFactura", &TConjuntosTiposComprobantes::SCRecibosFactura },
        { "SCRecibosFacturaCompra", &TConjuntosTiposComprobantes::SCRecibosFacturaCompra },
        { "SCInternos", &TConjuntosTiposComprobantes::SCInternos },
        { "SCBancarios", &TConjuntosTiposComprobantes::SCBancarios },
        { "SCConArticulos", &TConjuntosTiposComprobantes::SCConArticulos },
        { "SCMuevenStock", &TConjuntosTiposComprobantes::SCMuevenStock },
        { "SCIngresanStock", &TConjuntosTiposComprobantes::SCIngresanStock },
        { "SCEgresanStock", &TConjuntosTiposComprobantes::SCEgresanStock },
        { "SCCierresFiscales", &TConjuntosTiposComprobantes::SCCierresFiscales },
        { "SCRetenciones", &TConjuntosTiposComprobantes::SCRetenciones },
        { "SCRetencionesPagos", &TConjuntosTiposComprobantes::SCRetencionesPagos },
        { "SCCobros", &TConjuntosTiposComprobantes::SCCobros },
        { "SCPagos", &TConjuntosTiposComprobantes::SCPagos },
        { "SCCaja", &TConjuntosTiposComprobantes::SCCaja },
        { "SCFinanciacion", &TConjuntosTiposComprobantes::SCFinanciacion },
        { "SCCierres", &TConjuntosTiposComprobantes::SCCierres },
        { "SCFacturasNotasVenta", &TConjuntosTiposComprobantes::SCFacturasNotasVenta },
        { "SCFacturasNotasExportacion", &TConjuntosTiposComprobantes::SCFacturasNotasExportacion },
        { "SCImportacion", &TConjuntosTiposComprobantes::SCImportacion },
        { "SCImprimibles", &TConjuntosTiposComprobantes::SCImprimibles },
        { "SCImpresionCalc", &TConjuntosTiposComprobantes::SCImpresionCalc },
        { "SCPedidosPresupuestos", &TConjuntosTiposComprobantes::SCPedidosPresupuestos },
        { "SCAjustesCtaCte", &TConjuntosTiposComprobantes::SCAjustesCtaCte },
        { "SCComisiones", &TConjuntosTiposComprobantes::SCComisiones },
        { "SCStock", &TConjuntosTiposComprobantes::SCStock },
        { "SCCtaCte", &TConjuntosTiposComprobantes::SCCtaCte },
        { "SCMovFondos", &TConjuntosTiposComprobantes::SCMovFondos },
        { "SCLetraA", &TConjuntosTiposComprobantes::SCLetraA },
        { "SCLetraB", &TConjuntosTiposComprobantes::SCLetraB },
        { "SCLetraC", &TConjuntosTiposComprobantes::SCLetraC },
        { "SCLetraE", &TConjuntosTiposComprobantes::SCLetraE },
        { "SCLetraM", &TConjuntosTiposComprobantes::SCLetraM },
        { "SCLetraAVenta", &TConjuntosTiposComprobantes::SCLetraAVenta },
        { "SCLetraBVenta", &TConjuntosTiposComprobantes::SCLetraBVenta },
        { "SCLetraCVenta", &TConjuntosTiposComprobantes::SCLetraCVenta },
        { "SCLetraEVenta", &TConjuntosTiposComprobantes::SCLetraEVenta },
        { "SCLetraACompra", &TConjuntosTiposComprobantes::SCLetraACompra },
        { "SCLetraBCompra", &TConjuntosTiposComprobantes::SCLetraBCompra },
        { "SCLetraCCompra", &TConjuntosTiposComprobantes::SCLetraCCompra },
        { "SCLetraECompra", &TConjuntosTiposComprobantes::SCLetraECompra },
        { "SCDebitos", &TConjuntosTiposComprobantes::SCDebitos },
        { "SCCreditos", &TConjuntosTiposComprobantes::SCCreditos },
        { "SCNroSinVerificar", &TConjuntosTiposComprobantes::SCNroSinVerificar },
        { "SCRetGananciasIVAPagos", &TConjuntosTiposComprobantes::SCRetGananciasIVAPagos },
    };
    return m;
}

// Members of every set for an own company that is neither VAT 2 nor VAT 7, an ordinary user.
const QMap<QString, QString>& General()
{
    // Each value is text of single kinds and inclusive ranges, so "2-6,10" means 2, 3, 4, 5, 6 and
    // 10. Adjacent literals are joined before parsing, which is why a range may be split as "211-"
    // and "213". SCTodos is not the union of the others: 39, 40, 43 and 57 are in SCInternos but
    // not in SCTodos, because an ordinary user does not get them there.
    static const QMap<QString, QString> m {
        { "SCTodos",
            "2-6,10-20,22,24-36,38,42,44-56,62-72,74-76,79-81,83-95,99-117,119,121-127,201-203,206-208,211-"
            "213" },
        { "SCVentas", "2,12-20,44-46,62-64,74,86,87,123-125,201-203,206-208,211-213" },
        { "SCCompras", "3,26-28,31-36,38,47,49-51,53,65-69,75,81,83,88,89,117,119" },
        { "SCFacturasVenta", "2,12-14,44,86,87,123,201-203,206-208,211-213" },
        { "SCFacturasCompra", "26-28,47,51,53,88,89,117" },
        { "SCNCreditoVenta", "18-20,46,125,203,208,213" },
        { "SCNDebitoVenta", "15-17,45,124,202,207,212" },
        { "SCNCreditoCompra", "34-36,50,119" },
        { "SCNDebitoCompra", "31-33,49" },
        { "SCRemitos", "25,54,114" },
        { "SCRecibos", "4,24,29,30,42,48,90" },
        { "SCExportacion", "44-46,48" },
        { "SCFactCredito", "74" },
        { "SCFactCredCompra", "75" },
        { "SCFactCredEnd", "76" },
        { "SCRecibosFactura", "62-64" },
        { "SCRecibosFacturaCompra", "70-72" },
        { "SCInternos", "5,6,10,11,22,39,40,43,57,84,85,93-95,99,101,102,108-113,121,122,126" },
        { "SCBancarios", "55,56,104,106,107,127" },
        { "SCConArticulos",
            "2,3,6,10-20,22,25-28,31-36,38,43-47,49-51,53,54,62-69,74,75,81,83-89,95,114,117,119,122-126,"
            "201-203,206-208,211-213" },
        { "SCMuevenStock",
            "2,3,11-20,25-28,31-36,38,44-47,49-51,53,54,62-69,74,75,81,83-89,114,117,119,122-125,201-203,"
            "206-208,211-213" },
        { "SCIngresanStock", "11,18-20,26-28,31-33,46,47,49,51,53,84,88,89,114,117,122,125,203,208,213" },
        { "SCEgresanStock", "2,6,12-17,25,34-36,44,45,50,85-87,95,119,122-124,201-203,206-208,211-213" },
        { "SCCierresFiscales", "79,80" },
        { "SCRetenciones", "52,91,92,103" },
        { "SCRetencionesPagos", "100,105,115,116" },
        { "SCCobros", "4,24,29,30,42,48,90" },
        { "SCPagos", "5" },
        { "SCCaja", "101,108,109" },
        { "SCFinanciacion", "39,40,57" },
        { "SCCierres", "79,80,101" },
        { "SCFacturasNotasVenta", "12-20,123-125,201-203,206-208,211-213" },
        { "SCFacturasNotasExportacion", "44-46" },
        { "SCImportacion", "53,81" },
        { "SCImprimibles",
            "2,4-6,10-20,22,24,25,29,30,43-46,48,54,62-64,80,86,87,90,96,100,105,106,110,115,116,121-126,"
            "201-203,206-208,211-213" },
        { "SCImpresionCalc",
            "2,4-6,10,12-20,22,24-36,42,44-51,53,54,86-90,95,106,110,114,117,119,123-126,201-203,206-208,"
            "211-213" },
        { "SCPedidosPresupuestos", "6,10,22,95" },
        { "SCAjustesCtaCte", "111,112" },
        { "SCComisiones", "113" },
        { "SCStock", "11,84,85,122" },
        { "SCCtaCte",
            "2,12-20,26-28,31-36,39,44-47,49-51,53,57,81,86-89,93,111-113,117,119,123-125,201-203,206-208,"
            "211-213" },
        { "SCMovFondos", "4,5,24,29,30,42,48,55,56,90,104,106,107,127" },
        { "SCLetraA", "12,15,18,24,26,31,34,62,66,69,70,86,88" },
        { "SCLetraB", "13,16,19,27,29,32,35,63,67,71,87,89" },
        { "SCLetraC", "14,17,20,28,30,33,36,64,68,72" },
        { "SCLetraE", "44-50,69,73" },
        { "SCLetraM", "117,119,123-125" },
        { "SCLetraAVenta", "12,15,18,70,86" },
        { "SCLetraBVenta", "13,16,19,71,87" },
        { "SCLetraCVenta", "14,17,20,72" },
        { "SCLetraEVenta", "44-46,73" },
        { "SCLetraACompra", "24,26,31,34,66,69,88" },
        { "SCLetraBCompra", "27,29,32,35,67,89" },
        { "SCLetraCCompra", "28,30,33,36,68" },
        { "SCLetraECompra", "47-50,69,73" },
        { "SCDebitos", "2,12-17,39,40,44,45,57,62-64,74,86,87,93,94,111,123,124,201,202,206,207,211,212" },
        { "SCCreditos", "3,26-28,31-33,38,47,49,51,53,65-69,75,81,83,88,89,102,112,113,117" },
        { "SCNroSinVerificar", "39,105" },
        { "SCRetGananciasIVAPagos", "100,116" },
    };
    return m;
}

// Turns one table text into a set. Text that cannot be parsed ends the whole run through qFatal,
// so a typo in a table cannot pass for a wrong result of the code under test.
SetOfTipoComprobante Conjunto(const QString& rangos)
{
    SetOfTipoComprobante c;
    if (!ConjuntoBytesDesdeTexto(rangos, c))
        qFatal("bad range text %s", qPrintable(rangos));
    return c;
}

// What VAT 2 changes; "-" lists what the general members lose, otherwise the members themselves.
QMap<QString, SetOfTipoComprobante> Esperados(quint8 codCondIVA, bool emiteFacturaM)
{
    // Starts from the general lists, and the branches below then edit this copy. A condition other
    // than 2 or 7 gets the general sets unchanged. emiteFacturaM is read only in the branch for 2,
    // so it makes no difference to the others.
    QMap<QString, SetOfTipoComprobante> e;
    for (auto it = General().cbegin(); it != General().cend(); ++it)
        e.insert(it.key(), Conjunto(it.value()));

    // Takes sinM out first and adds conM afterwards. The order matters because conM repeats kinds
    // found in sinM: for SCIngresanStock with an M issuer, 20 and 125 are removed and 125 returns,
    // so only 20 is lost. In the reverse order 125 would be lost too. The lambda holds e by
    // reference, so it changes the map that is returned.
    auto quitar = [&e](const QString& nombre, const QString& sinM, const QString& conM) {
        e[nombre] -= Conjunto(sinM);
        e[nombre] += Conjunto(conM); // put back what an M issuer keeps
    };

    // For condition 2 the kinds 14, 17 and 20 leave the sales sets edited here, and 123-125 stay
    // only for an M issuer. SCTodos loses nothing but 30, and SCFacturasNotasVenta is not touched
    // at all, so both still hold 14, 17, 20 and 123-125.
    if (codCondIVA == 2) {
        // The full range serves the sets that hold all three M kinds. Sets with only some of them
        // name their own part: 123 for invoices, 124 for debit notes, 125 for credit notes.
        const QString m = emiteFacturaM ? QStringLiteral("123-125") : QString();
        e["SCTodos"] -= Conjunto("30");
        e["SCVentas"]
            = Conjunto("2,12,13,15,16,18,19,44-46,62-64,74,86,87,201-203,206-208,211-213") + Conjunto(m);
        e["SCFacturasVenta"]
            = Conjunto("2,12,13,44,86,87,201-203,206-208,211-213") + Conjunto(emiteFacturaM ? "123" : "");
        e["SCNCreditoVenta"] = Conjunto("18,19,46,203,208,213") + Conjunto(emiteFacturaM ? "125" : "");
        e["SCNDebitoVenta"] = Conjunto("15,16,45,202,207,212") + Conjunto(emiteFacturaM ? "124" : "");
        // Both sets have the same members in the general table, and both lose just 30.
        e["SCRecibos"] = e["SCCobros"] = Conjunto("4,24,29,42,48,90");
        // These three sets contain 14, 17, 20 and 123-125 in the general table, so one removal
        // fits them all. Neighbours inside a range survive: SCConArticulos has 122-126 and keeps
        // 122 and 126.
        for (const char* n : { "SCConArticulos", "SCMuevenStock", "SCCtaCte" })
            quitar(n, "14,17,20,123-125", m);
        // The stock sets split the same kinds by direction: the credit notes 20 and 125 are in the
        // incoming set, while 14, 17, 123 and 124 are in the outgoing one.
        quitar("SCIngresanStock", "20,125", emiteFacturaM ? "125" : "");
        quitar("SCEgresanStock", "14,17,123,124", emiteFacturaM ? "123,124" : "");
        // Besides the sales kinds, both printing sets also lose 30, in step with SCRecibos.
        quitar("SCImprimibles", "14,17,20,30,123-125", m);
        quitar("SCImpresionCalc", "14,17,20,30,123-125", m);
        quitar("SCDebitos", "14,17,123,124", emiteFacturaM ? "123,124" : "");
        e["SCMovFondos"] -= Conjunto("30");
        // These two grow instead of shrinking: the sales set gains 30 and the purchase set gains
        // 14, 17 and 20. A kind can therefore be in a letter set for condition 2 while missing
        // from SCVentas.
        e["SCLetraCVenta"] = Conjunto("14,17,20,30,72");
        e["SCLetraCCompra"] = Conjunto("14,17,20,28,30,33,36,68");
    } else if (codCondIVA == 7) {
        // Condition 7 differs too much for removals, so its sets are written out whole. A set
        // named neither here nor in the list of empty ones below keeps its general members, for
        // example SCRemitos with 25, 54 and 114, or SCLetraC.
        const QMap<QString, QString> m7 {
            { "SCTodos",
                "3,5,6,10,11,14,17,20,22,25,27,28,30,32,33,35,36,38,42,51,52,54-56,65-69,71,72,75,79,80,83-"
                "85,"
                "89-92,101,103-105,107-114,121,122,126" },
            { "SCVentas", "14,17,20" },
            { "SCCompras", "3,27,28,32,33,35,36,38,51,65-69,75,83,89" },
            { "SCFacturasVenta", "14" },
            { "SCFacturasCompra", "27,28,51,89" },
            { "SCNCreditoVenta", "20" },
            { "SCNDebitoVenta", "17" },
            { "SCNCreditoCompra", "35,36" },
            { "SCNDebitoCompra", "32,33" },
            { "SCRecibos", "30,42,90" },
            { "SCCobros", "30,42,90" },
            { "SCRecibosFacturaCompra", "71,72" },
            { "SCInternos", "5,6,10,11,22,39,40,43,55-57,84,85,101,104,105,107-113,121,122" },
            { "SCBancarios", "55,56,104,107" },
            { "SCConArticulos",
                "3,6,10,11,14,17,20,22,25,27,28,32,33,35,36,38,43,51,54,65-69,75,83-85,89,114,122,126" },
            { "SCMuevenStock", "3,11,14,17,20,25,27,28,32,33,35,36,38,51,54,65-69,75,83-85,89,114,122" },
            { "SCIngresanStock", "11,20,27,28,32,33,51,84,89,114,122" },
            { "SCEgresanStock", "6,14,17,25,35,36,85,122" },
            { "SCFacturasNotasVenta", "14,17,20" },
            { "SCImprimibles", "5,6,10,11,14,17,20,22,25,30,43,54,80,90,96,106,110,121,122,126" },
            { "SCImpresionCalc",
                "5,6,10,14,17,20,22,25,27,28,30,32,33,35,36,42,51,54,89,90,106,110,114,126" },
            { "SCPedidosPresupuestos", "6,10,22" },
            { "SCCtaCte", "14,17,20,27,28,32,33,35,36,39,51,57,89,93,111-113" },
            { "SCMovFondos", "5,30,42,55,56,90,104,107" },
            { "SCLetraCVenta", "14,17,20,64,72" },
            { "SCLetraCCompra", "28,30,33,36,64,68" },
            { "SCDebitos", "14,17,39,40,57,93,94,111" },
            { "SCCreditos", "3,27,28,32,33,38,51,65-69,75,83,89,102,112,113" },
        };
        // Assignment replaces the general members rather than merging with them, so what is not
        // listed in m7 is gone from that set.
        for (auto it = m7.cbegin(); it != m7.cend(); ++it)
            e[it.key()] = Conjunto(it.value());
        // These sets must be cleared by name, since e already holds their general members. No name
        // here is also in m7, so the order of the two loops does not matter.
        for (const char* vacio : { "SCExportacion", "SCFactCredito", "SCFactCredCompra", "SCFactCredEnd",
                 "SCRecibosFactura", "SCRetencionesPagos", "SCFacturasNotasExportacion", "SCImportacion",
                 "SCLetraA", "SCLetraB", "SCLetraE", "SCLetraM", "SCLetraAVenta", "SCLetraBVenta",
                 "SCLetraEVenta", "SCLetraACompra", "SCLetraBCompra", "SCLetraECompra" })
            e[vacio] = SetOfTipoComprobante();
    }
    return e;
}

// Builds a fresh block on each call and returns it by value, so tests that use it do not share
// sets. Leaving out opciones passes a default TOpcionesTiposComprobantes.
TConjuntosTiposComprobantes Llenos(quint8 codCondIVA, const TOpcionesTiposComprobantes& opciones = {})
{
    TConjuntosTiposComprobantes c;
    LlenaTiposComprobantes(c, codCondIVA, opciones);
    return c;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name without that ending. The names given to QFETCH must equal the column names
// added there. The tests work on local blocks, except the last one, which fills the shared
// ConjuntosTiposComprobantes.
class TstTiposComprobantes : public QObject {
    Q_OBJECT

private slots:
    // The loop covers the conditions that must all give the general sets. addRow formats its row
    // name as printf does, so a failure shows which code was being tested.
    void conjuntosPorCondicionIVA_data()
    {
        QTest::addColumn<int>("codCondIVA");
        QTest::addColumn<bool>("emiteFacturaM");
        for (int cod : { 1, 3, 4, 5, 6, 8, 9, 10 })
            QTest::addRow("general_%d", cod) << cod << false;
        // Together with monotributo_con_M, this row checks that the M option has no effect outside
        // condition 2.
        QTest::newRow("general_con_M_no_cambia") << 1 << true;
        QTest::newRow("responsable_inscripto") << 2 << false;
        QTest::newRow("responsable_inscripto_con_M") << 2 << true;
        QTest::newRow("monotributo") << 7 << false;
        QTest::newRow("monotributo_con_M") << 7 << true;
    }

    // Fills a block for the row's condition and compares every set listed in Conjuntos() with the
    // one Esperados() gives under the same name.
    void conjuntosPorCondicionIVA()
    {
        QFETCH(int, codCondIVA);
        QFETCH(bool, emiteFacturaM);
        // The loop below checks only what the table lists, so a dropped row would go unnoticed
        // without this count. A repeated name is caught as well, since QMap keeps one entry per
        // key and the size would fall below 59. A set added to the block needs a row in both
        // tables and a new count here.
        QCOMPARE(Conjuntos().size(), 59);

        TOpcionesTiposComprobantes opciones;
        opciones.emiteFacturaM = emiteFacturaM;
        const TConjuntosTiposComprobantes c = Llenos(quint8(codCondIVA), opciones);
        const auto esperados = Esperados(quint8(codCondIVA), emiteFacturaM);

        // Differences are gathered for all sets before the test fails, so one run shows everything
        // that a change in the rules has moved.
        QStringList diferencias;
        for (auto it = Conjuntos().cbegin(); it != Conjuntos().cend(); ++it) {
            const SetOfTipoComprobante& real = c.*(it.value());
            // value() returns a copy, which the const reference keeps alive for the rest of the
            // iteration. A name missing from the expected map yields a default, empty set, so the
            // comparison fails unless the real set is empty too.
            const SetOfTipoComprobante& esperado = esperados.value(it.key());
            if (real != esperado) {
                // "sobran" are kinds the code has beyond the expected ones and "faltan" are those
                // it lacks. If the real set were 117,119,126 and the expected one 117,119,125, the
                // text would say sobran [126] faltan [125].
                diferencias << QStringLiteral("%1: sobran [%2] faltan [%3]")
                                   .arg(it.key(), ConjuntoARangos(real - esperado),
                                       ConjuntoARangos(esperado - real));
            }
        }
        QVERIFY2(diferencias.isEmpty(), qPrintable(diferencias.join(u'\n')));
    }

    // The kinds the overview names, as the other subsystems rely on them.
    void tiposConocidos()
    {
        // Condition 1 is used because its sales sets hold the three kinds of each group together;
        // condition 2 drops 14, 17 and 20, and condition 7 keeps only those three.
        const TConjuntosTiposComprobantes c = Llenos(1);
        for (int t : { 12, 13, 14 })
            QVERIFY(c.SCFacturasVenta.contiene(t));
        for (int t : { 15, 16, 17 })
            QVERIFY(c.SCNDebitoVenta.contiene(t));
        for (int t : { 18, 19, 20 })
            QVERIFY(c.SCNCreditoVenta.contiene(t));
        QVERIFY(c.SCRemitos.contiene(25));
        QVERIFY(c.SCPagos.contiene(5));
        QVERIFY(c.SCPedidosPresupuestos.contiene(6));
        QVERIFY(c.SCPedidosPresupuestos.contiene(22));
        // 401 and the traceability kinds cannot be members of a byte set.
        QVERIFY(!c.SCTodos.contiene(401));
        QVERIFY(!c.SCTodos.contiene(500));
    }

    // One row for each distinct set of expected tables: the general one, condition 2 and condition
    // 7.
    void usuarioTecnicoVeFinanciacionYProduccion_data()
    {
        QTest::addColumn<int>("codCondIVA");
        QTest::newRow("general") << 1;
        QTest::newRow("responsable_inscripto") << 2;
        QTest::newRow("monotributo") << 7;
    }

    // Compares the same condition for an ordinary user and a technical one. The option must add
    // exactly 39, 40, 43 and 57 to SCTodos.
    void usuarioTecnicoVeFinanciacionYProduccion()
    {
        QFETCH(int, codCondIVA);
        TOpcionesTiposComprobantes tecnico;
        tecnico.esUsuarioTecnico = true;
        const TConjuntosTiposComprobantes comun = Llenos(quint8(codCondIVA));
        const TConjuntosTiposComprobantes admin = Llenos(quint8(codCondIVA), tecnico);
        const SetOfTipoComprobante soloTecnicos { 39, 40, 43, 57 };
        QCOMPARE(admin.SCTodos, comun.SCTodos + soloTecnicos);
        // Here * is the intersection and + above is the union. Without this check the previous one
        // would also pass if the ordinary user already had the four kinds, since adding them again
        // changes nothing.
        QCOMPARE(comun.SCTodos * soloTecnicos, SetOfTipoComprobante());
        // The four kinds are withheld from SCTodos alone: an ordinary user's SCInternos still
        // contains them, and SCFinanciacion still holds 39. Code that asks those sets about a kind
        // gets the same answer whoever the user is.
        QVERIFY(soloTecnicos <= comun.SCInternos);
        QVERIFY(comun.SCFinanciacion.contiene(39));
    }

    // With esBrulm set, SCDebitos must gain kind 6 and nothing else, under each of the three
    // distinct conditions. Kind 6 is first shown to be absent without the option, so that the
    // comparison proves it was added.
    void esBrulmDebitaPedidos()
    {
        TOpcionesTiposComprobantes brulm;
        brulm.esBrulm = true;
        for (quint8 cod : { quint8(1), quint8(2), quint8(7) }) {
            const TConjuntosTiposComprobantes con = Llenos(cod, brulm);
            const TConjuntosTiposComprobantes sin = Llenos(cod);
            QVERIFY(!sin.SCDebitos.contiene(6));
            QCOMPARE(con.SCDebitos, sin.SCDebitos + SetOfTipoComprobante { 6 });
        }
    }

    // A rebuild after a change of own company must not keep members of the previous condition.
    void reconstruirNoArrastraLaCondicionAnterior()
    {
        // The same block goes through conditions 1, 7 and 2 with no clearing in between. The step
        // to 7 must empty sets such as SCLetraA, and the step to 2 must bring their members back.
        // Comparing whole blocks with freshly filled ones catches a leftover in any set that the
        // block's equality covers.
        TConjuntosTiposComprobantes c;
        LlenaTiposComprobantes(c, 1, {});
        LlenaTiposComprobantes(c, 7, {});
        QCOMPARE(c, Llenos(7));
        LlenaTiposComprobantes(c, 2, {});
        QCOMPARE(c, Llenos(2));
    }

    void inicConjuntosConservaLosCuatroAsignados()
    {
        // The block has to be filled first, or the checks for empty sets would prove nothing.
        // After the call SCNroSinVerificar, SCRetGananciasIVAPagos, SCDebitos and SCCreditos must
        // still have members, so an initialised block is not an entirely empty one.
        TConjuntosTiposComprobantes c = Llenos(1);
        InicConjuntosTiposComprobantes(c);
        QVERIFY(c.SCTodos.estaVacio());
        QVERIFY(c.SCFacturasVenta.estaVacio());
        QVERIFY(c.SCLetraECompra.estaVacio());
        // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so
        // the comma between 39 and 105 would otherwise split the macro's arguments.
        QCOMPARE(c.SCNroSinVerificar, (SetOfTipoComprobante { 39, 105 }));
        QCOMPARE(c.SCRetGananciasIVAPagos, (SetOfTipoComprobante { 100, 116 }));
        QVERIFY(c.SCDebitos.contiene(12));
        QVERIFY(c.SCCreditos.contiene(26));
    }

    void ajusteMonotributo()
    {
        TConjuntosTiposComprobantes c = Llenos(1);
        // This copy is the reference both for the call that must change nothing and for the sets
        // that the second call must leave alone.
        const TConjuntosTiposComprobantes antes = c;
        AjustaTiposComprobantesMonotributo(c, 2);
        QCOMPARE(c, antes);

        // Applied to a general block, the adjustment narrows the invoice and note sets only, which
        // is not the same as a full build for condition 7. SCNCreditoVenta ends as 19 and 20 here,
        // while LlenaTiposComprobantes gives just 20; SCNDebitoVenta likewise keeps 16 beside 17.
        // SCVentas still lists 12 although SCFacturasVenta is down to 14.
        AjustaTiposComprobantesMonotributo(c, 7);
        QCOMPARE(c.SCFacturasVenta, (SetOfTipoComprobante { 14 }));
        QCOMPARE(c.SCFacturasCompra, (SetOfTipoComprobante { 27, 28, 51, 89 }));
        QCOMPARE(c.SCNCreditoVenta, (SetOfTipoComprobante { 19, 20 }));
        QCOMPARE(c.SCNDebitoVenta, (SetOfTipoComprobante { 16, 17 }));
        QCOMPARE(c.SCNCreditoCompra, (SetOfTipoComprobante { 35, 36 }));
        QCOMPARE(c.SCNDebitoCompra, (SetOfTipoComprobante { 32, 33 }));
        // Derived sets are left as they were.
        QCOMPARE(c.SCVentas, antes.SCVentas);
        QCOMPARE(c.SCTodos, antes.SCTodos);
    }

    // The result depends on issuer, recipient and the M option together. From issuer 2, recipient
    // 3 with emiteM gives 5, while recipient 2 without it gives 1. The option does not alter the
    // result for recipient 1, which is 2 either way. A zero means that the pair has no class, as
    // when either side is 0.
    void claseLetraXCondIVA_data()
    {
        QTest::addColumn<int>("emisor");
        QTest::addColumn<int>("receptor");
        QTest::addColumn<bool>("emiteM");
        QTest::addColumn<int>("clase");
        QTest::newRow("emisor_0") << 0 << 2 << false << 0;
        QTest::newRow("receptor_0") << 2 << 0 << false << 0;
        QTest::newRow("ri_a_ri") << 2 << 2 << false << 1;
        QTest::newRow("ri_a_monotributo") << 2 << 7 << false << 1;
        QTest::newRow("ri_a_ri_emite_M") << 2 << 3 << true << 5;
        QTest::newRow("ri_a_cf") << 2 << 1 << false << 2;
        QTest::newRow("ri_a_cf_emite_M") << 2 << 1 << true << 2;
        QTest::newRow("ri_a_no_categorizado") << 2 << 9 << false << 2;
        QTest::newRow("ri_a_exportacion") << 2 << 6 << false << 4;
        QTest::newRow("ri_a_exterior") << 2 << 10 << true << 4;
        // Issuer 6 gives 4 even for recipient 1, where issuer 2 gives 2, so class 4 can come from
        // either side of the pair.
        QTest::newRow("exportador_a_cf") << 6 << 1 << false << 4;
        QTest::newRow("cf_a_ri") << 1 << 2 << false << 0;
        QTest::newRow("monotributo_a_cf") << 7 << 1 << false << 3;
        QTest::newRow("exento_a_ri") << 4 << 2 << false << 3;
        // Code 127 fits in the byte parameter but gets no class, unlike recipient 9, which gives 2
        // with the same issuer.
        QTest::newRow("ri_a_solo_cuit") << 2 << 127 << false << 0;
    }

    void claseLetraXCondIVA()
    {
        QFETCH(int, emisor);
        QFETCH(int, receptor);
        QFETCH(bool, emiteM);
        QFETCH(int, clase);
        // The conversion to int makes both sides the same type, as QCOMPARE expects.
        QCOMPARE(int(GetClaseLetraXCondIVA(quint8(emisor), quint8(receptor), emiteM)), clase);
    }

    // The letter comes from the kind number alone, with no block passed in, and it does not always
    // agree with the letter sets. Kind 25 gives A without being in SCLetraA, and 118 gives M
    // without being in SCLetraM. A null QChar stands for no letter.
    void letraDeTipo_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QChar>("letra");
        QTest::newRow("factura_a") << 12 << QChar(u'A');
        QTest::newRow("remito") << 25 << QChar(u'A');
        QTest::newRow("mipyme_a") << 203 << QChar(u'A');
        QTest::newRow("recibo_b") << 29 << QChar(u'B');
        QTest::newRow("compra_c") << 28 << QChar(u'C');
        QTest::newRow("mipyme_c") << 213 << QChar(u'C');
        QTest::newRow("recibo_e") << 48 << QChar(u'E');
        QTest::newRow("ndeb_compra_m") << 118 << QChar(u'M');
        QTest::newRow("recibo_x") << 90 << QChar(u'X');
        // The opposite case: 123 is a member of SCLetraM in the general table, yet no letter is
        // returned for it. Callers must be ready for a null QChar even with an invoice kind.
        QTest::newRow("factura_m_sin_clase") << 123 << QChar();
        QTest::newRow("presupuesto") << 22 << QChar();
        // The parameter accepts numbers above 255, and such a kind simply has no letter.
        QTest::newRow("fuera_de_byte") << 401 << QChar();
    }

    void letraDeTipo()
    {
        QFETCH(int, tipo);
        QFETCH(QChar, letra);
        QCOMPARE(GetLetraComprobante(tipo), letra);
    }

    // A purchase kind is mapped to its sales counterpart, such as 26 to 12 or 34 to 18, and a kind
    // with no mapping comes back unchanged. The condition matters because the sets of the block
    // passed in take part in the choice.
    void tipoBase_data()
    {
        QTest::addColumn<int>("codCondIVA");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("base");
        QTest::newRow("compra_a") << 1 << 26 << 12;
        QTest::newRow("ndeb_compra_c") << 1 << 33 << 17;
        QTest::newRow("ncre_compra_a") << 1 << 34 << 18;
        QTest::newRow("compra_e") << 1 << 47 << 44;
        QTest::newRow("ncre_compra_e") << 1 << 50 << 46;
        QTest::newRow("ticket_compra") << 1 << 51 << 2;
        QTest::newRow("compra_m") << 1 << 117 << 123;
        QTest::newRow("ncre_compra_m") << 1 << 119 << 125;
        // Kind 118 is not in SCNDebitoCompra, which holds 31-33 and 49, so it stays as it is
        // although its neighbours 117 and 119 are mapped.
        QTest::newRow("ndeb_compra_m_sin_base") << 1 << 118 << 118;
        QTest::newRow("factura_venta_se_queda") << 1 << 12 << 12;
        QTest::newRow("recibo_no_es_base") << 1 << 4 << 4;
        // Under condition 7, SCFacturasCompra is 27, 28, 51 and 89. Kind 26 is not there and is
        // returned as it came, while 27 still becomes 13, even though 13 is not in that
        // condition's SCFacturasVenta.
        QTest::newRow("compra_a_monotributo") << 7 << 26 << 26;
        QTest::newRow("compra_b_monotributo") << 7 << 27 << 13;
    }

    void tipoBase()
    {
        QFETCH(int, codCondIVA);
        QFETCH(int, tipo);
        QFETCH(int, base);
        QCOMPARE(GetTipoComprobanteBase(tipo, Llenos(quint8(codCondIVA))), base);
    }

    // The session's names are the same objects InicTiposComprobantes fills.
    void globalesSonLosDelBloque()
    {
        // Filling the shared block must show at once through the plain names SCFacturasVenta,
        // SCLetraA and SCVentas, which would fail if they were separate copies. The one-argument
        // GetTipoComprobanteBase must follow it too: 26 stays 26 under condition 7 and becomes 12
        // after the refill for 1. The shared block is left filled for condition 1 when the test
        // ends.
        LlenaTiposComprobantes(ConjuntosTiposComprobantes, 7, {});
        QCOMPARE(SCFacturasVenta, (SetOfTipoComprobante { 14 }));
        QVERIFY(SCLetraA.estaVacio());
        QCOMPARE(GetTipoComprobanteBase(26), 26);
        LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});
        QCOMPARE(GetTipoComprobanteBase(26), 12);
        QVERIFY(SCVentas.contiene(123));
    }
};

// Generates a main() with a QCoreApplication, so the tests run without a display. The .moc include
// that follows is needed because the Q_OBJECT class is defined in a .cpp file, and its meta-object
// code has to be compiled in this same unit.
QTEST_GUILESS_MAIN(TstTiposComprobantes)
#include "tst_TiposComprobantes.moc"
