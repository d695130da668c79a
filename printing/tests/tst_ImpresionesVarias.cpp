// The production order, the own cheque and the letter: the variables each sets from its own rows,
// the one preview each asks of the renderer, and what is left loaded when a print stops early.

#include "CodificaBarrasI25.h"
#include "ComprobantesImpGral.h"
#include "Cp1252.h"
#include "DtMod.h"
#include "DtModComprobantesImpGral.h"
#include "Empresas.h"
#include "FormularioPrueba.h"
#include "ImpresionPrueba.h"
#include "ImprimeComprobante.h"
#include "ImprimeVarias.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "RegistroEntidad.h"
#include "TiposComprobantes.h"
#include "ZtWinReg.h"
#include "qmkForms.h"
#include "qmkString.h"

#include <QDir>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The settings are written under this organisation and application pair, and cleanupTestCase opens
// QSettings with the same pair to clear them and delete their file.
const QString kOrg = QStringLiteral("NorvaxaPruebas");
const QString kApp = QStringLiteral("tst_ImpresionesVarias");
constexpr int kPto = 1;
// The barcode row spells this id out padded to ten digits, 0000000900, so a change here has to be
// made there too.
constexpr int kOrden = 900; // the production document
// The one id the replaced cheque reader accepts; nadaQueImprimir relies on 0 and 99 being
// different from it.
constexpr int kCheque = 31;

// What one call to the renderer hook carried, held by value so that a test can check it after the
// print has ended and its state is cleared.
struct Llamada {
    QString titulo, frm, pdf;
    bool previsualizar = false;
    int copias = 0;
    int impresora = 0;
};

} // namespace

// initTestCase builds the database, the settings and the form files once. Around each data row,
// init rewrites the production rows and empties the recorded calls, and cleanup fails the row if a
// message was left. A row may therefore change the production tables freely, but a change to the
// companies, articles or units would last into the rows that follow.
class TstImpresionesVarias : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_impvarias"), false };
    // Built from m_db, so it has to stay declared after it: members are initialised in the order
    // they are declared.
    NvFirmaPrueba m_firma { m_db };
    QTemporaryDir m_dir;
    // Kept with its trailing separator, since file names are appended to it directly.
    QString m_forms;
    // Filled by the renderer hook and emptied in init, so its size is the number of previews asked
    // for by the current data row.
    QList<Llamada> m_llamadas;

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }

    // Production order 0001-00000045 of 5 March 2024: flour with two inputs of depth 1 and 2 (and a
    // deleted one), then bread with none, and a deleted third article.
    void produccion()
    {
        // These tables are emptied whole, which undoes the previous row's change and lets the
        // changes in the data tables do without a WHERE clause.
        for (const char* t : { "Produccion", "ProduccionArticulos", "ProduccionArticulosInsumos", "Ventas" })
            ejecutar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // Here only the order's own row goes; other documents in the table are left alone.
        ejecutar(QStringLiteral("DELETE FROM Facturas WHERE Id_Comprobante = %1").arg(kOrden));
        // The number is stored as a bare 45, while the expected texts show it padded to eight
        // digits, 00000045.
        ejecutar(QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_PtoVta, TipoComprobante,"
                                " NroPtoVta, NroComprobante, Fecha, Hora, Estado) VALUES (%1, 1, %2, 43, '0001',"
                                " '45', '2024-03-05', '10:30:00', 20)")
                     .arg(kOrden)
                     .arg(kPto));
        ejecutar(QStringLiteral("INSERT INTO Ventas (Id_Comprobante, CodigoArticulo, DescripcionArticulo, Cantidad,"
                                " Piezas, Estado) VALUES (%1, 'A2', 'Pan', 10, 0, 20)")
                     .arg(kOrden));
        // The doubled backslashes send the line breaks to the database as escapes inside the SQL
        // text. The three parts are what the rows for NotaComprobante1 and NotaComprobante3 look
        // for.
        ejecutar(QStringLiteral("INSERT INTO Produccion (Id_Produccion, Id_Comprobante, Id_EmpResponsable,"
                                " Descripcion, Id_CompPedido, FechaMaxEntrega, FechaFinalizacion, TipoFinalidad,"
                                " Observacion) VALUES (5, %1, 7, 'Pan de campo', 0, '2024-03-20 00:00:00',"
                                " '2024-03-25 00:00:00', 1, 'Primera\\r\\nSegunda\\r\\nTercera')")
                     .arg(kOrden));
        // The order holds 2.5 of article 1 and 10 of article 2. Article 5 carries state 22, the
        // one that must keep it off the print.
        ejecutar(QStringLiteral("INSERT INTO ProduccionArticulos (Id_Produccion, Id_Articulo, Id_Unidad, Cantidad,"
                                " Orden, Estado) VALUES (5, 1, 1, 2.5, 1, 20), (5, 2, 7, 10, 2, 20),"
                                " (5, 5, 7, 1, 3, 22)"));
        // Nivel decides the dashes before an input: level 1 prints as "- I1 - Levadura" and level
        // 2 as "-- I2 - Sal fina". The input in state 22 sits at level 1 under a printed article,
        // so it would show up as an extra line if it were not left out.
        ejecutar(QStringLiteral("INSERT INTO ProduccionArticulosInsumos (Id_Produccion, Id_Articulo, Id_ArtInsumo,"
                                " Nivel, Id_Unidad, Cantidad, Orden, Estado) VALUES (5, 1, 3, 1, 1, 0.25, '1', 20),"
                                " (5, 1, 4, 2, 1, 0.125, '2', 20), (5, 1, 5, 1, 1, 9, '3', 22)"));
    }

    void conIni()
    {
        // The file is closed before its name is handed over, so the section header is on disk by
        // the time anything reads it.
        QFile ini(m_firma.archivo(QStringLiteral("norvaxa.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[Norvaxa]\n");
        ini.close();
        FijarArchivoIni(ini.fileName(), QStringLiteral("Norvaxa"));
    }

    // The values are picked for their printed form: day 5 needs padding to two places and day 15
    // does not, and 1234.5 needs a thousands separator as well as a second decimal.
    static TRCheque cheque()
    {
        TRCheque ch;
        ch.Id_Cheque = kCheque;
        ch.Id_PtoVta = kPto;
        ch.NroInterno = QStringLiteral("C-0007");
        ch.EntregadoA = QStringLiteral("Molinos del Sur");
        ch.FechaEgreso = QDate(2024, 3, 5);
        ch.FechaDeposito = QDate(2024, 4, 15);
        ch.Importe = 1234.5;
        return ch;
    }

    // Company 8 is the customer and company 7 the seller, both inserted in initTestCase. The total
    // of 120 has no cents, so its wording ends without the fraction the cheque's amount shows.
    static TRComprobante documentoCarta()
    {
        TRComprobante c;
        c.IdEmpresa = 8;
        c.IdVendedor = 7;
        c.Fecha = QDate(2024, 3, 5);
        c.Vence = QDate(2024, 4, 4);
        c.Total = 120;
        c.Concepto = QStringLiteral("Saldo pendiente");
        return c;
    }

    // Its street, town, province and postal code all differ from company 8's, so an expected value
    // tells which of the two it came from.
    static TRLugarEntrega depositoNorte()
    {
        TRLugarEntrega l;
        l.IdEmpLugEntrega = 3;
        l.Direccion = QStringLiteral("Ruta 9 km 300");
        l.Localidad = QStringLiteral("Funes");
        l.Provincia = QStringLiteral("Santa Fe");
        l.CodPostal = QStringLiteral("2132");
        return l;
    }

    // Runs one print of the table's cases.
    void imprimir(const QString& caso)
    {
        // Any name that is neither an order nor the cheque runs as a letter, so a mistyped case in
        // a data table would print a letter instead of failing here.
        if (caso.startsWith(QLatin1String("orden"))) {
            ImprimeOrdenProduccion(kOrden);
        } else if (caso == QLatin1String("cheque")) {
            ImprimeChequePropio(kCheque);
        } else {
            // The letter is printed with a form loaded beforehand by the caller, unlike the other
            // two prints. A failed QVERIFY leaves only this helper; the caller goes on and then
            // finds no recorded call.
            QVERIFY(CargaFormularioCarta(1));
            // Starts with a name in it so that the check below proves the print emptied it.
            QString pdf = QStringLiteral("ignorado.pdf");
            ImprimeCarta(documentoCarta(), caso == QLatin1String("carta con lugar") ? depositoNorte() : TRLugarEntrega {},
                1, true, pdf);
            QVERIFY(pdf.isEmpty());
        }
    }

private slots:
    void initTestCase()
    {
        // Set before anything else so that the decimal comma and the Spanish texts expected below
        // do not hang on the locale of the machine.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        QVERIFY(m_dir.isValid());
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        InicTiposComprobantes(2);
        CreaDtModEmpresas();
        conIni();
        ejecutar(QStringLiteral("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Id_PtoVtaClase,"
                                " TipoPapel, Estado) VALUES (%1, 1, '0001', 1, 2, 20)")
                     .arg(kPto));
        // Any units already stored under these two codes are removed first, so the inserts cannot
        // clash and the names are the ones the tests expect.
        ejecutar(QStringLiteral("DELETE FROM UnidadesDeMedida WHERE Codigo IN (1, 7)"));
        ejecutar(QStringLiteral("INSERT INTO UnidadesDeMedida (Codigo, DescAbrev, Descripcion) VALUES"
                                " (1, 'kg', 'kilogramos'), (7, 'u', 'unidades')"));
        ejecutar(QStringLiteral("INSERT INTO Articulos (Id_Articulo, Codigo, Descripcion, Estado) VALUES"
                                " (1, 'A1', 'Harina 000', 20), (2, 'A2', 'Pan', 20), (3, 'I1', 'Levadura', 20),"
                                " (4, 'I2', 'Sal fina', 20), (5, 'X9', 'Borrado', 22)"));
        // Company 7 serves both as the order's person in charge and as the letter's seller.
        // Company 8 has a trade name unlike its legal name, and the expected "ACME SA (C8)" shows
        // that the legal one is printed.
        ejecutar(QStringLiteral(
            "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, NombreFantasia, Direccion, Localidad,"
            " Provincia, CodPostal, Telefono, FAX, CUIT, CodCondIVA, Expreso, CodigoParaElCliente, Contacto, EMail,"
            " PaginaWeb, Clase, Estado) VALUES (7, 1, 'R7', 'Juan Responsable', '', '', '', '', '', '', '', '', 1,"
            " '', '', '', '', '', 'V', 20), (8, 1, 'C8', 'ACME SA', 'Acme', 'Belgrano 12', 'Rosario', 'Santa Fe',"
            " '2000', '341-555', '341-556', '30-71234567-1', 1, 'Expreso Sur', 'P-44', 'Ana', 'ana@acme.invalid',"
            " 'acme.invalid', 'C', 20)"));

        // Test mode moves Qt's standard paths away from the user's own, so it comes before the
        // settings object is created.
        QStandardPaths::setTestModeEnabled(true);
        FijarAlcanceRegistro(kOrg, kApp);
        CrearZtWinReg();
        ZtWinReg->BorrarClave(QString());
        // Printer 1 is given index 2, and vistaPrevia expects the 2. Using different numbers shows
        // up a print that passes the printer's number instead of its stored index.
        ZtWinReg->WRegSetPrinterIndex(1, 2);
        RegCreaClaveSucursal(1, 1);
        RegCreaClavePtoVta(kPto, 1);

        // The production type's and the cheque's forms by their type names, and letter 1.
        m_forms = IncluirBarra(m_dir.filePath(QStringLiteral("forms")));
        QVERIFY(QDir().mkpath(m_forms));
        RegSetDefaultFormsPath(m_forms);
        RegSetFormsPath(kPto, m_forms);
        // The order and the cheque find their form under the name of their document type, the
        // letter under Car1. The type names come from the program's own table and the text is
        // written in code page 1252. The entries have no extension, while the prints are expected
        // to open names ending in .frm.
        QFile ini(m_forms + QStringLiteral("Forms.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(ACp1252(QStringLiteral("[Formularios]\r\nFrm2=Hoja A4\r\n[Frm2]\r\n") + GetNombreTipoComp(43)
            + QStringLiteral("=orden\r\n") + GetNombreTipoComp(96) + QStringLiteral("=cheque\r\n[Cartas]\r\nCar1=carta\r\n")));
        ini.close();
        // The three files have the same content, so only the file name tells which form a print
        // loaded.
        FormularioPrueba f;
        f.campos[0].texto = QStringLiteral("NombreEmisor");
        for (const char* nombre : { "orden.frm", "cheque.frm", "carta.frm" })
            QVERIFY(f.guardar(m_forms + QLatin1String(nombre)));

        // Takes the renderer's place: the call is recorded and nothing is drawn. The lambda holds
        // this object's pointer, so cleanupTestCase has to remove it.
        FijarImprimeFormularioComprobantes([this](const TLlamadaImprimeFormulario& l) {
            m_llamadas << Llamada { l.titulo, l.archivoFrm, l.archivoPdf, l.previsualizar, l.copias, l.impresora };
        });
        // Stands in for reading the cheque from the database. For an unknown id it returns false
        // and leaves the caller's record untouched.
        GanchosImpresion::leerCheque = [](TRCheque& ch, qint64 id) {
            if (id != kCheque)
                return false;
            ch = cheque();
            return true;
        };
    }

    void cleanupTestCase()
    {
        // Both hooks are global and would outlive the test object if they were not reset here.
        FijarImprimeFormularioComprobantes({});
        GanchosImpresion::leerCheque = nullptr;
        // This also runs when initTestCase stopped early, possibly before the settings object was
        // made.
        if (ZtWinReg) {
            QSettings s(kOrg, kApp);
            s.clear();
            // The cleared settings are written out before the file is removed; otherwise the
            // QSettings destructor would still have changes pending and could write the file
            // again.
            s.sync();
            QFile::remove(s.fileName());
        }
        LiberarZtWinReg();
        LiberaDtModEmpresas();
        m_firma.liberar();
    }

    void init()
    {
        produccion();
        m_llamadas.clear();
        m_firma.mensajes().limpiar();
    }

    // A test that expects a message has to clear it itself before it ends, as sinFormulario does.
    void cleanup() { m_firma.verificarSinMensajes(); }

    // Every variable of the three prints worth a look, one per row, after the row's change to the
    // fixture. Values are compared without the padding to the catalogue's width.
    void variables_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<QString>("variable");
        // 0 marks a variable with no lines; variables() raises it to 1 before reading the value.
        QTest::addColumn<int>("renglon");
        QTest::addColumn<QString>("esperado");
        const QString o = QStringLiteral("orden");
        // Left empty, which variables() takes as no change to the fixture.
        const QString n;
        QTest::newRow("articulo") << o << n << "RValorGenA1" << 1 << "* A1 - Harina 000";
        QTest::newRow("insumo de nivel 1") << o << n << "RValorGenA1" << 2 << "- I1 - Levadura";
        QTest::newRow("insumo de nivel 2") << o << n << "RValorGenA1" << 3 << "-- I2 - Sal fina";
        QTest::newRow("segundo articulo") << o << n << "RValorGenA1" << 4 << "* A2 - Pan";
        QTest::newRow("borrados fuera") << o << n << "RValorGenA1" << 5 << "";
        QTest::newRow("unidad del articulo") << o << n << "RValorGenA2" << 1 << "kilogramos";
        QTest::newRow("unidad del insumo") << o << n << "RValorGenA2" << 2 << "kilogramos";
        // Quantities print with a decimal comma and only the decimals they need: 2.5 gives "2,5",
        // 0.125 gives "0,125" and 10 stays "10".
        QTest::newRow("cantidad con decimales") << o << n << "RValorGenA3" << 1 << "2,5";
        QTest::newRow("cantidad del insumo") << o << n << "RValorGenA3" << 3 << "0,125";
        QTest::newRow("cantidad entera") << o << n << "RValorGenA3" << 4 << "10";
        QTest::newRow("finalidad stock") << o << n << "ValorGen1" << 0 << "Stock";
        QTest::newRow("finalidad pedido") << o << "UPDATE Produccion SET TipoFinalidad = 2" << "ValorGen1" << 0 << "Pedido";
        // A purpose other than 1 or 2 prints as blank.
        QTest::newRow("finalidad 3") << o << "UPDATE Produccion SET TipoFinalidad = 3" << "ValorGen1" << 0 << "";
        QTest::newRow("observacion 1") << o << n << "NotaComprobante1" << 0 << "Primera";
        QTest::newRow("observacion 3") << o << n << "NotaComprobante3" << 0 << "Tercera";
        QTest::newRow("sin observacion") << o << "UPDATE Produccion SET Observacion = ''" << "NotaComprobante1" << 0 << "";
        QTest::newRow("numero") << o << n << "NroComprobante" << 0 << "00000045";
        QTest::newRow("nombre y numero") << o << n << "NombreYNroCompleto" << 0
                                         << GetNombreTipoComp(43) + QStringLiteral(" 0001-00000045");
        // The expected text goes through the same encoder as the print, so this row checks the
        // digits and their padding to ten places, not the encoding itself.
        QTest::newRow("codigo de barras")
            << o << n << "CodBarrasIdComp" << 0 << CodificaBarrasI25(QStringLiteral("0000000900"), false);
        QTest::newRow("responsable") << o << n << "CodigoNombreVendedor" << 0 << "R7-Juan Responsable";
        QTest::newRow("descripcion") << o << n << "ConceptoComprobante" << 0 << "Pan de campo";
        QTest::newRow("entrega") << o << n << "FechaMaxEntrega" << 0 << "20/03/2024";
        QTest::newRow("renglon del comprobante") << o << n << "DescripcionRn" << 1 << "Pan";
        QTest::newRow("estado del renglon") << o << n << "EstadoRn" << 1 << "Activo";
        QTest::newRow("emisor") << o << n << "NombreEmisor" << 0 << "Ferretería Sur SA";

        const QString c = QStringLiteral("cheque");
        // The day fills two places, so 5 is expected with a blank before it. The blank also makes
        // variables() compare without trimming.
        QTest::newRow("dia 5") << c << n << "ChqDiaEmision" << 0 << " 5";
        QTest::newRow("mes") << c << n << "ChqMesLetrasEmision" << 0 << "Marzo";
        QTest::newRow("anio") << c << n << "ChqAnoEmision" << 0 << "2024";
        QTest::newRow("dia de pago") << c << n << "ChqDiaPago" << 0 << "15";
        QTest::newRow("mes de pago") << c << n << "ChqMesLetrasPago" << 0 << "Abril";
        QTest::newRow("paguese") << c << n << "ChqPagueseA" << 0 << "Molinos del Sur";
        QTest::newRow("importe") << c << n << "ChqImporte" << 0 << "1.234,50";
        QTest::newRow("en letras") << c << n << "ChqImporteLetras" << 0 << "MIL DOSCIENTOS TREINTA Y CUATRO CON 50/100.-";
        // The order fills this variable and the cheque must leave it blank.
        QTest::newRow("sin emisor") << c << n << "NombreEmisor" << 0 << "";

        const QString s = QStringLiteral("carta");
        const QString l = QStringLiteral("carta con lugar");
        QTest::newRow("domicilio completo") << s << n << "DomicilioCompletoCliente" << 0
                                            << "Belgrano 12 - Rosario - Santa Fe (2000)";
        QTest::newRow("localidad y provincia") << s << n << "LocalidadProvinciaCliente" << 0 << "Rosario - Santa Fe (2000)";
        QTest::newRow("codigo y nombre") << s << n << "CodYNomCliente" << 0 << "ACME SA (C8)";
        QTest::newRow("condicion de iva") << s << n << "CodCondIVACliente" << 0 << "1";
        QTest::newRow("vendedor") << s << n << "NombreVendedor" << 0 << "Juan Responsable";
        QTest::newRow("total en letras") << s << n << "ImporteEnLetras1" << 0 << "CIENTO VEINTE.-";
        // A delivery place replaces the street, the town and the composed addresses. The
        // telephone, the carrier and the separate postal code still come from the company, so the
        // letter shows 2132 inside the full address and 2000 in CodPostalCliente.
        QTest::newRow("calle del lugar") << l << n << "DireccionCliente" << 0 << "Ruta 9 km 300";
        QTest::newRow("localidad del lugar") << l << n << "LocalidadCliente" << 0 << "Funes";
        QTest::newRow("domicilio del lugar") << l << n << "DomicilioCompletoCliente" << 0
                                             << "Ruta 9 km 300 - Funes - Santa Fe (2132)";
        QTest::newRow("loc. y prov. del lugar") << l << n << "LocalidadProvinciaCliente" << 0 << "Funes - Santa Fe (2132)";
        QTest::newRow("telefono de la empresa") << l << n << "TelefonoCliente" << 0 << "341-555";
        QTest::newRow("postal de la empresa") << l << n << "CodPostalCliente" << 0 << "2000";
        QTest::newRow("expreso de la empresa") << l << n << "ExpresoCliente" << 0 << "Expreso Sur";
    }
    void variables()
    {
        QFETCH(QString, caso);
        QFETCH(QString, cambio);
        QFETCH(QString, variable);
        QFETCH(int, renglon);
        QFETCH(QString, esperado);
        if (!cambio.isEmpty())
            ejecutar(cambio);
        imprimir(caso);
        // Checked before the value, so a print that stopped early fails here and not with a
        // puzzling blank variable.
        QCOMPARE(m_llamadas.size(), 1);
        // A leading blank is part of the value where it pads a day to two places.
        const QString valor = ValorVariablePrueba(variable, qMax(1, renglon));
        // With " 5" expected, the first two characters are compared as they stand; trimming would
        // reduce them to "5" and the row would fail. Any other value loses its padding first, so
        // an expected empty text matches a variable holding only blanks.
        QCOMPARE(esperado.startsWith(u' ') ? valor.left(esperado.size()) : valor.trimmed(), esperado);
    }

    // Each print asks for one copy in the preview on report printer 1, with its loaded form and its
    // title, and leaves nothing loaded.
    void vistaPrevia_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("frm");
        QTest::addColumn<QString>("titulo");
        // The title joins the type name and full number to the date as day, month and two-digit
        // year, with dashes in place of slashes.
        QTest::newRow("orden") << "orden" << "orden.frm" << GetNombreTipoComp(43) + QStringLiteral(" 0001-00000045_05-03-24");
        QTest::newRow("cheque") << "cheque" << "cheque.frm" << "Cheque C-0007_05-03-24";
        QTest::newRow("carta") << "carta" << "carta.frm" << "VerNomCarta1";
    }
    void vistaPrevia()
    {
        QFETCH(QString, caso);
        QFETCH(QString, frm);
        QFETCH(QString, titulo);
        imprimir(caso);
        QCOMPARE(m_llamadas.size(), 1);
        const Llamada& l = m_llamadas.first();
        QCOMPARE(l.titulo, titulo);
        QCOMPARE(l.frm, m_forms + frm);
        QVERIFY(l.pdf.isEmpty());
        QVERIFY(l.previsualizar);
        QCOMPARE(l.copias, 1);
        QCOMPARE(l.impresora, 2);
        // A print that reaches the preview clears the loaded form, its file name and the print
        // data, the letter's form included although its caller loaded it.
        QVERIFY(!FormularioCargado);
        QVERIFY(ArchivoFormularioCargado.isEmpty());
        QVERIFY(!DtModComprobantesImpGral);
    }

    // With nothing to print a print stops at once: no preview, no message, and the loaded form and
    // the print data stay as they were.
    void nadaQueImprimir_data()
    {
        QTest::addColumn<QString>("cambio");
        // -1 marks the rows that print the order; any other value is the cheque id to print.
        QTest::addColumn<int>("cheque");
        QTest::newRow("sin fila de produccion") << "DELETE FROM Produccion" << -1;
        // The production row is still there, but with no article left to list the order must not
        // print.
        QTest::newRow("sin articulos vivos") << "UPDATE ProduccionArticulos SET Estado = 22" << -1;
        QTest::newRow("cheque 0") << QString() << 0;
        QTest::newRow("cheque desconocido") << QString() << 99;
    }
    void nadaQueImprimir()
    {
        QFETCH(QString, cambio);
        QFETCH(int, cheque);
        if (!cambio.isEmpty())
            ejecutar(cambio);
        // A form and the print data are set up beforehand, so that a print which wrongly clears
        // them on its way out is noticed.
        QVERIFY(CargaFormularioCarta(1));
        CreaDtModComprobantesImpGral();
        if (cheque < 0)
            ImprimeOrdenProduccion(kOrden);
        else
            ImprimeChequePropio(cheque);
        QVERIFY(m_llamadas.isEmpty());
        QVERIFY(FormularioCargado);
        QVERIFY(DtModComprobantesImpGral);
        // The stopped print left these loaded, so they are released by hand to keep them out of
        // the next test.
        FormularioCargado = false;
        ArchivoFormularioCargado.clear();
        LiberaDtModComprobantesImpGral();
    }

    // A missing form is the loader's message; nothing prints and the state is cleared.
    void sinFormulario()
    {
        // The form is renamed, not deleted, and put back before any check on the result: a failed
        // check returns at once and would leave the later tests without it.
        QVERIFY(QFile::rename(m_forms + QStringLiteral("cheque.frm"), m_forms + QStringLiteral("guardado.frm")));
        ImprimeChequePropio(kCheque);
        QVERIFY(QFile::rename(m_forms + QStringLiteral("guardado.frm"), m_forms + QStringLiteral("cheque.frm")));
        QVERIFY(m_llamadas.isEmpty());
        // Comparing the whole list also proves that the message appears just once, with the full
        // path in quotes.
        QCOMPARE(m_firma.mensajes().textos(),
            QStringList { QStringLiteral("Imposible Imprimir, no se encuentra Formulario de Impresion : \"") + m_forms
                + QStringLiteral("cheque.frm\"") });
        m_firma.mensajes().limpiar();
        // Unlike an unknown cheque, this one is found and the print gets as far as loading its
        // form, so here the state must end up cleared and not kept.
        QVERIFY(!FormularioCargado);
        QVERIFY(!DtModComprobantesImpGral);
    }
};

// Supplies main and runs the private slots. The generated moc file is included below because the
// class with Q_OBJECT is declared in a source file, not in a header.
QTEST_MAIN(TstImpresionesVarias)
#include "tst_ImpresionesVarias.moc"
