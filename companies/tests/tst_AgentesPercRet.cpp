// The own company's perception and withholding roles: the concept text, the list of points of sale
// a role leaves out, and the settings screen driven as a user would.

#include "AgentePercsRetsABM.h"
#include "AgentesPercRet.h"
#include "DtMod.h"
#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "Registros.h"
#include "SucursalesConf.h"
#include "qmkAppMessage.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

class TstAgentesPercRet : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_agentes"), false };
    NvFirmaPrueba m_firma { m_db };

    QString fila(int id)
    {
        return m_db
            .valor(QStringLiteral("SELECT CONCAT_WS('|', Id_Entidad, TipoAgente, Id_TipoTributo, Id_Provincia, Concepto, "
                                  "Id_GrupoAFIP, PorcDefault, IFNULL(IdsPtosVtsNOT, '-'), Usuario, Estado) "
                                  "FROM Entidades_AgentePercRet WHERE Id_AgentePercRet = %1")
                       .arg(id))
            .toString();
    }

    static void elegir(QComboBox* c, int id)
    {
        c->setCurrentIndex(c->findData(id));
        emit c->activated(c->currentIndex());
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1, 2), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        m_firma.mensajes();
        UsuarioActivo.Usuario = QStringLiteral("ana");
        m_firma.ejecutar(QStringLiteral("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion, Estado) "
                                        "VALUES (3, 1, '0003', 'Mostrador', 20), (4, 1, '0004', 'Web', 20), "
                                        "(7, 1, '0007', 'Depósito', 20)"));
        // The own company is already a gross-income perception agent of Buenos Aires; the other
        // own company has the withholding role, which must not count for this one.
        m_firma.ejecutar(QStringLiteral(
            "INSERT INTO Entidades_AgentePercRet (Id_AgentePercRet, Id_Entidad, Id_TipoTributo, Id_Organismo, "
            "Id_GrupoAFIP, Id_Provincia, TipoAgente, Concepto, PorcDefault, IdsPtosVtsNOT, Usuario, Estado) VALUES "
            "(1, 1, 2, 3, 2, 2, 'Percepción', 'Perc.Ingresos Brutos de Buenos Aires', 3, ',4', 'x', 20), "
            "(2, 2, 2, 3, 2, 2, 'Retención', 'Ret.Ingresos Brutos de Buenos Aires', 1, NULL, 'x', 20)"));
    }
    void cleanupTestCase()
    {
        GanchosSelectores::elegirPuntoDeVenta = nullptr;
        m_firma.liberar();
    }
    void init() { m_firma.mensajes().limpiar(); }
    void cleanup() { m_firma.verificarSinMensajes(); }

    void concepto_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("tributo");
        QTest::addColumn<QString>("descripcion");
        QTest::addColumn<int>("grupo");
        QTest::addColumn<QString>("concepto");
        QTest::addColumn<int>("grupoFinal");
        QTest::newRow("percepción IIBB") << kAgentePercepcion << 2 << "Ingresos Brutos" << 0
                                         << "Perc.Ingresos Brutos de Buenos Aires" << 2;
        QTest::newRow("retención IIBB") << kAgenteRetencion << 2 << "Ingresos Brutos" << 0
                                        << "Ret.Ingresos Brutos de Buenos Aires" << 2;
        QTest::newRow("IVA") << kAgentePercepcion << 3 << "IVA" << 3 << "Perc.IVA" << 1;
        QTest::newRow("ganancias") << kAgenteRetencion << 4 << "Ganancias" << 0 << "Ret.Ganancias" << 1;
        QTest::newRow("tributo 5 conserva su grupo") << kAgentePercepcion << 5 << "SUSS" << 7 << "Perc.SUSS" << 7;
    }
    void concepto()
    {
        QFETCH(QString, tipo);
        QFETCH(int, tributo);
        QFETCH(QString, descripcion);
        QFETCH(int, grupo);
        QFETCH(QString, concepto);
        QFETCH(int, grupoFinal);
        QCOMPARE(ConceptoAgente(tipo, tributo, descripcion, QStringLiteral("Buenos Aires"), grupo), concepto);
        QCOMPARE(grupo, grupoFinal);
    }

    // Only whole numbers of the stored list ever reach the statement.
    void puntosDeVenta()
    {
        QCOMPARE(IdsPtosVtsNOT(QStringLiteral(",4")), QList<int> { 4 });
        QCOMPARE(IdsPtosVtsNOT(QStringLiteral("3,7) OR (1=1")), QList<int> { 3 });
        QCOMPARE(AgregarPtoVtaNOT(AgregarPtoVtaNOT(QString(), 3), 7), QStringLiteral("3,7"));
        QCOMPARE(TextoPtosVtsNOT(QStringLiteral("3,7")), QStringLiteral("0003;0007;"));
        QCOMPARE(TextoPtosVtsNOT(QStringLiteral(",4")), QStringLiteral("0004;"));
        QCOMPARE(TextoPtosVtsNOT(QStringLiteral("x")), QString());
    }

    // A new row like an existing role is refused; changed to withholding it is accepted by
    // "&Aceptar [F2]", which saves it with the own company and the user (so it stays in the list)
    // and hands its id back.
    void nuevoYAceptar()
    {
        QString concepto;
        QStringList mensajes;
        alAbrirse([&](QDialog* d) {
            hijo<QPushButton>(d, "BtnNuevo")->click();
            auto* tipo = hijo<QComboBox>(d, "CmbTipoAgente");
            tipo->setCurrentIndex(0);
            emit tipo->activated(0);
            elegir(hijo<QComboBox>(d, "CmbTributo"), 2);
            elegir(hijo<QComboBox>(d, "CmbProvincia"), 2);
            hijo<QPushButton>(d, "BtnGrabar")->click();
            mensajes = m_firma.mensajes().textos();
            m_firma.mensajes().limpiar();
            tipo->setCurrentIndex(1);
            emit tipo->activated(1);
            elegir(hijo<QComboBox>(d, "CmbTributo"), 2);
            concepto = hijo<QLineEdit>(d, "EdtConcepto")->text();
            capturarVentana(d, QStringLiteral("AgentePercsRetsGenerales"));
            d->findChild<QTabWidget*>()->setCurrentIndex(1);
            capturarVentana(d, QStringLiteral("AgentePercsRetsCondiciones"));
            hijo<QPushButton>(d, "BtnAceptar")->click();
        });
        int id = 0;
        QCOMPARE(AbrirAgentePercsRetsABM(QString(), id), int(mrOk));
        QCOMPARE(mensajes, QStringList { QStringLiteral("El Tributo ya se encuentra asignado.") });
        QCOMPARE(concepto, QStringLiteral("Ret.Ingresos Brutos de Buenos Aires"));
        QVERIFY(id > 2);
        QCOMPARE(fila(id), QStringLiteral("1|Retención|2|2|Ret.Ingresos Brutos de Buenos Aires|2|0.00|-|ana|20"));
        QCOMPARE(LeerAgentesPercRet().size(), 2);
        m_firma.ejecutar(QStringLiteral("DELETE FROM Entidades_AgentePercRet WHERE Id_AgentePercRet = %1").arg(id));
    }

    // Editing skips the duplicate test; points of sale 3 and then 7 are stored as "3,7" and shown
    // by their numbers; F2 drops pending changes and closes with OK; a missing tax is refused.
    void editar()
    {
        int llamadas = 0;
        GanchosSelectores::elegirPuntoDeVenta = [&](qint64 entidad, int& id) {
            id = ++llamadas == 1 ? 3 : 7;
            return entidad == 1 ? int(mrOk) : int(mrCancel);
        };
        QString texto;
        alAbrirse([&](QDialog* d) {
            QCOMPARE(hijo<QLineEdit>(d, "EdtPtosVtas")->text(), QStringLiteral("0004;"));
            hijo<QPushButton>(d, "BtnEdita")->click();
            hijo<QPushButton>(d, "BtnLimpiarPtosVtas")->click();
            hijo<QPushButton>(d, "BtnAgregarPtoVta")->click();
            hijo<QPushButton>(d, "BtnAgregarPtoVta")->click();
            texto = hijo<QLineEdit>(d, "EdtPtosVtas")->text();
            hijo<QDoubleSpinBox>(d, "NumPorcDefault")->setValue(2.5);
            hijo<QPushButton>(d, "BtnGrabar")->click();
            d->reject();
        });
        int id = 0;
        QCOMPARE(AbrirAgentePercsRetsABM(QString(), id), int(mrCancel));
        QCOMPARE(texto, QStringLiteral("0003;0007;"));
        QCOMPARE(fila(1), QStringLiteral("1|Percepción|2|2|Perc.Ingresos Brutos de Buenos Aires|2|2.50|3,7|ana|20"));

        alAbrirse([&](QDialog* d) {
            hijo<QPushButton>(d, "BtnEdita")->click();
            hijo<QLineEdit>(d, "EdtConcepto")->setText(QStringLiteral("Otro"));
            pulsar(d, Qt::Key_F2);
        });
        QCOMPARE(AbrirAgentePercsRetsABM(QStringLiteral("Elegir Agente"), id), int(mrOk));
        QCOMPARE(id, 1);
        QCOMPARE(fila(1), QStringLiteral("1|Percepción|2|2|Perc.Ingresos Brutos de Buenos Aires|2|2.50|3,7|ana|20"));

        alAbrirse([&](QDialog* d) {
            hijo<QPushButton>(d, "BtnNuevo")->click();
            auto* tipo = hijo<QComboBox>(d, "CmbTipoAgente");
            tipo->setCurrentIndex(1);
            emit tipo->activated(1);
            hijo<QPushButton>(d, "BtnAceptar")->click();
            QVERIFY(d->isVisible());
            pulsar(d, Qt::Key_Escape);
            QVERIFY(d->isVisible());
            pulsar(d, Qt::Key_Escape);
        });
        id = 0;
        QCOMPARE(AbrirAgentePercsRetsABM(QString(), id), int(mrCancel));
        QCOMPARE(m_firma.mensajes().textos(), QStringList { QStringLiteral("Debe asignar un Tributo.") });
        m_firma.mensajes().limpiar();
        QCOMPARE(LeerAgentesPercRet().size(), 1);
    }
};

QTEST_MAIN(TstAgentesPercRet)
#include "tst_AgentesPercRet.moc"
