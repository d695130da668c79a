// The numbering and printer settings screen offscreen: the same number for invoices and notes, the
// buttons a point of sale's class allows, the paper types of its forms folder, the numbers saved
// when another point of sale is chosen, and the types without a numbering row. With NV_CAPTURAS
// naming a folder a picture of the screen is left there.

#include "DtMod.h"
#include "FrmDatosNumeradores.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "RegistroEntidad.h"
#include "TiposComprobantes.h"
#include "ZtWinReg.h"
#include "qmkString.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

const QString kOrg = QStringLiteral("NorvaxaPruebas");
const QString kApp = QStringLiteral("tst_FrmDatosNumeradores");

QSpinBox* Numero(QDialog* d, int tipo)
{
    return hijo<QSpinBox>(d, qPrintable(QStringLiteral("JvSpnEditProxNro%1").arg(tipo)));
}

// The value typed into the field as the user leaves it.
void Escribir(QDialog* d, QSpinBox* campo, int valor)
{
    campo->setFocus();
    QCoreApplication::processEvents();
    campo->setValue(valor);
    hijo<QComboBox>(d, "CmbTipoPapel")->setFocus();
    QCoreApplication::processEvents();
}

} // namespace

class TstFrmDatosNumeradores : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_datosnum"), false };
    NvFirmaPrueba m_firma { m_db };
    QTemporaryDir m_dir;

    qint64 proximo(int pto, int tipo)
    {
        return m_db.valor(QStringLiteral("SELECT ProximoNro FROM NumeradoresComprobantes WHERE Id_PtoVta = %1 AND Tipo = %2")
                              .arg(pto)
                              .arg(tipo))
            .toLongLong();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        InicTiposComprobantes(2);
        QStandardPaths::setTestModeEnabled(true);
        FijarAlcanceRegistro(kOrg, kApp);
        CrearZtWinReg();
        ZtWinReg->BorrarClave(QString());
        RegCreaClaveSucursal(1, 1);
        const QString forms = IncluirBarra(m_dir.filePath(QStringLiteral("forms")));
        QVERIFY(QDir().mkpath(forms));
        QFile ini(forms + QStringLiteral("Forms.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Formularios]\r\nFrm0=Hoja Continua\r\nFrm3=Hoja A4\r\n");
        ini.close();
        for (const int pto : { 1, 2 }) {
            RegCreaClavePtoVta(pto, 1);
            RegSetFormsPath(pto, forms);
        }
    }

    void cleanupTestCase()
    {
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
        m_firma.ejecutar(QStringLiteral("DELETE FROM PuntosDeVentas"));
        m_firma.ejecutar(QStringLiteral("DELETE FROM NumeradoresComprobantes"));
        m_firma.ejecutar(QStringLiteral(
            "INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion, Id_PtoVtaClase, TipoPapel,"
            " MismoNroFactNDebNCre, Estado) VALUES (1, 1, '0001', 'Mostrador', 1, 3, 1, 20),"
            " (2, 1, '0002', 'Electrónico', 4, 3, 0, 20)"));
        m_firma.ejecutar(QStringLiteral(
            "INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, ProximoNro, Copias) VALUES"
            " (1, 12, 10, 1), (1, 15, 20, 1), (1, 18, 30, 1), (1, 6, 5, 0), (2, 12, 7, 1)"));
        m_firma.mensajes().limpiar();
    }

    // Factura A to 1500 at a class-1 point of sale with the same number for invoices and notes:
    // the notes A follow, disabled, and OK writes the three rows.
    void mismoNumero()
    {
        alAbrirse([this](QDialog* d) {
            QCOMPARE(hijo<QComboBox>(d, "CmbPtoVta")->currentData().toInt(), 1);
            QVERIFY(hijo<QCheckBox>(d, "ChkBoxMismoNroFactNDebNCre")->isChecked());
            Escribir(d, Numero(d, 12), 1500);
            for (const int nota : { 15, 18 }) {
                QCOMPARE(Numero(d, nota)->value(), 1500);
                QVERIFY(!Numero(d, nota)->isEnabled());
            }
            QVERIFY(Numero(d, 12)->isEnabled());
            const QString carpeta = qEnvironmentVariable("NV_CAPTURAS");
            if (!carpeta.isEmpty())
                d->grab().save(QDir(carpeta).filePath(QStringLiteral("datos_numeradores.png")));
            pulsar(d, Qt::Key_F2);
        });
        AbrirDatosNumeradores();
        for (const int tipo : { 12, 15, 18 })
            QCOMPARE(proximo(1, tipo), qint64(1500));
        m_firma.verificarSinMensajes();
    }

    // At an electronic point of sale only its sales invoices and notes have printer buttons, and
    // no CAI button is enabled.
    void botonesPorClase()
    {
        alAbrirse([](QDialog* d) {
            auto* pto = hijo<QComboBox>(d, "CmbPtoVta");
            pto->setCurrentIndex(pto->findData(2));
            QVERIFY(hijo<QToolButton>(d, "SpdBtnPrn12")->isEnabled());
            QVERIFY(!hijo<QToolButton>(d, "SpdBtnPrn6")->isEnabled());
            QVERIFY(!hijo<QToolButton>(d, "SpdBtnPrn22")->isEnabled());
            QVERIFY(!hijo<QToolButton>(d, "SpdBtnCAI12")->isEnabled());
            QVERIFY(!hijo<QCheckBox>(d, "ChkBoxPDF6")->isEnabled());
            QVERIFY(hijo<QToolButton>(d, "SpdBtnPrn12")->toolTip().startsWith(GetNombreTipoComp(12) + " en "));
            // The class-1 point of sale enables them again.
            pto->setCurrentIndex(pto->findData(1));
            QVERIFY(hijo<QToolButton>(d, "SpdBtnPrn6")->isEnabled());
            QVERIFY(hijo<QToolButton>(d, "SpdBtnCAI12")->isEnabled());
            pulsar(d, Qt::Key_Escape);
        });
        AbrirDatosNumeradores();
    }

    // Forms.ini with the keys Frm0 and Frm3 lists exactly those two paper types.
    void tiposDePapel()
    {
        alAbrirse([](QDialog* d) {
            auto* papel = hijo<QComboBox>(d, "CmbTipoPapel");
            QCOMPARE(papel->count(), 2);
            QCOMPARE(papel->itemData(0).toInt(), 0);
            QCOMPARE(papel->itemData(1).toInt(), 3);
            QCOMPARE(papel->currentText(), QStringLiteral("Hoja A4"));
            pulsar(d, Qt::Key_Escape);
        });
        AbrirDatosNumeradores();
    }

    // A number edited before choosing another point of sale is saved even when the screen is then
    // cancelled; a type without a numbering row shows 0 and unchecked boxes and saves nothing.
    void cambioDePuntoYTiposSinFila()
    {
        alAbrirse([](QDialog* d) {
            QCOMPARE(Numero(d, 13)->value(), 0);
            QVERIFY(!hijo<QCheckBox>(d, "ChkBoxPrev13")->isChecked());
            QVERIFY(!hijo<QCheckBox>(d, "ChkBoxPDF13")->isChecked());
            Escribir(d, Numero(d, 13), 44);
            Escribir(d, Numero(d, 6), 77);
            auto* pto = hijo<QComboBox>(d, "CmbPtoVta");
            pto->setCurrentIndex(pto->findData(2));
            QCOMPARE(Numero(d, 12)->value(), 7);
            pulsar(d, Qt::Key_Escape);
        });
        AbrirDatosNumeradores();
        QCOMPARE(proximo(1, 6), qint64(77));
        QCOMPARE(m_db.valor(QStringLiteral("SELECT COUNT(*) FROM NumeradoresComprobantes WHERE Tipo = 13")).toInt(), 0);
        QCOMPARE(proximo(1, 12), qint64(10));
        m_firma.verificarSinMensajes();
    }
};

QTEST_MAIN(TstFrmDatosNumeradores)
#include "tst_FrmDatosNumeradores.moc"
