// The PAMI hand-in files: the field formats, the record widths, and the four files of an authorised
// invoice (two VAT rows, three lines) and of a credit note compared byte for byte with the golden
// files in datos/, also after exporting twice. Fixture: own company 1 (tax id 30-11111111-5),
// customer "Farmacia Sol".

#include "ConsultaSQL.h"
#include "DtModComprobantes.h"
#include "ExportarComprobantePAMI.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "RegistroEntidad.h"
#include "TiposComprobantes.h"
#include "ZtWinReg.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Suffixes shared by the exported files and the golden ones: both names are a prefix, an
// underscore and one of these, so an entry changed here must also be renamed in datos/.
const char* const kArchivos[] = { "CABECERA.txt", "ALICUOTAS.txt", "VENTAS.txt", "DETALLE.txt" };

// A file that cannot be opened reads as an empty array, the same as an empty file, so a caller
// that must tell the two apart has to test for existence itself.
QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstExportarComprobantePAMI : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_pami"), false };
    // Initialised from m_db, and members are built in declaration order, so it has to stay below
    // it.
    NvFirmaPrueba m_firma { m_db };

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }

    // Inserts an authorised document header and returns its generated id. SubTotal, Total and
    // Saldo get the same figure, because arg() replaces every %3 at once.
    int documento(quint8 tipo, const QString& numero, double total)
    {
        ejecutar(QStringLiteral("INSERT INTO Facturas (Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComprobante, NroPtoVta, "
                                "NroComprobante, Fecha, Id_Empresa, CodigoEmpresa, NombreEmpresa, TipoDocumento, NroCUIT, "
                                "CodCondIva, Divisa, CotizacionDivisa, SubTotal, Total, Saldo, Estado) VALUES (1, 1, 1, "
                                "%1, '0003', '%2', '2024-06-03', 1, 'FAR01', 'Farmacia Sol', 80, '30-70707070-7', 4, "
                                "'P', 1, %3, %3, %3, 2)")
                     .arg(tipo)
                     .arg(numero)
                     .arg(total, 0, 'f', 2));
        // Read before the next INSERT, which could replace the connection's last generated id.
        const int id = m_db.valor(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
        ejecutar(QStringLiteral("INSERT INTO ComprobantesCalc (Id_Comp, Tipo, EsFE, Autorizado, CAIE, CAIEVto) VALUES "
                                "(%1, %2, TRUE, TRUE, '74231234567890', '2024-06-13')")
                     .arg(id)
                     .arg(tipo));
        return id;
    }

    // iva is the tax of one unit, not of the whole line: the invoice's first line has quantity 2
    // and iva 210, and its rate row carries 420. The description goes between quotes as it is, so
    // it must hold no apostrophe.
    void linea(int id, int renglon, double cantidad, double precio, double iva, const QString& descripcion)
    {
        ejecutar(QStringLiteral("INSERT INTO Ventas (Id_Comprobante, NroDeRenglon, DescripcionArticulo, Cantidad, Precio, "
                                "ImporteIVA, Estado) VALUES (%1, %2, '%3', %4, %5, %6, 20)")
                     .arg(id)
                     .arg(renglon)
                     .arg(descripcion)
                     .arg(cantidad)
                     .arg(precio)
                     .arg(iva));
    }

    void tasa(int id, int idTasa, double base, double iva, int estado = 20)
    {
        ejecutar(QStringLiteral("INSERT INTO ComprobantesTasasIva (Id_Comprobante, Id_TasaIVA, BaseImp, ImporteIVA, "
                                "Estado) VALUES (%1, %2, %3, %4, %5)")
                     .arg(id)
                     .arg(idTasa)
                     .arg(base)
                     .arg(iva)
                     .arg(estado));
    }

    // Exports twice into a fresh folder and compares each file with datos/<golden>_<file>.
    void compararConDorados(int id, const QString& dorado, const QString& baseEsperada)
    {
        // Deleted with everything in it when the helper returns, which is why output that differs
        // is saved elsewhere below.
        QTemporaryDir raiz;
        TDatosPAMI d;
        // A failed check returns from this helper only; the test that called it carries on with
        // its next statement.
        QVERIFY(LeerDatosPAMI(id, d));
        QCOMPARE(NombreBasePAMI(d), baseEsperada);
        QString carpeta;
        QVERIFY(EscribirArchivosPAMI(d, raiz.path(), carpeta));
        QCOMPARE(carpeta, raiz.filePath(QStringLiteral("ComprobantesPAMI/") + baseEsperada));
        // The first export is kept in memory because the second one writes to the same paths. Text
        // appended instead of replaced would show up as a difference.
        QMap<QString, QByteArray> primera;
        for (const char* a : kArchivos)
            primera[QLatin1String(a)] = leer(QDir(carpeta).filePath(baseEsperada + u'_' + QLatin1String(a)));
        QVERIFY(EscribirArchivosPAMI(d, raiz.path(), carpeta));
        QStringList distintos;
        for (const char* a : kArchivos) {
            const QString archivo = QLatin1String(a);
            const QByteArray hecho = leer(QDir(carpeta).filePath(baseEsperada + u'_' + archivo));
            QCOMPARE(hecho, primera.value(archivo));
            const QString ruta = QStringLiteral(NV_TEST_DATA_DIR "/") + dorado + u'_' + archivo;
            // A missing golden file counts as a difference. What was written is copied to the
            // system temp folder, and the loop goes on, so one run reports all the files that
            // differ.
            if (!QFileInfo::exists(ruta) || hecho != leer(ruta)) {
                QFile salida(QDir::temp().filePath(dorado + u'_' + archivo));
                if (salida.open(QIODevice::WriteOnly))
                    salida.write(hecho);
                distintos << ruta + QStringLiteral(" (lo escrito quedó en ") + salida.fileName() + u')';
            }
        }
        QVERIFY2(distintos.isEmpty(), qPrintable(QStringLiteral("faltan o difieren: ") + distintos.join(u' ')));
    }

private slots:
    // The steps depend on each other: the database is created, company 1 inserted, the connection
    // opened and the company activated. If a check fails here, Qt Test runs none of the tests.
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        FijarArchivoIni(m_firma.archivo(QStringLiteral("Norvaxa.ini")), QStringLiteral("Norvaxa"));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});
    }

    void cleanupTestCase() { m_firma.liberar(); }
    // Runs after every test and data row, so a test that expects a message box has to read it and
    // clear it before it ends.
    void cleanup() { m_firma.verificarSinMensajes(); }

    void formatos_data()
    {
        QTest::addColumn<QString>("obtenido");
        QTest::addColumn<QString>("esperado");
        // Amounts are whole cents, cut: 10.999 gives 1099, where rounding would give 1100.
        QTest::newRow("importe cortado, no redondeado") << PamiImporte(10.999, 15) << "000000000001099";
        // 0.29 * 100 is slightly under 29 in binary, so a bare truncation would give 28.
        QTest::newRow("centavos que el binario no guarda") << PamiImporte(0.29, 15) << "000000000000029";
        // The minus sign takes one of the 15 positions, leaving 14 for digits.
        QTest::newRow("importe negativo") << PamiImporte(-1234.56, 15) << "-00000000123456";
        QTest::newRow("importe negativo 16") << PamiImporte(-1, 16) << "-000000000000100";
        QTest::newRow("negativo que se corta a cero") << PamiImporte(-0.001, 15) << "000000000000000";
        QTest::newRow("cotización 1") << PamiCotizacion(1) << "0001000000";
        // Six decimals and, unlike amounts, rounded: 1234567890.5 becomes 1234567891.
        QTest::newRow("cotización 1234.5678905") << PamiCotizacion(1234.5678905) << "1234567891";
        // Five decimals in twelve positions: 2.5 becomes 250000, padded with zeros.
        QTest::newRow("cantidad") << PamiCantidad(2.5) << "000000250000";
        QTest::newRow("nombre en mayúsculas") << PamiA(QStringLiteral("Farmacia Sol"), 30)
                                              << QStringLiteral("FARMACIA SOL") + QString(18, u' ');
        QTest::newRow("texto largo se corta") << PamiA(QStringLiteral("abcdef"), 3) << "ABC";
        QTest::newRow("solo dígitos") << PamiN(QStringLiteral("30-70707070-7"), 11) << "30707070707";
        QTest::newRow("número largo se corta") << PamiN(QStringLiteral("123456789"), 8) << "12345678";
        QTest::newRow("moneda pesos") << PamiMoneda(u'P') << "PES";
        QTest::newRow("moneda dólar") << PamiMoneda(u'D') << "DOL";
        QTest::newRow("moneda euro") << PamiMoneda(u'E') << "060";
    }

    void formatos()
    {
        QFETCH(QString, obtenido);
        QFETCH(QString, esperado);
        QCOMPARE(obtenido, esperado);
    }

    // Whatever the data, every record keeps its width; the authorisation code takes 14.
    void anchos()
    {
        TDatosPAMI d;
        d.nombreEmpresa = QStringLiteral("Una razón social mucho más larga que treinta caracteres");
        d.caie = QStringLiteral("123");
        // The number of VAT records follows this count: two here, and an empty text once it is set
        // to 0 below.
        d.tasasIva = 2;
        d.lineas = { TLineaPAMI { 1, 10, 2.1, QStringLiteral("x") }, TLineaPAMI { 123456, 99999999, 0, QString(90, u'a') } };
        const TTextosPAMI t = TextosPAMI(d);
        for (const QString& r : t.cabecera.split(QStringLiteral("\r\n")))
            QCOMPARE(r.size(), 290);
        QCOMPARE(t.ventas.size(), 266);
        // Exactly two pieces also proves that no line break follows the last record, since that
        // would add an empty third piece.
        QCOMPARE(t.alicuotas.split(QStringLiteral("\r\n")).size(), 2);
        for (const QString& r : t.alicuotas.split(QStringLiteral("\r\n")))
            QCOMPARE(r.size(), 62);
        QCOMPARE(t.detalle.split(QStringLiteral("\r\n")).size(), 2);
        for (const QString& r : t.detalle.split(QStringLiteral("\r\n")))
            QCOMPARE(r.size(), 189);
        d.caie = QStringLiteral("123456789012345678");
        // Eighteen digits are cut to the first 14. The zeros expected right after them, from
        // position 274, show that the excess does not push the next field along.
        QCOMPARE(TextosPAMI(d).cabecera.indexOf(QStringLiteral("12345678901234") + QStringLiteral("00000000")), 260);
        d.tasasIva = 0;
        d.lineas.clear();
        QVERIFY(TextosPAMI(d).alicuotas.isEmpty());
        QVERIFY(TextosPAMI(d).detalle.isEmpty());
    }

    void facturaAutorizada()
    {
        const int id = documento(12, QStringLiteral("1234"), 3630);
        linea(id, 1, 2, 1000, 210, QStringLiteral("Pañales adulto"));
        linea(id, 2, 1, 500, 52.5, QStringLiteral("Consulta"));
        linea(id, 3, 10.999, 10, 0, QStringLiteral("Gasas"));
        tasa(id, 5, 2000, 420);
        tasa(id, 4, 500, 52.5);
        // State 22 instead of 20: this row must stay out of the files, or ALICUOTAS.txt would gain
        // a record.
        tasa(id, 6, 1, 1, 22);
        compararConDorados(id, QStringLiteral("pami_factura"), QStringLiteral("30111111115_01_0003_00001234"));
        // "ñ" is one byte of Windows-1252.
        const QByteArray detalle = leer(QStringLiteral(NV_TEST_DATA_DIR "/pami_factura_DETALLE.txt"));
        // The literal is split because a hex escape takes every hex digit that follows, and the A
        // of "ALES" is one.
        QVERIFY(detalle.contains("PA\xD1" "ALES ADULTO"));
        // Three records of 189, two line breaks between them and one that ends the file: 567 + 4 +
        // 2 = 573 bytes.
        QCOMPARE(detalle.size(), 3 * 189 + 2 * 2 + 2);
    }

    void notaDeCredito()
    {
        const int id = documento(18, QStringLiteral("77"), -1234.56);
        linea(id, 1, 1, -1020.30, -214.26, QStringLiteral("Devolución"));
        tasa(id, 5, -1020.30, -214.26);
        compararConDorados(id, QStringLiteral("pami_credito"), QStringLiteral("30111111115_03_0003_00000077"));
        // The credit note is stored as -1234.56, but its header carries the total without the
        // sign: 123456 cents.
        QVERIFY(leer(QStringLiteral(NV_TEST_DATA_DIR "/pami_credito_CABECERA.txt")).mid(78, 15) == "000000000123456");
    }

    // The success box only when the PDF is there too; without printing the files are written all
    // the same.
    void exportacionCompleta()
    {
        const int id = documento(13, QStringLiteral("5"), 100);
        const QString base = QStringLiteral("30111111115_06_0003_00000005");
        // Joined without a separator, so the default folder has to end in a slash.
        const QString carpeta = CarpetaPorDefectoPuesto() + QStringLiteral("ComprobantesPAMI/") + base;
        ExportarComprobantePAMI(id);
        QVERIFY(m_firma.mensajes().vacio());
        QVERIFY(QFileInfo::exists(carpeta + u'/' + base + QStringLiteral("_VENTAS.txt")));
        GanchosPAMI::generarPdf = [](int, const QString& pdf) {
            QFile f(pdf);
            return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4") == 8;
        };
        ExportarComprobantePAMI(id);
        // The hook is global and the checks below return on failure, so it is reset before them.
        GanchosPAMI::generarPdf = nullptr;
        QCOMPARE(m_firma.mensajes().textos(),
            QStringList { QStringLiteral("La Exportacion del comprobante ") + base
                + QStringLiteral(" se ha realizado correctamente en ") + carpeta + u'/' });
        m_firma.mensajes().limpiar();
        QDir(CarpetaPorDefectoPuesto() + QStringLiteral("ComprobantesPAMI")).removeRecursively();
    }
};

// Q_OBJECT is used in a .cpp, so the moc output has to be included here, after the class.
QTEST_MAIN(TstExportarComprobantePAMI)
#include "tst_ExportarComprobantePAMI.moc"
