// The authorisation of a saved document against the fake agency: the document's snapshot is sent
// and on approval carries the agency's CAE and number; the cases that stop before anything is sent;
// a lost answer recovered without a second request; the stored certificate key.

#include "AgenciaFalsaFE.h"
#include "CertificadosFE.h"
#include "ClienteHTTP.h"
#include "DtMod.h"
#include "DtModWsFE.h"
#include "NvFirmaPrueba.h"
#include "NvServidorAgencia.h"
#include "NvTestDb.h"
#include "RegistroEntidad.h"
#include "TicketsAcceso.h"
#include "TiposComprobantes.h"
#include "WSFEv1.h"
#include "XmlSoap.h"
#include "qmkString.h"
#include "ZtWinReg.h"

#include <QDirIterator>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

class TstAutorizarComprobanteFE : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_autorizarfe"), false };
    NvFirmaPrueba m_firma { m_db };
    NvServidorAgencia m_agencia;
    int m_siguienteId = 100;

    // The boxes shown, without the working notice.
    QStringList cajas()
    {
        QStringList r;
        for (const RegistroMensajes::Entrada& e : m_firma.mensajes().entradas()) {
            if (e.clase == RegistroMensajes::Clase::Mensaje)
                r << e.texto;
        }
        return r;
    }

    void ejecutar(const QString& sql) { m_firma.ejecutar(m_db.db(), sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }

    // A saved sales document with its snapshot; answers its id.
    int documento(int tipo, const QDate& fecha, double neto, double iva, int condIVA = 2,
        const QString& cuit = QStringLiteral("20111111112"))
    {
        const int id = ++m_siguienteId;
        ejecutar(QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, TipoComprobante, NroPtoVta,"
                                " NroComprobante, Fecha, Id_Empresa, Estado) VALUES (%1, 1, %2, '0003', '00000000', '%3', 7, 20)")
                     .arg(id).arg(tipo).arg(fecha.toString(Qt::ISODate)));
        ejecutar(QStringLiteral("INSERT INTO ComprobantesINX (Id_Comp, EsFE, Autorizado) VALUES (%1, 1, 0)").arg(id));
        ejecutar(QStringLiteral(
            "INSERT INTO ComprobantesCalc (Id_Entidad, Id_PtoVta, Id_Comp, Tipo, NroPtoVta, Numero, Id_Empresa, CUIT,"
            " CodCondIVA, FECHA_y_Hora, VENCE, TotalFinal, NetoGravadoFinal, NetoNoGravadoFinal, DivisaComprobante,"
            " CotizacionDivisaComprobante, EsFE, Autorizado) VALUES (1, 1, %1, %2, '0003', '00000000', 7, '%3', %4,"
            " '%5 10:00:00', '%5', %6, %7, 0, 'P', 1, 1, 0)")
                     .arg(id).arg(tipo).arg(cuit).arg(condIVA).arg(fecha.toString(Qt::ISODate))
                     .arg(neto + iva).arg(neto));
        if (iva != 0)
            ejecutar(QStringLiteral("INSERT INTO ComprobantesTasasIva (Id_Comprobante, Id_TasaIVA, PorcIVA, BaseImp,"
                                    " ImporteIVA, Estado) VALUES (%1, 5, 21, %2, %3, 20)")
                         .arg(id).arg(neto).arg(iva));
        return id;
    }

    // Runs accion with the installation switch clave on ("SI"), then takes it out again.
    void conSwitch(const QByteArray& clave, const std::function<void()>& accion)
    {
        conIni(clave + "=SI\n", accion);
    }
    // Runs accion with the lines added to the installation's settings, then takes them out again.
    void conIni(const QByteArray& lineas, const std::function<void()>& accion)
    {
        QFile ini(m_firma.archivo(QStringLiteral("norvaxa.ini")));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray antes = ini.readAll();
        ini.close();
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(antes + lineas);
        ini.close();
        accion();
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(antes);
        ini.close();
    }

    int ultimoFake(int tipoAfip)
    {
        wsfev1 ws;
        ws.CUIT = SoloCuitPropio();
        ws.URL = m_agencia.urlFEv1();
        if (!ws.login(m_db.db(), m_agencia.certificado(), m_agencia.clave(), m_agencia.urlLogin(), 0))
            return -1;
        return int(ws.RecuperaLastCMP(3, tipoAfip));
    }

    qint64 SoloCuitPropio()
    {
        return SoloNumeros(GetNroCUITEntidad(1)).toLongLong();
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
        const QString fallo = ApuntarAgenciaFalsa(m_firma, m_agencia);
        QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
        InicTiposComprobantes(2);
        // The workstation's store, where the point of sale's test switch lives.
        QStandardPaths::setTestModeEnabled(true);
        FijarAlcanceRegistro(QStringLiteral("NorvaxaPruebas"), QStringLiteral("tst_AutorizarComprobanteFE"));
        QSettings(QStringLiteral("NorvaxaPruebas"), QStringLiteral("tst_AutorizarComprobanteFE")).clear();
        CrearZtWinReg();
        RegCreaClavePtoVta(1, 1);
        ejecutar("UPDATE Entidades SET ImporteLimiteVentaSinIdentificar = 1000 WHERE Id_Entidad = 1");
        ejecutar("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion, Estado) VALUES "
                 "(1, 1, '0003', 'Mostrador', 20)");

        // The certificate is stored from its files; the key only in protected form.
        const QString crt = m_firma.archivo(QStringLiteral("empresa.crt"));
        QVERIFY(QFile::copy(m_agencia.autoridad().carpeta() + "/cliente.pem", crt));
        QVERIFY(!CargarCertificadoFE(1, crt));
        QCOMPARE(cajas().value(0), "No se encuentra " + m_firma.archivo("empresa.Key"));
        m_firma.mensajes().limpiar();
        QVERIFY(QFile::copy(m_agencia.autoridad().carpeta() + "/cliente.key", m_firma.archivo("empresa.Key")));
        QVERIFY(CargarCertificadoFE(1, crt));
        QFile::remove(m_firma.archivo("empresa.Key"));
    }

    void cleanupTestCase()
    {
        FijarAutoridadesHTTP(QString());
        m_firma.liberar();
    }

    void init()
    {
        m_firma.mensajes().limpiar();
        QVERIFY(m_agencia.reiniciar());
    }

    // The key is stored encrypted under the installation key, opens again with it, not with
    // another; a row stored in plain text before is read as it is.
    void claveGuardada()
    {
        const QByteArray guardada = valor("SELECT FileKEYBin FROM CrtsWSAFIP WHERE Id_PtoVta = 1").toByteArray();
        QVERIFY(!guardada.contains("BEGIN"));
        QVERIFY(!guardada.contains(m_agencia.clave().mid(40, 40)));
        QByteArray plano;
        QVERIFY(DescifrarClaveFE(guardada, QStringLiteral("clave-de-prueba-123"), plano));
        QCOMPARE(plano, m_agencia.clave());
        QVERIFY(!DescifrarClaveFE(guardada, QStringLiteral("otra"), plano));
        QVERIFY(DescifrarClaveFE("-----BEGIN PRIVATE KEY-----", QString(), plano));
        QCOMPARE(plano, QByteArray("-----BEGIN PRIVATE KEY-----"));
    }

    // Approval: the agency's CAE, its due date and its number reach the snapshot and the document;
    // the key was never written to a file; one login serves two authorisations.
    void aprueba()
    {
        const int id = documento(12, QDate::currentDate(), 100, 21);
        const int antes = ultimoFake(1);
        QVERIFY2(AutorizarComprobanteFE(id, true), qPrintable(cajas().join('|')));
        QCOMPARE(valor(QStringLiteral("SELECT Autorizado FROM ComprobantesCalc WHERE Id_Comp = %1").arg(id)).toInt(), 1);
        QCOMPARE(valor(QStringLiteral("SELECT CHAR_LENGTH(CAIE) FROM ComprobantesCalc WHERE Id_Comp = %1").arg(id)).toInt(), 14);
        QVERIFY(valor(QStringLiteral("SELECT CAIEVto FROM ComprobantesCalc WHERE Id_Comp = %1").arg(id)).toDate().isValid());
        QCOMPARE(valor(QStringLiteral("SELECT Autorizado FROM ComprobantesINX WHERE Id_Comp = %1").arg(id)).toInt(), 1);
        QCOMPARE(valor(QStringLiteral("SELECT NroComprobante FROM Facturas WHERE Id_Comprobante = %1").arg(id)).toInt(), antes + 1);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM WSFEIntentos")).toInt(), 0);

        const int otro = documento(12, QDate::currentDate(), 50, 10.5);
        QVERIFY(AutorizarComprobanteFE(otro, true));
        QCOMPARE(m_agencia.contador(QStringLiteral("LoginCms")), 1);
        QCOMPARE(m_agencia.contador(QStringLiteral("FECAESolicitar")), 2);
        QDirIterator it(GetDirTemporal(), QDir::Files);
        while (it.hasNext())
            QVERIFY2(!it.next().startsWith(GetDirTemporal() + QLatin1String("empresa.")), qPrintable(it.filePath()));
    }

    // Cases that stop before the agency is asked to authorise, with their message, and leave the
    // document pending; and the receiver's document type by the limit for unidentified sales.
    void casos_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<double>("neto");
        QTest::addColumn<double>("iva");
        QTest::addColumn<int>("condIVA");
        QTest::addColumn<bool>("autoriza");
        QTest::addColumn<int>("docTipo");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("consumidor final en el limite") << 13 << 1000.0 << 0.0 << 1 << true << 99 << "";
        QTest::newRow("consumidor final un centavo arriba") << 13 << 1000.01 << 0.0 << 1 << true << 96 << "";
        QTest::newRow("letra C no manda IVA") << 14 << 100.0 << 21.0 << 6 << true << 80 << "";
        QTest::newRow("total cero") << 12 << 0.0 << 0.0 << 2 << false << 0
                                    << "El importe del comprobante no puede ser cero(0).";
        QTest::newRow("no responsable sin condicion de receptor")
            << 12 << 100.0 << 21.0 << 5 << false << 0
            << "La condición frente al IVA del cliente no tiene código de receptor en AFIP: el comprobante no se puede autorizar.";
        QTest::newRow("nota de credito sin factura asociada")
            << 18 << 100.0 << 21.0 << 2 << false << 0 << "Debe asociar alguna Factura para la Autorizar el comprobante.";
    }

    void casos()
    {
        QFETCH(int, tipo);
        QFETCH(double, neto);
        QFETCH(double, iva);
        QFETCH(int, condIVA);
        QFETCH(bool, autoriza);
        QFETCH(int, docTipo);
        QFETCH(QString, mensaje);
        const int id = documento(tipo, QDate::currentDate(), neto, iva, condIVA);
        QCOMPARE(AutorizarComprobanteFE(id, false), autoriza);
        QCOMPARE(valor(QStringLiteral("SELECT Autorizado FROM ComprobantesCalc WHERE Id_Comp = %1").arg(id)).toBool(), autoriza);
        if (!autoriza) {
            QCOMPARE(cajas(), QStringList { mensaje });
            QCOMPARE(m_agencia.contador(QStringLiteral("FECAESolicitar")), 0);
            // Nobody else must trip over it as an older pending document.
            ejecutar(QStringLiteral("UPDATE ComprobantesCalc SET EsFE = 0 WHERE Id_Comp = %1").arg(id));
            return;
        }
        QVERIFY(cajas().isEmpty());
        const int tipoAfip = GetTipoAFIP(tipo);
        wsfev1 ws;
        ws.CUIT = SoloCuitPropio();
        ws.URL = m_agencia.urlFEv1();
        ws.fijarTicket(LeerTicketAcceso(m_db.db(), { SoloCuitPropio(), QStringLiteral("wsfe"), 0 }));
        ComprobanteConsultadoFE c;
        const int nro = valor(QStringLiteral("SELECT NroComprobante FROM Facturas WHERE Id_Comprobante = %1").arg(id)).toInt();
        QVERIFY2(ws.CmpConsultar(tipoAfip, 3, nro, c), qPrintable(ws.ErrorDesc));
        QCOMPARE(c.docTipo, docTipo);
        QCOMPARE(c.docNro, docTipo == 99 ? qint64(0) : qint64(20111111112));
    }

    // An older pending invoice blocks; one of the same day does not.
    void pendientesAnteriores()
    {
        const QDate hoy = QDate::currentDate();
        const int mismoDia = documento(12, hoy, 10, 2.1);
        const int id = documento(12, hoy, 100, 21);
        QVERIFY(AutorizarComprobanteFE(id, false));
        const int ayer = documento(12, hoy.addDays(-1), 10, 2.1);
        const int hoy2 = documento(12, hoy, 100, 21);
        QVERIFY(!AutorizarComprobanteFE(hoy2, false));
        QCOMPARE(cajas(),
            QStringList { "Existen comprobantes pendientes de Autorizar con Fecha anterior al que se intenta autorizar.\n"
                          "Autorize dichos comprobantes." });
        // The installation may switch the check off.
        m_firma.mensajes().limpiar();
        bool ok = false;
        conSwitch("NOChequeaComprobantesSinAutorizarPreviamente", [&] { ok = AutorizarComprobanteFE(hoy2, false); });
        QVERIFY2(ok, qPrintable(cajas().join('|')));
        for (int x : { mismoDia, ayer, hoy2 })
            ejecutar(QStringLiteral("UPDATE ComprobantesCalc SET EsFE = 0 WHERE Id_Comp = %1").arg(x));
    }

    // A lost answer after the agency authorised: the next attempt asks what became of the number
    // and stores the CAE without a second request. Lost before processing (HTTP 500): exactly one
    // new request. A refusal leaves no attempt on record.
    void respuestaPerdida()
    {
        const int id = documento(12, QDate::currentDate(), 100, 21);
        const int antes = ultimoFake(1);
        QVERIFY(m_agencia.fijarModo(QStringLiteral("FECAESolicitar"), QStringLiteral("cortar")));
        QVERIFY(!AutorizarComprobanteFE(id, false));
        QCOMPARE(cajas().value(0).section('\n', 0, 0), QStringLiteral("Error : metodo Autorizar"));
        m_firma.mensajes().limpiar();
        QCOMPARE(valor(QStringLiteral("SELECT Autorizado FROM ComprobantesCalc WHERE Id_Comp = %1").arg(id)).toInt(), 0);
        QCOMPARE(valor(QStringLiteral("SELECT Numero FROM WSFEIntentos WHERE Id_Comp = %1").arg(id)).toInt(), antes + 1);
        QVERIFY(AutorizarComprobanteFE(id, false));
        QCOMPARE(m_agencia.contador(QStringLiteral("FECAESolicitar")), 1);
        QCOMPARE(valor(QStringLiteral("SELECT NroComprobante FROM Facturas WHERE Id_Comprobante = %1").arg(id)).toInt(), antes + 1);
        QCOMPARE(valor(QStringLiteral("SELECT CHAR_LENGTH(CAIE) FROM ComprobantesCalc WHERE Id_Comp = %1").arg(id)).toInt(), 14);

        const int otro = documento(12, QDate::currentDate(), 100, 21);
        QVERIFY(m_agencia.fijarModo(QStringLiteral("FECAESolicitar"), QStringLiteral("fault500")));
        QVERIFY(!AutorizarComprobanteFE(otro, false));
        QCOMPARE(cajas(),
            QStringList { "Error : metodo Autorizar\nAFIP interrumpió su servicio de Facturación Electrónica.\n"
                          "INTENTE AUTORIZAR EN UNOS MINUTOS, desde el MENU - Comprobantes - Comprobantes Electrónicos" });
        m_firma.mensajes().limpiar();
        QVERIFY(m_agencia.reiniciar());
        QVERIFY(AutorizarComprobanteFE(otro, false));
        QCOMPARE(m_agencia.contador(QStringLiteral("FECAESolicitar")), 1);
        QCOMPARE(valor(QStringLiteral("SELECT NroComprobante FROM Facturas WHERE Id_Comprobante = %1").arg(otro)).toInt(), antes + 2);

        // Refused: the number was not next.
        const int rechazado = documento(12, QDate::currentDate(), 100, 21);
        ejecutar(QStringLiteral("UPDATE ComprobantesCalc SET TotalFinal = 1 WHERE Id_Comp = %1").arg(rechazado));
        QVERIFY(!AutorizarComprobanteFE(rechazado, false));
        QVERIFY(cajas().value(0).contains(QLatin1String("10048")));
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM WSFEIntentos")).toInt(), 0);
        ejecutar(QStringLiteral("UPDATE ComprobantesCalc SET EsFE = 0 WHERE Id_Comp = %1").arg(rechazado));
    }

    // Clearing the cache with a valid ticket leaves it: no new login.
    void borrarCacheConTicketValido()
    {
        const int id = documento(12, QDate::currentDate(), 100, 21);
        QVERIFY(AutorizarComprobanteFE(id, true));
        QCOMPARE(m_agencia.contador(QStringLiteral("LoginCms")), 0);
    }

    // A credit note with no invoice applied offers the customer's invoices to associate: a choice
    // authorises it with that invoice, no choice stops with the message and leaves it pending.
    void asociarComprobantes()
    {
        const int factura = documento(12, QDate::currentDate(), 100, 21);
        QVERIFY(AutorizarComprobanteFE(factura, false));
        QString titulo, ofrecidos;
        bool elige = false;
        GanchosFE::seleccionarComprobantes = [&](const QString& t, QString& ids) {
            titulo = t;
            ofrecidos = ids;
            ids = QString::number(factura);
            return elige;
        };
        const int nota = documento(18, QDate::currentDate(), 10, 2.1);
        QVERIFY(!AutorizarComprobanteFE(nota, false));
        QCOMPARE(cajas(), QStringList { QStringLiteral("Debe asociar alguna Factura para la Autorizar el comprobante.") });
        QCOMPARE(titulo, QStringLiteral("Asociar Comprobantes"));
        const QStringList lista = ofrecidos.split(',');
        QVERIFY2(lista.contains(QString::number(factura)) && !lista.contains(QString::number(nota)), qPrintable(ofrecidos));
        m_firma.mensajes().limpiar();
        elige = true;
        const bool ok = AutorizarComprobanteFE(nota, false);
        GanchosFE::seleccionarComprobantes = nullptr;
        QVERIFY2(ok, qPrintable(cajas().join('|')));
        QCOMPARE(valor(QStringLiteral("SELECT Autorizado FROM ComprobantesCalc WHERE Id_Comp = %1").arg(nota)).toInt(), 1);
    }

    // Under the DEBUG switch a plain message names each call to the service with the agency's type.
    void mensajesDeDepuracion()
    {
        const int id = documento(12, QDate::currentDate(), 100, 21);
        bool ok = false;
        conSwitch("DEBUG", [&] { ok = AutorizarComprobanteFE(id, false); });
        QVERIFY(ok);
        const QString tipo = QString::number(GetTipoAFIP(12));
        QCOMPARE(cajas(), (QStringList { "LWsFEv1.RecuperaLastCMP : TC " + tipo, "LWsFEv1.AgregaFactura : TC " + tipo,
                              "LWsFEv1.Autorizar : TC " + tipo }));
    }

    // A stored ticket the service refuses (error 600) is forgotten: one new login, and the
    // document is authorised in the same call.
    void ticketRechazado()
    {
        const int id = documento(12, QDate::currentDate(), 100, 21);
        QVERIFY(AutorizarComprobanteFE(documento(12, QDate::currentDate(), 10, 21), false));
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM WSAATickets")).toInt(), 1);
        QVERIFY(m_agencia.reiniciar());
        ejecutar(QStringLiteral("UPDATE WSAATickets SET Token = 'rechazado'"));
        QVERIFY2(AutorizarComprobanteFE(id, false), qPrintable(cajas().join('|')));
        QCOMPARE(m_agencia.contador(QStringLiteral("LoginCms")), 1);
        QCOMPARE(m_agencia.contador(QStringLiteral("FECAESolicitar")), 1);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM WSAATickets WHERE Token = 'rechazado'")).toInt(), 0);
        QCOMPARE(valor(QStringLiteral("SELECT Autorizado FROM ComprobantesCalc WHERE Id_Comp = %1").arg(id)).toInt(), 1);
    }

    // In test mode the homologation services are asked and an approved document stores the test
    // mark as its CAE; it counts as authorised and carries the agency's number.
    void modoTest()
    {
        const int id = documento(12, QDate::currentDate(), 100, 21);
        const int antes = ultimoFake(1);
        QVERIFY(m_agencia.reiniciar());
        RegSetTestFE(1, true);
        const bool ok = AutorizarComprobanteFE(id, true);
        RegSetTestFE(1, false);
        QVERIFY2(ok, qPrintable(cajas().join('|')));
        QCOMPARE(valor(QStringLiteral("SELECT CAIE FROM ComprobantesCalc WHERE Id_Comp = %1").arg(id)).toString(),
            QStringLiteral("*** Modo Testing ***"));
        QCOMPARE(valor(QStringLiteral("SELECT Autorizado FROM ComprobantesINX WHERE Id_Comp = %1").arg(id)).toInt(), 1);
        QCOMPARE(valor(QStringLiteral("SELECT NroComprobante FROM Facturas WHERE Id_Comprobante = %1").arg(id)).toInt(), antes + 1);
        QString ruta;
        m_agencia.ultimoPedido(QStringLiteral("LoginCms"), &ruta);
        QCOMPARE(ruta, QStringLiteral("/homo/ws/services/LoginCms"));
        m_agencia.ultimoPedido(QStringLiteral("FECAESolicitar"), &ruta);
        QCOMPARE(ruta, QStringLiteral("/homo/wsfev1/service.asmx"));
        // The homologation ticket is kept apart from the production one.
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM WSAATickets WHERE Entorno = 1")).toInt(), 1);
    }

    // The VAT rows sent: one per stored row; under EsGostrum one per rate, base and VAT summed and
    // truncated, and the rate id 8 sent as 5.
    void ivaEnviado_data()
    {
        QTest::addColumn<bool>("gostrum");
        QTest::addColumn<QStringList>("alicuotas");
        QTest::newRow("una por fila") << false << QStringList { "5 100.00 21.00", "8 50.55 10.61", "4 10.00 1.05" };
        QTest::newRow("EsGostrum agrupa por alicuota") << true << QStringList { "4 10.00 1.05", "5 150.55 31.61" };
    }

    void ivaEnviado()
    {
        QFETCH(bool, gostrum);
        QFETCH(QStringList, alicuotas);
        const int id = documento(12, QDate::currentDate(), 160.55, 0);
        ejecutar(QStringLiteral("UPDATE ComprobantesCalc SET TotalFinal = 193.21 WHERE Id_Comp = %1").arg(id));
        ejecutar(QStringLiteral("INSERT INTO ComprobantesTasasIva (Id_Comprobante, Id_TasaIVA, PorcIVA, BaseImp, ImporteIVA,"
                                " Estado) VALUES (%1, 5, 21, 100, 21, 20), (%1, 8, 21, 50.555, 10.6166, 20),"
                                " (%1, 4, 10.5, 10, 1.05, 20), (%1, 5, 21, 999, 209.79, 22)")
                     .arg(id));
        bool ok = false;
        if (gostrum)
            conSwitch("EsGostrum", [&] { ok = AutorizarComprobanteFE(id, false); });
        else
            ok = AutorizarComprobanteFE(id, false);
        QVERIFY2(ok, qPrintable(cajas().join('|')));
        NodoXml raiz;
        QVERIFY(LeerXml(m_agencia.ultimoPedido(QStringLiteral("FECAESolicitar")), raiz));
        QStringList enviadas;
        for (const NodoXml* a : raiz.todos(QStringLiteral("FECAEDetRequest/Iva"), QStringLiteral("AlicIva")))
            enviadas << a->valor("Id") + ' ' + a->valor("BaseImp") + ' ' + a->valor("Importe");
        QCOMPARE(enviadas, alicuotas);
        QCOMPARE(raiz.valor(QStringLiteral("FECAEDetRequest/ImpIVA")), QStringLiteral("32.66"));
    }
};

QTEST_MAIN(TstAutorizarComprobanteFE)
#include "tst_AutorizarComprobanteFE.moc"
