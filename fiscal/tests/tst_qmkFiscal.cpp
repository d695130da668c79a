// The first-generation fiscal printers against the printer simulator, one simulated printer per
// model, each on its own pseudo-terminal: the status texts, the command log "Fiscal.log", the
// start-up, closings, Z reports, the date check, the documents on the editor's draft and the
// controller state dialog.

#include "Cp1252.h"
#include "DtModComprobantes.h"
#include "ImpFiscEstado.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "PuntosDeVentasABM.h"
#include "RegistrarFiscal.h"
#include "TiposComprobantes.h"
#include "TramaFiscal1g.h"
#include "ZtWinReg.h"
#include "qmkFiscal.h"
#include "qmkLog.h"
#include "qmkString.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <map>
#include <memory>

namespace {

struct Simulador {
    std::unique_ptr<QProcess> proceso;
    QString estado;
    QString registro;
    QString terminal;
};

struct Renglon {
    QString codigo;
    QString descripcion;
    double cantidad;
    double precioSinIva;
    double precioFinal;
};

const QString kHasarTexto = QStringLiteral("Falla Impresora.Impresora fuera de línea.");

} // namespace

class TstQmkFiscal : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_qmkfiscal"), false };
    NvFirmaPrueba m_firma { m_db };
    std::map<int, Simulador> m_sims;

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    QStringList cajas() { return m_firma.mensajes().textos(); }

    // The simulated printer of the model, started on first use; the workstation maps the port of
    // the same number to its terminal.
    Simulador& sim(int modelo)
    {
        Simulador& s = m_sims[modelo];
        if (s.proceso)
            return s;
        s.estado = m_firma.archivo(QStringLiteral("fiscal%1.json").arg(modelo));
        s.registro = m_firma.archivo(QStringLiteral("comandos%1.txt").arg(modelo));
        s.proceso = std::make_unique<QProcess>();
        s.proceso->start(QStringLiteral(NV_SIMULADOR_FISCAL),
            { QStringLiteral("--estado"), s.estado, QStringLiteral("--registro"), s.registro, QStringLiteral("--modelo"),
                QString::number(modelo), QStringLiteral("--pty") });
        if (!s.proceso->waitForStarted() || !s.proceso->waitForReadyRead(5000))
            qFatal("el simulador no arrancó");
        s.terminal = QString::fromLocal8Bit(s.proceso->readLine()).trimmed();
        QString ini = QStringLiteral("[ImpresoraFiscal]\n");
        for (const auto& [m, otro] : m_sims)
            if (otro.proceso)
                ini += QStringLiteral("Puerto%1=%2\n").arg(m).arg(otro.terminal);
        QFile f(m_firma.archivo(QStringLiteral("norvaxa.ini")));
        if (!f.open(QIODevice::WriteOnly))
            qFatal("sin INI");
        f.write(ini.toUtf8());
        f.close();
        FijarArchivoIni(f.fileName(), QStringLiteral("Norvaxa"));
        return s;
    }

    QJsonObject memoria(int modelo)
    {
        QFile f(sim(modelo).estado);
        return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
    }
    void fijarMemoria(int modelo, const QJsonObject& m)
    {
        QFile f(sim(modelo).estado);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(m).toJson());
    }
    // The commands the printer received: code in hexadecimal, then its fields after '|'.
    QStringList comandos(int modelo)
    {
        QFile f(sim(modelo).registro);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    QStringList codigos(int modelo)
    {
        QStringList r;
        for (const QString& c : comandos(modelo))
            r << c.section(u'|', 0, 0);
        return r;
    }

    // The point of sale's fiscal row on the model's simulated printer (port = model).
    void fijarPtoVta(int idPtoVta, const QString& marca, int modelo)
    {
        sim(modelo);
        ejecutar(QStringLiteral("UPDATE PuntosDeVentasDatosFiscales SET Marca = %1, Modelo = %2, Puerto = %2,"
                                " TiempoDeEspera = 2000, Estado = 20 WHERE Id_PtoVta = %3")
                     .arg(SqlStr(marca))
                     .arg(modelo)
                     .arg(idPtoVta));
    }

    TZtFisc& iniciar(int idPtoVta, const QString& marca, int modelo, const QJsonObject& memoriaInicial = {})
    {
        fijarPtoVta(idPtoVta, marca, modelo);
        fijarMemoria(modelo, memoriaInicial);
        QFile::remove(sim(modelo).registro);
        if (!IniciarControladorFiscal(quint16(idPtoVta)))
            qFatal("no inició el controlador");
        QFile::remove(sim(modelo).registro);
        return *ZtFisc();
    }

    // A draft of the editor with its lines; answers Id_TmpComp.
    qint64 borrador(int tipo, const QList<Renglon>& renglones, int condIVA = 2)
    {
        ejecutar(QStringLiteral("INSERT INTO TMP_Comprobante (Id_Entidad, Id_PtoVta, Tipo, Id_Empresa, EmpresaNombre,"
                                " CodCondIVA, DIRECCION, LOCALIDAD, PROVINCIA, Estado) VALUES (1, 1, %1, 7,"
                                " 'Gómez Ana', %2, 'Belgrano 120', 'Rosario', 'Santa Fe', 98)")
                     .arg(tipo)
                     .arg(condIVA));
        const qint64 id = valor("SELECT MAX(Id_TmpComp) FROM TMP_Comprobante").toLongLong();
        for (const Renglon& r : renglones)
            ejecutar(QStringLiteral("INSERT INTO TMP_ComprobanteDetalle (Id_TmpComp, Tipo, CodigoArticulo, Descripcion,"
                                    " Cantidad, PorcAlicuotaIVA, TotalSinImpuestoIncluido, TotalSinImpuestoIncluidoFinal,"
                                    " TotalImpuestoIncluido, ImporteImpInternoFijoBase) VALUES (%1, %2, %3, %4, %5, 21,"
                                    " %6, %6, %7, 0)")
                         .arg(id)
                         .arg(tipo)
                         .arg(SqlStr(r.codigo), SqlStr(r.descripcion))
                         .arg(r.cantidad)
                         .arg(r.precioSinIva)
                         .arg(r.precioFinal));
        return id;
    }
    QString columnaBorrador(qint64 id, const char* columna)
    {
        return valor(QStringLiteral("SELECT %1 FROM TMP_Comprobante WHERE Id_TmpComp = %2")
                         .arg(QLatin1String(columna))
                         .arg(id))
            .toString();
    }

    // The log's lines without their "yy-mm-dd HH:MM - " stamp, as Windows-1252 bytes; each stamp
    // must be there.
    QList<QByteArray> lineasLog()
    {
        QFile f(ArchivoLogFiscal());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QByteArray todo = f.readAll();
        if (!todo.endsWith("\r\n"))
            return { "sin CR LF final" };
        QList<QByteArray> r;
        static const QRegularExpression sello(QStringLiteral("^\\d\\d-\\d\\d-\\d\\d \\d\\d:\\d\\d - "));
        for (const QByteArray& l : todo.left(todo.size() - 1).split('\n')) {
            if (!l.endsWith('\r') || !sello.match(QString::fromLatin1(l)).hasMatch())
                return { "línea sin sello o sin CR: " + l };
            r << l.mid(17, l.size() - 18);
        }
        return r;
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        m_firma.mensajes();
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        InicTiposComprobantes(2);
        fijarArchivoLog(m_firma.archivo(QStringLiteral("norvaxa.Log")));
        ejecutar("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, Id_PtoVtaClase, NroPtoVta, Descripcion, Estado)"
                 " VALUES (1, 1, 2, '0003', 'Caja fiscal', 20), (2, 1, 2, '0005', 'Caja fiscal 2', 20),"
                 " (3, 1, 1, '0004', 'Mostrador', 20)");
        ejecutar("INSERT INTO PuntosDeVentasDatosFiscales (Id_PtoVta, Marca, Modelo, Puerto) VALUES"
                 " (1, 'Hasar', 8, 8), (2, 'Hasar', 13, 13)");
        RegistrarFiscal();
    }

    void cleanupTestCase()
    {
        LiberarZtFisc();
        for (auto& [m, s] : m_sims)
            if (s.proceso) {
                s.proceso->kill();
                s.proceso->waitForFinished();
            }
        m_firma.liberar();
    }

    void init()
    {
        LiberarZtFisc();
        m_firma.mensajes().limpiar();
    }

    // ---- Status texts ----

    void decodificacionHasar_data()
    {
        QTest::addColumn<QString>("impresora");
        QTest::addColumn<QString>("fiscal");
        QTest::addColumn<QString>("texto");
        const QString inv = QStringLiteral("inv") + QChar(0x00A0) + QStringLiteral("lido");
        QTest::newRow("000C con 3800") << "000C" << "3800"
                                       << kHasarTexto + "\rSe necesita cierre de jornada fiscal.Comprobante fiscal abierto."
                                              "Documento fiscal abierto.";
        QTest::newRow("2000 sola") << "0000" << "2000" << "\rDocumento no fiscal abierto.";
        QTest::newRow("bits de impresora")
            << "0FF0" << "0000"
            << "Auditoria.Tickets.Buffer lleno.Buffer vacío.Toma de hojas sueltas preparadas.Hojas sueltas preparadas."
               "Toma de hojas validación preparadas.Papel para validación presente.\r";
        QTest::newRow("bits fiscales") << "0000" << "41FF"
                                       << "\rFalla memoria fiscal.Falla memoria trabajo.Poca bater¡a.Comando no reconocido."
                                          "Campo de datos " + inv + ".Comando " + inv + " para estado fiscal."
                                          "Desbordamiento de Totales.Memoria Fiscal llena.Memoria Fiscal casi llena."
                                          "Impresión de hoja suelta iniciada.";
        QTest::newRow("certificado solo") << "0000" << "0200" << "\rImpresor CERTIFICADO.";
        QTest::newRow("desfiscalizado") << "0000" << "0400" << "\rDesfiscalizado por soft.";
        QTest::newRow("fiscalizado") << "0000" << "0600" << "\rControlador FISCALIZADO.Impresor FISCALIZADO.";
        QTest::newRow("comprobante abierto solo") << "0000" << "1000" << "\rComprobante fiscal abierto.";
    }
    void decodificacionHasar()
    {
        QFETCH(QString, impresora);
        QFETCH(QString, fiscal);
        QFETCH(QString, texto);
        QCOMPARE(DecodificarRespuestaHasar(impresora, fiscal), texto);
    }

    void descripcionDeStatus_data()
    {
        QTest::addColumn<int>("valor");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("texto");
        const QString rayas(58, u'-');
        QTest::newRow("PrinterCode 1") << 1 << "PrinterCode"
                                       << "PrinterCode: 1\r" + rayas + "\rValor BINARIO: 0000000000000001\r" + rayas
                                              + "\rBit  1: Sin Uso.";
        QTest::newRow("fiscal 0") << 0 << "FiscalCode"
                                  << "FiscalCode: 0\r" + rayas + "\rValor BINARIO: 0000000000000000\r" + rayas;
        QStringList impresora { "Bit  1: Sin Uso.", "Bit  2: Sin Uso.", "Bit  3: Error/falla de impresora.",
            "Bit  4: Impresora fuera de línea.", "Bit  5: Poco papel para la cinta de auditoria.",
            "Bit  6: Poco papel para comprobantes o Tiques.", "Bit  7: Buffer de impresora lleno.",
            "Bit  8: Buffer de impresora vacío.", "Bit  9: Toma de hojas sueltas frontal preparada.",
            "Bit 10: Hoja suelta frontal preparada.", "Bit 11: Toma de hojas para validación preparada.",
            "Bit 12: Papel para validación presente.", "Bit 13: Gaveta de dinero 1 o 2 abierto.", "Bit 14: Sin uso.",
            "Bit 15: Impresora sin papel.", "Bit 16: OR lógico de los bits 1 al 7 y 15." };
        QStringList fiscal { "Bit  1: Error de comprobación de Memoria Fiscal.",
            "Bit  2: Error de comprobación de la Memoria de Trabajo.", "Bit  3: Poca batería.",
            "Bit  4: Comando no reconocido.", "Bit  5: Campo de datos inválido.",
            "Bit  6: Comando no válido para estado fiscal.", "Bit  7: Desbordamiento de Totales.",
            "Bit  8: Memoria Fiscal llena.", "Bit  9: Memoria Fiscal casi llena.", "Bit 10: Impresor Fiscal Certificado.",
            "Bit 11: Impresor Fiscal Fiscalizado.", "Bit 12: Hacer cierre Jornada Fiscal o Número máximo de ítems.",
            "Bit 13: Documento Fiscal abierto.", "Bit 14: Documento Fiscal abierto o Documento No Fiscal abierto.",
            "Bit 15: Sin Uso.", "Bit 16: OR lógico de los bits 1 - 9." };
        const QString cabeza = "\r" + rayas + "\rValor BINARIO: 1111111111111111\r" + rayas + "\r";
        QTest::newRow("impresora, todos") << 0xFFFF << "PrinterCode" << "PrinterCode: 65535" + cabeza + impresora.join(u'\r');
        QTest::newRow("fiscal, todos") << 0xFFFF << "FiscalStatus" << "FiscalStatus: 65535" + cabeza + fiscal.join(u'\r');
    }
    void descripcionDeStatus()
    {
        QFETCH(int, valor);
        QFETCH(QString, titulo);
        QFETCH(QString, texto);
        QCOMPARE(DescribirStatusFiscal(valor, titulo), texto);
    }

    // The frame: checksum over STX..ETX, busy bytes skipped and counted, a damaged frame refused.
    void trama()
    {
        using namespace TramaFiscal1g;
        const QByteArray t = Armar(Trama { 0x21, "*", {} });
        QCOMPARE(t, QByteArray("\x02\x21*\x03") + "0050");
        QByteArray buffer = QByteArray("\x12\x12") + Armar(Trama { 0x22, "9", { "Z", "" } }) + "\x02";
        Trama leida;
        int ocupado = 0;
        QCOMPARE(Extraer(buffer, leida, &ocupado), Lectura::Completa);
        QCOMPARE(ocupado, 2);
        QCOMPARE(leida.comando, QByteArray("9"));
        QCOMPARE(leida.campos, (QList<QByteArray> { "Z", "" }));
        QCOMPARE(buffer, QByteArray("\x02"));
        QCOMPARE(Extraer(buffer, leida), Lectura::Incompleta);
        QByteArray danada = Armar(Trama { 0x23, "s", {} });
        danada[2] = 't';
        QCOMPARE(Extraer(danada, leida), Lectura::Invalida);
        QVERIFY(danada.isEmpty());
    }

    // ---- Log ----

    // A new log starts with its line; the Hasar and Epson answers are written as the golden lines
    // say, byte for byte.
    void logFiscal()
    {
        QFile::remove(ArchivoLogFiscal());
        QCOMPARE(QFileInfo(ArchivoLogFiscal()).dir(), QFileInfo(archivoLog()).dir());
        TRDatosInicFiscal d;
        QVERIFY(iniciar(1, QStringLiteral("Hasar"), 8).GetDatosInicializacion(d));
        QVERIFY(iniciar(2, QStringLiteral("Epson"), 100).GetDatosInicializacion(d));

        QFile dorada(QStringLiteral(NV_TEST_DATA_DIR "/Fiscal1g.log"));
        QVERIFY2(dorada.open(QIODevice::ReadOnly), "falta el log dorado");
        const QList<QByteArray> esperadas = dorada.readAll().split('\n');
        const QList<QByteArray> lineas = lineasLog();
        QCOMPARE(lineas.size(), esperadas.size() - 1);
        for (int i = 0; i < lineas.size(); ++i)
            QCOMPARE(lineas.at(i), esperadas.at(i));
    }

    // ---- Start-up ----

    void inicioPorPuntoDeVenta()
    {
        // The first point of sale on a P320, then the second on a P321: the wrapper follows.
        iniciar(1, QStringLiteral("Hasar"), 8);
        fijarPtoVta(2, QStringLiteral("Hasar"), 13);
        fijarMemoria(13, { { "CierresZ", 11 } });
        QFile::remove(sim(13).registro);
        QVERIFY(IniciarControladorFiscal(2));
        QCOMPARE(ZtFisc()->ImpModelo, 13);
        TRComprobante c;
        TRCierreFiscal r;
        QVERIFY(ZtFisc()->RealizaCierreFiscal(80, c, r));
        QCOMPARE(r.NroCierre, 12);
        QVERIFY(!codigos(8).contains("39"));
        QVERIFY(codigos(13).contains("39"));
        QCOMPARE(memoria(13).value("CierresZ").toInt(), 12);

        // The same point of sale again: true at once, nothing sent.
        QFile::remove(sim(13).registro);
        TZtFisc* antes = ZtFisc();
        QVERIFY(IniciarControladorFiscal(2));
        QCOMPARE(ZtFisc(), antes);
        QVERIFY(comandos(13).isEmpty());

        // No fiscal row, or a model outside the lists: no wrapper.
        QVERIFY(!IniciarControladorFiscal(3));
        QCOMPARE(ZtFisc(), nullptr);
        ejecutar("UPDATE PuntosDeVentasDatosFiscales SET Modelo = 24 WHERE Id_PtoVta = 1");
        QVERIFY(!IniciarControladorFiscal(1));
        ejecutar("UPDATE PuntosDeVentasDatosFiscales SET Marca = 'Epson', Modelo = 8 WHERE Id_PtoVta = 1");
        QVERIFY(!IniciarControladorFiscal(1));
    }

    void datosDeInicializacion()
    {
        TRDatosInicFiscal d;
        QVERIFY(iniciar(1, QStringLiteral("Hasar"), 8).GetDatosInicializacion(d));
        QCOMPARE(d.NroCuit, "30712345678");
        QCOMPARE(d.RazonSocial, "Ferretería Sur SA");
        QCOMPARE(d.NroSerieImp, "HSR0001234");
        QCOMPARE(d.FechaInic, QDate(2024, 1, 2));
        QCOMPARE(d.NroPtoVta, "0003");
        QCOMPARE(d.CodIBrutos, "9011234567");
        QCOMPARE(d.FechaInicAct, QDate(2020, 3, 15));
        QCOMPARE(d.CondIva, "I");
        QVERIFY(cajas().isEmpty());

        // A refused command: the error and false.
        fijarMemoria(8, { { "Fallas", QJsonArray { QJsonObject { { "Comando", "73" }, { "Vez", 1 } } } } });
        QVERIFY(!ZtFisc()->GetDatosInicializacion(d));
        QCOMPARE(cajas(), QStringList { "No se Pudo Obtener los Datos de Inicialización del Controlador Fiscal" });
    }

    // An invoice B of two lines, then the X and the Z with its figures and the closing's record.
    void cierresXyZ()
    {
        TZtFisc& z = iniciar(1, QStringLiteral("Hasar"), 8, { { "CierresZ", 41 }, { "UltimoBC", 99 } });
        z.IdTmpComp = borrador(13, { { "T10", "Tornillo", 10, 100, 121 }, { "M5", "Mecha", 2, 50, 60.5 } });
        QVERIFY(z.AbrirDocumentoFiscal(2));
        QVERIFY(z.VentaItems());
        QVERIFY(z.CerrarDocumentoFiscal());

        TRComprobante c;
        TRCierreFiscal r;
        QVERIFY(z.RealizaCierreFiscal(79, c, r));
        QCOMPARE(r.NroCierre, 1);
        QCOMPARE(r.MontoVentaDocFisc, 1331.0);
        QCOMPARE(memoria(8).value("CierresZ").toInt(), 41);

        QVERIFY(z.RealizaCierreFiscal(80, c, r));
        QCOMPARE(r.NroCierre, 42);
        QCOMPARE(r.CantDF_Emitidos, 1);
        QCOMPARE(r.UltimoDocFiscalBC, 100);
        QCOMPARE(r.MontoVentaDocFisc, 1331.0);
        QCOMPARE(r.MontoIVADocFisc, 231.0);
        QCOMPARE(c.TipoComprobante, quint8(80));
        QCOMPARE(c.NroComprobante, "42");
        QCOMPARE(c.IdPtoVta, 1);
        QCOMPARE(c.NetoGravado, 1100.0);
        QCOMPARE(c.SubTotal, 1100.0);
        QCOMPARE(c.IVA, 231.0);
        QCOMPARE(c.Total, 1331.0);
        QVERIFY(InsertaComprobante(c));
        QCOMPARE(valor(QStringLiteral("SELECT CONCAT(NroPtoVta, '-', NroComprobante) FROM Facturas WHERE Id_Comprobante = %1")
                           .arg(c.IdComprobante))
                     .toString(),
            "0003-42");
        QVERIFY(cajas().isEmpty());

        // The day starts again after the Z.
        QVERIFY(z.RealizaCierreFiscal(80, c, r));
        QCOMPARE(r.MontoVentaDocFisc, 0.0);
    }

    void cierreZCercaDelLimite()
    {
        TZtFisc& z = iniciar(1, QStringLiteral("Hasar"), 8, { { "CierresZ", 3749 } });
        TRComprobante c;
        TRCierreFiscal r;
        QVERIFY(z.RealizaCierreFiscal(80, c, r));
        QCOMPARE(r.NroCierre, 3750);
        QCOMPARE(cajas(), QStringList { "Cuidado : Restan (50) Cierres-Z. Comuniquese con su Contador para Iniciar "
                                        "el proceso de Recambio de Memoria Fiscal." });
        // A full memory refuses the Z and says why.
        m_firma.mensajes().limpiar();
        fijarMemoria(8, { { "CierresZ", 3800 } });
        QVERIFY(!z.RealizaCierreFiscal(80, c, r));
        QVERIFY(cajas().value(0).contains("Memoria Fiscal llena."));
    }

    void reportesZPorNumero_data()
    {
        QTest::addColumn<int>("desde");
        QTest::addColumn<int>("hasta");
        QTest::addColumn<QString>("error");
        const QString uno = "Error en los Nro de CierreZ solicitado deben ser entre 1 y 3800";
        const QString varios = "Error en los Nro de CierreZ solicitados deben ser entre 1 y 3800";
        QTest::newRow("individual 0") << 0 << 0 << uno;
        QTest::newRow("individual 3801") << 3801 << 0 << uno;
        QTest::newRow("individual 5") << 5 << 0 << "";
        QTest::newRow("desde 0") << 0 << 5 << varios;
        QTest::newRow("hasta 3801") << 5 << 3801 << varios;
        QTest::newRow("de 2 a 5") << 2 << 5 << "";
    }
    void reportesZPorNumero()
    {
        QFETCH(int, desde);
        QFETCH(int, hasta);
        QFETCH(QString, error);
        TZtFisc& z = iniciar(1, QStringLiteral("Hasar"), 8, { { "CierresZ", 10 } });
        const bool ok = hasta == 0 ? z.GetTotalCierresZPorNumero(desde) : z.GetTotalesCierresZporNumeros(desde, hasta);
        QCOMPARE(ok, error.isEmpty());
        QCOMPARE(cajas(), error.isEmpty() ? QStringList() : QStringList { error });
        // A refused range reaches no printer.
        QCOMPARE(comandos(8).size(), error.isEmpty() ? 1 : 0);
    }

    void verificarFecha_data()
    {
        QTest::addColumn<QDate>("controlador");
        QTest::addColumn<bool>("igual");
        QTest::newRow("igual") << QDate::currentDate() << true;
        QTest::newRow("distinta") << QDate::currentDate().addDays(-3) << false;
    }
    void verificarFecha()
    {
        QFETCH(QDate, controlador);
        QFETCH(bool, igual);
        TZtFisc& z = iniciar(1, QStringLiteral("Hasar"), 8,
            { { "FechaHora", controlador.toString(QStringLiteral("yyMMdd")) + QStringLiteral("101500") } });
        QCOMPARE(z.VerificarFecha(), igual);
        const QString texto = "Diferencia de Fecha entre Pc: " + QDate::currentDate().toString("dd-MM-yyyy")
            + " y Controlador Fiscal : " + controlador.toString("dd-MM-yyyy");
        QCOMPARE(cajas(), igual ? QStringList() : QStringList { texto });
        QDateTime leida;
        QVERIFY(z.GetFechaHoraFiscal(leida));
        QCOMPARE(leida, QDateTime(controlador, QTime(10, 15)));
    }

    // A printer out of paper: the indicator and the decoded status in the box.
    void errorDeImpresora()
    {
        TZtFisc& z = iniciar(1, QStringLiteral("Hasar"), 8);
        fijarMemoria(8, { { "StatusImpresora", 0x000C } });
        z.HasarOcx.PedidoDeStatus();
        QVERIFY(z.HuboError(true));
        QCOMPARE(cajas(), QStringList { kHasarTexto + "\rControlador FISCALIZADO.Impresor FISCALIZADO." });
    }

    // The TM-U220 answers after some busy bytes: its state stays 2 for as many polls.
    void tmu220Ocupada()
    {
        TZtFisc& z = iniciar(2, QStringLiteral("Epson"), 101, { { "Ocupado", 3 } });
        z.EpsonFPHostControl1.AddDataField(QByteArray("\x00\x01", 2));
        z.EpsonFPHostControl1.AddDataField(QByteArray("\x00\x00", 2));
        QVERIFY(z.EpsonFPHostControl1.SendCommand());
        int ocupada = 0;
        while (z.EpsonFPHostControl1.State() == 2)
            ++ocupada;
        QVERIFY2(ocupada >= 3, qPrintable(QString::number(ocupada)));
        QVERIFY(z.EpsonFPHostControl1.Resultado());

        TRComprobante c;
        TRCierreFiscal r;
        QVERIFY(z.RealizaCierreFiscal(80, c, r));
        QCOMPARE(memoria(101).value("CierresZ").toInt(), 1);
        QCOMPARE(codigos(101).last(), "0801");
    }

    // ---- Documents on the draft ----

    void facturaCRechazadaSinComandos()
    {
        TZtFisc& z = iniciar(1, QStringLiteral("Hasar"), 8);
        z.IdTmpComp = borrador(14, { { "T10", "Tornillo", 1, 100, 100 } });
        QVERIFY(!z.AbrirDocumentoFiscal(2));
        QVERIFY(comandos(8).isEmpty());
        QVERIFY(cajas().isEmpty());
    }

    void caiDeFacturaA_data()
    {
        QTest::addColumn<int>("modelo");
        QTest::addColumn<QString>("cai");
        QTest::newRow("P321") << 13 << "51234567890123";
        QTest::newRow("P1120") << 35 << "";
        QTest::newRow("P320 no lo pide") << 8 << "";
    }
    void caiDeFacturaA()
    {
        QFETCH(int, modelo);
        QFETCH(QString, cai);
        TZtFisc& z = iniciar(1, QStringLiteral("Hasar"), modelo, { { "UltimoA", 7 } });
        z.IdTmpComp = borrador(12, { { "T10", "Tornillo", 1, 100, 121 } });
        QVERIFY(z.AbrirDocumentoFiscal(2));
        QCOMPARE(columnaBorrador(z.IdTmpComp, "Numero"), "8");
        QCOMPARE(columnaBorrador(z.IdTmpComp, "CAIE"), cai);
        QCOMPARE(codigos(modelo).contains("a1"), modelo != 8);
        QCOMPARE(comandos(modelo).value(0), "40|0|T");
        QVERIFY(z.DocumentoFiscalAbierto(false));
        QVERIFY(z.VentaItems());
        QCOMPARE(comandos(modelo).last(), "42|(T10)Tornillo|1.0000|100.00|21.00|M|0.00|0|B");
        QVERIFY(z.CerrarDocumentoFiscal());
        QVERIFY(!z.DocumentoFiscalAbierto(false));
        QCOMPARE(memoria(modelo).value("UltimoA").toInt(), 8);
    }

    void remitoDeMilUnidades()
    {
        TZtFisc& z = iniciar(1, QStringLiteral("Hasar"), 8);
        z.IdTmpComp = borrador(114, { { "T10", "Tornillo", 1000, 1, 1 } });
        QVERIFY(z.AbrirDocumentoNoFiscalHomologado(2));
        QCOMPARE(z.HasarOcx.EstadoControlador(), 20);
        QVERIFY(!z.VentaItems());
        QCOMPARE(cajas(), QStringList { "La Cantidad No puede ser superior a 999 unidades con 4 digitos de decimales" });
        QCOMPARE(codigos(8), QStringList { "80" });
        QVERIFY(z.CancelarComprobanteFiscal());
        QCOMPARE(memoria(8).value("Estado").toInt(), 2);
    }

    // A credit note B on the P320: the reference the user picked, the number, the close.
    void notaDeCreditoB()
    {
        TZtFisc& z = iniciar(1, QStringLiteral("Hasar"), 8, { { "UltimoNCBC", 4 } });
        auto anterior = GanchosZtFisc::elegirComprobanteReferencia;
        QString titulo;
        GanchosZtFisc::elegirComprobanteReferencia = [&](const QString& t, quint8 tipo, qint64 idEmpresa) {
            titulo = t + QStringLiteral(" %1 %2").arg(tipo).arg(idEmpresa);
            return 0;
        };
        z.IdTmpComp = borrador(19, { { "T10", "Tornillo", 2, 100, 121 } });
        const bool abierto = z.AbrirDocumentoNoFiscalHomologado(2);
        GanchosZtFisc::elegirComprobanteReferencia = anterior;
        QVERIFY(abierto);
        QCOMPARE(titulo, "Seleccione un comprobante de referencia 13 7");
        QCOMPARE(comandos(8).value(0), "93|1|Devolución");
        QCOMPARE(z.HasarOcx.EstadoControlador(), 13);
        QCOMPARE(columnaBorrador(z.IdTmpComp, "Numero"), "5");
        QVERIFY(z.DocumentoFiscalNoHomoAbierto(false));
        QVERIFY(!z.AbrirDocumentoNoFiscalHomologado(2));
        QCOMPARE(cajas(), QStringList { "Hay un documento abierto" });
        QVERIFY(z.VentaItems());
        QVERIFY(z.CerrarDocumentoNoFiscalHomologado());
        QCOMPARE(z.HasarOcx.EstadoControlador(), 2);
        QCOMPARE(memoria(8).value("UltimoNCBC").toInt(), 5);
    }

    // The LX-300: the 19 fields of the opening, the 12 of each item, the number of the close.
    void facturaEnLX300()
    {
        TZtFisc& z = iniciar(2, QStringLiteral("Epson"), 100, { { "UltimoBC", 42 } });
        z.IdTmpComp = borrador(13, { { "T10", "Tornillo de acero inoxidable", 2.5, 100, 121 } }, 1);
        QVERIFY(z.AbrirDocumentoFiscal(2));
        QCOMPARE(comandos(100).value(0), "60|F|C|B|1|F|10|I|F|Gómez Ana|#7f|#7f||N|Belgrano 120|Rosario|Santa Fe|#7f|#7f|G");
        QVERIFY(z.VentaItems());
        QCOMPARE(comandos(100).value(1), "62|Tornillo de acero in|00002500|00000012100|2100|M|00000|00000000|#7f|#7f|#7f|0000|000000000000000");
        QVERIFY(z.CerrarDocumentoFiscal());
        QCOMPARE(comandos(100).value(2), "65|F|B|TOTAL");
        QCOMPARE(columnaBorrador(z.IdTmpComp, "Numero"), "43");
        QVERIFY(cajas().isEmpty());
    }

    // ---- The tools of the points-of-sale screen reach the wrapper ----

    void herramientasDelPuntoDeVenta()
    {
        namespace G1 = GanchosImpFiscales1g;
        iniciar(1, QStringLiteral("Hasar"), 8, { { "CierresZ", 6 } });
        LiberarZtFisc();
        QVERIFY(G1::IniciarControladorFiscal(1));
        QVERIFY(G1::SetEncabezado(2, QStringLiteral("Ferretería Sur")));
        QCOMPARE(G1::GetEncabezado(2), "Ferretería Sur");
        QVERIFY(G1::SetREImpresionXCancelacion(u'N'));
        QCOMPARE(memoria(8).value("Parametros").toObject().value("56").toString(), "N");
        QVERIFY(G1::SetLimiteConsFinal(500000));
        QCOMPARE(memoria(8).value("Configuracion").toArray().at(1).toString(), "500000.00");
        // A printer that refuses a setting: not reported as made.
        QJsonObject m = memoria(8);
        m.insert("Fallas", QJsonArray { QJsonObject { { "Comando", "65" }, { "Vez", 2 } },
                               QJsonObject { { "Comando", "64" }, { "Vez", 2 } } });
        fijarMemoria(8, m);
        QVERIFY(!G1::SetREImpresionXCancelacion(u'S'));
        QVERIFY(!G1::SetLimiteConsFinal(1000));
        QVERIFY(!G1::SetLimiteConsFinal(0));
        TRComprobante c;
        InicRComprobante(c);
        QVERIFY(G1::RealizaCierreFiscal(80, c));
        QCOMPARE(c.NroComprobante, "7");
    }

    // ---- The state dialog ----

    void dialogoDeEstado_data()
    {
        QTest::addColumn<QString>("marca");
        QTest::addColumn<int>("modelo");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("cuit");
        QTest::addColumn<QString>("ultimoBC");
        QTest::newRow("Hasar 320") << "Hasar" << 8 << "Hasar 320" << "30-71234567-8" << "17";
        QTest::newRow("Epson LX300") << "Epson" << 100 << "Epson Lx-300" << "--" << "";
        QTest::newRow("Hasar P441") << "Hasar" << 32 << "Hasar P441" << "--" << "";
    }
    void dialogoDeEstado()
    {
        QFETCH(QString, marca);
        QFETCH(int, modelo);
        QFETCH(QString, nombre);
        QFETCH(QString, cuit);
        QFETCH(QString, ultimoBC);
        fijarPtoVta(1, marca, modelo);
        fijarMemoria(modelo, { { "UltimoBC", 17 } });
        QMap<QString, QString> vistos;
        alAbrirse([&](QDialog* d) {
            for (QLineEdit* e : d->findChildren<QLineEdit*>())
                vistos.insert(e->objectName(), e->text());
            const QString carpeta = qEnvironmentVariable("NV_CAPTURAS");
            if (!carpeta.isEmpty())
                d->grab().save(carpeta + QStringLiteral("/ImpFiscEstado_%1.png").arg(modelo));
            pulsar(d, Qt::Key_Escape);
        });
        AbrirImpFiscEstado(1);
        QCOMPARE(vistos.value("cxTextEdtImpFiscalMarcaModelo"), nombre);
        QCOMPARE(vistos.value("cxMaskEdtCUIT"), cuit);
        QCOMPARE(vistos.value("cxMaskEdtNroUltDocBC"), ultimoBC);
        if (modelo == 8) {
            QCOMPARE(vistos.value("cxMaskEdtStatusControlador"), "0600");
            QCOMPARE(vistos.value("cxMaskEdtFInicFisc"), "02/01/2024");
            QCOMPARE(vistos.value("cxMaskEdtCodIngBrut"), "901-123456-7");
            QCOMPARE(vistos.value("cxTextEdtCondIva"), "Resp. Inscripto");
            QCOMPARE(vistos.value("cxTextEdtIdFiscal"), "HSR0001234");
            QCOMPARE(vistos.value("cxTextEdtID"), "HSR0001234");
        }
        QVERIFY(cajas().isEmpty());
    }

    void dialogoSinControlador()
    {
        AbrirImpFiscEstado(3);
        QCOMPARE(cajas(), QStringList { "No se pudo Inicializar el Controlador Fiscal." });
    }
};

QTEST_MAIN(TstQmkFiscal)
#include "tst_qmkFiscal.moc"
