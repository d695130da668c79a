// The branch and own company options as the settings screens save them, with another workstation
// changing the same rows meanwhile, and the VAT rates screen's writes.

#include "CrearBaseDatos.h"
#include "DatosCondicionesGenerales.h"
#include "DtMod.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "RegistroMensajes.h"
#include "SucursalesConf.h"
#include "TasasIVA.h"
#include "ZtWinReg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class TstSucursalesConf : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void mismoValor_data();
    void mismoValor();
    void soloSeGrabanLasColumnasEditadas();
    void pantallaNoPisaCambiosDeOtroPuesto();
    void tasasIVA();

private:
    void ejecutar(const QString& sql);
    QVariant valor(const QString& sql) { return m_db.valor(sql); }

    NvTestDb m_db { QStringLiteral("tst_succonf"), false };

    NvFirmaPrueba m_firma { m_db };
    QTemporaryDir m_dir;
    QSqlDatabase m_otra;
};

void TstSucursalesConf::ejecutar(const QString& sql)
{
    QSqlQuery q(m_db.db());
    if (!q.exec(sql))
        QFAIL(qPrintable(sql + u'\n' + q.lastError().text()));
}

void TstSucursalesConf::initTestCase()
{
    NV_REQUIRE_DB(m_db);
    QString error;
    QVERIFY2(CrearBaseDeDatosFirma(m_db.db(), m_db.nombre(), &error), qPrintable(error));
    ejecutar(QStringLiteral("USE ") + m_db.nombre());
    ejecutar("INSERT INTO Entidades (Id_Entidad, NroCUIT, CodCondIVA, RazonSocial, Estado) VALUES "
             "(5, '30111111115', 1, 'Sur SA', 20)");
    ejecutar("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, CodSucursal, Nombre, Estado) VALUES "
             "(1, 5, 'C', 'Centro', 20)");
    FijarArchivoIni(m_dir.filePath(QStringLiteral("norvaxa.ini")), QStringLiteral("Norvaxa"));
    QVERIFY(m_firma.conectarDtMod());
    QVERIFY(SetEntidadActiva(5));
    QVERIFY(SetSucursalActiva(1));
    m_otra = NvTestDb::abrirConexion(QStringLiteral("otro_puesto"), m_db.nombre());
    QVERIFY(m_otra.isOpen());
}

void TstSucursalesConf::cleanupTestCase()
{
    LiberaDtMod();
}

void TstSucursalesConf::mismoValor_data()
{
    QTest::addColumn<QVariant>("a");
    QTest::addColumn<QVariant>("b");
    QTest::addColumn<bool>("igual");
    QTest::newRow("nulo y falso") << QVariant() << QVariant(false) << true;
    QTest::newRow("nulo y cero") << QVariant(QMetaType(QMetaType::Int)) << QVariant(0) << true;
    QTest::newRow("nulo y texto vacio") << QVariant() << QVariant(QString()) << true;
    QTest::newRow("nulo y letra") << QVariant() << QVariant(QStringLiteral("P")) << false;
    QTest::newRow("decimal como texto")
        << QVariant(QStringLiteral("500.000000000")) << QVariant(500.0) << true;
    QTest::newRow("decimal distinto")
        << QVariant(QStringLiteral("500.000000000")) << QVariant(500.01) << false;
    QTest::newRow("booleano y numero") << QVariant(1) << QVariant(true) << true;
    QTest::newRow("letras") << QVariant(QStringLiteral("P")) << QVariant(QStringLiteral("D")) << false;
}

void TstSucursalesConf::mismoValor()
{
    QFETCH(QVariant, a);
    QFETCH(QVariant, b);
    QFETCH(bool, igual);
    QCOMPARE(MismoValorConf(a, b), igual);
    QCOMPARE(MismoValorConf(b, a), igual);
}

void TstSucursalesConf::soloSeGrabanLasColumnasEditadas()
{
    QVariantMap leida;
    QVERIFY(LeerFilaConf(TTablaConf::Sucursales, 1, leida));
    QSqlQuery q(m_otra);
    QVERIFY(q.exec("UPDATE Sucursales SET LimiteCtaCte = 750, Moneda = 'D' WHERE Id_Sucursal = 1"));

    // The screen hands every column it shows, most of them as they were read.
    QVariantMap editada;
    for (const QString& c : ColumnasConf(TTablaConf::Sucursales))
        editada.insert(c, leida.value(c));
    editada.insert(QStringLiteral("ChkStCritico"), true);
    QStringList cambiadas;
    QVERIFY(GrabarCambiosConf(TTablaConf::Sucursales, 1, leida, editada, &cambiadas));
    QCOMPARE(cambiadas, QStringList { QStringLiteral("ChkStCritico") });
    QCOMPARE(valor("SELECT LimiteCtaCte FROM Sucursales WHERE Id_Sucursal = 1").toDouble(), 750.0);
    QCOMPARE(valor("SELECT Moneda FROM Sucursales WHERE Id_Sucursal = 1").toString(), QStringLiteral("D"));
    QCOMPARE(valor("SELECT ChkStCritico FROM Sucursales WHERE Id_Sucursal = 1").toInt(), 1);

    // A column no screen edits is refused, and nothing is written.
    editada.insert(QStringLiteral("Nombre"), QStringLiteral("Otro"));
    editada.insert(QStringLiteral("ChkStCritico"), false);
    QVERIFY(!GrabarCambiosConf(TTablaConf::Sucursales, 1, leida, editada));
    QCOMPARE(
        valor("SELECT Nombre FROM Sucursales WHERE Id_Sucursal = 1").toString(), QStringLiteral("Centro"));
    QCOMPARE(valor("SELECT ChkStCritico FROM Sucursales WHERE Id_Sucursal = 1").toInt(), 1);
}

void TstSucursalesConf::pantallaNoPisaCambiosDeOtroPuesto()
{
    ejecutar("UPDATE Sucursales SET EmiteMensajes = FALSE, UsaGarantes = FALSE, LimiteCtaCte = 0 WHERE "
             "Id_Sucursal = 1");
    ejecutar("UPDATE Entidades SET Skin = 'Fusion' WHERE Id_Entidad = 5");
    bool visto = false;
    QTimer::singleShot(0, this, [&] {
        auto* f = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(f);
        auto* mensajes = f->findChild<QCheckBox*>(QStringLiteral("ChkEmiteMensajes"));
        QVERIFY(mensajes);
        mensajes->setChecked(true);
        // Another workstation, while this screen is open.
        QSqlQuery q(m_otra);
        QVERIFY(
            q.exec("UPDATE Sucursales SET UsaGarantes = TRUE, LimiteCtaCte = 1200 WHERE Id_Sucursal = 1"));
        QVERIFY(q.exec("UPDATE Entidades SET Skin = 'Windows' WHERE Id_Entidad = 5"));
        visto = true;
        f->findChild<QPushButton*>(QStringLiteral("BtnAceptar"))->click();
    });
    QCOMPARE(AbrirDatosCondicionesGenerales(), int(mrOk));
    QVERIFY(visto);
    QCOMPARE(valor("SELECT EmiteMensajes FROM Sucursales WHERE Id_Sucursal = 1").toInt(), 1);
    QCOMPARE(valor("SELECT UsaGarantes FROM Sucursales WHERE Id_Sucursal = 1").toInt(), 1);
    QCOMPARE(valor("SELECT LimiteCtaCte FROM Sucursales WHERE Id_Sucursal = 1").toDouble(), 1200.0);
    QCOMPARE(valor("SELECT Skin FROM Entidades WHERE Id_Entidad = 5").toString(), QStringLiteral("Windows"));
    // The central data module shows the saved row.
    QVERIFY(DtMod->SucursalBool(QStringLiteral("EmiteMensajes")));
}

void TstSucursalesConf::tasasIVA()
{
    ejecutar("DELETE FROM TasasIVA WHERE Id_Entidad = 5");
    ejecutar("INSERT INTO TasasIVA (Id_TasaIVA, Id_Entidad, Descripcion, PorcIVA, Activo) VALUES "
             "(1, 5, 'General', 21, TRUE), (2, 5, 'Reducida', 10.5, TRUE), (3, 5, 'Inactiva', 27, FALSE), "
             "(8, 5, 'Exento', 0, TRUE), (1, 6, 'Otra empresa', 21, TRUE)");
    RegistroMensajes registro;
    QTimer::singleShot(0, this, [&] {
        auto* f = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(f);
        auto* t1 = f->findChild<QDoubleSpinBox*>(QStringLiteral("EdtTasaIVA1"));
        auto* t3 = f->findChild<QDoubleSpinBox*>(QStringLiteral("EdtTasaIVA3"));
        auto* t4 = f->findChild<QDoubleSpinBox*>(QStringLiteral("EdtTasaIVA4"));
        QVERIFY(t1 && t3 && t4);
        QCOMPARE(t3->value(), 27.0);
        QVERIFY(!t3->isEnabled());
        QVERIFY(!t4->isEnabled());
        t1->setValue(19.75);
        f->findChild<QPushButton*>(QStringLiteral("BtnAceptar"))->click();
    });
    QCOMPARE(AbrirTasasIVA(), int(mrOk));
    QCOMPARE(valor("SELECT PorcIVA FROM TasasIVA WHERE Id_Entidad = 5 AND Id_TasaIVA = 1").toDouble(), 19.75);
    QCOMPARE(valor("SELECT PorcIVA FROM TasasIVA WHERE Id_Entidad = 5 AND Id_TasaIVA = 2").toDouble(), 10.5);
    QCOMPARE(valor("SELECT PorcIVA FROM TasasIVA WHERE Id_Entidad = 6 AND Id_TasaIVA = 1").toDouble(), 21.0);

    // Inactive rates and rates without a field stay as they are, even when handed a new value.
    const QList<TRTasaIVA> leidas = LeerTasasIVA(5);
    QList<TRTasaIVA> editadas = leidas;
    for (TRTasaIVA& t : editadas)
        t.PorcIVA = 5;
    QVERIFY(GrabarTasasIVA(5, leidas, editadas));
    QCOMPARE(valor("SELECT PorcIVA FROM TasasIVA WHERE Id_Entidad = 5 AND Id_TasaIVA = 3").toDouble(), 27.0);
    QCOMPARE(valor("SELECT PorcIVA FROM TasasIVA WHERE Id_Entidad = 5 AND Id_TasaIVA = 8").toDouble(), 0.0);
    QCOMPARE(valor("SELECT PorcIVA FROM TasasIVA WHERE Id_Entidad = 5 AND Id_TasaIVA = 2").toDouble(), 5.0);
}

QTEST_MAIN(TstSucursalesConf)
#include "tst_SucursalesConf.moc"
