// Electronic collection: the direct-debit files against golden files, the coupon's barcode digits,
// batches of a month's instalments (made, refused, deleted, made from two workstations at once),
// the send of a batch to a local FTP server, a coupon PDF whose barcode is read back, and the
// batches screen.

#include "../../printing/tests/FormularioPrueba.h"
#include "ClienteHTTP.h"
#include "ConsultaSQL.h"
#include "CuponesCobro.h"
#include "DtMod.h"
#include "Empresas.h"
#include "FrmMediosCobrosElectronicos.h"
#include "MediosCobrosElectronicos.h"
#include "MediosCobrosElectronicosABM.h"
#include "NvAutoridadPrueba.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "RegistroEntidad.h"
#include "TareasLotes.h"
#include "ZtWinReg.h"
#include "qmkString.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QSqlQueryModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A settings scope of the tests' own. initTestCase empties it and cleanupTestCase clears it again,
// so it must not be one the program uses.
const QString kOrg = QStringLiteral("NorvaxaPruebas");
const QString kApp = QStringLiteral("tst_MediosCobrosElectronicos");
// The same pair is stored in the medium and handed to the FTP server script; the upload depends on
// both sides agreeing.
const QString kUsuarioFtp = QStringLiteral("envios");
const QString kClaveFtp = QStringLiteral("Clave-secreta-del-banco");

// A missing file gives a text with its name instead of empty bytes, so the failed comparison says
// which file is needed.
QByteArray Golden(const QString& nombre)
{
    QFile f(QStringLiteral(NV_TEST_DATA_DIR "/") + nombre);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("(falta el archivo ") + nombre.toUtf8() + ')';
    return f.readAll();
}

// "(falta)" tells a file that does not exist from one that is empty.
QByteArray Leer(const QString& archivo)
{
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(falta)");
}

// Returns the standard output. A program that has not finished after 60 seconds gives a marker
// text that no comparison expects; the exit code is not looked at.
QString Ejecutar(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000))
        return QStringLiteral("<sin terminar>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

TComprobanteLote Doc(const char* codigo, const char* cbu, const QDate& vence, double total)
{
    TComprobanteLote c;
    c.CodigoEmpresa = QString::fromLatin1(codigo);
    c.CBU = QString::fromLatin1(cbu);
    c.Fecha = QDate(2024, 3, 5);
    c.Vence = vence;
    c.Total = total;
    return c;
}

// The three documents of the golden files, in their order.
QList<TComprobanteLote> DocsDebito()
{
    // The same codes, CBUs, due dates and totals as documents 7101 to 7103 of the database, so
    // that archivosDelLote can compare with the same golden file. The issue date may differ (7103
    // is of 6 March there and of the 5th here), since it does not change the file. The due dates
    // are two: 1334.50 on the 10th and 99.99 on the 20th.
    return { Doc("C-001234", "1910001800000000000116", QDate(2024, 3, 10), 1234.5),
        Doc("C-000077", "1910001800000000000222", QDate(2024, 3, 10), 100),
        Doc("ABC", "0110599500000000123459", QDate(2024, 3, 20), 99.99) };
}

TEmisorDebito Emisor()
{
    // The accented letters are deliberate: they come out as one byte each in Windows-1252, and the
    // golden file of the summary would show any other encoding.
    TEmisorDebito e;
    e.IdAsignado = QStringLiteral("12345");
    e.Cuit = QStringLiteral("30111111115");
    e.RazonSocial = QStringLiteral("Cooperativa Ñandú Ltda");
    e.Contacto = QStringLiteral("Señora Peña");
    e.Horario = QStringLiteral("9 a 15");
    e.Telefono = QStringLiteral("011-4444-5555");
    e.Mail = QStringLiteral("cobranzas@ejemplo.com.ar");
    return e;
}

} // namespace

// The tests share one database, one output folder and one medium, m_credicoop. Those that number
// batches start with vaciarLotes(), those that write files remove them, because others check that
// the folder is empty, and those that add a medium set it to state 22 when they are done.
class TstMediosCobrosElectronicos : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_medioscobros"), false };
    // Declared after m_db, which it is built on, and before m_msj, which refers to its message
    // log.
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
    QTemporaryDir m_dir;
    int m_credicoop = 0;

    // The PathPDfsOUT of the media that medio() creates. Debit files and coupon PDFs both end up
    // here.
    QString salida() const { return m_dir.filePath(QStringLiteral("salida")); }
    QString filas(const QString& sql)
    {
        // A failed query returns the error text, so the comparison fails showing the reason.
        // Columns are joined with a space and rows with a bar: "7101 3|7102 3".
        QSqlQuery q(m_db.db());
        if (!q.exec(sql))
            return q.lastError().text();
        QStringList r;
        while (q.next()) {
            QStringList c;
            for (int i = 0; i < q.record().count(); ++i)
                c << q.value(i).toString();
            r << c.join(u' ');
        }
        return r.join(u'|');
    }
    std::function<QVariant(const QString&)> lector()
    {
        // Captures this, so the function must not outlive the test object.
        return [this](const QString& sql) { return m_db.valor(sql); };
    }
    // Also sets the next number of the media back to 1; without that the expected batch numbers
    // would depend on which tests ran before.
    void vaciarLotes()
    {
        m_firma.ejecutar(QStringLiteral("DELETE FROM MediosCobrosElectronicosLotes"));
        m_firma.ejecutar(QStringLiteral("DELETE FROM MediosCobrosElectLotesComprobantes"));
        m_firma.ejecutar(QStringLiteral("UPDATE MediosCobrosElectronicos SET ProxNroLote = 1"));
    }
    int medio(int entidad, const QString& descripcion, const QString& formulario = QString())
    {
        TRMedioCobroElect m;
        m.IdEntidad = 1;
        m.IdMcElectEntidad = entidad;
        m.Descripcion = descripcion;
        m.IdAsignado = QStringLiteral("12345");
        // Method 2 goes with the coupon entity and 1 with direct debit.
        m.Metodo = entidad == kEntidadCupon ? 2 : 1;
        m.ProxNroLote = 1;
        m.FrmCupon = formulario;
        m.PathPDfsOUT = salida();
        // The port is not set here: enviarPorFtp stores it once the local server has reported
        // which one it listens on.
        m.Ftp.Server = QStringLiteral("127.0.0.1");
        m.Ftp.User = kUsuarioFtp;
        m.Ftp.Psw = kClaveFtp;
        m.Ftp.PathInic = QStringLiteral("/enviar/");
        m.ContactoNombre = QStringLiteral("Señora Peña");
        // Saving fills IdMcElectronico, which is the value returned. 0 means the save failed.
        if (!GrabarMedioCobroElectronico(m))
            return 0;
        return m.IdMcElectronico;
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        // The ini with its ClaveCifrado entry is written, closed and put in force before medio()
        // saves the first FTP password, which claveFtpCifrada expects to find encrypted in the
        // table.
        const QString ini = m_firma.archivo(QStringLiteral("Norvaxa.ini"));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Norvaxa]\r\nClaveCifrado=clave-de-prueba-123\r\n");
        f.close();
        FijarArchivoIni(ini, QStringLiteral("Norvaxa"));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        CreaDtModEmpresas();
        QStandardPaths::setTestModeEnabled(true);
        // The scope is set before ZtWinReg is created and its keys are deleted, so that the
        // deletion falls on the tests' own settings.
        FijarAlcanceRegistro(kOrg, kApp);
        CrearZtWinReg();
        ZtWinReg->BorrarClave(QString());
        RegCreaClaveSucursal(1, 1);
        QVERIFY(QDir().mkpath(salida()));

        // 905 is the one company in the second category, which lets the batch tests tell whether
        // the category filter works.
        m_firma.ejecutar(
            QStringLiteral("INSERT INTO Empresas_Categorias (Id_Categoria, Id_Entidad, Categoria, Estado) "
                           "VALUES (1, 1, 'Socios', 20), (2, 1, 'Adherentes', 20)"));
        // The CBU of 904 is that of 901 with the last digit, the check digit, changed from 6 to 7:
        // right length, wrong check.
        m_firma.ejecutar(QStringLiteral(
            "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, Clase, Id_Categoria, "
            "CuentaBancaria, Estado) "
            "VALUES (901, 1, 'C-001234', 'Muñoz Ñandú SRL', 'C', 1, '1910001800000000000116', 20), "
            "(902, 1, 'C-000077', 'Gómez Ana', 'C', 1, '1910001800000000000222', 20), "
            "(903, 1, 'ABC', 'Abecé SA', 'C', 1, '0110599500000000123459', 20), "
            "(904, 1, 'C-000999', 'Cliente Malo', 'C', 1, '1910001800000000000117', 20), "
            "(905, 1, 'C-000500', 'Adherente', 'C', 2, '1910001800000000000116', 20)"));
        // March 2024: the three of the golden files, one with a bad CBU, one of the other category,
        // one paid, one invoice; and one of February.
        m_firma.ejecutar(QStringLiteral(
            "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, TipoComprobante, NroComprobante, "
            "Fecha, Vence, "
            "Id_Empresa, CodigoEmpresa, NombreEmpresa, Total, TotalVto, Estado) VALUES "
            "(7101, 1, 1, 39, '1', '2024-03-05', '2024-03-10', 901, 'C-001234', 'Muñoz Ñandú SRL', 1234.5, "
            "1300, 2), "
            "(7102, 1, 1, 39, '2', '2024-03-05', '2024-03-10', 902, 'C-000077', 'Gómez Ana', 100, 110, 2), "
            "(7103, 1, 1, 39, '3', '2024-03-06', '2024-03-20', 903, 'ABC', 'Abecé SA', 99.99, 110, 2), "
            "(7104, 1, 1, 39, '4', '2024-03-31', '2024-04-10', 904, 'C-000999', 'Cliente Malo', 50, 55, 2), "
            "(7105, 1, 1, 39, '5', '2024-03-05', '2024-03-10', 905, 'C-000500', 'Adherente', 50, 55, 2), "
            "(7106, 1, 1, 39, '6', '2024-03-05', '2024-03-10', 901, 'C-001234', 'Muñoz Ñandú SRL', 50, 55, "
            "1), "
            "(7107, 1, 1, 12, '7', '2024-03-05', '2024-03-10', 901, 'C-001234', 'Muñoz Ñandú SRL', 50, 55, "
            "2), "
            "(7108, 1, 1, 39, '8', '2024-02-29', '2024-03-10', 901, 'C-001234', 'Muñoz Ñandú SRL', 50, 55, "
            "2)"));
        // Kept in a member because most of the later tests read or use this medium by its id.
        m_credicoop = medio(kEntidadDebitoDirecto, QStringLiteral("Credicoop"));
        QVERIFY(m_credicoop > 0);
    }

    void cleanupTestCase()
    {
        // The pointer is null when initTestCase stopped before creating it, and then there are no
        // settings to clear.
        if (ZtWinReg) {
            QSettings s(kOrg, kApp);
            s.clear();
            s.sync();
        }
        LiberarZtWinReg();
        m_firma.liberar();
    }

    void init() { m_msj.limpiar(); }
    // Fails a test that left messages behind, so the expected ones are compared and then removed
    // with limpiar().
    void cleanup() { m_firma.verificarSinMensajes(); }

    // ---- Files ------------------------------------------------------------------------------------

    // Records separated by CR, only the last padded, the file ended by CR LF; the summary with a
    // line per due date and the contact lines, in Windows-1252.
    void archivosDebito_data()
    {
        QTest::addColumn<int>("cantidad");
        QTest::addColumn<QString>("sufijo");
        QTest::newRow("tres documentos, dos vencimientos") << 3 << QStringLiteral("tres");
        QTest::newRow("un documento") << 1 << QStringLiteral("uno");
    }
    void archivosDebito()
    {
        QFETCH(int, cantidad);
        QFETCH(QString, sufijo);
        // With a count of 1 just the first document remains, so the shorter golden files have a
        // single due date.
        const QList<TComprobanteLote> docs = DocsDebito().mid(0, cantidad);
        QCOMPARE(ArchivoDebitoDirecto(docs, Emisor(), QStringLiteral("MARZO2024")),
            Golden(QStringLiteral("debito_") + sufijo + QStringLiteral(".txt")));
        QCOMPARE(RemitoDebitoDirecto(docs, Emisor()),
            Golden(QStringLiteral("remito_") + sufijo + QStringLiteral(".txt")));
    }

    void nombreArchivoDebito_data()
    {
        QTest::addColumn<QString>("idAsignado");
        QTest::addColumn<QString>("nombre");
        // The first three characters of the assigned number go into the name.
        QTest::newRow("tres primeros") << QStringLiteral("12345") << QStringLiteral("MAIN123.txt");
        // The cut comes before the cleaning: "1/2345" is cut to "1/2" and then loses the slash,
        // giving "12" and not "123".
        QTest::newRow("una barra no sale de la carpeta")
            << QStringLiteral("1/2345") << QStringLiteral("MAIN12.txt");
        QTest::newRow("sin número") << QString() << QStringLiteral("MAIN.txt");
    }
    void nombreArchivoDebito()
    {
        QFETCH(QString, idAsignado);
        QFETCH(QString, nombre);
        QCOMPARE(NombreArchivoDebito(idAsignado), nombre);
    }

    // ---- Coupon barcode ---------------------------------------------------------------------------

    void digitosCupon_data()
    {
        // The parts are 5 + 7 + 10 + 8 + 5 + 6 + 2 = 43 digits, 44 with the check digit. In the
        // first row 1234.50 becomes 00123450 cents and the surcharge 1300 - 1234.50 = 65.50
        // becomes 006550. The due date is the two-digit year followed by the days elapsed since 1
        // January, so the first day of 2025 is 25000.
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("nro");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("totalVto");
        QTest::addColumn<QDate>("vence");
        QTest::addColumn<QDate>("vence2");
        QTest::addColumn<QString>("digitos");
        // id 12345 | C7 | number | cents | first due date | surcharge | days to the second | check
        QTest::newRow("1 de enero de 2025")
            << "C-001234"
            << "00000077" << 1234.5 << 1300.0 << QDate(2025, 1, 1) << QDate(2025, 1, 11)
            << "12345"
               "0001234"
               "0000000077"
               "00123450"
               "25000"
               "006550"
               "10"
               "3";
        // 2024 is a leap year, so its last day is 365 days after the first: 24365. The number "77"
        // is padded to the same ten digits as "00000077", equal totals give a zero surcharge, and
        // five days to the second date give "05".
        QTest::newRow("31 de diciembre de 2024")
            << "C-001234"
            << "77" << 1234.5 << 1234.5 << QDate(2024, 12, 31) << QDate(2025, 1, 5)
            << "12345"
               "0001234"
               "0000000077"
               "00123450"
               "24365"
               "000000"
               "05"
               "6";
        // A short code is padded with zeros on the left, and a number of twelve digits keeps its
        // first ten. 1 February is 31 days into the year, 24031, and two equal due dates give
        // "00". The check digit is empty because this text is refused.
        QTest::newRow("código corto, número largo")
            << "AB"
            << "123456789012" << 0.01 << 1.0 << QDate(2024, 2, 1) << QDate(2024, 2, 1)
            << "12345"
               "00000AB"
               "1234567890"
               "00000001"
               "24031"
               "000099"
               "00"
               "";
    }
    void digitosCupon()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, nro);
        QFETCH(double, total);
        QFETCH(double, totalVto);
        QFETCH(QDate, vence);
        QFETCH(QDate, vence2);
        QFETCH(QString, digitos);
        TComprobanteLote c;
        c.CodigoEmpresa = codigo;
        c.NroComprobante = nro;
        c.Total = total;
        c.TotalVto = totalVto;
        c.Vence = vence;
        c.Vence2 = vence2;
        QString d = DigitosCodigoBarrasCupon(QStringLiteral("12345"), c);
        if (codigo == QLatin1String("AB")) {
            // Letters in the customer code: the barcode is refused with its message.
            QCOMPARE(d, digitos);
            QVERIFY(!AgregaDigitoVerificador(d));
            QCOMPARE(m_msj.textos(),
                QStringList { QStringLiteral("Valor incorrecto al intentar compilar Codigo de barras : \"")
                    + digitos + u'"' });
            m_msj.limpiar();
            return;
        }
        // The check digit is appended to d itself, which is why the comparison comes afterwards.
        QVERIFY(AgregaDigitoVerificador(d));
        QCOMPARE(d, digitos);
    }

    void digitoVerificador_data()
    {
        QTest::addColumn<QString>("digitos");
        QTest::addColumn<QString>("resultado"); // empty: refused
        // The expected 5 agrees with the weights 1, 3, 5, 7: 1 + 6 + 15 + 28 = 50, half of it is
        // 25, and its last digit is 5.
        QTest::newRow("1234") << "1234"
                              << "12345";
        QTest::newRow("0") << "0"
                           << "00";
        // 43 digits is the longest input accepted, exactly the length that
        // DigitosCodigoBarrasCupon builds; the next row has one more and is refused.
        QTest::newRow("43 dígitos") << QString(43, u'9') << QString(43, u'9') + u'0';
        QTest::newRow("44 dígitos") << QString(44, u'1') << QString();
        QTest::newRow("un guion") << "12-3" << QString();
        QTest::newRow("vacío") << QString() << QString();
    }
    void digitoVerificador()
    {
        QFETCH(QString, digitos);
        QFETCH(QString, resultado);
        // A copy, because the function changes its argument and the message is compared with the
        // original digits.
        QString d = digitos;
        QCOMPARE(AgregaDigitoVerificador(d), !resultado.isEmpty());
        if (resultado.isEmpty()) {
            QCOMPARE(m_msj.textos(),
                QStringList { QStringLiteral("Valor incorrecto al intentar compilar Codigo de barras : \"")
                    + digitos + u'"' });
            m_msj.limpiar();
        } else {
            QCOMPARE(d, resultado);
        }
    }

    // ---- Batches ----------------------------------------------------------------------------------

    // The month's unpaid instalments of the category that are in no live batch; a deleted batch
    // gives its documents back.
    void lotesDelPeriodo()
    {
        // Starts from no batches and number 1, since the numbers 1 and 2 are expected below.
        vaciarLotes();
        const QDate marzo(2024, 3, 1);
        // The month is that of the issue date, not of the due date: 7104, of 31 March and due in
        // April, is in, and 7108, of 29 February and due in March, is out. 7105 belongs to the
        // other category, 7106 is paid and 7107 is not an instalment. The bad CBU of 7104 does not
        // matter until the send.
        QCOMPARE(ComprobantesCandidatosLote(marzo, 1), QStringLiteral("7101,7102,7103,7104"));
        QCOMPARE(ComprobantesCandidatosLote(marzo, 2), QStringLiteral("7105"));

        TLoteGenerado a;
        QCOMPARE(GenerarLoteMedioCobro(m_credicoop, marzo, QStringLiteral("7101,7102,7103"), a),
            TResultadoLote::Generado);
        QCOMPARE(a.NroLote, 1);
        QCOMPARE(a.Descripcion, QStringLiteral("Credicoop MARZO 2024"));
        // The three documents of the live batch are no longer offered.
        QCOMPARE(ComprobantesCandidatosLote(marzo, 1), QStringLiteral("7104"));
        TLoteGenerado b;
        QCOMPARE(
            GenerarLoteMedioCobro(m_credicoop, marzo, QStringLiteral("7104"), b), TResultadoLote::Generado);
        QCOMPARE(b.NroLote, 2);
        QVERIFY(ComprobantesCandidatosLote(marzo, 1).isEmpty());
        // Documents already in a live batch, or not unpaid instalments, make no batch and take no number.
        TLoteGenerado c;
        // Each of the three fails for its own reason: 7102 is in batch 1, 7106 is paid and 7107 is
        // an invoice.
        QCOMPARE(GenerarLoteMedioCobro(m_credicoop, marzo, QStringLiteral("7102,7106,7107"), c),
            TResultadoLote::SinComprobantes);
        QCOMPARE(c.IdLote, 0);
        // Two batches were made, so the next number is 3; the refused attempt did not use it up.
        QCOMPARE(filas(QStringLiteral(
                     "SELECT ProxNroLote FROM MediosCobrosElectronicos WHERE Id_McElectronico = %1")
                           .arg(m_credicoop)),
            QStringLiteral("3"));

        QSqlQueryModel lista;
        QVERIFY(AbrirLotesModelo(&lista));
        QCOMPARE(lista.rowCount(), 2);
        // The count tells the batches apart: three documents is the first one, which is deleted
        // next.
        QCOMPARE(lista.record(0).value(QStringLiteral("CantComp")).toInt(), 3);
        QVERIFY(EliminarLoteMedioCobro(a.IdLote));
        QVERIFY(AbrirLotesModelo(&lista));
        QCOMPARE(lista.rowCount(), 1);
        QCOMPARE(ComprobantesCandidatosLote(marzo, 1), QStringLiteral("7101,7102,7103"));
        // Deleting keeps the rows of the batch and moves them to state 3, while those of the live
        // batch stay in 20. It is the state, not the presence of a row, that makes a document
        // available again.
        QCOMPARE(filas(QStringLiteral("SELECT Id_Comprobante, Estado FROM MediosCobrosElectLotesComprobantes "
                                      "ORDER BY Id_Comprobante")),
            QStringLiteral("7101 3|7102 3|7103 3|7104 20"));
        QString ids;
        QVERIFY(ArmaWIdsCompINFromLote(b.IdLote, ids));
        QCOMPARE(ids, QStringLiteral("7104"));
        // An id without a batch returns false and shows the empty-batch message.
        QVERIFY(!ArmaWIdsCompINFromLote(987654, ids));
        QCOMPARE(m_msj.textos(), QStringList { kMsjLoteVacio });
        m_msj.limpiar();
    }

    // Two workstations make batches of one medium at once, asking for overlapping documents:
    // every number once and in order, no document in two batches, none lost.
    void lotesDesdeDosPuestos()
    {
        vaciarLotes();
        // A medium of its own, so that its numbering starts at 1 and is not mixed with that of the
        // shared one.
        const int id = medio(kEntidadDebitoDirecto, QStringLiteral("Concurrente"));
        QVERIFY(id > 0);
        // Adds the documents the two processes will ask for; their ids start at kLoteDocPrimero.
        m_firma.ejecutar(InsertCuotasLotes());
        const QString socket = NvTestDb::socketPath();
        // Starts this same executable once per socket. The copies enter through the first branch
        // of main and run the task "lotes" instead of the tests. Both sockets are the same, so
        // they compete on one server.
        const NvResultadoCluster r = NvClusterPrueba::lanzar(QCoreApplication::applicationFilePath(),
            { socket, socket }, m_db.nombre(), QStringLiteral("lotes"), kLotesPorPuesto, id);
        QVERIFY(r.completo);
        QCOMPARE(r.fallas, 0);
        QCOMPARE(r.hechos, 2 * kLotesPorPuesto);
        // DesvioLotes describes what it finds out of order in the batches of the medium; an empty
        // text means nothing.
        QCOMPARE(DesvioLotes(lector(), id), QString());
        // Every document asked for is in exactly one batch.
        QSet<QString> pedidos;
        // Request i covers four documents starting at 2 * i, so each one shares two with the next:
        // 0 to 3, then 2 to 5. The set counts the shared ones once.
        for (int i = 0; i < kLotesPorPuesto; ++i)
            for (int k = 0; k < 4; ++k)
                pedidos << QString::number(kLoteDocPrimero + 2 * i + k);
        // As many live rows as different documents asked for. The tables were emptied at the
        // start, so no other batch adds to the count.
        QCOMPARE(m_db.valor(QStringLiteral(
                                "SELECT COUNT(*) FROM MediosCobrosElectLotesComprobantes WHERE Estado = 20"))
                     .toInt(),
            int(pedidos.size()));
        // The added documents go, and the medium is put in state 22, so that later tests find the
        // data of initTestCase.
        m_firma.ejecutar(
            QStringLiteral("DELETE FROM Facturas WHERE Id_Comprobante >= %1").arg(kLoteDocPrimero));
        m_firma.ejecutar(
            QStringLiteral("UPDATE MediosCobrosElectronicos SET Estado = 22 WHERE Id_McElectronico = %1")
                .arg(id));
    }

    // ---- Send ---------------------------------------------------------------------------------------

    // A batch of March is sent with March's period whatever the day; an invalid CBU stops the send
    // before any file.
    void archivosDelLote()
    {
        TRMedioCobroElect m;
        QVERIFY(LeerMedioCobroElectronico(m_credicoop, m));
        QString principal;
        QString remito;
        // The documents are read by their ids, so no batch has to exist. The period is not passed
        // either: that the file equals the golden one, made for MARZO2024, shows it is taken from
        // the documents.
        QVERIFY(ArmaArchivosDebitoDirecto(
            m, ComprobantesLote(QStringLiteral("7101,7102,7103")), principal, remito));
        QCOMPARE(principal, salida() + QStringLiteral("/MAIN123.txt"));
        QCOMPARE(Leer(principal), Golden(QStringLiteral("debito_tres.txt")));
        // The issuer here is the own company and not Emisor(), so the summary is checked by some
        // of its lines instead of against its golden file.
        QVERIFY(Leer(remito).startsWith(
            ACp1252(QStringLiteral("Nro. Empresa: 12345     Nombre: Ferretería Sur SA\r"))));
        // The literal is split after \xF1 because a hexadecimal escape takes all the hex digits
        // that follow it, and the "a" would be read as one more.
        QVERIFY(Leer(remito).contains("Contacto: Se\xF1ora Pe\xF1"
                                      "a\r"));
        // Removed so that the checks for an empty folder below speak of the refused sends.
        QVERIFY(QFile::remove(principal) && QFile::remove(remito));

        // 7101 is valid and comes first, yet it is not written either: one bad CBU stops the whole
        // lot.
        QVERIFY(
            !ArmaArchivosDebitoDirecto(m, ComprobantesLote(QStringLiteral("7101,7104")), principal, remito));
        QCOMPARE(m_msj.textos(),
            QStringList { QStringLiteral("La empresa \"C-000999-Cliente Malo\", posee un CBU inválido.") });
        m_msj.limpiar();
        QVERIFY(QDir(salida()).entryList(QDir::Files).isEmpty());

        // The amount field holds ten digits of cents and no sign: neither a larger amount nor a
        // negative one reaches a file.
        for (const double total : { 100000000.0, -5.0 }) {
            QList<TComprobanteLote> lote = ComprobantesLote(QStringLiteral("7101,7102"));
            QCOMPARE(lote.size(), 2);
            // The second document is the one altered, so a check made while writing would already
            // have left the first in a file. 100000000.00 is 10000000000 cents, eleven digits;
            // 99999999.99 is the largest amount that fits in ten.
            lote[1].Total = total;
            QVERIFY(!ArmaArchivosDebitoDirecto(m, lote, principal, remito));
            QCOMPARE(m_msj.textos().size(), 1);
            QVERIFY2(m_msj.textos().first().contains(QStringLiteral("tiene un importe que no puede debitarse")),
                qPrintable(m_msj.textos().first()));
            m_msj.limpiar();
            QVERIFY(QDir(salida()).entryList(QDir::Files).isEmpty());
        }
        QVERIFY(ImporteCabeEnDebito(99999999.99));
        LimpiaRMedioCobroElect(m);
    }

    // The password is stored encrypted and read back; one stored plain before is still read.
    void claveFtpCifrada()
    {
        // Read straight from the column, past LeerMedioCobroElectronico, to see what is really
        // stored.
        const QString guardada
            = m_db.valor(QStringLiteral(
                             "SELECT FTPPsw FROM MediosCobrosElectronicos WHERE Id_McElectronico = %1")
                             .arg(m_credicoop))
                  .toString();
        QVERIFY2(guardada.startsWith(QLatin1String("NVGCM1:")), qPrintable(guardada));
        QVERIFY(!guardada.contains(kClaveFtp));
        TRMedioCobroElect m;
        QVERIFY(LeerMedioCobroElectronico(m_credicoop, m));
        QCOMPARE(m.Ftp.Psw, kClaveFtp);
        // medio() does not set this field, so this is the value a medium has unless told
        // otherwise: the connection uses TLS.
        QCOMPARE(m.FtpSinTLS, false);
        // Inserted by SQL so that the password goes in without passing through the encryption; the
        // missing prefix is what sets it apart from an encrypted one.
        m_firma.ejecutar(
            QStringLiteral("INSERT INTO MediosCobrosElectronicos (Id_McElectronico, FTPPsw, Estado) "
                           "VALUES (990, 'clave-vieja', 22)"));
        QVERIFY(LeerMedioCobroElectronico(990, m));
        QCOMPARE(m.Ftp.Psw, QStringLiteral("clave-vieja"));
        // Clearing the record also empties the password, which is why the tests that read a medium
        // end with this call.
        LimpiaRMedioCobroElect(m);
        QVERIFY(m.Ftp.Psw.isEmpty());
    }

    // Into the medium's upload folder over TLS; the local files go after the upload, a second send
    // replaces the remote files, and a declined connection leaves the files and uploads nothing.
    void enviarPorFtp()
    {
        NvAutoridadPrueba ca;
        QVERIFY2(ca.crear(), qPrintable(ca.error()));
        QTemporaryDir raiz;
        // The folder named by the "/enviar/" path of the medium, under the directory the server
        // gets as its root.
        QVERIFY(QDir().mkpath(raiz.filePath(QStringLiteral("enviar"))));
        QProcess servidor;
        const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
            ? QStringLiteral("/usr/bin/python3")
            : QStringLiteral("python3");
        servidor.start(python,
            { QDir::cleanPath(QStringLiteral(NV_TEST_DATA_DIR "/../../../testing/ServidorFTPFalso.py")),
                ca.archivoCertServidor(), ca.archivoClaveServidor(), raiz.path(), kUsuarioFtp, kClaveFtp });
        // Waits for a whole line, since the output may arrive in pieces. The loop also ends when
        // nothing comes for 30 seconds or the process dies, and then the check on the two ports
        // fails showing the server's error output.
        while (!servidor.canReadLine() && servidor.waitForReadyRead(30000)) { }
        const QList<QByteArray> puertos = servidor.readLine().trimmed().split(' ');
        QVERIFY2(puertos.size() == 2, servidor.readAllStandardError().constData());
        // The server's certificate is signed by the authority just made, so that authority has to
        // be trusted before connecting. The setting is global and is undone at the end of the
        // test.
        FijarAutoridadesHTTP(ca.archivoCA());
        // Stored before the medium is read, so that the record used for the send carries the port.
        m_firma.ejecutar(
            QStringLiteral("UPDATE MediosCobrosElectronicos SET FTPPort = %1 WHERE Id_McElectronico = %2")
                .arg(QString::fromLatin1(puertos[0]))
                .arg(m_credicoop));
        TRMedioCobroElect m;
        QVERIFY(LeerMedioCobroElectronico(m_credicoop, m));
        const QList<TComprobanteLote> docs = ComprobantesLote(QStringLiteral("7101,7102,7103"));
        const QString remotoPrincipal = raiz.filePath(QStringLiteral("enviar/MAIN123.txt"));

        for (int vez = 1; vez <= 2; ++vez) {
            // One answer per send: the question before connecting takes it.
            m_msj.responder(mrYes);
            QVERIFY(EnviarDebitoDirecto(m, docs, 7, QStringLiteral("Credicoop MARZO 2024")));
            QCOMPARE(m_msj.textos(),
                QStringList({ QStringLiteral("Concetar a FTP : 127.0.0.1 ?"),
                    QStringLiteral(
                        "Lote 7 - Credicoop MARZO 2024 subido con exito al servidor ftp :127.0.0.1") }));
            m_msj.limpiar();
            QCOMPARE(Leer(remotoPrincipal), Golden(QStringLiteral("debito_tres.txt")));
            QVERIFY(
                Leer(raiz.filePath(QStringLiteral("enviar/Remito.txt"))).startsWith("Nro. Empresa: 12345"));
            // The local copies are gone after an upload, so the next pass builds its files anew.
            QVERIFY(QDir(salida()).entryList(QDir::Files).isEmpty());
        }

        // Without this the copy from the second send would still be there and would look like an
        // upload after the declined connection.
        QFile::remove(remotoPrincipal);
        m_msj.responder(mrNo);
        QVERIFY(!EnviarDebitoDirecto(m, docs, 7, QStringLiteral("Credicoop MARZO 2024")));
        m_msj.limpiar();
        QVERIFY(!QFile::exists(remotoPrincipal));
        // The files are made before the question is asked, so declining leaves them in the folder.
        QCOMPARE(
            QDir(salida()).entryList(QDir::Files, QDir::Name), QStringList({ "MAIN123.txt", "Remito.txt" }));
        // Removed by hand, since other tests require the folder to be empty.
        for (const QString& a : QDir(salida()).entryList(QDir::Files))
            QFile::remove(salida() + u'/' + a);
        LimpiaRMedioCobroElect(m);
        FijarAutoridadesHTTP(QString());
        servidor.kill();
        servidor.waitForFinished();
    }

    // A coupon's PDF carries the barcode of its digits, read back from the page.
    void cuponPdf()
    {
        // Fails rather than skips, so a machine without the tools does not pass for one where the
        // barcode was read.
        if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QFAIL("zbar-tools and poppler-utils are needed (tools/deps installs them)");
        // The path ends with a separator because the name of the form is appended to it directly.
        const QString forms = IncluirBarra(m_dir.filePath(QStringLiteral("forms")));
        QVERIFY(QDir().mkpath(forms));
        RegSetDefaultFormsPath(forms);
        // A minimal form: a text field for the customer and an image field where the barcode is
        // drawn.
        FormularioPrueba f;
        CampoPrueba nombre;
        nombre.texto = QStringLiteral("CodYNomCliente");
        nombre.top = 40;
        nombre.left = 40;
        nombre.ancho = 400;
        f.campos[0] = nombre;
        CampoPrueba barras;
        barras.texto = QStringLiteral("CodBarrasAFIP");
        barras.top = 200;
        barras.left = 60;
        barras.alto = 80;
        barras.ancho = 600;
        f.imagenCampos[0] = barras;
        QVERIFY(f.guardar(forms + QStringLiteral("cupon.frm")));

        const int id = medio(kEntidadCupon, QStringLiteral("Rapipago"), QStringLiteral("cupon.frm"));
        TRMedioCobroElect m;
        QVERIFY(LeerMedioCobroElectronico(id, m));
        // The same values as the first row of digitosCupon_data, so the digits read from the page
        // can be compared with those expected there.
        TComprobanteLote c;
        c.CodigoEmpresa = QStringLiteral("C-001234");
        c.NombreEmpresa = QStringLiteral("Muñoz Ñandú SRL");
        c.NroComprobante = QStringLiteral("00000077");
        c.Fecha = QDate(2024, 12, 5);
        c.Vence = QDate(2025, 1, 1);
        c.Vence2 = QDate(2025, 1, 11);
        c.Total = 1234.5;
        c.TotalVto = 1300;
        QStringList pdfs;
        // The period comes from this date and not from the document, which is of December: the
        // file is named MARZO2024, after the customer's name in capitals.
        QVERIFY(ArmaRapiPago(m, { c }, QDate(2024, 3, 15), &pdfs));
        QCOMPARE(pdfs, QStringList { salida() + QStringLiteral("/MUÑOZ ÑANDÚ SRL_MARZO2024.PDF") });
        QVERIFY(QFileInfo::exists(pdfs[0]));
        // At 200 dots per inch the bars are sharp enough to be read. pdftoppm adds the page number
        // to the prefix it is given, hence the "c-1.png" read next.
        Ejecutar(QStringLiteral("pdftoppm"),
            { QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"), pdfs[0],
                m_dir.filePath(QStringLiteral("c")) });
        const QString leido = Ejecutar(
            QStringLiteral("zbarimg"), { QStringLiteral("-q"), m_dir.filePath(QStringLiteral("c-1.png")) })
                                  .trimmed();
        // zbarimg puts the kind of code before the digits. Interleaved 2 of 5 encodes digits in
        // pairs, and the 43 digits plus the check digit make 44.
        QCOMPARE(leido, QStringLiteral("I2/5:12345000123400000000770012345025000006550103"));
        QFile::remove(pdfs[0]);
        LimpiaRMedioCobroElect(m);
        m_firma.ejecutar(
            QStringLiteral("UPDATE MediosCobrosElectronicos SET Estado = 22 WHERE Id_McElectronico = %1")
                .arg(id));
    }

    // ---- Screen -------------------------------------------------------------------------------------

    // The batches of the own company's media, with the new-batch panel at hand.
    void pantallaLotes()
    {
        vaciarLotes();
        TLoteGenerado a;
        QCOMPARE(GenerarLoteMedioCobro(m_credicoop, QDate(2024, 3, 1), QStringLiteral("7101,7102,7103"), a),
            TResultadoLote::Generado);
        // Starts at a value no grid can give, so the test fails if the steps did not get as far as
        // reading it.
        int filasVistas = -1;
        alAbrirse([&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Medios de Cobro Electrónicos"));
            auto* nuevo = hijo<QPushButton>(d, "JvXPBtnNuevoLote");
            QVERIFY(nuevo);
            nuevo->click();
            auto* grilla = hijo<QTableView>(d, "cxGridLotesMcE");
            QVERIFY(grilla);
            filasVistas = grilla->model()->rowCount();
            QVERIFY(hijo<QPushButton>(d, "JvXPBtnEnviarLote")->isEnabled());
            // With this variable set, a picture of the window is saved to the path it holds;
            // otherwise nothing is written.
            if (const QString captura = qEnvironmentVariable("NV_CAPTURA_LOTES"); !captura.isEmpty())
                QVERIFY(d->grab().save(captura));
            // The media editor opens over it and closes with Esc.
            QStringList editor;
            // Registered before the click, because the click does not return until the editor has
            // been closed.
            alAbrirseEnOrden(d, &editor, { [&](QDialog* abm) {
                if (const QString captura = qEnvironmentVariable("NV_CAPTURA_MEDIOS"); !captura.isEmpty())
                    QVERIFY(abm->grab().save(captura));
                pulsar(abm, Qt::Key_Escape);
            } });
            hijo<QPushButton>(d, "JvXPBABMMCE")->click();
            QCOMPARE(editor, QStringList { QStringLiteral("ABM de Medios de Cobro Electrónicos") });
            // Closes the batches screen, and with it the call to AbrirMediosCobrosElectronicos
            // returns.
            pulsar(d, Qt::Key_Escape);
        });
        AbrirMediosCobrosElectronicos();
        QCOMPARE(filasVistas, 1);
    }

    // A new medium from the editor: the payment network proposed, the typed values and the
    // contact lines stored.
    void editorDeMedios()
    {
        alAbrirse([&](QDialog* d) {
            hijo<QPushButton>(d, "BtnNuevo")->click();
            // The values are read before anything is typed, so they are the ones the editor
            // proposes by itself for a new medium.
            QCOMPARE(hijo<QComboBox>(d, "CmbEntidad")->currentText(), QStringLiteral("Rapipago"));
            QCOMPARE(hijo<QLineEdit>(d, "EdtDescripcion")->text(), QStringLiteral("Rapipago"));
            QCOMPARE(hijo<QComboBox>(d, "CmbMetodo")->currentText(), QStringLiteral("Cupón"));
            // Different from the "12345" of the other media, because the row is looked up by this
            // number afterwards.
            hijo<QLineEdit>(d, "EdtIdAsignado")->setText(QStringLiteral("4321"));
            hijo<QLineEdit>(d, "EdtFrmCupon")->setText(QStringLiteral("cupon.frm"));
            hijo<QLineEdit>(d, "EdtContacto")->setText(QStringLiteral("Juan Pérez"));
            hijo<QLineEdit>(d, "EdtMail")->setText(QStringLiteral("juan@ejemplo.com.ar"));
            hijo<QPushButton>(d, "BtnGrabar")->click();
            // Once saved there is nothing pending, so the button is disabled; Esc then closes
            // without a question.
            QVERIFY(!hijo<QPushButton>(d, "BtnGrabar")->isEnabled());
            pulsar(d, Qt::Key_Escape);
        });
        int id = 0;
        AbrirMediosCobrosElectronicosABM(true, id);
        // Method 2 is what the combo shows as "Cupón", the value medio() uses for coupons, and the
        // numbering of a new medium starts at 1.
        QCOMPARE(filas(QStringLiteral(
                     "SELECT Id_McElectEntidad, Metodo, IdAsignado, FrmCupon, ContactoNombre, ContactoMail, "
                     "ProxNroLote FROM MediosCobrosElectronicos WHERE IdAsignado = '4321'")),
            QStringLiteral("4 2 4321 cupon.frm Juan Pérez juan@ejemplo.com.ar 1"));
        m_firma.ejecutar(
            QStringLiteral("UPDATE MediosCobrosElectronicos SET Estado = 22 WHERE IdAsignado = '4321'"));
    }
};

// The executable has two roles. Started normally it runs the tests; started by
// NvClusterPrueba::lanzar it acts as one workstation of lotesDesdeDosPuestos and ends with the
// result of its task.
int main(int argc, char** argv)
{
    // Copied from argv because the kind of application object depends on them, and none exists
    // yet.
    QStringList argumentos;
    for (int i = 0; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    if (NvClusterPrueba::esPuesto(argumentos)) {
        // A workstation shows no windows, so it does without the graphical application.
        QCoreApplication app(argc, argv);
        return NvClusterPrueba::puesto(app.arguments(), TareasLotes);
    }
    // Has to be set before QApplication is built, which is when the platform is chosen. A value
    // already in the environment is respected, so the windows can be watched on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Declared after the application, so it is destroyed before it, while Qt is still running.
    TstMediosCobrosElectronicos t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_MediosCobrosElectronicos.moc"
