// The financial-risk screen over the figures the treasury works out, with the program as composed:
// the used credit, the available credit and its headline, the rows the branch options hide, and the
// answer. Fixture: own company 1, branch 1, customer "CLI001" with a limit of 10,000.

#include "ConsultaSQL.h"
#include "CtaCteRiesgoFinanciero.h"
#include "DtMod.h"
#include "DtModComprobantesEstado.h"
#include "Empresas.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "RegistrarTodo.h"
#include "TiposComprobantes.h"
#include "ZtWinReg.h"
#include "qmkNumero.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class TstCtaCteRiesgoFinanciero : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_riesgo"), false };
    NvFirmaPrueba m_firma { m_db };
    int m_cliente = 0;

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }

    void opcionCartera(bool activa)
    {
        ejecutar(QStringLiteral("UPDATE Sucursales SET ChequearLimiteCtaCteCChqCartera = %1 WHERE Id_Sucursal = 1")
                     .arg(activa ? 1 : 0));
        QVERIFY(DtMod->RefrescaSucursal());
    }

    struct TVista {
        QString titulo, titular, utilizado, disponible;
        QColor fondoDisponible;
        bool carteraVisible = false;
        int resultado = 0;
    };

    TVista mostrar(const TRRiesgoFinanciero& r, Qt::Key tecla)
    {
        TVista v;
        alAbrirse([&](QDialog* d) {
            v.titulo = d->windowTitle();
            v.titular = hijo<QLabel>(d, "lblTitular")->text();
            v.utilizado = hijo<QLineEdit>(d, "edUtilizado")->text();
            v.disponible = hijo<QLineEdit>(d, "edDisponible")->text();
            v.fondoDisponible = hijo<QLineEdit>(d, "edDisponible")->palette().color(QPalette::Base);
            v.carteraVisible = hijo<QLineEdit>(d, "edChequesCartera")->isVisibleTo(d);
            if (tecla == Qt::Key_Escape)
                pulsar(d, tecla);
            else
                hijo<QPushButton>(d, "btnAceptar")->click();
        });
        v.resultado = AbrirCtaCteRiesgoFinanciero(r);
        return v;
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        RegistrarTodo();
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        FijarArchivoIni(m_firma.archivo(QStringLiteral("Norvaxa.ini")), QStringLiteral("Norvaxa"));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        ejecutar("INSERT INTO Empresas (Codigo, Nombre, Clase, CuentaCC, Divisa, LimiteCtaCte, CodCondIVA) VALUES "
                 "('CLI001', 'Cliente Uno', 'C', TRUE, 'P', 10000, 1)");
        m_cliente = m_db.valor(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
        CreaDtModEmpresas();
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});
    }

    void cleanupTestCase()
    {
        m_firma.liberar();
        LiberaDtModEmpresas();
    }

    void cleanup() { m_firma.verificarSinMensajes(); }

    // The figures as the treasury fills them for a company without movements and an operation of
    // 2,500: the composition reaches the calculation.
    void calculoDeLaTesoreria()
    {
        QVERIFY(GanchosEstadoComprobantes::calcularRiesgoFinanciero);
        TRRiesgoFinanciero r;
        QVERIFY(GanchosEstadoComprobantes::calcularRiesgoFinanciero(m_cliente, u'P', 2500, r));
        QCOMPARE(r.IdEmpresa, m_cliente);
        QCOMPARE(r.LimiteCtaCte, 10000.0);
        QCOMPARE(r.CreditoDisponible, 7500.0);
    }

    void excede()
    {
        opcionCartera(false);
        TRRiesgoFinanciero r;
        r.IdEmpresa = m_cliente;
        r.LimiteCtaCte = 10000;
        r.SaldoCtaCte = 8000;
        r.ImporteOperacion = 2500;
        r.ChequesEnCartera = 0;
        r.CreditoDisponible = -500;
        const TResumenRiesgo s = ResumenRiesgoFinanciero(r);
        QCOMPARE(s.creditoUtilizado, 10500.0);
        QVERIFY(s.excede);
        const TVista v = mostrar(r, Qt::Key_Escape);
        QCOMPARE(v.resultado, int(mrCancel));
        QCOMPARE(v.titulo, QStringLiteral("Riesgo Financiero de Empresa Cliente Uno"));
        QCOMPARE(v.titular, QStringLiteral("La Empresa EXCEDE el Límite de Crédito."));
        QCOMPARE(v.utilizado, TextoImporte(10500));
        QCOMPARE(v.disponible, TextoImporte(-500));
        QCOMPARE(v.fondoDisponible, QColor(255, 128, 128));
        QVERIFY(!v.carteraVisible);
    }

    // Exactly nothing left also exceeds; a cent left does not.
    void limiteJusto_data()
    {
        QTest::addColumn<double>("disponible");
        QTest::addColumn<bool>("excede");
        QTest::newRow("cero") << 0.0 << true;
        QTest::newRow("menos de medio centavo") << 0.004 << true;
        QTest::newRow("un centavo") << 0.01 << false;
        QTest::newRow("negativo") << -0.01 << true;
    }

    void limiteJusto()
    {
        QFETCH(double, disponible);
        QFETCH(bool, excede);
        TRRiesgoFinanciero r;
        r.CreditoDisponible = disponible;
        QCOMPARE(ResumenRiesgoFinanciero(r).excede, excede);
    }

    void conCreditoYCartera()
    {
        opcionCartera(true);
        TRRiesgoFinanciero r;
        r.IdEmpresa = m_cliente;
        r.LimiteCtaCte = 10000;
        r.SaldoCtaCte = 1000;
        r.ChequesEnCartera = 500;
        r.CreditoDisponible = 8500;
        const TVista v = mostrar(r, Qt::Key_Enter);
        QCOMPARE(v.resultado, int(mrOk));
        QCOMPARE(v.titular, QStringLiteral("La Empresa posee Crédito Disponible"));
        QCOMPARE(v.utilizado, TextoImporte(1500));
        QCOMPARE(v.fondoDisponible, QColor(192, 220, 192));
        QVERIFY(v.carteraVisible);
        opcionCartera(false);
    }
};

QTEST_MAIN(TstCtaCteRiesgoFinanciero)
#include "tst_CtaCteRiesgoFinanciero.moc"
