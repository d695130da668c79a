// The branch screen on a firm database made by the program's own scripts, with the workstation's
// values in a scratch scope of their own.

#include "DtMod.h"
#include "DtModSucursales.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "RegistroEntidad.h"
#include "SucursalesABM.h"
#include "ZtWinReg.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QtTest>

namespace {

const QString kOrg = QStringLiteral("NorvaxaPruebas");
const QString kApp = QStringLiteral("tst_SucursalesABM");

} // namespace

class TstSucursalesABM : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_sucursales"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_mensajes = m_firma.mensajes();

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QString fila(int id)
    {
        return m_db
            .valor(QStringLiteral("SELECT CONCAT_WS('|', Id_Entidad, Nombre, TituloPantalla, Direccion, Localidad, "
                                  "CodigoProvincia, CodPostal, IFNULL(Titulo1, '')) FROM Sucursales "
                                  "WHERE Id_Sucursal = %1")
                       .arg(id))
            .toString();
    }
    int cuenta(const QString& sql) { return m_db.valor(sql).toInt(); }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1, 2), qPrintable(m_firma.error()));
        ejecutar(QStringLiteral("UPDATE Entidades SET Direccion = 'Mitre 120', Localidad = 'Lanús', "
                                "CodigoProvincia = 1, CodPostal = '1824' WHERE Id_Entidad = 2"));
        QStandardPaths::setTestModeEnabled(true);
        FijarAlcanceRegistro(kOrg, kApp);
        CrearZtWinReg();
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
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

    void init() { m_mensajes.limpiar(); }
    void cleanup() { m_firma.verificarSinMensajes(); }

    // A company without a branch gets one at once, named after the active own company, with the
    // company's address; cancelling keeps it, as it was stored before anything was typed.
    void empresaSinSucursalCreaUnaAlAbrir()
    {
        QCOMPARE(cuenta(QStringLiteral("SELECT COUNT(*) FROM Sucursales WHERE Id_Entidad = 2")), 0);
        QString enPantalla;
        bool editable = false;
        alAbrirse([&](QDialog* d) {
            enPantalla = hijo<QLineEdit>(d, "EdNombre")->text();
            editable = d->findChild<QGroupBox*>()->isEnabled();
            pulsar(d, Qt::Key_Escape);
        });
        int id = 0;
        QCOMPARE(AbrirSucursalesABM(id, 2), int(mrCancel));
        QCOMPARE(id, 0);
        QSqlQuery q(m_db.db());
        QVERIFY(q.exec(QStringLiteral("SELECT Id_Sucursal FROM Sucursales WHERE Id_Entidad = 2")));
        QVERIFY(q.next());
        const int nueva = q.value(0).toInt();
        QVERIFY(!q.next());
        QCOMPARE(fila(nueva), QStringLiteral("2|Ferretería Sur SA|Ferretería Sur SA|Mitre 120|Lanús|1|1824|"));
        QCOMPARE(enPantalla, QStringLiteral("Ferretería Sur SA"));
        QVERIFY(editable);
    }

    // Branch 0 shows the first; OK answers the branch shown and makes its workstation key. An
    // edit is stored on OK and dropped on cancel.
    void abrirEditarYAceptar()
    {
        ejecutar(QStringLiteral("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre, Estado) VALUES "
                                "(40, 1, 'NORTE', 20), (41, 1, 'BORRADA', 22)"));
        const QString clave = TZTWinReg::ClaveSucursal(1, 1);
        ZtWinReg->BorrarClave(clave);

        QString primera;
        alAbrirse([&](QDialog* d) {
            primera = hijo<QLineEdit>(d, "EdCodSucursal")->text();
            pulsar(d, Qt::Key_F2);
        });
        int id = 0;
        QCOMPARE(AbrirSucursalesABM(id, 1), int(mrOk));
        QCOMPARE(id, 1);
        QCOMPARE(primera, QStringLiteral("CENTRO"));
        QVERIFY(ZtWinReg->ExisteClave(clave));

        const auto editar = [&](int idAbrir, const QString& titulo, Qt::Key tecla) {
            alAbrirse([=](QDialog* d) {
                hijo<QPushButton>(d, "BtnEdita")->click();
                hijo<QLineEdit>(d, "EdTitulo1")->setText(titulo);
                pulsar(d, tecla);
            });
            int nro = idAbrir;
            return AbrirSucursalesABM(nro, 1) == mrOk ? nro : -1;
        };
        QCOMPARE(editar(40, QStringLiteral("Listado Norte"), Qt::Key_F2), 40);
        QVERIFY(fila(40).endsWith(QStringLiteral("|Listado Norte")));
        QCOMPARE(editar(40, QStringLiteral("No va"), Qt::Key_Escape), -1);
        QVERIFY(fila(40).endsWith(QStringLiteral("|Listado Norte")));
        ejecutar(QStringLiteral("DELETE FROM Sucursales WHERE Id_Sucursal IN (40, 41)"));
    }

    // The printer of report slot 1 that is no longer installed falls back to the first one and the
    // slot is reset; the folder box writes the general forms folder as it changes.
    void impresoraInvalidaYCarpeta()
    {
        ZtWinReg->WRegSetPrinterIndex(1, 200);
        const QString carpeta = QDir::tempPath() + QStringLiteral("/formularios_nv");
        QString hint;
        alAbrirse([&](QDialog* d) {
            hint = hijo<QPushButton>(d, "BtnImpresora")->toolTip();
            auto* caja = hijo<QLineEdit>(d, "EdCarpetaFormularios");
            caja->setText(carpeta);
            emit caja->editingFinished();
            pulsar(d, Qt::Key_Escape);
        });
        int id = 1;
        AbrirSucursalesABM(id, 1);
        QCOMPARE(ZtWinReg->WRegGetPrinterIndex(1), quint8(0));
        QVERIFY2(hint.startsWith(QStringLiteral("Impresora predeterminada para informes : \"")), qPrintable(hint));
        QCOMPARE(RegGetDefaultFormsPath(), carpeta + QDir::separator());
    }

    void indiceDeImpresora_data()
    {
        QTest::addColumn<QStringList>("impresoras");
        QTest::addColumn<int>("guardado");
        QTest::addColumn<int>("valido");
        const QStringList dos { "Laser", "Ticket" };
        QTest::newRow("instalada") << dos << 1 << 1;
        QTest::newRow("ya no existe") << dos << 2 << 0;
        QTest::newRow("sin impresoras") << QStringList() << 0 << 0;
    }

    void indiceDeImpresora()
    {
        QFETCH(QStringList, impresoras);
        QFETCH(int, guardado);
        QFETCH(int, valido);
        QCOMPARE(int(IndiceImpresoraValido(impresoras, quint8(guardado))), valido);
    }

    // The key is a signed TINYINT: with branch 127 in the database a new one is refused with a
    // message and nothing is written; below it, the new branch's id comes from the insert itself.
    void maximoDeSucursales()
    {
        const int antes = cuenta(QStringLiteral("SELECT COUNT(*) FROM Sucursales"));
        const int nueva = NuevaSucursalABM(1);
        QVERIFY(nueva > 1);
        QVERIFY(fila(nueva).startsWith(QStringLiteral("1|Ferretería Sur SA|")));
        ejecutar(QStringLiteral("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre, Estado) VALUES "
                                "(127, 2, 'ULTIMA', 20)"));
        QCOMPARE(NuevaSucursalABM(1), 0);
        QCOMPARE(m_mensajes.textos(), QStringList { kSucursalesMaximo });
        QCOMPARE(cuenta(QStringLiteral("SELECT COUNT(*) FROM Sucursales")), antes + 2);
        m_mensajes.limpiar();
        ejecutar(QStringLiteral("DELETE FROM Sucursales WHERE Id_Sucursal IN (127, %1)").arg(nueva));
    }
};

QTEST_MAIN(TstSucursalesABM)
#include "tst_SucursalesABM.moc"
