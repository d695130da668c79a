// The agency-file screens as a user runs them on a hand-made firm: the withholdings made in
// payments and the national withholdings file, from the query to the files on disk, a second
// export over the first and a cancelled one; the screens' pictures for the eye.

#include "AGIPIBBPercRet.h"
#include "Empresas.h"
#include "FrmSicore.h"
#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "PantallaImpuesto.h"
#include "SiapGanRetEnPagos.h"
#include "SiapIB.h"
#include "TiposComprobantes.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

// Gives a marker text when the file cannot be opened, which tells a missing file from an empty
// one. The bytes are read untranslated, so offsets and line ends can be checked exactly.
QByteArray leer(const QString& archivo)
{
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sin archivo>");
}

// Truncates what was there and closes the file on return, so the screen finds the whole content on
// disk. A failed check returns from this helper only, not from the test that called it.
void escribir(const QString& archivo, const QByteArray& bytes)
{
    QFile f(archivo);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Runs the steps on the modal screen once it is shown, then closes it.
void enPantalla(const char* objeto, std::function<void(QDialog*)> pasos)
{
    // The opening call blocks in the dialog's own event loop, so this must be queued before it;
    // the zero timer then fires inside that loop. The steps are copied into the lambda, while the
    // test's locals they refer to stay alive because the test is still waiting in the opening
    // call.
    QTimer::singleShot(0, [=] {
        QDialog* d = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String(objeto))
                d = qobject_cast<QDialog*>(w);
        QVERIFY2(d, objeto);
        if (!d)
            return;
        pasos(d);
        // A failed check inside the steps returns only from them, so the screen is still closed
        // here and the test can go on.
        d->reject();
    });
}

// click() does nothing on a disabled button, so the button is checked first; otherwise a step that
// never happened would pass unnoticed.
void clic(QDialog* d, const char* boton)
{
    QPushButton* b = d->findChild<QPushButton*>(QLatin1String(boton));
    QVERIFY2(b && b->isEnabled(), boton);
    b->click();
}

} // namespace

// Runs each screen over one firm filled once in initTestCase(): a payment order with a VAT and a
// gross-income withholding, and a sale with perceptions of two provinces, all in March 2024. A
// test queues its steps with enPantalla(), opens the screen, and then compares the files or the
// report. The save dialog is replaced by a hook that answers m_elegido, so a test sets it before
// exporting. The tests add no rows, so the row counts they expect depend on that first filling
// alone.
class TstPantallasAgentes : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_pantagentes"), false };
    NvFirmaPrueba m_firma { m_db };
    QString m_elegido; // the save dialog's answer
    // The name the screen last proposed, stored each time the hook is asked and not cleared
    // between tests.
    QString m_propuesto;

    // Inserts one document and returns its id, taken as the highest in the table, which holds as
    // long as ids grow and nothing else inserts in between. The date serves for both date columns.
    // TipoDocumento is stored as 0 here, unlike the 80 of the company's own row.
    qint64 documento(
        int tipo, const char* nro, const QDate& fecha, double total, int empresa, const char* concepto = "")
    {
        m_firma.ejecutar(QStringLiteral(
            "INSERT INTO Facturas (Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComprobante, "
            "NroPtoVta, NroComprobante, Fecha, FechaLibroIVA, Id_Empresa, CodigoEmpresa, "
            "NombreEmpresa, NroCUIT, Total, Concepto, TipoDocumento, Estado) VALUES (1, 1, 1, %1, "
            "'0001', '%2', '%3', '%3', %4, 'F1', 'Ferretería Núñez SRL', '30-71234567-8', %5, "
            "'%6', 0, 20)")
                             .arg(tipo)
                             .arg(QLatin1String(nro), fecha.toString(Qt::ISODate))
                             .arg(empresa)
                             .arg(total)
                             .arg(QString::fromUtf8(concepto)));
        // Read straight after the insert, since a later document would change the maximum.
        return m_db.valor("SELECT MAX(Id_Comprobante) FROM Facturas").toLongLong();
    }

    // Ties a tax to two documents: id is the payment and cert the certificate that records it. The
    // tax comes before the kind of advance in the parameters but after it in the columns, so mind
    // the order when adding a call. The province is written as 0 and the rate is not set; a row
    // that needs them is updated afterwards.
    void tributo(qint64 id, qint64 cert, int tipoCert, int tributo, int anticipo, const QDate& fecha,
        double base, double importe, const char* regimen, int empresa)
    {
        // Qt reads place markers of up to two digits, so %10 is the tenth value and not %1
        // followed by a zero.
        m_firma.ejecutar(
            QStringLiteral("INSERT INTO ComprobantesFacturasOtrosTributos (Id_Entidad, Id_Comprobante, "
                           "Id_CompCertificado, TipoCompCertificado, Id_Empresa, Id_TipoAnticipoTributo, "
                           "Id_Tributo, Id_Provincia, Fecha, CodigoRegimen, EsInscripto, BaseImp, Importe, "
                           "Estado) VALUES (1, %1, %2, %3, %4, %5, %6, 0, '%7', '%8', TRUE, %9, %10, 20)")
                .arg(id)
                .arg(cert)
                .arg(tipoCert)
                .arg(empresa)
                .arg(anticipo)
                .arg(tributo)
                .arg(fecha.toString(Qt::ISODate), QLatin1String(regimen))
                .arg(base)
                .arg(importe));
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        InicTiposComprobantes(2);
        CreaDtModEmpresas();
        // Stays in place for all the tests. It reads m_elegido when asked, not when installed, so
        // each test can change the answer at any moment before its export; an empty one stands for
        // a cancelled dialog.
        GanchosPantallaImpuesto::elegirArchivo = [this](QWidget*, const QString&, const QString& propuesto) {
            m_propuesto = propuesto;
            return m_elegido;
        };

        // Only this row holds document type 80, so finding 80 in an exported file shows that it
        // came from the company and not from the document.
        m_firma.ejecutar(QStringLiteral(
            "INSERT INTO Empresas (Id_Entidad, Codigo, Nombre, Direccion, TipoDocumento, CUIT) "
            "VALUES (1, 'F1', 'Ferretería Núñez SRL', 'Av. Siempre Viva 742', 80, '30-71234567-8')"));
        const int prov = m_db.valor("SELECT MAX(Id_Empresa) FROM Empresas").toInt();

        // A payment order of March with a VAT withholding of -150.50 on it.
        const QDate dia(2024, 3, 5);
        const qint64 orden = documento(5, "00000045", dia, 12100, prov);
        // The certificate's own total is negative, while its tax row below carries 150.5 as a
        // positive amount, the sign the file is expected to show.
        const qint64 ret = documento(116, "00000012", dia, -150.5, prov, "Retención IVA OP 45");
        tributo(orden, ret, 116, 3, 2, dia, 10000, 150.5, "499", prov);
        // Applies the certificate to the payment order, by id and document type on both sides, for
        // the full 150.5.
        m_firma.ejecutar(QStringLiteral("INSERT INTO ComprobantesAfectadosSaldos (Id_Comprobante, Tipo, "
                                        "Id_ComprobanteAfectado, TipoAfectado, ImporteAplicado, Estado) "
                                        "VALUES (%1, 116, %2, 5, 150.5, 20)")
                             .arg(ret)
                             .arg(orden));

        // A gross-income withholding of the City made in the same payment.
        const qint64 certIB = documento(105, "00000013", dia, 30, prov);
        tributo(orden, certIB, 105, 2, 2, dia, 1000, 30, "", prov);
        // Fills in the province and the rate that tributo() leaves out; 3 percent of 1000 is the
        // 30 withheld. The certificate id belongs to this row alone, so the VAT withholding is not
        // touched.
        m_firma.ejecutar(QStringLiteral("UPDATE ComprobantesFacturasOtrosTributos SET Id_Provincia = 1, Porc = 3 "
                                        "WHERE Id_CompCertificado = %1")
                             .arg(certIB));

        // A sale with perceptions of two provinces, the second one first.
        const qint64 venta = documento(12, "00000150", QDate(2024, 3, 12), 1210, prov);
        // The sale is its own certificate, so the same id goes in both columns. 2 percent of 1000
        // is 20 and 1.5 percent is 15, which makes the 35 expected as the document's total.
        m_firma.ejecutar(
            QStringLiteral("INSERT INTO ComprobantesFacturasOtrosTributos (Id_Entidad, Id_Comprobante, "
                           "Id_CompCertificado, TipoCompCertificado, Id_Empresa, Id_TipoAnticipoTributo, "
                           "Id_Tributo, Id_Provincia, Fecha, Porc, BaseImp, Importe, Estado) VALUES "
                           "(1, %1, %1, 12, %2, 1, 2, 2, '2024-03-12', 2, 1000, 20, 20), "
                           "(1, %1, %1, 12, %2, 1, 2, 1, '2024-03-12', 1.5, 1000, 15, 20)")
                .arg(venta)
                .arg(prov));
    }
    void cleanupTestCase()
    {
        // The hook holds a pointer to this object, so it is removed before the object goes away.
        // The companies module is released while the firm still exists.
        GanchosPantallaImpuesto::elegirArchivo = nullptr;
        LiberaDtModEmpresas();
        m_firma.liberar();
    }
    void init() { m_firma.mensajes().limpiar(); }
    // A test that expects a message has to compare it and clear it itself before it ends, so that
    // none is left for this check.
    void cleanup() { m_firma.verificarSinMensajes(); }

    // The import file and its listing are written after the dialog's confirmation; a second
    // export over them gives the same bytes, a cancelled one leaves what is there.
    void retencionesEnPagosReemplazaOCancela()
    {
        const QString txt = m_firma.archivo(QStringLiteral("032024.TXT"));
        const QString csv = m_firma.archivo(QStringLiteral("032024.CSV"));
        QByteArray primero, listado;
        // Only the TXT is chosen; the listing is expected beside it under the same name with the
        // CSV extension.
        m_elegido = txt;
        enPantalla("frmSiapGanRetEnPagos", [&](QDialog* d) {
            QCOMPARE(d->findChild<QTableView*>(QStringLiteral("GrdExporta"))->model()->rowCount(), 1);
            capturarVentana(d, QStringLiteral("SiapGanRetEnPagos"));
            clic(d, "JvXPBtnExportar");
            // Kept before the files are overwritten, as the reference for the second export.
            primero = leer(txt);
            listado = leer(csv);
            // Foreign content in both files makes the second export prove itself: if it wrote
            // nothing, or appended, the later comparison with the first bytes would fail.
            escribir(txt, "otro contenido");
            escribir(csv, "otro listado");
            clic(d, "JvXPBtnExportar");
        });
        AbrirSiapGanRetEnPagosPeriodo(QStringLiteral("03/2024"), QDate(2024, 3, 1), QDate(2024, 3, 31));
        QCOMPARE(m_propuesto, QStringLiteral("032024.TXT"));
        // One record, its CR LF included. The offsets below count from zero.
        QCOMPARE(primero.size(), 214);
        QCOMPARE(primero.mid(44, 4), QByteArray("0767"));
        // The amount fills 14 places, right-aligned with a decimal comma: eight spaces and then
        // 150,50.
        QCOMPARE(primero.mid(79, 14), QByteArray("        150,50"));
        QVERIFY(primero.endsWith("\r\n"));
        // The CUIT loses its hyphens, 30-71234567-8 becoming 30712345678, and each accented letter
        // takes a single byte. The literals are broken after the escapes because the a and the e
        // that follow are hex digits and would be taken into them.
        QVERIFY(listado.contains(";OP;05/03/2024;00000045;12100,00;05/03/2024;10000,00;150,50;30712345678;"
                                 "Ferreter\xed"
                                 "a N\xfa\xf1"
                                 "ez SRL;Av. Siempre Viva 742\r\n"));
        QCOMPARE(primero.mid(109, 2), QByteArray("80")); // the supplier's document type
        QCOMPARE(leer(txt), primero);
        QCOMPARE(leer(csv), listado);

        escribir(txt, "queda");
        // With an empty answer the export must stop before either file: the TXT keeps its marker
        // text and the CSV the earlier listing.
        m_elegido.clear();
        enPantalla("frmSiapGanRetEnPagos", [&](QDialog* d) { clic(d, "JvXPBtnExportar"); });
        AbrirSiapGanRetEnPagosPeriodo(QStringLiteral("03/2024"), QDate(2024, 3, 1), QDate(2024, 3, 31));
        QCOMPARE(leer(txt), QByteArray("queda"));
        QCOMPARE(leer(csv), listado);
    }

    // The month screen: the month chosen on it, the rows, the file in place of an older one.
    void sicoreDesdeLaPantalla()
    {
        const QString archivo = m_firma.archivo(QStringLiteral("sicore.txt"));
        // An older and shorter file is left in place, so the exact size checked at the end also
        // shows that nothing of it remains.
        escribir(archivo, "anterior");
        m_elegido = archivo;
        enPantalla("frmSicore", [&](QDialog* d) {
            d->findChild<QComboBox*>(QStringLiteral("CboBxRegimen"))->setCurrentIndex(1);
            d->findChild<QComboBox*>(QStringLiteral("CboBxTipoOper"))->setCurrentIndex(1);
            // The list of months counts from zero, so index 2 is March, as the proposed name
            // confirms.
            d->findChild<QComboBox*>(QStringLiteral("CboBxMes"))->setCurrentIndex(2);
            d->findChild<QComboBox*>(QStringLiteral("CboBxAnio"))->setCurrentText(QStringLiteral("2024"));
            clic(d, "BtnConsultar");
            // Only the VAT withholding is selected; the gross-income one of the same payment and
            // day stays out.
            QCOMPARE(d->findChild<QTableView*>(QStringLiteral("GrdDatos"))->model()->rowCount(), 1);
            capturarVentana(d, QStringLiteral("Sicore"));
            // Exported before the period is changed below, because a query without rows leaves
            // this button disabled.
            clic(d, "JvXPBtnExportar");
            // Fortnightly without a fortnight chosen selects nothing.
            d->findChild<QComboBox*>(QStringLiteral("CboBxPeriodo"))->setCurrentIndex(0);
            clic(d, "BtnConsultar");
            QCOMPARE(d->findChild<QTableView*>(QStringLiteral("GrdDatos"))->model()->rowCount(), 0);
            QVERIFY(!d->findChild<QPushButton*>(QStringLiteral("JvXPBtnExportar"))->isEnabled());
            QCOMPARE(m_firma.mensajes().textos(),
                QStringList { QStringLiteral("No se registran operaciones en el periodo.") });
            // The notice was expected, so it is removed before cleanup() looks for leftovers.
            m_firma.mensajes().limpiar();
        });
        AbrirSicore();
        QCOMPARE(m_propuesto, QStringLiteral("Retenciones de IVA - Marzo2024.txt"));
        const QByteArray b = leer(archivo);
        QCOMPARE(b.size(), 161);
        QCOMPARE(b.left(2), QByteArray("06"));
        QCOMPARE(b.mid(44, 7), QByteArray("0767000"));
        QCOMPARE(b.mid(109, 2), QByteArray("80")); // the company's document type
    }

    // The City's screen of March: the payment's withholding and the sale's perception read from the
    // firm, then the notice.
    void arcibaDesdeLaPantalla()
    {
        const QString archivo = m_firma.archivo(QStringLiteral("arciba.txt"));
        m_elegido = archivo;
        enPantalla("FrmAGIPIBBPercRet_Practicadas", [&](QDialog* d) {
            d->findChild<QComboBox*>(QStringLiteral("CboBxMes"))->setCurrentIndex(2);
            d->findChild<QComboBox*>(QStringLiteral("CboBxAnio"))->setCurrentText(QStringLiteral("2024"));
            clic(d, "BtnConsultar");
            // The payment's gross-income withholding and one perception. The sale has perceptions
            // for two provinces, but just one of them belongs on this screen, and the VAT
            // withholding does not appear.
            QCOMPARE(d->findChild<QTableView*>(QStringLiteral("GrdDatos"))->model()->rowCount(), 2);
            QCOMPARE(d->findChild<QLabel*>(QStringLiteral("LblCantidad"))->text(), QStringLiteral("Operaciones mostrados : 2"));
            capturarVentana(d, QStringLiteral("ArcibaPracticadas"));
            clic(d, "JvXPBtnExportar");
            // The notice comes with a successful export, so it is compared inside the steps, right
            // after the click.
            QCOMPARE(m_firma.mensajes().textos(), QStringList { QStringLiteral("Archivo de Exportación generado con exíto.") });
            m_firma.mensajes().limpiar();
        });
        AbrirAGIPIBBPercRet_Practicadas();
        QCOMPARE(m_propuesto, QStringLiteral("ARCIBA Retenciones y Percepciones - Marzo2024.TXT"));
        const QByteArray b = leer(archivo);
        // Each record takes 228 bytes with its line end, so offset 228 is the start of the second
        // one.
        QCOMPARE(b.size(), 2 * 228);
        // The withholding of the 5th comes first and the sale's perception of the 12th second; in
        // both records the date begins at offset 4.
        QCOMPARE(b.mid(228, 16), QByteArray("202912/03/202401"));
        QCOMPARE(b.left(17), QByteArray("102905/03/202403 "));
        QCOMPARE(b.mid(33, 10), QByteArray("05/03/2024"));
        QCOMPARE(b.mid(75, 1), QByteArray("3")); // CUIT
        QCOMPARE(b.mid(76, 11), QByteArray("30712345678"));
        // The name is put in capitals without accents, Ferretería Núñez becoming FERRETERIA NUNEZ,
        // and its 20 characters are padded with spaces to 30.
        QCOMPARE(b.mid(100, 30), QByteArray("FERRETERIA NUNEZ SRL          "));
        QVERIFY(b.endsWith("\r\n"));
    }

    // The gross-income screen of March: one document band, its two lines by province and its
    // total, then both provinces and the grand total.
    void percepcionesIBEnVentas()
    {
        enPantalla("frmSiapIBPerEnVentas", [&](QDialog* d) {
            d->findChild<QComboBox*>(QStringLiteral("CboBxMes"))->setCurrentIndex(2);
            d->findChild<QComboBox*>(QStringLiteral("CboBxAnio"))->setCurrentText(QStringLiteral("2024"));
            clic(d, "BtnConsultar");
            QCOMPARE(d->findChild<QTableView*>(QStringLiteral("GrdDatos"))->model()->rowCount(), 2);
            capturarVentana(d, QStringLiteral("SiapIBPerEnVentas"));
        });
        AbrirSiapIBPerEnVentas();

        // The report is built directly, without the screen. Here the month is its real number, 3
        // for March, while the list on the screen takes index 2.
        const TReporteCompuesto r = ReporteIBB(TListadoIBB::PerEnVentas, 3, 2024);
        QCOMPARE(r.paginas.size(), 1);
        const TPaginaReporte& p = r.paginas.first();
        QCOMPARE(p.Texto(QStringLiteral("TitRep")), QStringLiteral("Percepciones en Ventas de Marzo 2024"));
        // The rows were inserted with the second province first, so this order is the report's own
        // and not that of the table. The outer parentheses keep the macro from splitting the list
        // at its comma.
        QCOMPARE(p.Textos(QStringLiteral("Concepto")),
            (QStringList { QStringLiteral("Percepción IBB de Capital Federal"),
                QStringLiteral("Percepción IBB de Buenos Aires") }));
        // Two lines by province share a single total, because both belong to one sale.
        QCOMPARE(p.Textos(QStringLiteral("TotalDocumento")).size(), 1);
        // 20 and 15 give 35. Only the start is compared, which leaves the decimals open, and the
        // full text is printed if it fails.
        QVERIFY2(p.Texto(QStringLiteral("TotalDocumento")).startsWith(QStringLiteral("35")),
            qPrintable(p.Texto(QStringLiteral("TotalDocumento"))));
        QCOMPARE(p.Textos(QStringLiteral("Provincia")),
            (QStringList { QStringLiteral("Capital Federal"), QStringLiteral("Buenos Aires") }));
        // With a single sale in the month, the grand total has to match that document's total.
        QCOMPARE(p.Texto(QStringLiteral("TotalFinal")), p.Texto(QStringLiteral("TotalDocumento")));
        // The PDF is written only when the variable is set, and its value is used as the folder;
        // an ordinary run leaves no file.
        if (!qEnvironmentVariableIsEmpty("NV_CAPTURAS"))
            GuardarReportePdf(r, qEnvironmentVariable("NV_CAPTURAS") + QStringLiteral("/ReporteIB.pdf"));
    }
};

QTEST_MAIN(TstPantallasAgentes)
#include "tst_PantallasAgentes.moc"
