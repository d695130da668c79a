// The pending electronic documents against the fake agency: the last-number and CAE queries on the
// shared ticket, the list with its status, authorising all of them with a refusal in the middle,
// storing a CAE by hand, and what only the technical users see.

#include "AgenciaFalsaFE.h"
#include "CertificadosFE.h"
#include "ClienteHTTP.h"
#include "Cp1252.h"
#include "ComprobantesFEMuestra.h"
#include "ComprobantesFEPendientes.h"
#include "ConsultasFE.h"
#include "DtMod.h"
#include "DtModWsFE.h"
#include "FormularioPrueba.h"
#include "ImprimeComprobante.h"
#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvServidorAgencia.h"
#include "NvTestDb.h"
#include "TicketsAcceso.h"
#include "TiposComprobantes.h"
#include "WSFEv1.h"
#include "ZtWinReg.h"
#include "qmkGanchos.h"
#include "qmkMensajes.h"
#include "qmkString.h"
#include "RegistroEntidad.h"
#include "Registros.h"

#include <QAbstractSpinBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QHeaderView>
#include <QtTest>

class TstComprobantesFEMuestra : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_compfemuestra"), false };
    NvFirmaPrueba m_firma { m_db };
    NvServidorAgencia m_agencia;
    std::function<bool()> m_tecnico;
    int m_siguienteId = 100;

    QStringList cajas()
    {
        QStringList r;
        for (const RegistroMensajes::Entrada& e : m_firma.mensajes().entradas())
            if (e.clase == RegistroMensajes::Clase::Mensaje)
                r << e.texto;
        return r;
    }

    void ejecutar(const QString& sql) { m_firma.ejecutar(m_db.db(), sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    QVariant campo(const QString& c, int id)
    {
        return valor(QStringLiteral("SELECT %1 FROM ComprobantesCalc AS C JOIN Facturas AS F ON F.Id_Comprobante = "
                                    "C.Id_Comp WHERE C.Id_Comp = %2")
                .arg(c)
                .arg(id));
    }
    qint64 cuitPropio() { return SoloNumeros(GetNroCUITEntidad(1)).toLongLong(); }

    // A saved, pending invoice A of point of sale 0003 (id 1) dated dias days back; answers its id.
    int documento(int dias, double total = 121, const QString& nro = QStringLiteral("00000000"))
    {
        const int id = ++m_siguienteId;
        const QString fecha = QDate::currentDate().addDays(-dias).toString(Qt::ISODate);
        ejecutar(QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComprobante,"
                                " NroPtoVta, NroComprobante, Fecha, Id_Empresa, NombreEmpresa, Total, Estado) VALUES"
                                " (%1, 1, 1, 1, 12, '0003', '%2', '%3', 7, 'Cliente %1', %4, 20)")
                     .arg(id)
                     .arg(nro, fecha)
                     .arg(total));
        ejecutar(QStringLiteral("INSERT INTO ComprobantesINX (Id_Comp, Id_Entidad, Id_Sucursal, EsFE, Autorizado) "
                                "VALUES (%1, 1, 1, 1, 0)")
                     .arg(id));
        ejecutar(QStringLiteral(
            "INSERT INTO ComprobantesCalc (Id_Entidad, Id_PtoVta, Id_Comp, Tipo, NroPtoVta, Numero, Id_Empresa, CUIT,"
            " CodCondIVA, FECHA_y_Hora, VENCE, TotalFinal, NetoGravadoFinal, NetoNoGravadoFinal, DivisaComprobante,"
            " CotizacionDivisaComprobante, EsFE, Autorizado) VALUES (1, 1, %1, 12, '0003', '%2', 7, '20111111112', 2,"
            " '%3 10:00:00', '%3', %4, 100, 0, 'P', 1, 1, 0)")
                     .arg(id)
                     .arg(nro, fecha)
                     .arg(total));
        ejecutar(QStringLiteral("INSERT INTO ComprobantesTasasIva (Id_Comprobante, Id_TasaIVA, PorcIVA, BaseImp,"
                                " ImporteIVA, Estado) VALUES (%1, 5, 21, 100, 21, 20)")
                     .arg(id));
        return id;
    }

    // Nothing left pending for the next test.
    void sinPendientes()
    {
        ejecutar("UPDATE ComprobantesINX SET EsFE = 0");
        ejecutar("UPDATE ComprobantesCalc SET EsFE = 0");
    }

    // Runs pasos on the open screen, then closes it with F2.
    void enPantalla(const std::function<void(QDialog*)>& pasos)
    {
        alAbrirse([&](QDialog* d) {
            pasos(d);
            pulsar(d, Qt::Key_F2);
        });
        QCOMPARE(AbrirComprobantesFEMuestra(), int(mrOk));
    }

    static QString estado(QDialog* d) { return hijo<QLabel>(d, "LblEstado")->text(); }
    static int filas(QDialog* d) { return hijo<QTableView>(d, "GrdComprobantes")->model()->rowCount(); }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        const QString fallo = FirmaConAgenciaFalsa(m_firma, m_agencia);
        QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
        ejecutar("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, Id_PtoVtaClase, NroPtoVta, Descripcion, Estado) "
                 "VALUES (1, 1, 4, '0003', 'Mostrador', 20)");
        QVERIFY(CertificadoAgenciaFalsa(m_firma, m_agencia, 1));
        m_tecnico = Ganchos::esUsuarioTecnico;
    }

    void cleanupTestCase()
    {
        Ganchos::esUsuarioTecnico = m_tecnico;
        FijarAutoridadesHTTP(QString());
        m_firma.liberar();
    }

    void init()
    {
        m_firma.mensajes().limpiar();
        QVERIFY(m_agencia.reiniciar());
        Ganchos::esUsuarioTecnico = [] { return false; };
    }

    void cleanup()
    {
        sinPendientes();
        m_firma.verificarSinMensajes();
    }

    // The last number and the CAE of one number, each on the shared ticket: after the last-number
    // query the ticket stays, so the next authorisation logs in no more.
    void consultas()
    {
        ejecutar("DELETE FROM WSAATickets");
        QVERIFY(m_agencia.fijarUltimo(3, 1, 41));
        QCOMPARE(ConsultarUltNroFE(1, 3, 12), 41);
        QCOMPARE(m_agencia.contador("LoginCms"), 1);
        QVERIFY(!LeerTicketAcceso(m_db.db(), { cuitPropio(), QStringLiteral("wsfe"), 0 }).token.isEmpty());
        const int id = documento(0);
        QVERIFY2(AutorizarComprobanteFE(id, true), qPrintable(cajas().join('|')));
        QCOMPARE(m_agencia.contador("LoginCms"), 1);
        QCOMPARE(campo("F.NroComprobante", id).toInt(), 42);

        struct Caso {
            const char* nombre;
            int numero;
            bool hay;
            QString caja;
        };
        const QString sinDatos = QStringLiteral("No existen datos en nuestros registros para los parametros ingresados.");
        for (const Caso& k : { Caso { "autorizado", 42, true, QString() }, Caso { "desconocido", 4200, false, sinDatos } }) {
            m_firma.mensajes().limpiar();
            QString cae;
            QDate vto;
            QCOMPARE(ConsultarCAEFE(1, 3, 12, k.numero, cae, vto), k.hay);
            QVERIFY2(k.hay ? cae.size() == 14 && vto.isValid() : cae.isEmpty(), k.nombre);
            QVERIFY2(k.caja.isEmpty() ? cajas().isEmpty() : cajas().value(0).contains(k.caja), k.nombre);
        }
        m_firma.mensajes().limpiar();
        // Refused by the agency: 0, with its text.
        QVERIFY(m_agencia.fijarModo("FECompUltimoAutorizado", "fault500"));
        QCOMPARE(ConsultarUltNroFE(1, 3, 12), 0);
        QCOMPARE(cajas().size(), 1);
        m_firma.mensajes().limpiar();
    }

    // "Autorizar Comprobante" on one row: without the document's print form nothing is sent; with
    // it the document is authorised, registered for dispatch and printed once, and the list is left
    // empty.
    void autorizarUno()
    {
        Ganchos::esUsuarioTecnico = [] { return true; };
        QList<int> registrados;
        GanchosFE::insertarExpedicionComprobante = [&](const TRComprobante& c) { registrados << c.IdComprobante; };
        QStringList impresos;
        FijarImprimeFormularioComprobantes([&](const TLlamadaImprimeFormulario& l) { impresos << l.titulo; });
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        FijarAlcanceRegistro(QStringLiteral("NorvaxaPruebas"), QStringLiteral("tst_ComprobantesFEMuestra"));
        CrearZtWinReg();
        ZtWinReg->BorrarClave(QString());
        RegCreaClaveSucursal(1, 1);
        RegCreaClavePtoVta(1, 1);
        const QString forms = IncluirBarra(dir.filePath(QStringLiteral("forms")));
        QVERIFY(QDir().mkpath(forms));
        RegSetDefaultFormsPath(forms);
        RegSetFormsPath(1, forms);
        ejecutar("INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, Copias) VALUES (1, 12, 1)");
        ejecutar("UPDATE Sucursales SET PreguntaCantidadCopias = 0");
        ejecutar("UPDATE PuntosDeVentas SET TipoPapel = 2 WHERE Id_PtoVta = 1");
        QVERIFY(DtMod->RefrescaSucursal());
        const int id = documento(0);
        ejecutar(QStringLiteral("INSERT INTO CompDetallesCalc (Id_Comp, Id_CompDetalle, NroRenglon, CodigoArticulo,"
                                " Descripcion, Estado) VALUES (%1, 1, 1, 'A1', 'Tornillo', 20)")
                     .arg(id));

        const auto autorizar = [&] {
            enPantalla([&](QDialog* d) {
                m_firma.mensajes().responder(mrYes);
                hijo<QPushButton>(d, "BtnAutorizar")->click();
            });
        };
        autorizar();
        QCOMPARE(m_agencia.contador("FECAESolicitar"), 0);
        QCOMPARE(campo("C.Autorizado", id).toInt(), 0);
        QVERIFY(impresos.isEmpty() && registrados.isEmpty());
        QVERIFY2(cajas().value(0).startsWith(QStringLiteral("Imposible Imprimir")), qPrintable(cajas().join('|')));
        m_firma.mensajes().limpiar();

        QFile ini(forms + QStringLiteral("Forms.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(ACp1252(QStringLiteral("[Formularios]\r\nFrm2=Hoja A4\r\n[Frm2]\r\n%1=fact\r\n").arg(GetNombreTipoComp(12))));
        ini.close();
        QVERIFY(FormularioPrueba().guardar(forms + QStringLiteral("fact_FE.frm")));
        autorizar();
        QCOMPARE(m_agencia.contador("FECAESolicitar"), 1);
        QCOMPARE(campo("C.Autorizado", id).toInt(), 1);
        QCOMPARE(registrados, QList<int> { id });
        QCOMPARE(impresos.size(), 1);
        QVERIFY2(impresos.first().contains(campo("CONCAT(F.NroPtoVta, '-', F.NroComprobante)", id).toString()),
            qPrintable(impresos.first()));
        enPantalla([&](QDialog* d) {
            QCOMPARE(filas(d), 0);
            QCOMPARE(estado(d), QStringLiteral("Comprobantes pendientes de autorizar : 0"));
        });

        FijarImprimeFormularioComprobantes({});
        GanchosFE::insertarExpedicionComprobante = nullptr;
        {
            QSettings s(QStringLiteral("NorvaxaPruebas"), QStringLiteral("tst_ComprobantesFEMuestra"));
            s.clear();
            s.sync();
            QFile::remove(s.fileName());
        }
        LiberarZtWinReg();
        m_firma.mensajes().limpiar();
    }

    // Five pending documents, the third refused: two are authorised, the error is shown and three
    // stay listed; once it is mended the rest go and the list is empty.
    void autorizarTodos()
    {
        QList<int> ids;
        for (int i = 0; i < 5; ++i)
            ids << documento(5 - i, i == 2 ? 1 : 121);
        enPantalla([&](QDialog* d) {
            QCOMPARE(filas(d), 5);
            QCOMPARE(estado(d), QStringLiteral("Comprobantes pendientes de autorizar : 5"));
            capturarVentana(d, QStringLiteral("ComprobantesFEMuestra"));
            m_firma.mensajes().responder(mrYes);
            hijo<QPushButton>(d, "BtnAutorizarTodos")->click();
            QCOMPARE(filas(d), 3);
            QCOMPARE(estado(d), QStringLiteral("Comprobantes pendientes de autorizar : 3"));
        });
        QCOMPARE(campo("C.Autorizado", ids[0]).toInt(), 1);
        QCOMPARE(campo("C.Autorizado", ids[1]).toInt(), 1);
        for (int i : { 2, 3, 4 })
            QCOMPARE(campo("C.Autorizado", ids[i]).toInt(), 0);
        QCOMPARE(m_agencia.contador("FECAESolicitar"), 3);
        const QStringList c = cajas();
        QCOMPARE(c.size(), 2);
        QVERIFY(c.value(0).contains(QLatin1String("10048")));
        QCOMPARE(c.value(1), QStringLiteral("Se ha producido un error durante la Operación"));
        m_firma.mensajes().limpiar();

        ejecutar(QStringLiteral("UPDATE ComprobantesCalc SET TotalFinal = 121 WHERE Id_Comp = %1").arg(ids[2]));
        enPantalla([&](QDialog* d) {
            m_firma.mensajes().responder(mrYes);
            hijo<QPushButton>(d, "BtnAutorizarTodos")->click();
            QCOMPARE(filas(d), 0);
            QCOMPARE(estado(d), QStringLiteral("Comprobantes pendientes de autorizar : 0"));
            QVERIFY(!hijo<QPushButton>(d, "BtnAutorizar")->isEnabled());
            QVERIFY(!hijo<QPushButton>(d, "BtnAutorizarTodos")->isEnabled());
        });
        QVERIFY2(cajas().isEmpty(), qPrintable(cajas().join('|')));
        m_firma.mensajes().limpiar();
    }

    // "Set Nro. y CAE": a number another local document carries, or one the agency does not know,
    // changes nothing; a number the agency authorised gives the document its CAE and number.
    void fijarNroYCAE()
    {
        Ganchos::esUsuarioTecnico = [] { return true; };
        // The agency holds 51 authorised; locally its document was lost (deleted).
        const int perdido = documento(1);
        QVERIFY(m_agencia.fijarUltimo(3, 1, 50));
        QVERIFY(AutorizarComprobanteFE(perdido, false));
        QCOMPARE(campo("F.NroComprobante", perdido).toInt(), 51);
        ejecutar(QStringLiteral("UPDATE Facturas SET Estado = 22 WHERE Id_Comprobante = %1").arg(perdido));
        const int usado = documento(1, 121, QStringLiteral("00000077"));
        ejecutar(QStringLiteral("UPDATE ComprobantesINX SET EsFE = 0 WHERE Id_Comp = %1").arg(usado));
        const int id = documento(0);
        QVERIFY(m_agencia.reiniciar());

        struct Caso {
            const char* nombre;
            int numero;
            QString caja;
            int consultas;
            bool fija;
        };
        const Caso casos[] = {
            { "usado localmente", 77, QStringLiteral("Ya exite el comprobante"), 0, false },
            { "desconocido", 4200, QStringLiteral("Comprobante no autorizado"), 1, false },
            { "autorizado", 51, QString(), 1, true },
        };
        for (const Caso& k : casos) {
            m_firma.mensajes().limpiar();
            QVERIFY(m_agencia.reiniciar());
            enPantalla([&](QDialog* d) {
                alAbrirseEnOrden(d, nullptr, { [&](QDialog* e) {
                    auto* s = e->findChild<QAbstractSpinBox*>();
                    QVERIFY(s);
                    s->selectAll();
                    QTest::keyClicks(s, QString::number(k.numero));
                    pulsar(e, Qt::Key_Return);
                } }, d);
                hijo<QPushButton>(d, "BtnSetNroCAE")->click();
                // The row stays listed until the list is rebuilt.
                QCOMPARE(filas(d), 1);
            });
            QCOMPARE(m_agencia.contador("FECompConsultar"), k.consultas);
            QVERIFY2(k.caja.isEmpty() ? cajas().isEmpty() : cajas().last().startsWith(k.caja), qPrintable(cajas().join('|')));
            QCOMPARE(campo("C.Autorizado", id).toBool(), k.fija);
            QCOMPARE(campo("F.NroComprobante", id).toString(), k.fija ? QStringLiteral("00000051") : QStringLiteral("00000000"));
            QCOMPARE(campo("CHAR_LENGTH(C.CAIE)", id).toInt(), k.fija ? 14 : 0);
        }
        m_firma.mensajes().limpiar();
    }

    // "Consultar proximo numero": a point of sale and a type chosen in their dialogs, the next
    // number shown in the legal form; an export type is asked of the export service.
    void proximoNumero_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("operacion");
        QTest::newRow("factura A") << 12 << "FECompUltimoAutorizado";
        QTest::newRow("factura E") << 44 << "FEXGetLast_CMP";
    }
    void proximoNumero()
    {
        QFETCH(int, tipo);
        QFETCH(QString, operacion);
        QVERIFY(m_agencia.fijarUltimo(3, 1, 41));
        QVERIFY(m_agencia.fijarUltimoFEX(3, 19, 41));
        const QString nombre = GetNombreTipoComp(tipo);
        enPantalla([&](QDialog* d) {
            alAbrirseEnOrden(d, nullptr,
                { [](QDialog* p) { pulsar(p, Qt::Key_Return); },
                    [&](QDialog* t) {
                        auto* g = hijo<QTableView>(t, "cxGridTipos");
                        QVERIFY(g);
                        for (int f = 0; f < g->model()->rowCount(); ++f)
                            for (int c = 0; c < g->model()->columnCount(); ++c)
                                if (g->model()->index(f, c).data().toString() == nombre)
                                    g->setCurrentIndex(g->model()->index(f, c));
                        hijo<QPushButton>(t, "BtnAceptar")->click();
                    } },
                d);
            hijo<QPushButton>(d, "BtnProximoNro")->click();
        });
        QCOMPARE(m_agencia.contador(operacion), 1);
        QCOMPARE(cajas(), QStringList { "Proxima " + nombre + " electrónica : 0003-00000042" });
        m_firma.mensajes().limpiar();
    }

    // Each document authorised from the screen is registered for dispatch when the user has the
    // dispatch action (the technical user has every action; the test's plain user none).
    void expedicion_data()
    {
        QTest::addColumn<bool>("conExpedicion");
        QTest::newRow("con expedicion") << true;
        QTest::newRow("sin expedicion") << false;
    }
    void expedicion()
    {
        QFETCH(bool, conExpedicion);
        Ganchos::esUsuarioTecnico = [conExpedicion] { return conExpedicion; };
        QList<int> registrados;
        GanchosFE::insertarExpedicionComprobante = [&](const TRComprobante& c) { registrados << c.IdComprobante; };
        const QList<int> ids { documento(0), documento(0) };
        enPantalla([&](QDialog* d) {
            m_firma.mensajes().responder(mrYes);
            hijo<QPushButton>(d, "BtnAutorizarTodos")->click();
        });
        GanchosFE::insertarExpedicionComprobante = nullptr;
        QCOMPARE(campo("C.Autorizado", ids[1]).toInt(), 1);
        std::sort(registrados.begin(), registrados.end());
        QCOMPARE(registrados, conExpedicion ? ids : QList<int>());
        m_firma.mensajes().limpiar();
    }

    // Only the technical users see the hand-stored CAE, the export and the id column.
    void tecnicos_data()
    {
        QTest::addColumn<bool>("tecnico");
        QTest::newRow("usuario") << false;
        QTest::newRow("tecnico") << true;
    }
    void tecnicos()
    {
        QFETCH(bool, tecnico);
        Ganchos::esUsuarioTecnico = [tecnico] { return tecnico; };
        documento(0);
        enPantalla([&](QDialog* d) {
            QCOMPARE(hijo<QPushButton>(d, "BtnSetNroCAE")->isVisibleTo(d), tecnico);
            QCOMPARE(hijo<QPushButton>(d, "BtnExportar")->isVisibleTo(d), tecnico);
            QCOMPARE(!hijo<QTableView>(d, "GrdComprobantes")->isColumnHidden(0), tecnico);
            QVERIFY(hijo<QPushButton>(d, "BtnAutorizar")->isEnabled());
            QVERIFY(!hijo<QPushButton>(d, "BtnAutorizarTodos")->isEnabled());
            // The date as the program shows dates in lists, day/month/two-digit year.
            auto* g = hijo<QTableView>(d, "GrdComprobantes");
            const int fecha = g->horizontalHeader()->logicalIndex(1);
            QCOMPARE(g->model()->index(0, fecha).data().toString(), QDate::currentDate().toString(QStringLiteral("dd/MM/yy")));
        });
    }
};

QTEST_MAIN(TstComprobantesFEMuestra)
#include "tst_ComprobantesFEMuestra.moc"
