// A period's documents posted in one entry, and the ledgers and trial balance that read the
// entries back, on a hand-made firm: every expected figure below is worked out from the documents
// and lines the test writes.

#include "ConsultaSQL.h"
#include "ContabAsientosAuto.h"
#include "ContabAsientosAutoPeriodo.h"
#include "ContabAsientosDatos.h"
#include "ContabImputacion.h"
#include "ContabMayores.h"
#include "ContabMayoresMuestra.h"
#include "ContabSumasYSaldosMuestra.h"
#include "DtModComprobantesAnulacion.h"
#include "DtModComprobantesConsultas.h"
#include "DtModContab.h"
#include "Empresas.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "Registros.h"
#include "TiposComprobantes.h"
#include "qmkFecha.h"
#include "qmkReporte.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

// Quantity and unit price of one article line. Their product is net of VAT; documento() adds the
// tax on the sum of the lines, not line by line.
struct TLinea {
    double cantidad;
    double precio;
};

// A laid-out report's amount back as a number.
double numero(const QString& texto)
{
    // The default locale's group separator is removed before parsing. A text that still isn't a
    // number counts as 0, so an unreadable amount shows up as a wrong sum in the caller and not as
    // an error here.
    QString t = texto;
    t.remove(QLocale().groupSeparator());
    return QLocale().toDouble(t);
}

} // namespace

// Runs against one test database that is never reset between tests, and Qt Test calls the slots in
// the order they are declared, so that order matters. initTestCase() makes the firm, its chart and
// the March and April documents; periodo() posts them; reasentarSoloAPedido() needs them posted;
// mayores() works in a second fiscal year and then returns to the first;
// balanceIgualALosAsientos() adds May and totals the whole first year. The maps from names to ids
// let the expected rows name accounts and documents instead of generated ids.
class TstAsientosAutoPeriodo : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_asientosautoperiodo"), false };
    // Members are built in the order they are declared: the firm needs the database above it, and
    // the message log below is a reference into the firm.
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();

    // Looking up a name that isn't here with value() gives 0. mayores() relies on that: its empty
    // filter becomes account 0, which asks for every account.
    QMap<QString, int> m_cta; // account name → id
    QMap<int, QString> m_nombre; // id → name
    QMap<QString, int> m_doc; // document name → id
    int m_cliente = 0, m_proveedor = 0;
    // Raised before each use, so the documents get numbers 1, 2, 3... across all types and no two
    // share one.
    int m_nro = 0;

    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    // A NULL or a missing value becomes 0.
    int entero(const QString& sql) { return valor(sql).toInt(); }

    // An account of the own company; a first-level one has no parent (NULL, or 0 as the chart editor
    // leaves accounts added at the top).
    int cuenta(
        const QString& nombre, const QString& codigo, const QString& padre = QString(), bool imputable = true)
    {
        // The parent is looked up by name, so it has to be inserted before its children: an
        // unknown name would silently store 0 as the parent.
        m_firma.ejecutar(
            QStringLiteral(
                "INSERT INTO ContabCuentas (Id_Entidad, Codigo, Descripcion, Imputable, Id_CCPadre1) "
                "VALUES (1, '%1', '%2', %3, %4)")
                .arg(codigo, nombre, imputable ? QStringLiteral("TRUE") : QStringLiteral("FALSE"),
                    padre.isEmpty() ? QStringLiteral("NULL") : QString::number(m_cta.value(padre))));
        // The new id is read back as the highest one, which holds while ids rise and nothing else
        // inserts in between. The other helpers that insert and return an id do the same.
        const int id = entero(QStringLiteral("SELECT MAX(Id_CuentaContab) FROM ContabCuentas"));
        m_cta[nombre] = id;
        m_nombre[id] = nombre;
        return id;
    }
    // Code and name come from the same argument, as %1 appears twice in the statement: "C1" gives
    // the name "Empresa C1".
    int empresa(const QString& codigo, char clase)
    {
        m_firma.ejecutar(QStringLiteral(
            "INSERT INTO Empresas (Id_Entidad, Codigo, Nombre, Clase) VALUES (1, '%1', 'Empresa %1', '%2')")
                             .arg(codigo)
                             .arg(QLatin1Char(clase)));
        return entero(QStringLiteral("SELECT MAX(Id_Empresa) FROM Empresas"));
    }

    // A saved document of the own company with its lines and VAT at 21 %, or paid in cash.
    int documento(const QString& nombre, int tipo, int empresa, const QDate& fecha,
        const QList<TLinea>& lineas, int estado = 2, double efectivo = 0)
    {
        // Net times 21 is the VAT in cents, so rounding it to a whole number and dividing by 100.0
        // gives VAT to the cent. FC1: 2 × 50 = 100 net, 2100 cents, 21.00 VAT, total 121.00. NC1:
        // 20 net, 420 cents, 4.20 VAT, total 24.20.
        double neto = 0;
        for (const TLinea& l : lineas)
            neto += l.cantidad * l.precio;
        const double iva = qRound(neto * 21) / 100.0;
        // A document without lines is a payment or a receipt: its total is the cash amount, and no
        // VAT row is written for it below.
        const double total = lineas.isEmpty() ? efectivo : neto + iva;
        m_firma.ejecutar(QStringLiteral(
            "INSERT INTO Facturas (Id_Entidad, TipoComprobante, Fecha, Id_Empresa, Id_CondicionPago, "
            "NroPtoVta, NroComprobante, Total, Estado) VALUES (1, %1, %2, %3, 2, '0001', '%4', %5, %6)")
                             .arg(tipo)
                             .arg(FechaSQL(fecha))
                             .arg(empresa)
                             .arg(++m_nro)
                             .arg(total)
                             .arg(estado));
        const int id = entero(QStringLiteral("SELECT MAX(Id_Comprobante) FROM Facturas"));
        // The lines hang from the document's id, so the header has to be in the table first.
        for (const TLinea& l : lineas)
            m_firma.ejecutar(
                QStringLiteral("INSERT INTO Ventas (Id_Comprobante, Id_Entidad, Id_Articulo, CodigoArticulo, "
                               "Cantidad, Precio) VALUES (%1, 1, 1, 'ART1', %2, %3)")
                    .arg(id)
                    .arg(l.cantidad)
                    .arg(l.precio));
        // One VAT row for the whole document, holding the same rounded amount that went into the
        // total; otherwise the entry built from them could not balance.
        if (!lineas.isEmpty())
            m_firma.ejecutar(
                QStringLiteral("INSERT INTO ComprobantesTasasIva (Id_Comprobante, Id_TasaIVA, ImporteIVA) "
                               "VALUES (%1, 5, %2)")
                    .arg(id)
                    .arg(iva));
        if (efectivo != 0)
            m_firma.ejecutar(
                QStringLiteral("INSERT INTO ComprobantesFormaPagoDetalle (Id_Comprobante, Tipo, TipoMovCaja, "
                               "Importe) VALUES (%1, %2, 3, %3)")
                    .arg(id)
                    .arg(tipo)
                    .arg(efectivo));
        // Names have to be unique within the class: a repeated one would replace the earlier id,
        // and nombres() could no longer name that document.
        m_doc[nombre] = id;
        return id;
    }

    // The record's lines in use as "NAME D 121.00" / "NAME H 121.00".
    QStringList lineas(const TAsientoConDetalle& a)
    {
        // The detail array is used from index 1, and the first line without an account ends the
        // list, so lines after a gap would not be seen.
        QStringList r;
        for (int i = 1; i <= kMaxLineasAsiento; ++i) {
            const TRAsientoDetalle& d = a.AAD[i];
            if (d.IdCuentaContab == 0)
                break;
            // The side is chosen by the debit alone: any debit other than 0 prints as D, and
            // everything else prints the credit as H, even when that is 0.00.
            const bool debe = d.ValorDebe != 0;
            r << QStringLiteral("%1 %2 %3")
                     .arg(m_nombre.value(d.IdCuentaContab), debe ? QStringLiteral("D") : QStringLiteral("H"))
                     .arg(debe ? d.ValorDebe : d.ValorHaber, 0, 'f', 2);
        }
        return r;
    }

    // Document names of a list of ids, sorted.
    QStringList nombres(const QString& ids)
    {
        // An id that m_doc doesn't know stays as its number, so a document taken by mistake can be
        // read in the failed comparison. An empty text gives an empty list, not a list with one
        // blank name.
        QStringList r;
        for (const QString& id : ids.split(u',', Qt::SkipEmptyParts))
            r << m_doc.key(id.toInt(), id);
        r.sort();
        return r;
    }

    // Writes the entry as the editor's "Terminar" does, with its links.
    int escribir(const TAsientoConDetalle& a, const QString& ids, bool reasentar, QString& error)
    {
        // The entry is first loaded as the temporary one and then saved from there with the links
        // to the documents in ids. Either step failing returns 0, but only the second is given
        // error to fill, so a failed load comes back with the caller's text unchanged. The entry
        // number is received and not used.
        int idAsiento = 0;
        qint64 nro = 0;
        if (!CargarAsientoPreparadoTMP(a, a.A.Concepto)
            || !GrabarAsientoNuevo(ids, idAsiento, nro, error, reasentar))
            return 0;
        return idAsiento;
    }

    // A stored line written directly: the side without amount left NULL, as older rows have it.
    void lineaDirecta(
        int ejercicio, int idAsiento, const QString& cta, const QDate& fecha, double debe, double haber)
    {
        // An amount of 0 is what marks the empty side: (40, 0) stores 40 and NULL. Each line
        // carries a date of its own, which may differ from its entry's.
        m_firma.ejecutar(
            QStringLiteral("INSERT INTO ContabAsientosDetalle (Id_Entidad, Id_Ejercicio, Fecha, Id_Asiento, "
                           "Id_CuentaContab, ValorDebe, ValorHaber) VALUES (1, %1, %2, %3, %4, %5, %6)")
                .arg(ejercicio)
                .arg(FechaSQL(fecha))
                .arg(idAsiento)
                .arg(m_cta.value(cta))
                .arg(debe != 0 ? QString::number(debe) : QStringLiteral("NULL"))
                .arg(haber != 0 ? QString::number(haber) : QStringLiteral("NULL")));
    }
    // Stores the header alone, without going through escribir(); the lines follow with
    // lineaDirecta(), which needs the id returned here.
    int asientoDirecto(int ejercicio, int nro, const QDate& fecha, const QString& concepto)
    {
        m_firma.ejecutar(QStringLiteral(
            "INSERT INTO ContabAsientos (Id_Entidad, Id_Ejercicio, Fecha, NroAsiento, Concepto) "
            "VALUES (1, %1, %2, %3, '%4')")
                             .arg(ejercicio)
                             .arg(FechaSQL(fecha))
                             .arg(nro)
                             .arg(concepto));
        return entero(QStringLiteral("SELECT MAX(Id_Asiento) FROM ContabAsientos"));
    }

    QList<QVariantList> filas(const QString& sql, const QStringList& columnas)
    {
        // Rows keep the order the query gives them, so callers can check sorting too. A failed
        // query is written as a warning and returns no rows, which then fails the caller's
        // comparison.
        QList<QVariantList> r;
        QSqlQuery q(m_db.db());
        if (!q.exec(sql)) {
            qWarning("%s", qPrintable(q.lastError().text()));
            return r;
        }
        while (q.next()) {
            QVariantList f;
            for (const QString& c : columnas)
                f << q.value(c);
            r << f;
        }
        return r;
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        CreaDtModEmpresas();
        // The document types are loaded only if the set of sales invoices doesn't hold 12 yet, the
        // type given to FV1 and FV2 further down.
        if (!SCFacturasVenta.contiene(12))
            InicTiposComprobantes(1);
        // The year ends on 31 December 2024, so the 1 January 2025 used by one row of periodo() is
        // the first day outside it.
        m_firma.ejecutar(QStringLiteral("INSERT INTO ContabEjercicios (Id_Entidad, Periodo, FDesde, FHasta) "
                                        "VALUES (1, 'Ejercicio 2024', '2024-01-01', '2024-12-31')"));
        QVERIFY(CargarContabDatos(false));
        // MAX finds the only fiscal year there is so far. Every change to ContabDatos in this
        // class is followed by a CargarContabDatos(), so that the settings in use follow the
        // table.
        m_firma.ejecutar(
            QStringLiteral("UPDATE ContabDatos SET Id_EjercicioActivo = "
                           "(SELECT MAX(Id_Ejercicio) FROM ContabEjercicios) WHERE Id_Entidad = 1"));
        QVERIFY(CargarContabDatos());

        // A chart of three first-level accounts (the last one added at the top, parent 0).
        cuenta(QStringLiteral("ACTIVO"), QStringLiteral("10000000"), {}, false);
        cuenta(QStringLiteral("PASIVO"), QStringLiteral("20000000"), {}, false);
        cuenta(QStringLiteral("RESULTADOS"), QStringLiteral("40000000"), {}, false);
        // cuenta() stores NULL for an account without a parent, so the 0 is set afterwards. The
        // trial balance test expects this group to print like the other two.
        m_firma.ejecutar(
            QStringLiteral("UPDATE ContabCuentas SET Id_CCPadre1 = 0 WHERE Codigo = '40000000'"));
        // The codes decide the order expected from the ledgers and the trial balance. LIBRE gets
        // no posting rule below, so only the lines that mayores() writes directly move it, and its
        // balances can be worked out from those alone.
        for (const auto& [n, c, p] : QList<std::tuple<const char*, const char*, const char*>> {
                 { "CAJA", "11101001", "ACTIVO" }, { "DEUD", "11301001", "ACTIVO" },
                 { "IVACF", "11401001", "ACTIVO" }, { "LIBRE", "11901001", "ACTIVO" },
                 { "PROV", "21101001", "PASIVO" }, { "IVADF", "21401001", "PASIVO" },
                 { "VTAS", "41101001", "RESULTADOS" }, { "CMP", "42101001", "RESULTADOS" } })
            cuenta(QLatin1String(n), QLatin1String(c), QLatin1String(p));
        QVERIFY(CargarImputacionesPorDefecto());
        // These updates change rows that the default posting rules have just created; run before
        // them they would match nothing. Purchase VAT goes to IVACF and sales VAT to IVADF.
        for (const auto& [codigo, cta] : QList<std::pair<const char*, const char*>> {
                 { "CAJA", "CAJA" }, { "IVAdf21", "IVADF" }, { "IVAcf21", "IVACF" } })
            m_firma.ejecutar(
                QStringLiteral("UPDATE ContabImputacion SET Id_CuentaContab1 = %1 WHERE Codigo = '%2'")
                    .arg(m_cta.value(QLatin1String(cta)))
                    .arg(QLatin1String(codigo)));
        m_cliente = empresa(QStringLiteral("C1"), 'C');
        m_proveedor = empresa(QStringLiteral("P1"), 'P');
        // The customer posts to DEUD and the supplier to PROV, which is why the supplier's side of
        // every purchase below is expected in PROV.
        QVERIFY(InsertaImputacionContab(
            2, TIClientes, m_cliente, QStringLiteral("C1"), QStringLiteral("Cliente"), 1, m_cta["DEUD"]));
        QVERIFY(InsertaImputacionContab(2, TIProveedores, m_proveedor, QStringLiteral("P1"),
            QStringLiteral("Proveedor"), 1, m_cta["PROV"]));
        // The article lines are expected in these default accounts: CMP for purchases and VTAS for
        // sales.
        m_firma.ejecutar(
            QStringLiteral("UPDATE ContabDatos SET Id_CtaDefCptosCompra = %1, Id_CtaDefCptosVenta = %2 "
                           "WHERE Id_Entidad = 1")
                .arg(m_cta["CMP"])
                .arg(m_cta["VTAS"]));
        QVERIFY(CargarContabDatos());

        // March: two purchase invoices and a credit note of one supplier. April: payment orders, one
        // annulled, and an annulled purchase invoice.
        documento(QStringLiteral("FC1"), 27, m_proveedor, QDate(2024, 3, 4), { { 2, 50 } });
        documento(QStringLiteral("FC2"), 27, m_proveedor, QDate(2024, 3, 18), { { 1, 100 } });
        documento(QStringLiteral("NC1"), 34, m_proveedor, QDate(2024, 3, 25), { { 1, 20 } });
        documento(QStringLiteral("OP1"), 5, m_proveedor, QDate(2024, 4, 8), {}, 2, 300);
        // OP2 and FC3 are both in state 3, annulled, yet are treated differently: periodo()
        // expects the payment order to be left out and the purchase invoice to be taken.
        documento(QStringLiteral("OP2"), 5, m_proveedor, QDate(2024, 4, 9), {}, 3, 70);
        documento(QStringLiteral("FC3"), 27, m_proveedor, QDate(2024, 4, 10), { { 1, 10 } }, 3);
    }
    void cleanupTestCase()
    {
        // Both hooks outlive this object, and the first holds a lambda that captured it, so they
        // are emptied before anything is released.
        GanchosAsientosAuto::revisarAsiento = {};
        GanchosAnulacion::EsComprobanteAsentado = {};
        LiberaDtModEmpresas();
        m_firma.liberar();
    }
    void init() { m_msj.limpiar(); }
    // Runs after every test and every data row. A test that expects a message has to compare it
    // and clear the log itself, or it fails here.
    void cleanup() { m_firma.verificarSinMensajes(); }

    // ---- One entry for a period ---------------------------------------------------------------------

    // Rows run in order: each writes its entry (when it builds one) before the next row builds.
    void periodo_data()
    {
        // Each row below streams its values in this order and with exactly these types; hence the
        // int() around the page constants.
        QTest::addColumn<int>("pagina");
        QTest::addColumn<QDate>("desde");
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<bool>("noProcesados");
        QTest::addColumn<bool>("construye");
        QTest::addColumn<QStringList>("lineas");
        QTest::addColumn<QStringList>("docs");
        QTest::addColumn<QStringList>("mensajes");
        QTest::addColumn<int>("vinculos"); // links in state 20 of the month's documents afterwards

        const QDate marzo(2024, 3, 1), abril(2024, 4, 1);
        const QStringList compras { QStringLiteral("FC1"), QStringLiteral("FC2"), QStringLiteral("NC1") };
        const QStringList ninguno { QStringLiteral(
            "No se encuetran comprobantes disponibles para procesar.") };
        // Invoices 121 + 121 credit the supplier once; the credit note 24.20 debits it.
        QTest::newRow("mes de compras agrupado, todo se asienta")
            << int(PagAutoCompras) << marzo << QDate(2024, 3, 31) << true << true
            << QStringList { "CMP D 200.00", "IVACF D 42.00", "PROV H 242.00", "PROV D 24.20", "CMP H 20.00",
                   "IVACF H 4.20" }
            << compras << QStringList() << 3;
        // The row before linked all three March documents, so nothing is left to take. The call
        // still returns true, with an entry without lines and one message.
        QTest::newRow("no procesados y todo ya asentado: entrada sin líneas")
            << int(PagAutoCompras) << marzo << QDate(2024, 3, 31) << true << true << QStringList()
            << QStringList() << ninguno << 3;
        // The same three documents get a second entry, so the month's links go from 3 to 6 while
        // the documents stay three.
        QTest::newRow("no procesados desmarcado: se asientan y vinculan otra vez")
            << int(PagAutoCompras) << marzo << QDate(2024, 3, 31) << false << true
            << QStringList { "CMP D 200.00", "IVACF D 42.00", "PROV H 242.00", "PROV D 24.20", "CMP H 20.00",
                   "IVACF H 4.20" }
            << compras << QStringList() << 6;
        QTest::newRow("orden de pago anulada no se toma")
            << int(PagAutoPagos) << abril << QDate(2024, 4, 30) << true << true
            << QStringList { "PROV D 300.00", "CAJA H 300.00" } << QStringList { QStringLiteral("OP1") }
            << QStringList() << 1;
        // The links are counted by month and not by page: the one of OP1 from the row before plus
        // the one of FC3 make 2.
        QTest::newRow("factura de compra anulada sí se toma")
            << int(PagAutoCompras) << abril << QDate(2024, 4, 30) << true << true
            << QStringList { "CMP D 10.00", "IVACF D 2.10", "PROV H 12.10" }
            << QStringList { QStringLiteral("FC3") } << QStringList() << 2;
        // Nothing is built, so the test returns before it counts links and the last value of this
        // row is never compared.
        QTest::newRow("fecha del asiento pasado el ejercicio")
            << int(PagAutoCompras) << marzo << QDate(2025, 1, 1) << true << false << QStringList()
            << QStringList()
            << QStringList { QStringLiteral(
                   "01/01/2025 se encuentra fuera del periodo correspondiente al Ejercicio Ejercicio 2024") }
            << 0;
        QTest::newRow("página sin constructor") << int(PagAutoPagosCtaCte) << marzo << QDate() << true << true
                                                << QStringList() << QStringList() << ninguno << 0;
    }
    void periodo()
    {
        QFETCH(int, pagina);
        QFETCH(QDate, desde);
        QFETCH(QDate, fecha);
        QFETCH(bool, noProcesados);
        QFETCH(bool, construye);
        // This local hides the method of the same name, which is why the method is called through
        // this-> further down.
        QFETCH(QStringList, lineas);
        QFETCH(QStringList, docs);
        QFETCH(QStringList, mensajes);
        QFETCH(int, vinculos);

        TParamAsientosAuto p;
        p.pagina = pagina;
        p.noProcesados = noProcesados;
        p.desde = desde;
        // One month on and one day back gives the month's last day whatever its length: 1 April
        // gives 1 May and then 30 April.
        p.hasta = desde.addMonths(1).addDays(-1);
        p.fecha = fecha;
        p.concepto = ConceptoPaginaAsientosAuto(pagina);
        TAsientoConDetalle a;
        QString ids;
        QCOMPARE(GenerarAsientosAuto(p, a, ids), construye);
        QCOMPARE(m_msj.textos(), mensajes);
        // The expected messages are taken out here, or cleanup() would reject them.
        m_msj.limpiar();
        // The builders' order of lines is theirs; here only which lines.
        QStringList vistas = this->lineas(a);
        vistas.sort();
        lineas.sort();
        QCOMPARE(vistas, lineas);
        QCOMPARE(nombres(ids), docs);
        if (!construye)
            return;
        QCOMPARE(a.A.Fecha, fecha);
        QCOMPARE(a.A.Concepto, p.concepto);
        // An entry without lines is not written, so the rows that expect none check the message
        // and the ids but not the link count.
        if (lineas.isEmpty())
            return;
        QString error;
        // Posting again is asked for just when the row takes documents already processed; without
        // it the write would refuse the third row, as reasentarSoloAPedido() shows.
        const int id = escribir(a, ids, !noProcesados, error);
        QVERIFY2(id != 0, qPrintable(error));
        // The links are read back from the database, so this checks what was saved and not the
        // list handed to the write.
        QString vinculados;
        GetIdsComprobantesDeAsiento(id, vinculados);
        QCOMPARE(nombres(vinculados), docs);
        // Counts links, not documents: after the third row FC1, FC2 and NC1 have two each, which
        // makes 6.
        QCOMPARE(entero(QStringLiteral(
                     "SELECT COUNT(*) FROM ContabRAsientosComprobantes AS R JOIN Facturas AS F "
                     "ON F.Id_Comprobante = R.Id_Comp WHERE R.Estado = 20 AND F.Fecha BETWEEN %1 AND %2")
                            .arg(FechaSQL(p.desde), FechaSQL(p.hasta))),
            vinculos);
    }

    // Without "No Procesados" an entry of documents already posted is still refused by the
    // editor's write: the screen asks for it explicitly.
    void reasentarSoloAPedido()
    {
        // Needs the March documents already posted by periodo(). Run alone, the entry would have
        // nothing to be refused for, and the expected 0 would not come.
        TParamAsientosAuto p;
        p.pagina = PagAutoCompras;
        p.noProcesados = false;
        p.desde = QDate(2024, 3, 1);
        p.hasta = QDate(2024, 3, 31);
        p.fecha = QDate(2024, 3, 31);
        TAsientoConDetalle a;
        QString ids;
        QVERIFY(GenerarAsientosAuto(p, a, ids));
        // Counted before the attempt, so the last check can tell that the refused write left no
        // entry header behind.
        const int antes = entero(QStringLiteral("SELECT COUNT(*) FROM ContabAsientos"));
        QString error;
        QCOMPARE(escribir(a, ids, false, error), 0);
        QVERIFY2(error.endsWith(QStringLiteral(", ya se encuentra asentado.")), qPrintable(error));
        QCOMPARE(entero(QStringLiteral("SELECT COUNT(*) FROM ContabAsientos")), antes);
    }

    // ---- Ledgers ------------------------------------------------------------------------------------

    void mayores_data()
    {
        QTest::addColumn<QDate>("desde");
        QTest::addColumn<QDate>("hasta");
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QStringList>("cuentas"); // "NAME debe haber saldo"
        QTest::addColumn<QStringList>("saldos"); // running balances of LIBRE

        // LIBRE in March: 100 debit on the 1st, 30 credit on the 5th and 50 credit on the 9th run
        // 100, 70, 20, and total 100 against 80. CAJA has 25 on each side and is listed although
        // its balance is 0.
        QTest::newRow("marzo") << QDate(2024, 3, 1) << QDate(2024, 3, 31) << QString()
                               << QStringList { "LIBRE 100.00 80.00 20.00", "CAJA 25.00 25.00 0.00" }
                               << QStringList { "100.00", "70.00", "20.00" };
        // 15 credit on the 3rd and 5 debit on the 20th run -15, -10. The 40 of January is not
        // brought forward as an opening balance, and CAJA, without movements in February, is not
        // listed.
        QTest::newRow("febrero deja afuera enero")
            << QDate(2024, 2, 1) << QDate(2024, 2, 29) << QString()
            << QStringList { "LIBRE 5.00 15.00 -10.00" } << QStringList { "-15.00", "-10.00" };
        QTest::newRow("con cuenta elegida")
            << QDate(2024, 1, 1) << QDate(2024, 3, 31) << QStringLiteral("CAJA")
            << QStringList { "CAJA 25.00 25.00 0.00" } << QStringList();
    }
    void mayores()
    {
        QFETCH(QDate, desde);
        QFETCH(QDate, hasta);
        QFETCH(QString, filtro);
        QFETCH(QStringList, cuentas);
        QFETCH(QStringList, saldos);
        // An entry apart, in a fiscal year of its own, so the other tests' totals stay as they are.
        static bool hecho = false;
        // The function runs once for each data row, but the lines must go in only once: a second
        // insertion would double every total.
        if (!hecho) {
            hecho = true;
            m_firma.ejecutar(QStringLiteral(
                "INSERT INTO ContabEjercicios (Id_Ejercicio, Id_Entidad, Periodo, FDesde, FHasta) "
                "VALUES (999, 1, 'Mayor', '2024-01-01', '2024-12-31')"));
            // The entry is dated 10 January while its lines run from January to March, so the
            // expected figures come out only if the ledgers select by the line's date.
            const int a = asientoDirecto(999, 900, QDate(2024, 1, 10), QStringLiteral("Mayor"));
            // Deliberately out of date order: the running balances come right only if the query
            // sorts the lines by date before adding them up.
            const QList<std::tuple<const char*, QDate, double, double>> lineas {
                { "LIBRE", QDate(2024, 1, 10), 40, 0 }, { "LIBRE", QDate(2024, 2, 20), 5, 0 },
                { "LIBRE", QDate(2024, 2, 3), 0, 15 }, { "LIBRE", QDate(2024, 3, 9), 0, 50 },
                { "LIBRE", QDate(2024, 3, 1), 100, 0 }, { "LIBRE", QDate(2024, 3, 5), 0, 30 },
                { "CAJA", QDate(2024, 3, 12), 25, 0 }, { "CAJA", QDate(2024, 3, 12), 0, 25 }
            };
            for (const auto& [cta, fecha, debe, haber] : lineas)
                lineaDirecta(999, a, QLatin1String(cta), fecha, debe, haber);
        }
        // The ledger calls take no fiscal year, so the active one decides. With the first year
        // active, the March purchases posted by periodo() would appear among the accounts.
        m_firma.ejecutar(
            QStringLiteral("UPDATE ContabDatos SET Id_EjercicioActivo = 999 WHERE Id_Entidad = 1"));
        QVERIFY(CargarContabDatos());
        const QList<QVariantList> t = filas(SqlConsultarMayores(m_cta.value(filtro), desde, hasta),
            { QStringLiteral("Id_CuentaContab"), QStringLiteral("TtlDebe"), QStringLiteral("TtlHaber"),
                QStringLiteral("TtlSaldo") });
        QStringList vistas;
        for (const QVariantList& f : t)
            vistas << QStringLiteral("%1 %2 %3 %4")
                          .arg(m_nombre.value(f.at(0).toInt()))
                          .arg(f.at(1).toDouble(), 0, 'f', 2)
                          .arg(f.at(2).toDouble(), 0, 'f', 2)
                          .arg(f.at(3).toDouble(), 0, 'f', 2);
        // By code: CAJA (11101001) before LIBRE (11901001).
        QStringList esperadas = cuentas;
        // The first word of each expected row is the account's name: "LIBRE 100.00 80.00 20.00" is
        // sorted by the code 11901001.
        std::sort(esperadas.begin(), esperadas.end(), [this](const QString& a, const QString& b) {
            return GetCodigoCuenta(m_cta.value(a.section(u' ', 0, 0)))
                < GetCodigoCuenta(m_cta.value(b.section(u' ', 0, 0)));
        });
        QCOMPARE(vistas, esperadas);
        QStringList corridos;
        for (const QVariantList& f :
            filas(SqlLineasMayor(m_cta["LIBRE"], desde, hasta), { QStringLiteral("Saldo") }))
            corridos << QString::number(f.at(0).toDouble(), 'f', 2);
        // LIBRE's running balances are read in every row, but compared only when no account is
        // chosen; the row for CAJA gives none to compare.
        if (filtro.isEmpty())
            QCOMPARE(corridos, saldos);

        // The printed ledgers: each account closed by its totals, the summary the sum of the lines.
        const TReporteCompuesto r = ReporteMayores(m_cta.value(filtro), desde, hasta, QStringLiteral("p"));
        // The report is added up in two ways, by its lines and by the totals that close each
        // account, and both have to match the query's rows. March: 100 + 25 = 125 debit and 80 +
        // 25 = 105 credit.
        double debe = 0, haber = 0;
        double debeCuentas = 0;
        for (const TPaginaReporte& pg : r.paginas) {
            for (const QString& s : pg.Textos(QStringLiteral("Debe")))
                debe += numero(s);
            for (const QString& s : pg.Textos(QStringLiteral("Haber")))
                haber += numero(s);
            for (const QString& s : pg.Textos(QStringLiteral("TtlDebeCuenta")))
                debeCuentas += numero(s);
        }
        double esperadoDebe = 0, esperadoHaber = 0;
        for (const QVariantList& f : t) {
            esperadoDebe += f.at(1).toDouble();
            esperadoHaber += f.at(2).toDouble();
        }
        QCOMPARE(debe, esperadoDebe);
        QCOMPARE(haber, esperadoHaber);
        QCOMPARE(numero(r.paginas.last().Texto(QStringLiteral("TtlDebe"))), esperadoDebe);
        QCOMPARE(debeCuentas, esperadoDebe);

        // Returns to the first fiscal year for the next test. MIN finds it because the year added
        // here took the high id 999.
        m_firma.ejecutar(
            QStringLiteral("UPDATE ContabDatos SET Id_EjercicioActivo = "
                           "(SELECT MIN(Id_Ejercicio) FROM ContabEjercicios) WHERE Id_Entidad = 1"));
        QVERIFY(CargarContabDatos());
    }

    // ---- Trial balance ------------------------------------------------------------------------------

    // A month of sales, a payment and a receipt posted one by one; one entry deleted and its invoice
    // then annulled; a posted invoice's annulment refused. The trial balance is the stored lines.
    void balanceIgualALosAsientos()
    {
        // Takes the place of the user's review: the entry is written as it was built, its id goes
        // back through the reference, and the result is 1 if it was saved and 0 if not. Posting
        // again is not allowed here.
        GanchosAsientosAuto::revisarAsiento
            = [this](const TAsientoConDetalle& a, const QString& ids, int& id) {
                  QString error;
                  id = escribir(a, ids, false, error);
                  return id != 0 ? 1 : 0;
              };
        // Gives the annulment code the accounting check, on which the refusal of FV1 below
        // depends.
        GanchosAnulacion::EsComprobanteAsentado = EsComprobanteAsentado;
        m_firma.ejecutar(QStringLiteral(
            "INSERT INTO UsuariosAListsEspeciales (Id_Usuario, Id_AListEsp) VALUES (7, 3605)"));
        const QDate mayo(2024, 5, 15);
        const QList<std::pair<QString, int>> docs { { QStringLiteral("FV1"), 12 },
            { QStringLiteral("FV2"), 12 }, { QStringLiteral("NCV1"), 18 }, { QStringLiteral("FC5"), 27 },
            { QStringLiteral("NCC5"), 34 } };
        // Types from 27 up are the purchases in this list, so they go to the supplier and the rest
        // to the customer. The lines give 3 × 33.33 + 0.01 = 100.00 net, 21.00 VAT and 121.00 in
        // total, with cents that would show a rounding slip.
        for (const auto& [n, tipo] : docs)
            documento(n, tipo, tipo >= 27 ? m_proveedor : m_cliente, mayo, { { 3, 33.33 }, { 1, 0.01 } });
        documento(QStringLiteral("OP5"), 5, m_proveedor, mayo, {}, 2, 150);
        documento(QStringLiteral("RC5"), 4, m_cliente, mayo, {}, 2, 95.5);
        for (const char* n : { "FV1", "FV2", "NCV1", "FC5", "NCC5", "OP5", "RC5" }) {
            QVERIFY2(AsentarComprobanteId(m_doc[QLatin1String(n)]), n);
        }
        // The entry's id is found through the link before the entry is deleted, and kept to look
        // at its lines later.
        const int borrado
            = entero(QStringLiteral("SELECT Id_Asiento FROM ContabRAsientosComprobantes WHERE Id_Comp = %1")
                         .arg(m_doc["FV2"]));
        QVERIFY(BorrarAsiento(borrado));
        // FV2 can be annulled because its entry has just been deleted; FV1 still has one and is
        // refused. The single message expected next also proves that the calls before the refusal
        // gave none.
        QVERIFY(AnulaOEliminaComprobante(m_doc["FV2"], false, false, 3));
        QVERIFY(!AnulaOEliminaComprobante(m_doc["FV1"], false, false, 3));
        QCOMPARE(m_msj.textos().size(), 1);
        QVERIFY(m_msj.textos().constFirst().endsWith(QStringLiteral(
            ", se encuentra relacionado a un Asiento Contable, elimine este, e intentelo nuevamente.")));
        m_msj.limpiar();

        const QDate desde(2024, 1, 1), hasta(2024, 12, 31);
        // Parent 0 asks for all accounts. The range is the whole year, so the March and April
        // entries of periodo() count as well as those of May.
        const QList<QVariantList> t = filas(SqlConsultarSumasYSaldos(0, desde, hasta),
            { QStringLiteral("SumasAlDebe"), QStringLiteral("SumasAlHaber"), QStringLiteral("Saldo") });
        double debe = 0, haber = 0;
        for (const QVariantList& f : t) {
            debe += f.at(0).toDouble();
            haber += f.at(1).toDouble();
            QCOMPARE(f.at(2).toDouble(), f.at(0).toDouble() - f.at(1).toDouble());
        }
        // The comparison leaves out lines in state 22 and other fiscal years, which excludes the
        // lines of mayores(). The check on borrado below shows that a deleted entry's lines stay
        // in the table with their amounts, so a plain sum would count them.
        const QString guardadas
            = QStringLiteral("FROM ContabAsientosDetalle WHERE Estado <> 22 AND Id_Ejercicio = %1")
                  .arg(IdEjercicioActivo);
        QCOMPARE(debe, valor(QStringLiteral("SELECT SUM(ValorDebe) ") + guardadas).toDouble());
        QCOMPARE(haber, valor(QStringLiteral("SELECT SUM(ValorHaber) ") + guardadas).toDouble());
        // Compared in whole cents, so that small floating-point differences from adding many
        // amounts don't matter.
        QCOMPARE(qRound64(debe * 100), qRound64(haber * 100));
        QVERIFY(valor(QStringLiteral("SELECT SUM(ValorDebe) FROM ContabAsientosDetalle WHERE Id_Asiento = %1")
                          .arg(borrado))
                    .toDouble()
            > 0);

        // One parent's accounts only.
        const QList<QVariantList> pasivo
            = filas(SqlConsultarSumasYSaldos(m_cta["PASIVO"], desde, hasta), { QStringLiteral("CodCuenta") });
        // Just PROV and IVADF hang from PASIVO, and they come in order of code.
        QCOMPARE(
            pasivo, (QList<QVariantList> { { QStringLiteral("21101001") }, { QStringLiteral("21401001") } }));

        // The printed groups: each title's totals are the lines under it, the general totals the
        // stored lines; the group whose parent is 0 prints too.
        const TReporteCompuesto r = ReporteSumasYSaldos(desde, hasta, QStringLiteral("p"));
        QStringList grupos;
        QList<std::array<double, 6>> sumas; // group's debe, haber, saldo; lines' debe, haber, saldo
        // Elements are read in page order: a title opens a new set of sums and the amounts after
        // it go to that set, also when the group continues on the next page.
        for (const TPaginaReporte& pg : r.paginas)
            for (const TElementoPagina& e : pg.elementos) {
                if (e.nombre == QLatin1String("Grupo")) {
                    grupos << e.texto;
                    sumas.append(std::array<double, 6> {});
                }
                // The position in this list is the slot in sumas: "DebeGrupo" is 0 and its lines'
                // "Debe" is 3, so a total and its lines are always three apart. Other names give
                // -1 and are skipped, as are amounts before the first title.
                static const QStringList nombres { QStringLiteral("DebeGrupo"), QStringLiteral("HaberGrupo"),
                    QStringLiteral("SaldoGrupo"), QStringLiteral("Debe"), QStringLiteral("Haber"),
                    QStringLiteral("Saldo") };
                const int i = int(nombres.indexOf(e.nombre));
                if (i >= 0 && !sumas.isEmpty())
                    sumas.last()[size_t(i)] += numero(e.texto);
            }
        QCOMPARE(grupos,
            (QStringList {
                QStringLiteral("ACTIVO"), QStringLiteral("PASIVO"), QStringLiteral("RESULTADOS") }));
        double totalDebe = 0;
        for (int g = 0; g < sumas.size(); ++g) {
            // Slot c is the printed total and c + 3 the sum of its lines. They may differ by less
            // than half a cent, as the lines are added as doubles.
            for (int c = 0; c < 3; ++c)
                QVERIFY2(
                    qAbs(sumas[g][size_t(c)] - sumas[g][size_t(c + 3)]) < 0.005, qPrintable(grupos.at(g)));
            // Adds the lines' debits and not the group totals, to be compared with the sum from
            // the query.
            totalDebe += sumas[g][3];
        }
        QVERIFY(qAbs(totalDebe - debe) < 0.005);
        QVERIFY(qAbs(numero(r.paginas.last().Texto(QStringLiteral("TtlDebe"))) - debe) < 0.005);
        QVERIFY(qAbs(numero(r.paginas.last().Texto(QStringLiteral("TtlHaber"))) - haber) < 0.005);
        // Takes out the row inserted at the start of this test.
        m_firma.ejecutar(QStringLiteral("DELETE FROM UsuariosAListsEspeciales WHERE Id_AListEsp = 3605"));
    }
};

// The Q_OBJECT class is declared in this .cpp and not in a header, so its moc code has to be
// included here, after the class.
QTEST_MAIN(TstAsientosAutoPeriodo)
#include "tst_AsientosAutoPeriodo.moc"
