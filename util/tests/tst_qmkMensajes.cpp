#include "RegistroMensajes.h"
#include "qmkAppMessage.h"
#include "qmkGanchos.h"
#include "qmkMensajes.h"

#include <QtTest>

using Clase = RegistroMensajes::Clase;
using Icono = PresentadorMensajes::Icono;

class TstQmkMensajes : public QObject {
    Q_OBJECT

    QStringList m_sonidos;
    int m_detenido = -1;

private slots:
    void init()
    {
        m_sonidos.clear();
        m_detenido = -1;
        Ganchos::emiteBeep = [this](int tipo) { m_sonidos << QStringLiteral("beep%1").arg(tipo); };
        Ganchos::reproducirSonidoRecurso = [this](const QString& r) { m_sonidos << r; };
        Ganchos::detenerPrograma = [this](int codigo) { m_detenido = codigo; };
        DesactivarEnterComoTab();
    }

    void cleanup()
    {
        Ganchos::emiteBeep = nullptr;
        Ganchos::reproducirSonidoRecurso = nullptr;
        Ganchos::detenerPrograma = nullptr;
    }

    void cajasSimples()
    {
        RegistroMensajes r;
        MsjInfo(QStringLiteral("Guardado."));
        MsjError(QStringLiteral("Falta la fecha."));
        MsjNumero(-42);
        QCOMPARE(r.textos(), (QStringList { "Guardado.", "Falta la fecha.", "-42" }));
        QCOMPARE(r.entradas().at(0).icono, Icono::Informacion);
        QCOMPARE(r.entradas().at(1).icono, Icono::Error);
        QCOMPARE(r.entradas().at(1).titulo, QStringLiteral("Error"));
        QCOMPARE(r.entradas().at(2).icono, Icono::Ninguno);
        QCOMPARE(m_sonidos, (QStringList { "beep2", "Error1" }));
        QCOMPARE(m_detenido, -1);
    }

    void errorQueDetiene()
    {
        RegistroMensajes r;
        MsjError(QStringLiteral("Falta la condición de IVA."), true);
        QCOMPARE(r.ultimo().texto, QStringLiteral("Falta la condición de IVA."));
        QCOMPARE(m_detenido, 1);
    }

    void sinResultado_data()
    {
        QTest::addColumn<qint64>("cantidad");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("con filas") << qint64(5) << "Nada" << false << QString();
        QTest::newRow("sin filas, texto vacío")
            << qint64(0) << QString() << true << "Consulta sin Resultado.";
        QTest::newRow("sin filas, texto propio")
            << qint64(0) << "No hay cheques." << true << "No hay cheques.";
    }

    void sinResultado()
    {
        QFETCH(qint64, cantidad);
        QFETCH(QString, texto);
        QFETCH(bool, resultado);
        QFETCH(QString, mostrado);
        RegistroMensajes r;
        QCOMPARE(MsjSinResultado(cantidad, texto), resultado);
        QCOMPARE(r.textos(), mostrado.isEmpty() ? QStringList() : QStringList { mostrado });
    }

    void preguntas_data()
    {
        QTest::addColumn<int>("cual");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("sonido");
        QTest::newRow("ConfirmaSiNo") << 0 << "Borra el registro?"
                                      << "Confirm1";
        QTest::newRow("PrecioCosto") << 1 << "Incluye Precio de Costo?"
                                     << "beep3";
        QTest::newRow("OrdenDescripcion") << 2 << "Articulos Ordenados por Descripción?"
                                          << "beep3";
        QTest::newRow("StockCero") << 3 << "Incluye Articulos con Stock en Cero?"
                                   << "beep3";
        QTest::newRow("PorEmpresa") << 4 << "Por Empresa?"
                                    << "beep3";
        QTest::newRow("PorVendedor") << 5 << "Por Vendedor?"
                                     << "beep3";
    }

    // Yes and No reach the caller, Enter-as-Tab is off while the question is open and comes back
    // as it was.
    void preguntas()
    {
        QFETCH(int, cual);
        QFETCH(QString, texto);
        QFETCH(QString, sonido);
        const auto preguntar = [cual] {
            switch (cual) {
            case 1:
                return PreguntaIncluyePrecioCosto();
            case 2:
                return PreguntaOrdenPorDescripcion();
            case 3:
                return PreguntaIncluyeStockCero();
            case 4:
                return PreguntaPorEmpresa();
            case 5:
                return PreguntaPorVendedor();
            default:
                return ConfirmaSiNo(QStringLiteral("Borra el registro?"));
            }
        };
        for (const bool modo : { true, false }) {
            RegistroMensajes r;
            modo ? ActivarEnterComoTab() : DesactivarEnterComoTab();
            r.responder(mrYes);
            r.responder(mrNo);
            QVERIFY(preguntar());
            QVERIFY(!preguntar());
            QVERIFY(!preguntar()); // nothing queued: the safe answer
            QCOMPARE(r.ultimo().texto, texto);
            QCOMPARE(r.ultimo().clase, Clase::SiNo);
            QVERIFY(!r.ultimo().enterComoTab);
            QCOMPARE(EnterComoTabActivo(), modo);
        }
        QCOMPARE(m_sonidos.first(), sonido);
    }

    void teclaPorBandas_data()
    {
        QTest::addColumn<int>("sorteo");
        QTest::addColumn<int>("tecla");
        const int bordes[][2]
            = { { 0, 1 }, { 21, 1 }, { 22, 2 }, { 65, 3 }, { 66, 4 }, { 86, 4 }, { 87, 5 }, { 129, 6 },
                  { 130, 7 }, { 171, 8 }, { 172, 9 }, { 215, 10 }, { 237, 11 }, { 238, 12 }, { 254, 12 } };
        for (const auto& b : bordes)
            QTest::addRow("%d", b[0]) << b[0] << 111 + b[1];
    }

    void teclaPorBandas()
    {
        QFETCH(int, sorteo);
        QFETCH(int, tecla);
        QCOMPARE(TeclaConfirmacion(sorteo), tecla);
    }

    void confirmaConTeclaPasaUnaFuncion()
    {
        RegistroMensajes r;
        r.responder(mrOk);
        QVERIFY(ConfirmaConTecla(QStringLiteral("Anula el comprobante?")));
        QVERIFY(!ConfirmaConTecla(QStringLiteral("Anula el comprobante?")));
        QVERIFY(r.ultimo().teclaVirtual >= VK_F1 && r.ultimo().teclaVirtual <= VK_F12);
        QCOMPARE(r.ultimo().titulo, QStringLiteral("Confirme"));
    }

    void temporizadoAcotaSegundos()
    {
        RegistroMensajes r;
        QCOMPARE(MsjTemporizado(QStringLiteral("a"), 0, 2), int(mrCancel));
        QCOMPARE(r.ultimo().segundos, 1);
        r.responder(mrOk);
        QCOMPARE(MsjTemporizado(QStringLiteral("b"), 900, 1), int(mrOk));
        QCOMPARE(r.ultimo().segundos, 255);
        QCOMPARE(r.ultimo().tipo, 1);
    }

    void conBotonesEnOrdenFijo()
    {
        RegistroMensajes r;
        r.responder(mrNo);
        QCOMPARE(MsjConBotones(QStringLiteral("Cheque"), QStringLiteral("Qué hace?"), mtConfirmation,
                     { mbNo, mbYes, mbNo }, { "Depositar", "Endosar" }),
            int(mrNo));
        QCOMPARE(r.ultimo().botones, (TMsgDlgButtons { mbYes, mbNo }));
        QCOMPARE(r.ultimo().captions, (QStringList { "Depositar", "Endosar" }));
    }

    void proceso()
    {
        RegistroMensajes r;
        MsjProcesoMostrar(3, QStringLiteral("Autorizando comprobante ..."));
        QVERIFY(r.procesoVisible());
        QCOMPARE(r.ultimo().tipo, 3);
        MsjProcesoCerrar();
        QVERIFY(!r.procesoVisible());
    }

    // No presenter: nothing may block, and a question is never answered Yes.
    void sinPresentador()
    {
        QVERIFY(!ConfirmaSiNo(QStringLiteral("Continúa?")));
        QVERIFY(!ConfirmaConTecla(QStringLiteral("Continúa?")));
        QCOMPARE(MsjTemporizado(QStringLiteral("x"), 3, 2), int(mrCancel));
        QCOMPARE(MsjConBotones(QString(), QStringLiteral("x"), mtCustom, { mbYes, mbNo }, {}), int(mrCancel));
        MsjInfo(QStringLiteral("Sigue."));
    }
};

QTEST_GUILESS_MAIN(TstQmkMensajes)
#include "tst_qmkMensajes.moc"
