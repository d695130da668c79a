// Mass printing: which questions a run asks, which documents it prints and with which settings,
// what it says, and that the points of sale's own settings are never touched while it runs.

#include "ComprobantesImpGral.h"
#include "Cp1252.h"
#include "DtMod.h"
#include "DtModComprobantesImpGral.h"
#include "FormularioPrueba.h"
#include "ImprimeComprobante.h"
#include "ImprimeComprobantesPeriodo.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "RegistroEntidad.h"
#include "TiposComprobantes.h"
#include "ZtWinReg.h"
#include "qmkFecha.h"
#include "qmkString.h"

#include <QDir>
#include <QLocale>
#include <QSettings>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kOrg = QStringLiteral("NorvaxaPruebas");
const QString kApp = QStringLiteral("tst_ImprimeComprobantesPeriodo");
constexpr quint8 kImpresoraElegida = 4;
const QString kEnviados = QStringLiteral(" ) Comprobantes enviados a la cola de Impresión.");

struct Llamada {
    int idComp = 0;
    QString pdf;
    bool previsualizar = true;
    int copias = 0;
    int impresora = 0;
};

} // namespace

class TstImprimeComprobantesPeriodo : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_impmasiva"), false };
    NvFirmaPrueba m_firma { m_db };
    QTemporaryDir m_dir;
    QString m_forms, m_formsSinArchivo;
    QList<Llamada> m_llamadas;
    std::function<void()> m_alImprimir;

    // What the questions answer, and the ones asked.
    QStringList m_preguntas;
    QString m_cancelar;
    QList<int> m_tipos;
    QDate m_desde, m_hasta;
    int m_ptoVta = 0;
    int m_copias = 1;

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }

    bool preguntar(const char* pregunta)
    {
        m_preguntas << QLatin1String(pregunta);
        return m_cancelar != QLatin1String(pregunta);
    }

    // A saved document with its snapshot (one line), for the own company.
    void documento(int id, int tipo, int idPtoVta, const QString& fecha)
    {
        ejecutar(QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta,"
                                " TipoComprobante, NroPtoVta, NroComprobante, Fecha, Id_Empresa, NombreEmpresa, Estado)"
                                " VALUES (%1, 1, 1, %2, %3, '000%2', '%1', '%4', 7, 'ACME SA', 20)")
                     .arg(id)
                     .arg(idPtoVta)
                     .arg(tipo)
                     .arg(fecha));
        ejecutar(QStringLiteral("INSERT INTO ComprobantesCalc (Id_Entidad, Id_PtoVta, Id_Comp, Tipo, NroPtoVta, Numero,"
                                " EmpresaNombre, FECHA_y_Hora, TotalFinal) VALUES (1, %2, %1, %3, '000%2', '%1',"
                                " 'ACME SA', '%4 10:00:00', 100)")
                     .arg(id)
                     .arg(idPtoVta)
                     .arg(tipo)
                     .arg(fecha));
        ejecutar(QStringLiteral("INSERT INTO CompDetallesCalc (Id_Comp, Id_CompDetalle, NroRenglon, CodigoArticulo,"
                                " Descripcion, CantTotal, Cantidad, Estado) VALUES (%1, %1, 1, 'A1', 'Tornillo', 1, 1, 20)")
                     .arg(id));
    }

    int valorEnOtraConexion(const QString& sql)
    {
        QSqlQuery q(m_db.db());
        if (!q.exec(sql) || !q.next())
            return -1;
        return q.value(0).toInt();
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        QVERIFY(m_dir.isValid());
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        InicTiposComprobantes(2);
        QFile ini(m_firma.archivo(QStringLiteral("norvaxa.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Norvaxa]\n");
        ini.close();
        FijarArchivoIni(ini.fileName(), QStringLiteral("Norvaxa"));

        ejecutar(QStringLiteral("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Id_PtoVtaClase, TipoPapel,"
                                " Estado) VALUES (1, 1, '0001', 1, 2, 20), (2, 1, '0002', 1, 2, 20),"
                                " (3, 1, '0003', 1, 2, 20)"));
        ejecutar(QStringLiteral("INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, Copias) VALUES"
                                " (1, 12, 2), (1, 6, 3), (2, 6, 3), (3, 12, 2)"));
        // The branch asks for the copies of every print: a run must not.
        ejecutar(QStringLiteral("UPDATE Sucursales SET PreguntaCantidadCopias = 1"));
        QVERIFY(DtMod->RefrescaSucursal());
        // Invoices A of March at points of sale 1 and 3 (whose folder lacks the form), one of April,
        // an invoice B, and three orders.
        for (const int id : { 1, 2, 3, 4 })
            documento(id, 12, 1, QStringLiteral("2024-03-0%1").arg(id));
        documento(5, 12, 1, QStringLiteral("2024-04-02"));
        documento(6, 13, 1, QStringLiteral("2024-03-06"));
        documento(7, 12, 3, QStringLiteral("2024-03-07"));
        documento(21, 6, 1, QStringLiteral("2024-03-10"));
        documento(22, 6, 2, QStringLiteral("2024-03-11"));
        documento(23, 6, 2, QStringLiteral("2024-03-12"));

        QStandardPaths::setTestModeEnabled(true);
        FijarAlcanceRegistro(kOrg, kApp);
        CrearZtWinReg();
        ZtWinReg->BorrarClave(QString());
        RegCreaClaveSucursal(1, 1);
        m_forms = IncluirBarra(m_dir.filePath(QStringLiteral("forms")));
        m_formsSinArchivo = IncluirBarra(m_dir.filePath(QStringLiteral("vacia")));
        QVERIFY(QDir().mkpath(m_forms));
        QVERIFY(QDir().mkpath(m_formsSinArchivo));
        RegSetDefaultFormsPath(m_forms);
        // Every point of sale previews, writes a PDF and prints elsewhere when left to itself.
        for (const quint8 pto : { 1, 2, 3 }) {
            RegCreaClavePtoVta(pto, 1);
            RegSetFormsPath(pto, pto == 3 ? m_formsSinArchivo : m_forms);
            RegSetPDFPath(pto, m_dir.filePath(QStringLiteral("pdf/@NROCOMPROBANTE.pdf")));
            for (const quint8 tipo : { 6, 12, 13 }) {
                RegSetPrnTipoCmp(pto, tipo, 1);
                RegSetPrnTipoCmpPrev(pto, tipo, true);
                RegSetPrnTipoCmpPDF(pto, tipo, true);
            }
        }
        QFile formsIni(m_forms + QStringLiteral("Forms.ini"));
        QVERIFY(formsIni.open(QIODevice::WriteOnly));
        QString claves;
        for (const int tipo : { 6, 12, 13 })
            claves += GetNombreTipoComp(tipo) + QStringLiteral("=comp\r\n");
        formsIni.write(ACp1252(QStringLiteral("[Formularios]\r\nFrm2=Hoja A4\r\n[Frm2]\r\n") + claves));
        formsIni.close();
        FormularioPrueba f;
        f.campos[0].texto = QStringLiteral("NombreCliente");
        QVERIFY(f.guardar(m_forms + QStringLiteral("comp.frm")));

        FijarImprimeFormularioComprobantes([this](const TLlamadaImprimeFormulario& l) {
            const int id = DtModComprobantesImpGral ? DtModComprobantesImpGral->MyQCompCalc.value(QStringLiteral("Id_Comp")).toInt() : 0;
            m_llamadas << Llamada { id, l.archivoPdf, l.previsualizar, l.copias, l.impresora };
            if (m_alImprimir)
                m_alImprimir();
        });
        TDialogosImpresionMasiva d;
        d.tiposEstados = [this](SetOfTipoComprobante& tipos, SetOfEstadoComprobante&) {
            tipos.vaciar();
            for (const int t : std::as_const(m_tipos))
                tipos.incluir(t);
            return preguntar("tipos");
        };
        d.periodo = [this](QDate& desde, QDate& hasta) {
            desde = m_desde;
            hasta = m_hasta;
            return preguntar("periodo");
        };
        d.puntoDeVenta = [this](quint16& pto) {
            pto = quint16(m_ptoVta);
            return preguntar("punto de venta");
        };
        d.copias = [this](int& copias) {
            copias = m_copias;
            return preguntar("copias");
        };
        d.impresora = [this](quint8& impresora) {
            impresora = kImpresoraElegida;
            return preguntar("impresora");
        };
        FijarDialogosImpresionMasiva(d);
    }

    void cleanupTestCase()
    {
        FijarDialogosImpresionMasiva({});
        FijarImprimeFormularioComprobantes({});
        if (ZtWinReg) {
            QSettings s(kOrg, kApp);
            s.clear();
            s.sync();
            QFile::remove(s.fileName());
        }
        LiberarZtWinReg();
        m_firma.liberar();
    }

    void init()
    {
        m_llamadas.clear();
        m_preguntas.clear();
        m_cancelar.clear();
        m_alImprimir = nullptr;
        m_firma.mensajes().limpiar();
    }

    // Each run: the questions asked, the documents printed (every one on the chosen printer with the
    // run's copies, no preview and no PDF), and the messages.
    void corridas_data()
    {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QList<int>>("tipos");
        QTest::addColumn<QDate>("desde");
        QTest::addColumn<int>("ptoVta");
        QTest::addColumn<QString>("cancelar");
        QTest::addColumn<QStringList>("preguntas");
        QTest::addColumn<QList<int>>("impresos");
        QTest::addColumn<QStringList>("mensajes");
        const QStringList todas { "tipos", "periodo", "punto de venta", "copias", "impresora" };
        const QDate marzo(2024, 3, 1);
        const QString sinFormulario = QStringLiteral("Imposible Imprimir, no se encuentra Formulario de Impresion : \"")
            + m_formsSinArchivo + QStringLiteral("comp.frm\"");
        QTest::newRow("tres pedidos") << "21,22,23" << QList<int>() << QDate() << 0 << QString()
                                      << QStringList { "impresora" } << QList<int> { 21, 22, 23 }
                                      << QStringList { "( 3" + kEnviados };
        QTest::newRow("tipos A y B: solo A, uno sin formulario")
            << QString() << QList<int> { 13, 12 } << marzo << 0 << QString() << todas << QList<int> { 1, 2, 3, 4 }
            << QStringList { sinFormulario, "( 4" + kEnviados };
        QTest::newRow("punto de venta elegido") << QString() << QList<int> { 12 } << marzo << 1 << QString() << todas
                                                << QList<int> { 1, 2, 3, 4 } << QStringList { "( 4" + kEnviados };
        QTest::newRow("periodo vacio") << QString() << QList<int> { 12 } << QDate(2024, 1, 1) << 0 << QString() << todas
                                       << QList<int>() << QStringList();
        QTest::newRow("lista sin comprobantes") << "999" << QList<int>() << QDate() << 0 << QString()
                                                << QStringList { "impresora" } << QList<int>()
                                                << QStringList { "No se encontraron Comprobantes;" };
        QTest::newRow("lista no valida") << "1,2;DROP" << QList<int>() << QDate() << 0 << QString() << QStringList()
                                         << QList<int>()
                                         << QStringList { "Imposible imprimir, lista de identificadores no válida : "
                                                          "\"1,2;DROP\"" };
        QTest::newRow("periodo cancelado") << QString() << QList<int> { 12 } << marzo << 0 << "periodo"
                                           << QStringList { "tipos", "periodo" } << QList<int>() << QStringList();
        QTest::newRow("impresora cancelada") << "21" << QList<int>() << QDate() << 0 << "impresora"
                                             << QStringList { "impresora" } << QList<int>() << QStringList();
    }
    void corridas()
    {
        QFETCH(QString, lista);
        QFETCH(QList<int>, tipos);
        QFETCH(QDate, desde);
        QFETCH(int, ptoVta);
        QFETCH(QString, cancelar);
        QFETCH(QStringList, preguntas);
        QFETCH(QList<int>, impresos);
        QFETCH(QStringList, mensajes);
        m_tipos = tipos;
        m_desde = desde;
        m_hasta = desde.isValid() ? UltimoDiaDelMes(desde) : QDate();
        m_ptoVta = ptoVta;
        m_copias = 2;
        m_cancelar = cancelar;
        ImprimeComprobantesPeriodo(6, lista);
        QCOMPARE(m_preguntas, preguntas);
        QList<int> ids;
        for (const Llamada& l : std::as_const(m_llamadas)) {
            ids << l.idComp;
            QCOMPARE(l.impresora, int(kImpresoraElegida));
            QVERIFY(!l.previsualizar);
            QVERIFY(l.pdf.isEmpty());
            QCOMPARE(l.copias, lista.isEmpty() ? 2 : 1);
        }
        std::sort(ids.begin(), ids.end());
        QCOMPARE(ids, impresos);
        QCOMPARE(m_firma.mensajes().textos(), mensajes);
        QVERIFY(!CorridaImpresion());
        QVERIFY(!FormularioCargado);
    }

    // While a run prints, another workstation's connection still reads the point of sale's copies
    // and the branch's copy question as they are, and this workstation's registry is untouched;
    // after the run a document prints with its point of sale's settings again.
    void ajustesIntactos()
    {
        QStringList leidos;
        m_alImprimir = [&] {
            leidos << QStringLiteral("%1 %2 %3")
                          .arg(valorEnOtraConexion(QStringLiteral(
                              "SELECT Copias FROM NumeradoresComprobantes WHERE Id_PtoVta = 1 AND Tipo = 6")))
                          .arg(valorEnOtraConexion(QStringLiteral("SELECT PreguntaCantidadCopias FROM Sucursales")))
                          .arg(RegGetPrnTipoCmpPrev(1, 6) && RegGetPrnTipoCmpPDF(1, 6) && RegGetPrnTipoCmp(1, 6) == 1);
        };
        ImprimeComprobantesPeriodo(6, QStringLiteral("21"));
        QCOMPARE(leidos, QStringList { "3 1 1" });
        QCOMPARE(m_firma.mensajes().textos(), QStringList { "( 1" + kEnviados });
        m_firma.mensajes().limpiar();

        m_alImprimir = nullptr;
        m_llamadas.clear();
        ejecutar(QStringLiteral("UPDATE Sucursales SET PreguntaCantidadCopias = 0"));
        QVERIFY(DtMod->RefrescaSucursal());
        QString pdf;
        QVERIFY(ImprimeComprobanteGuardado(21, false, pdf));
        ejecutar(QStringLiteral("UPDATE Sucursales SET PreguntaCantidadCopias = 1"));
        QVERIFY(DtMod->RefrescaSucursal());
        QCOMPARE(m_llamadas.size(), 1);
        QVERIFY(m_llamadas.first().previsualizar);
        QCOMPARE(m_llamadas.first().copias, 3);
        QCOMPARE(m_llamadas.first().impresora, 1);
        QVERIFY(m_llamadas.first().pdf.endsWith(QLatin1String(".pdf")));
        m_firma.verificarSinMensajes();
    }
};

QTEST_MAIN(TstImprimeComprobantesPeriodo)
#include "tst_ImprimeComprobantesPeriodo.moc"
