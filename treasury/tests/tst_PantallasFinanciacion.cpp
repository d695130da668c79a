// The financing screens, offscreen, against a firm database made by the program's own creation
// routine: own company 1 with branch 1 in pesos ("$").

#include "DtMod.h"
#include "DtModFinanciacion.h"
#include "Empresas.h"
#include "FinanciacionABM.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "RegistrarTesoreria.h"
#include "TiposComprobantes.h"
#include "qmkMensajes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

class TstPantallasFinanciacion : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_pantallasfinanciacion"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_mensajes = m_firma.mensajes();

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        ejecutar("UPDATE Sucursales SET Moneda = 'P' WHERE Id_Sucursal = 1");
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        CreaDtModEmpresas();
        LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});
        RegistrarTesoreria();
    }

    void cleanupTestCase()
    {
        LiberaDtModEmpresas();
        m_firma.liberar();
    }

    void init() { m_mensajes.limpiar(); }
    void cleanup() { m_firma.verificarSinMensajes(); }

    // The first opening creates the company's row with the table's defaults; the day boxes follow
    // the application.
    void condicionesPorDefecto()
    {
        ejecutar("DELETE FROM DatosFinanciacion");
        alAbrirse([](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Condiciones de Financiación"));
            QVERIFY(hijo<QWidget>(d, "BtnAceptar")->isVisible());
            auto* aplicacion = hijo<QComboBox>(d, "CmbAplicacion");
            QVERIFY(aplicacion);
            QCOMPARE(hijo<QComboBox>(d, "CmbMetodo")->currentText(), QStringLiteral("Sobre Capital"));
            QCOMPARE(aplicacion->currentText(), QStringLiteral("Diaria"));
            QCOMPARE(hijo<QDoubleSpinBox>(d, "EdtTasa")->value(), 1.0);
            QVERIFY(hijo<QCheckBox>(d, "ChkDia5")->isChecked() && !hijo<QCheckBox>(d, "ChkDia6")->isChecked());
            QVERIFY(hijo<QCheckBox>(d, "ChkDia1")->isEnabled());
            aplicacion->setCurrentText(QStringLiteral("Mensual"));
            QVERIFY(!hijo<QCheckBox>(d, "ChkDia1")->isEnabled());
            // F2 keeps the change.
            pulsar(d, Qt::Key_F2);
        });
        QCOMPARE(AbrirDatosCondicionesFinanciacion(), int(mrOk));
        QCOMPARE(valor("SELECT COUNT(*) FROM DatosFinanciacion").toInt(), 1);
        QCOMPARE(valor("SELECT Aplicacion FROM DatosFinanciacion").toString(), QStringLiteral("Mensual"));
        ejecutar("UPDATE DatosFinanciacion SET Aplicacion = 'Diaria'");
    }

    void mensualOcultaDias()
    {
        alAbrirse([](QDialog* d) {
            auto* tabs = hijo<QTabWidget>(d, "TabOpciones");
            QVERIFY(tabs && tabs->isTabVisible(0));
            hijo<QComboBox>(d, "CmbAplicacion")->setCurrentText(QStringLiteral("Mensual"));
            QVERIFY(!tabs->isTabVisible(0));
            // No company yet: nothing can be generated.
            QVERIFY(!hijo<QWidget>(d, "BtnGenerar")->isEnabled());
            pulsar(d, Qt::Key_Escape);
        });
        int id = -1;
        QCOMPARE(AbrirFinanciacionABM(QString(), 0, id), int(mrCancel));
        QCOMPARE(valor("SELECT COUNT(*) FROM FinanciacionParam").toInt(), 0);
    }

    void simularSinImporte()
    {
        TRFinanciacionParametros p;
        QCOMPARE(SimularFinanciacion(p), 0);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // 1000 at 1 % a day over ten counted days.
    void simulacion()
    {
        QStringList lineas;
        QStringList vistos;
        alAbrirseEnOrden(nullptr, &vistos,
            { [](QDialog* d) {
                 hijo<QDoubleSpinBox>(d, "EdtImporte")->setValue(1000);
                 hijo<QDoubleSpinBox>(d, "EdtTasa")->setValue(1);
                 hijo<QCheckBox>(d, "ChkDia6")->setChecked(true);
                 hijo<QCheckBox>(d, "ChkDia7")->setChecked(true);
                 pulsar(d, Qt::Key_F7);
             },
                [](QDialog* d) {
                    hijo<QDateEdit>(d, "DtTmPckFecha")->setDate(QDate::currentDate().addDays(11));
                    pulsar(d, Qt::Key_F2);
                },
                [&lineas](QDialog* d) {
                    for (int i = 1; i <= 4; ++i)
                        lineas << d->findChild<QLineEdit*>(QStringLiteral("cxTxtEdtNota%1").arg(i))->text();
                    pulsar(d, Qt::Key_Escape);
                } },
            this);
        int id = -1;
        AbrirFinanciacionABM(QString(), 0, id);
        QCOMPARE(vistos, (QStringList { QStringLiteral("Parámetros de Financiación"), QStringLiteral("Calcular interes al"),
                             QStringLiteral("Simulación de calculo") }));
        const QString dia = QDate::currentDate().addDays(11).toString(QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(lineas, (QStringList { QStringLiteral("Importe a Financiar       :       $ 1000.00"),
                             QStringLiteral("Tasa de Interes Diaria    :        % 1.0000"),
                             QStringLiteral("Intereses al %1   :        $ 100.00").arg(dia),
                             QStringLiteral("Total Diferencia          :         % 10.00") }));
    }
};

QTEST_MAIN(TstPantallasFinanciacion)
#include "tst_PantallasFinanciacion.moc"
