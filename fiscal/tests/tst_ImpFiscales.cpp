// Fiscal printing, closings, reports and reprints against the printer simulator, reached as a
// device through a pseudo-terminal: the commands the simulator received, what the firm database
// holds afterwards, the log lines and the boxes.

#include "Cp1252.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "GanchosFacturacion.h"
#include "IDriver.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "RegistrarFiscal.h"
#include "TiposComprobantes.h"
#include "ZtWinReg.h"
#include "qmkImpFiscales.h"
#include "qmkLog.h"
#include "qmkString.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QtTest>

namespace {

struct Linea {
    QString codigo;
    QString descripcion;
    double cantidad;
    double precioSinIva;
    double precioFinal;
};

struct Pago {
    int tipoMovCaja;
    double importe;
    int cuotas;
};

struct Documento {
    int tipo = 13;
    double total = 1000;
    int condIVA = 1;
    int tipoDoc = 96;
    QString nombre = QStringLiteral("Gómez Ana");
    QString cuit = QStringLiteral("28.123.456");
    QString direccion = QStringLiteral("Belgrano 120");
    QString descuento;
    double importeDescuento = 0;
    QList<Linea> lineas { { QStringLiteral("T10"), QStringLiteral("Tornillo 10mm"), 1, 100, 121 } };
    QList<Pago> pagos;
};

} // namespace

class TstImpFiscales : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_impfiscales"), false };
    NvFirmaPrueba m_firma { m_db };
    QProcess m_simulador;
    QString m_estado;
    QString m_registro;
    QString m_terminal;

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    int nuevoId() { return valor("SELECT COALESCE(MAX(Id_Comprobante), 0) + 1 FROM Facturas").toInt(); }

    QStringList cajas()
    {
        QStringList r;
        for (const RegistroMensajes::Entrada& e : m_firma.mensajes().entradas())
            if (e.clase == RegistroMensajes::Clase::Mensaje)
                r << e.texto;
        return r;
    }

    // The simulator's memory, read and changed between operations.
    QJsonObject memoria()
    {
        QFile f(m_estado);
        return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
    }
    void fijarMemoria(const QJsonObject& m)
    {
        QFile f(m_estado);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(m).toJson());
    }
    void cambiarMemoria(const QString& clave, const QJsonValue& v)
    {
        QJsonObject m = memoria();
        m.insert(clave, v);
        fijarMemoria(m);
    }

    // The commands received since the last clearing, one JSON object each.
    QList<QJsonObject> comandos()
    {
        QList<QJsonObject> r;
        QFile f(m_registro);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& l : f.readAll().split('\n'))
                if (!l.isEmpty())
                    r << QJsonDocument::fromJson(l).object();
        return r;
    }
    QStringList nombresComandos()
    {
        QStringList r;
        for (const QJsonObject& o : comandos())
            r << o.value(QStringLiteral("Comando")).toString();
        return r;
    }
    QJsonObject primero(const QString& comando)
    {
        for (const QJsonObject& o : comandos())
            if (o.value(QStringLiteral("Comando")).toString() == comando)
                return o;
        return {};
    }

    QString log()
    {
        QFile f(archivoLog());
        return f.open(QIODevice::ReadOnly) ? DesdeCp1252(f.readAll()) : QString();
    }

    // A saved sales document with its snapshot at point of sale 1; answers its id.
    int documento(const Documento& d)
    {
        const int id = nuevoId();
        ejecutar(QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComprobante,"
                                " NroPtoVta, NroComprobante, Fecha, Id_Empresa, Estado) VALUES (%1, 1, 1, 1, %2, '0003',"
                                " '00000099', CURDATE(), 7, 20)")
                     .arg(id)
                     .arg(d.tipo));
        ejecutar(QStringLiteral("INSERT INTO ComprobantesCalc (Id_Entidad, Id_PtoVta, Id_Comp, Tipo, NroPtoVta, Numero,"
                                " Id_Empresa, EmpresaNombre, CUIT, TipoDocEmpresa, DIRECCION, CodCondIVA, TotalFinal,"
                                " PorcDescuento, ImporteDescuentoFRM) VALUES (1, 1, %1, %2, '0003', '00000099', 7, %3,"
                                " %4, %5, %6, %7, %8, %9, %10)")
                     .arg(id)
                     .arg(d.tipo)
                     .arg(SqlStr(d.nombre), SqlStr(d.cuit))
                     .arg(d.tipoDoc)
                     .arg(SqlStr(d.direccion))
                     .arg(d.condIVA)
                     .arg(d.total, 0, 'f', 2)
                     .arg(d.descuento.isEmpty() ? QStringLiteral("NULL") : SqlStr(d.descuento))
                     .arg(d.importeDescuento, 0, 'f', 2));
        for (const Linea& l : d.lineas)
            ejecutar(QStringLiteral("INSERT INTO CompDetallesCalc (Id_Comp, CodigoArticulo, Descripcion, Cantidad,"
                                    " PorcAlicuotaIVA, TotalSinImpuestoIncluido, TotalImpuestoIncluidoFinal, Estado)"
                                    " VALUES (%1, %2, %3, %4, 21, %5, %6, 20)")
                         .arg(id)
                         .arg(SqlStr(l.codigo), SqlStr(l.descripcion))
                         .arg(l.cantidad)
                         .arg(l.precioSinIva)
                         .arg(l.precioFinal));
        for (const Pago& p : d.pagos)
            ejecutar(QStringLiteral("INSERT INTO CompCalcCobroMixto (Id_Comp, TipoMovCaja, Importe, Cuotas, Estado)"
                                    " VALUES (%1, %2, %3, %4, 20)")
                         .arg(id)
                         .arg(p.tipoMovCaja)
                         .arg(p.importe)
                         .arg(p.cuotas));
        return id;
    }

    // The snapshot fixture: an invoice B of three lines with a general discount and two payments.
    static Documento facturaB()
    {
        Documento d;
        d.tipo = 13;
        d.total = 6000;
        d.descuento = QStringLiteral("10+5");
        d.importeDescuento = 500;
        d.lineas = { { QStringLiteral("T10"), QStringLiteral("Tornillo 10mm"), 10, 100, 121 },
            { QString(), QStringLiteral("Arandela"), 2.5, 200, 242 },
            { QStringLiteral("M5"), QStringLiteral("Mecha 5mm"), 1, 3000, 3630 } };
        d.pagos = { { 3, 4000, 1 }, { 6, 2000, 3 } };
        return d;
    }

    // The workstation's INI file: port 3 on the simulator's terminal, and the lines given.
    void fijarIni(const QString& mas)
    {
        QFile ini(m_firma.archivo(QStringLiteral("norvaxa.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[ImpresoraFiscal]\nPuerto3=%1\nTiempoDeEspera=1500\n%2").arg(m_terminal, mas).toUtf8());
        ini.close();
        FijarArchivoIni(ini.fileName(), QStringLiteral("Norvaxa"));
    }

    void fijarModelo(const QString& idImpFiscal)
    {
        ejecutar(QStringLiteral("UPDATE PuntosDeVentasDatosFiscales SET IdImpFiscal = %1 WHERE Id_PtoVta = 1")
                     .arg(SqlStr(idImpFiscal)));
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
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));

        m_estado = m_firma.archivo(QStringLiteral("fiscal.json"));
        m_registro = m_firma.archivo(QStringLiteral("comandos.txt"));
        m_simulador.start(QStringLiteral(NV_SIMULADOR_FISCAL),
            { QStringLiteral("--estado"), m_estado, QStringLiteral("--registro"), m_registro, QStringLiteral("--pty") });
        QVERIFY(m_simulador.waitForStarted());
        QVERIFY(m_simulador.waitForReadyRead(5000));
        const QString terminal = QString::fromLocal8Bit(m_simulador.readLine()).trimmed();
        QVERIFY2(terminal.startsWith(QLatin1String("/dev/")), qPrintable(terminal));

        // The workstation maps port 3 to the simulator's terminal.
        m_terminal = terminal;
        fijarIni(QString());

        ejecutar("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, Id_PtoVtaClase, NroPtoVta, Descripcion, Estado)"
                 " VALUES (1, 1, 2, '0003', 'Caja fiscal', 20), (2, 1, 1, '0004', 'Mostrador', 20)");
        ejecutar("INSERT INTO PuntosDeVentasDatosFiscales (Id_PtoVta, Marca, Puerto, IdImpFiscal) VALUES (1, 'Hasar', 3, '32')");
        RegistrarFiscal();
    }

    void cleanupTestCase()
    {
        m_simulador.kill();
        m_simulador.waitForFinished();
        QLocale::setDefault(QLocale::c());
        m_firma.liberar();
    }

    void init()
    {
        fijarMemoria(QJsonObject { { QStringLiteral("Ultimos"), QJsonObject { { QStringLiteral("2"), 41 } } } });
        QFile::remove(m_registro);
        fijarModelo(QStringLiteral("32"));
        ejecutar("UPDATE PuntosDeVentasDatosFiscales SET Marca = 'Hasar', ImporteMaxVentaAnonima = 5000");
        m_firma.mensajes().limpiar();
    }

    // The saved invoice is printed command by command as the golden list says, and takes the
    // number the printer gave it in its header and its snapshot.
    void facturaImpresaComoLaListaDorada()
    {
        const int id = documento(facturaB());
        QVERIFY(ImprimirComprobanteFiscal(id));

        QFile dorada(QStringLiteral(NV_TEST_DATA_DIR "/FacturaB.comandos"));
        QVERIFY2(dorada.open(QIODevice::ReadOnly), "falta la lista dorada");
        QFile recibida(m_registro);
        QVERIFY(recibida.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(recibida.readAll()), QString::fromUtf8(dorada.readAll()));

        QCOMPARE(memoria().value("Ultimos").toObject().value("2").toInt(), 42);
        QCOMPARE(valor(QStringLiteral("SELECT NroComprobante FROM Facturas WHERE Id_Comprobante = %1").arg(id)).toString(), "42");
        QCOMPARE(valor(QStringLiteral("SELECT Numero FROM ComprobantesCalc WHERE Id_Comp = %1").arg(id)).toString(), "42");
        QVERIFY(memoria().value("Abierto").isUndefined());
        QVERIFY(cajas().isEmpty());
    }

    // What reaches the printer for the customer, the document code and the items.
    void casosDeDocumento_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<int>("tipoDoc");
        QTest::addColumn<bool>("conCliente");
        QTest::addColumn<QString>("nombreEnviado");
        QTest::addColumn<int>("tipoDocEnviado");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("codigoInterno");

        const QString largo = QStringLiteral("Distribuidora del Litoral Sur SRL"); // 33 characters
        QTest::newRow("B bajo el límite anónimo") << 13 << 4999.99 << "32" << "Gómez Ana" << 96 << false << "" << 0 << 2 << "T10";
        QTest::newRow("B igual al límite") << 13 << 5000.0 << "32" << "Gómez Ana" << 96 << true << "Gómez Ana" << 1 << 2 << "T10";
        QTest::newRow("A de poco importe") << 12 << 10.0 << "32" << "Gómez Ana" << 80 << true << "Gómez Ana" << 0 << 1 << "T10";
        QTest::newRow("NC B sin datos") << 19 << 10.0 << "32" << "" << 99 << true << "Cliente" << 1 << 8 << "T10";
        QTest::newRow("pasaporte sin identificar") << 12 << 10.0 << "32" << "Gómez Ana" << 94 << true << "Gómez Ana" << 4 << 1 << "T10";
        QTest::newRow("modelo 24 corta textos") << 12 << 10.0 << "24" << largo << 80 << true << largo.left(24) << 0 << 1 << "--";
        QTest::newRow("tique") << 2 << 10.0 << "32" << "Gómez Ana" << 96 << false << "" << 0 << 0 << "";
        QTest::newRow("factura C") << 14 << 10.0 << "32" << "Gómez Ana" << 96 << false << "" << 0 << 0 << "";
    }
    void casosDeDocumento()
    {
        QFETCH(int, tipo);
        QFETCH(double, total);
        QFETCH(QString, modelo);
        QFETCH(QString, nombre);
        QFETCH(int, tipoDoc);
        fijarModelo(modelo);
        Documento d;
        d.tipo = tipo;
        d.total = total;
        d.nombre = nombre;
        d.tipoDoc = tipoDoc;
        if (nombre.isEmpty())
            d.cuit = d.direccion = QString();
        const int id = documento(d);
        const bool emitido = ImprimirComprobanteFiscal(id);

        QFETCH(bool, conCliente);
        const QJsonObject cliente = primero(QStringLiteral("CargarDatosCliente"));
        QCOMPARE(!cliente.isEmpty(), conCliente);
        if (conCliente) {
            QFETCH(QString, nombreEnviado);
            QFETCH(int, tipoDocEnviado);
            QCOMPARE(cliente.value("RazonSocial").toString(), nombreEnviado);
            QCOMPARE(cliente.value("TipoDocumento").toInt(), tipoDocEnviado);
            if (nombre.isEmpty()) {
                QCOMPARE(cliente.value("NumeroDocumento").toString(), "0");
                QCOMPARE(cliente.value("Domicilio").toString(), "-");
            }
        }
        QFETCH(int, codigo);
        QCOMPARE(primero(QStringLiteral("AbrirDocumento")).value("CodigoComprobante").toInt(), codigo);
        QFETCH(QString, codigoInterno);
        // The printer takes no document of code 0: the ticket and the invoice C stop there.
        QCOMPARE(emitido, codigo != 0);
        QCOMPARE(primero(QStringLiteral("ImprimirItem")).value("CodigoInterno").toString(), codigoInterno);
        m_firma.mensajes().limpiar();
    }

    // A credit note names the invoice it corrects; a point of sale without a live fiscal row
    // prints nothing and says nothing.
    void asociadosYFilaFiscal()
    {
        const int factura = nuevoId();
        ejecutar(QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComprobante,"
                                " NroPtoVta, NroComprobante, Estado) VALUES (%1, 1, 1, 1, 12, '0003', '45', 20)")
                     .arg(factura));
        Documento nc;
        nc.tipo = 18;
        nc.tipoDoc = 80;
        const int id = documento(nc);
        ejecutar(QStringLiteral("INSERT INTO ComprobantesAfectadosSaldos (Tipo, Id_Comprobante, TipoAfectado,"
                                " Id_ComprobanteAfectado, Estado) VALUES (18, %1, 12, %2, 20)")
                     .arg(id)
                     .arg(factura));
        QVERIFY(ImprimirComprobanteFiscal(id));
        const QJsonObject asociado = primero(QStringLiteral("CargarDocumentoAsociado"));
        QCOMPARE(asociado.value("CodigoComprobante").toInt(), 1);
        QCOMPARE(asociado.value("NumeroComprobante").toString(), "00003-00000045");

        QFile::remove(m_registro);
        m_firma.mensajes().limpiar();
        ejecutar("UPDATE PuntosDeVentasDatosFiscales SET Estado = 22 WHERE Id_PtoVta = 1");
        const bool emitido = ImprimirComprobanteFiscal(documento(Documento()));
        ejecutar("UPDATE PuntosDeVentasDatosFiscales SET Estado = 20 WHERE Id_PtoVta = 1");
        QVERIFY(!emitido);
        QVERIFY(comandos().isEmpty());
        QVERIFY(m_firma.mensajes().vacio());
    }

    // A return line goes through the negative-line command and the lines after it are printed.
    void lineaNegativaNoCortaElTique()
    {
        Documento d;
        d.lineas = { { QStringLiteral("D1"), QStringLiteral("Devolución"), -1, 50, 60.5 },
            { QStringLiteral("A1"), QStringLiteral("Pala"), 1, 100, 121 },
            { QStringLiteral("A2"), QStringLiteral("Rastrillo"), 2, 80, 96.8 } };
        QVERIFY(ImprimirComprobanteFiscal(documento(d)));
        const QStringList items = nombresComandos().filter(QStringLiteral("ImprimirItem"));
        QCOMPARE(items, QStringList({ "ImprimirItemNegativo", "ImprimirItem", "ImprimirItem" }));
        QCOMPARE(primero(QStringLiteral("ImprimirItemNegativo")).value("PrecioUnitario").toDouble(), 60.5);
    }

    // A refusal at any step: false, the log line, the printer's text in a box, the number left
    // as it was; the next printing cancels what the printer kept open.
    void rechazos_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("lineaLog");
        const QString params = QStringLiteral("Rechazado\rParams : \r");
        QTest::newRow("cliente") << "CargarDatosCliente"
                                 << "Error Controlador Fiscal metodo : DatosCliente \rMsj: " + params
                + "  aNombre = Gómez Ana\r  aTipoDeDocumento = 1\r  aDocumento = 28123456\r  aResponsIVA = 4\r  aDireccion = Belgrano 120";
        QTest::newRow("apertura") << "AbrirDocumento"
                                  << "Error Controlador Fiscal metodo : AbrirComprobante \rMsj: " + params + "  aTipoDeComprobante = 2";
        QTest::newRow("ítem") << "ImprimirItem"
                              << "Error Controlador Fiscal metodo : ImprimirItem2g \rMsj: " + params
                + "  Descripcion = Tornillo 10mm\r  Cantidad = 10\r  Precio = 121,000\r  IVA = 21\r  g2CodigoInterno = T10";
        QTest::newRow("descuento") << "ImprimirDescuentoGeneral"
                                   << "Error Controlador Fiscal metodo : ImprimirDescuentoGeneral\rMsj: " + params
                + "  aDescripcion = 10+5\r  aMonto = 500";
        QTest::newRow("pago") << "ImprimirPago"
                              << "Error Controlador Fiscal metodo : ImprimirPago2g\rMsj: " + params
                + "  g2Descripcion = \r  g2monto = 4000\r  g2DescripcionAdicional = \r  g2CodigoFormaPago = 8\r"
                  "  g2Cuotas = 1\r  g2Cupones = \r  g2Referencia = ";
        QTest::newRow("cierre") << "CerrarDocumento"
                                << "Error Controlador Fiscal metodo : CerrarComprobante \rMsj: " + params + "  aTipoDeComprobante = 2";
    }
    void rechazos()
    {
        QFETCH(QString, comando);
        QFETCH(QString, lineaLog);
        cambiarMemoria(QStringLiteral("Fallas"),
            QJsonArray { QJsonObject { { "Comando", comando }, { "Vez", 1 }, { "Codigo", 1003 }, { "Mensaje", "Rechazado" } } });
        const int id = documento(facturaB());
        QVERIFY(!ImprimirComprobanteFiscal(id));
        QVERIFY2(log().contains(lineaLog), qPrintable(log().right(600)));
        QCOMPARE(cajas(), QStringList { "Rechazado" });
        QCOMPARE(valor(QStringLiteral("SELECT NroComprobante FROM Facturas WHERE Id_Comprobante = %1").arg(id)).toString(),
            "00000099");
        QCOMPARE(memoria().value("Ultimos").toObject().value("2").toInt(), 41);
        const bool quedoAbierto = comando != "CargarDatosCliente" && comando != "AbrirDocumento";
        QCOMPARE(memoria().contains("Abierto"), quedoAbierto);

        m_firma.mensajes().limpiar();
        QFile::remove(m_registro);
        QVERIFY(ImprimirComprobanteFiscal(documento(facturaB())));
        QCOMPARE(nombresComandos().value(0), "Cancelar");
        QCOMPARE(memoria().value("Ultimos").toObject().value("2").toInt(), 42);
    }

    // A printer that does not answer is a failed call: the handler reports it, and the save's slot
    // answers false so the document is annulled.
    void impresoraQueNoResponde()
    {
        cambiarMemoria(QStringLiteral("SinRespuesta"), true);
        const int id = documento(facturaB());
        QVERIFY_THROWS_EXCEPTION(ErrorDriverFiscal, ImprimirComprobanteFiscal(id));
        QVERIFY(!GanchosFacturacion::imprimirComprobanteFiscal(id));
        QVERIFY(log().contains(QStringLiteral("Excepción : El controlador fiscal no responde (Cancelar)")));
        cambiarMemoria(QStringLiteral("SinRespuesta"), false);
        m_firma.mensajes().limpiar();
    }

    // The Z closing is recorded as a document with the printer's number and total; the X as kind 79.
    void cierres()
    {
        QJsonObject m = memoria();
        m.insert(QStringLiteral("CierresZ"), 1233);
        m.insert(QStringLiteral("TotalDia"), 15000.50);
        fijarMemoria(m);
        QVERIFY(EmitirCierreFiscal(1, true));
        QCOMPARE(cajas(), QStringList { "Cierre realizado exitosamente. Nro. de cierre :1234" });
        QSqlQuery q(m_db.db());
        QVERIFY(q.exec("SELECT NroComprobante, Total, Fecha, Id_PtoVta FROM Facturas WHERE TipoComprobante = 80"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), "1234");
        QCOMPARE(q.value(1).toDouble(), 15000.50);
        QCOMPARE(q.value(2).toDate(), GetFechaHoraServidor().date());
        QCOMPARE(q.value(3).toInt(), 1);
        QVERIFY(!q.next());

        m_firma.mensajes().limpiar();
        QVERIFY(EmitirCierreFiscal(1, false));
        QCOMPARE(valor("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 79").toInt(), 1);

        m_firma.mensajes().limpiar();
        cambiarMemoria(QStringLiteral("SinPapel"), true);
        QVERIFY(!EmitirCierreFiscal(1, true));
        QCOMPARE(cajas(), QStringList { "Impresora sin papel" });
        QCOMPARE(valor("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 80").toInt(), 1);
        cambiarMemoria(QStringLiteral("SinPapel"), false);
        m_firma.mensajes().limpiar();
    }

    // The report file's name, the dates' form by brand, the zip written in steps; a refusal
    // reports the error even when a file of that name was there before.
    void reportesRG3651()
    {
        const QDate desde(2026, 11, 1);
        const QDate hasta(2026, 11, 30);
        QCOMPARE(NombreArchivoRG3651(desde, hasta), "Informes RG3651 261101 al 261130.zip");
        const QString archivo = m_firma.archivo(NombreArchivoRG3651(desde, hasta));

        QVERIFY(AbreDatosFiscalesPtoVta(1));
        GenerarReportesRG3651(1, desde, hasta, archivo);
        QCOMPARE(cajas(), QStringList { "Archivo de Reportes Fiscales creado con exito en : \r" + archivo });
        QCOMPARE(primero(QStringLiteral("ObtenerPrimerBloqueReporteElectronico")).value("FechaDesde").toString(), "261101");
        QVERIFY(nombresComandos().count(QStringLiteral("ObtenerSiguienteBloqueReporteElectronico")) >= 2);
        QFile zip(archivo);
        QVERIFY(zip.open(QIODevice::ReadOnly));
        QVERIFY(zip.readAll().startsWith("PK\x03\x04"));
        zip.close();

        m_firma.mensajes().limpiar();
        QFile::remove(m_registro);
        ejecutar("UPDATE PuntosDeVentasDatosFiscales SET Marca = 'Epson' WHERE Id_PtoVta = 1");
        cambiarMemoria(QStringLiteral("Fallas"), QJsonArray { QJsonObject { { "Comando", "ObtenerPrimerBloqueReporteElectronico" },
                                                      { "Vez", 2 }, { "Codigo", 1003 }, { "Mensaje", "Sin memoria" } } });
        QVERIFY(AbreDatosFiscalesPtoVta(1));
        GenerarReportesRG3651(1, desde, hasta, archivo);
        QCOMPARE(primero(QStringLiteral("ObtenerPrimerBloqueReporteElectronico")).value("FechaHasta").toString(), "301126");
        QCOMPARE(cajas(), QStringList({ "Sin memoria", "Imposible crear archivo de Reportes fiscales : \r" + archivo }));
        QVERIFY(!QFile::exists(archivo));
        m_firma.mensajes().limpiar();
    }

    // Reprints: a document by its code and number, a Z closing by its number as a one-closing
    // range; a printer without that closing refuses without a box.
    void reimpresiones()
    {
        cambiarMemoria(QStringLiteral("CierresZ"), 8);
        const int id = documento(facturaB());
        ejecutar(QStringLiteral("UPDATE ComprobantesCalc SET Numero = '41' WHERE Id_Comp = %1").arg(id));
        QVERIFY(!ReimprimirComprobanteFiscalPorId(id));
        const QJsonObject copia = primero(QStringLiteral("CopiarComprobante"));
        QCOMPARE(copia.value("CodigoComprobante").toInt(), 2);
        QCOMPARE(copia.value("NumeroComprobante").toDouble(), 41.0);

        TRComprobante z;
        InicRComprobante(z);
        z.IdPtoVta = 1;
        z.TipoComprobante = 80;
        z.NroComprobante = QStringLiteral("5");
        QVERIFY(!ReimprimirComprobanteFiscal(z));
        const QJsonObject rango = primero(QStringLiteral("ReimprimirCierresZ"));
        QCOMPARE(rango.value("Desde").toDouble(), 5.0);
        QCOMPARE(rango.value("Hasta").toDouble(), 5.0);
        QVERIFY(EsComprobantePtoVtaFiscal(id));
        QVERIFY(cajas().isEmpty());
    }

    // Port 0 (USB) is the address the workstation gives it, here the simulator on a loopback
    // socket; without an address the printer cannot be reached.
    void puertoCeroPorRed()
    {
        ejecutar("UPDATE PuntosDeVentasDatosFiscales SET Puerto = 0 WHERE Id_PtoVta = 1");
        MostrarDatosInicImpFiscal2g(1);
        QCOMPARE(cajas(), QStringList { "Imposible conectar al controlador" });
        m_firma.mensajes().limpiar();

        QProcess red;
        red.start(QStringLiteral(NV_SIMULADOR_FISCAL), { QStringLiteral("--estado"), m_estado, QStringLiteral("--tcp"), "0" });
        QVERIFY(red.waitForStarted());
        QVERIFY(red.waitForReadyRead(5000));
        const QString puerto = QString::fromLocal8Bit(red.readLine()).trimmed();
        fijarIni(QStringLiteral("Puerto0=127.0.0.1:") + puerto + u'\n');
        MostrarDatosInicImpFiscal2g(1);
        red.kill();
        red.waitForFinished();
        fijarIni(QString());
        ejecutar("UPDATE PuntosDeVentasDatosFiscales SET Puerto = 3 WHERE Id_PtoVta = 1");
        QCOMPARE(cajas().size(), 2);
        QVERIFY(cajas().at(0).startsWith("Nro.Serie    : SIM0000001"));
        m_firma.mensajes().limpiar();
    }

    // The initialisation data and the last numbers, as two boxes.
    void datosInicializacion()
    {
        MostrarDatosInicImpFiscal2g(1);
        const QStringList c = cajas();
        QCOMPARE(c.size(), 2);
        QVERIFY(c.at(0).startsWith("Nro.Serie    : SIM0000001\rNroCUIT      : 30712345678\r"));
        QVERIFY(c.at(1).startsWith("Proximos Numeros de Comprobantes : \rFactura A   : 0\rFactura B   : 41\r"));
        QVERIFY(!nombresComandos().contains(QStringLiteral("Cancelar")));
        m_firma.mensajes().limpiar();
    }
};

QTEST_MAIN(TstImpFiscales)
#include "tst_ImpFiscales.moc"
