// The payment vouchers owed to a tax agency: the loop of agency and form as the user runs it
// (cancelled at once, a blocked agency, a date outside the active period, the two missing fields,
// two vouchers in one run), and the voucher with its current-account row written all or nothing.

#include "DtAFIPForms.h"
#include "Empresas.h"
#include "GanchosOperaciones.h"
#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "TiposComprobantes.h"
#include "VEPAlta.h"

#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QtTest>

namespace {
constexpr int kOrganismo = 70;
constexpr int kBloqueado = 71;
} // namespace

class TstVEPAlta : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_vepalta"), false };
    NvFirmaPrueba m_firma { m_db };
    QList<int> m_elecciones; // the agencies the chooser answers, in turn; then it is cancelled
    int m_preguntas = 0;

    QVariant valor(const QString& sql)
    {
        QSqlQuery q(m_db.db());
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }
    int vouchers() { return valor("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 102").toInt(); }
    int proximo() { return valor("SELECT ProximoNro FROM NumeradoresComprobantes WHERE Tipo = 102").toInt(); }

    // Fills the form and accepts it with F2.
    static void completar(QDialog* d, const QString& concepto, double importe)
    {
        if (!concepto.isNull())
            hijo<QLineEdit>(d, "EdtConcepto")->setText(concepto);
        hijo<QDoubleSpinBox>(d, "JvCalcEdtImporte")->setValue(importe);
        pulsar(d, Qt::Key_F2);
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
        LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});
        CreaDtModEmpresas();
        m_firma.ejecutar("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion, Estado) "
                         "VALUES (1, 1, '0001', 'Mostrador', 20)");
        m_firma.ejecutar(
            "INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, ProximoNro) VALUES (1, 102, 7)");
        m_firma.ejecutar(QStringLiteral(
            "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
            "Divisa, Estado) VALUES (%1, 1, 1, 'AFIP', 'AFIP - DGI', 'F', 'P', 20), "
            "(%2, 1, 1, 'ARBA', 'ARBA', 'F', 'P', 45)")
                             .arg(kOrganismo)
                             .arg(kBloqueado));
        GanchosVEPAlta::elegirOrganismo = [this](TREmpresa& e) {
            ++m_preguntas;
            if (m_elecciones.isEmpty())
                return int(mrCancel);
            return LeerEmpresa(LeerEmpXId, m_elecciones.takeFirst(), e) ? int(mrOk) : int(mrCancel);
        };
    }

    void cleanupTestCase()
    {
        GanchosVEPAlta::elegirOrganismo = {};
        LiberaDtModEmpresas();
        m_firma.liberar();
    }
    void init()
    {
        m_firma.mensajes().limpiar();
        m_elecciones.clear();
        m_preguntas = 0;
        m_firma.ejecutar("DELETE FROM Facturas");
        m_firma.ejecutar("DELETE FROM CCEmpre");
        m_firma.ejecutar("DELETE FROM ComprobantesPeriodoActivoDatos");
    }

    void canceladoAlPrimerTurno()
    {
        AbrirVEPAlta();
        QCOMPARE(m_preguntas, 1);
        QCOMPARE(vouchers(), 0);
        m_firma.verificarSinMensajes();
    }

    void organismoBloqueado()
    {
        m_elecciones = { kBloqueado };
        AbrirVEPAlta();
        QCOMPARE(m_preguntas, 2);
        QCOMPARE(m_firma.mensajes().textos(),
            QStringList { QStringLiteral("Empresa bloqueada para realizar cualquier tipo de Operación") });
        QCOMPARE(vouchers(), 0);
    }

    void fechaFueraDelPeriodo()
    {
        m_firma.ejecutar(
            "INSERT INTO ComprobantesPeriodoActivoDatos (Id_Entidad, SoloMesEnCurso, MesesAtras, "
            "MesesAdelante, Activo, Estado) VALUES (1, TRUE, 0, 0, TRUE, 20)");
        m_elecciones = { kOrganismo };
        bool abierta = false;
        bool focoEnFecha = false;
        alAbrirse([&](QDialog* d) {
            auto* fecha = hijo<QDateTimeEdit>(d, "DtTmPckFecha");
            fecha->setDateTime(fecha->dateTime().addYears(-1));
            hijo<QLineEdit>(d, "EdtConcepto")->setFocus();
            completar(d, QStringLiteral("Anticipo"), 100);
            abierta = d->isVisible();
            focoEnFecha = QApplication::focusWidget() == fecha;
            pulsar(d, Qt::Key_Escape);
        });
        AbrirVEPAlta();
        QVERIFY(abierta);
        QVERIFY(focoEnFecha);
        QCOMPARE(m_firma.mensajes().textos().value(0),
            QStringLiteral(
                "El Comprobante que desea dar de alta, se encuentra fuera del rango de tiempo establecido"));
        QCOMPARE(vouchers(), 0);
    }

    // Two vouchers in one run: the fields refused first, consecutive numbers, the concept kept and
    // the amount cleared between them.
    void dosVouchers()
    {
        m_elecciones = { kOrganismo, kOrganismo };
        QString titulo;
        QString grupo;
        QStringList tras;
        double importeSegundo = -1;
        QString conceptoSegundo;
        alAbrirse([&](QDialog* d) {
            titulo = d->windowTitle();
            grupo = d->findChild<QGroupBox*>()->title();
            capturarVentana(d, QStringLiteral("VEPAlta"));
            pulsar(d, Qt::Key_F8);
            completar(d, QString(), 0);
            tras << m_firma.mensajes().textos().value(0);
            completar(d, QStringLiteral("iva marzo"), 0);
            tras << m_firma.mensajes().textos().value(1);
            alAbrirse([&](QDialog* d2) {
                importeSegundo = hijo<QDoubleSpinBox>(d2, "JvCalcEdtImporte")->value();
                conceptoSegundo = hijo<QLineEdit>(d2, "EdtConcepto")->text();
                completar(d2, QString(), 2500.75);
            });
            completar(d, QString(), 1500);
        });
        QList<int> cuentas;
        GanchosOperaciones::AbrirCuentaCorrienteMuestra = [&](const TREmpresa& e, bool) { cuentas << e.IdEmpresa; };
        AbrirVEPAlta();
        GanchosOperaciones::AbrirCuentaCorrienteMuestra = {};
        QCOMPARE(cuentas, QList<int> { kOrganismo }); // F8: the agency's current account
        QCOMPARE(titulo, QStringLiteral("VEP de AFIP - DGI"));
        QCOMPARE(grupo, titulo);
        QCOMPARE(tras,
            (QStringList { "Debe completar el campo de Concepto.", "Debe completar el campo de Importe." }));
        QCOMPARE(importeSegundo, 0.0);
        QCOMPARE(conceptoSegundo, QStringLiteral("Iva marzo")); // leaving the field capitalised it
        QCOMPARE(m_preguntas, 3);
        QCOMPARE(m_firma.mensajes().textos().mid(2),
            (QStringList { "VEP creado exitosamente.", "VEP creado exitosamente." }));
        QSqlQuery q(m_db.db());
        QVERIFY(
            q.exec("SELECT NroComprobante, Id_Empresa, Total, Saldo, Estado, Divisa, Concepto FROM Facturas "
                   "WHERE TipoComprobante = 102 ORDER BY Id_Comprobante"));
        QStringList filas;
        while (q.next())
            filas << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                         .arg(q.value(0).toInt())
                         .arg(q.value(1).toInt())
                         .arg(q.value(2).toDouble())
                         .arg(q.value(3).toDouble())
                         .arg(q.value(4).toInt())
                         .arg(q.value(5).toString(), q.value(6).toString());
        QCOMPARE(
            filas, (QStringList { "7 70 1500 1500 2 P Iva marzo", "8 70 2500.75 2500.75 2 P Iva marzo" }));
        // Each voucher is a debt in the agency's account.
        QCOMPARE(
            valor("SELECT COUNT(*) FROM CCEmpre WHERE Id_Empresa = 70 AND TipoComprobante = 102").toInt(), 2);
        QCOMPARE(proximo(), 9);
    }

    // The current-account row refused by the server: no voucher and no number taken.
    void fallaCuentaCorriente()
    {
        const int antes = proximo();
        m_firma.ejecutar("CREATE TRIGGER PruebaFallaCC BEFORE INSERT ON CCEmpre FOR EACH ROW "
                         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'prueba'");
        TREmpresa e;
        QVERIFY(LeerEmpresa(LeerEmpXId, kOrganismo, e));
        TRComprobante c;
        const bool grabo = GrabaVEP(e, QDateTime::currentDateTime(), QStringLiteral("Anticipo"), 10, c);
        m_firma.ejecutar("DROP TRIGGER PruebaFallaCC");
        QVERIFY(!grabo);
        QCOMPARE(vouchers(), 0);
        QCOMPARE(proximo(), antes);
    }
};

QTEST_MAIN(TstVEPAlta)
#include "tst_VEPAlta.moc"
