// Keeping the sales directives against a firm database: a new directive, its associations and the
// per-article values, and the screen's tree.

#include "DirectivasDeVentasABM.h"
#include "DirectivasVentas.h"
#include "GanchosOperaciones.h"
#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

class TstDirectivasVentas : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_firma.liberar(); }
    void init();
    void cleanup() { m_firma.verificarSinMensajes(); }

    void nuevaAplicaATodos();
    void quitarUltimoClienteVuelveATodos();
    void valoresPorParametro_data();
    void valoresPorParametro();
    void pantalla();

private:
    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    qint64 filaArticulo(int idDirectiva)
    {
        return valor(
            QStringLiteral("SELECT Id_DirectivaArt FROM DirectivasDeVentasArticulos WHERE Id_Directiva = %1")
                .arg(idDirectiva))
            .toLongLong();
    }

    NvTestDb m_db { QStringLiteral("tst_directivas"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
};

void TstDirectivasVentas::initTestCase()
{
    NV_REQUIRE_DB(m_db);
    QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
    QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
    m_firma.ejecutar("INSERT INTO Empresas (Id_Empresa, Codigo, Nombre) VALUES (1, 'C1', 'Cliente Uno'), "
                     "(2, 'C2', 'Cliente Dos')");
    m_firma.ejecutar("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, Estado) VALUES "
                     "(1, 1, 'A1', 'Aceite', 20)");
    QVERIFY(m_firma.conectarDtMod());
    QVERIFY(m_firma.activar(1, 1));
}

void TstDirectivasVentas::init()
{
    for (const char* t :
        { "DirectivasDeVentas", "DirectivasDeVentasEmpresas", "DirectivasDeVentasArticulos" })
        m_firma.ejecutar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    m_msj.limpiar();
}

void TstDirectivasVentas::nuevaAplicaATodos()
{
    QCOMPARE(NuevaDirectiva(QStringLiteral("  ")), 0);
    QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("Debe establecer un nombre para la DirVítica") });
    m_msj.limpiar();
    const int id = NuevaDirectiva(QStringLiteral("Directiva 1"));
    QVERIFY(id != 0);
    TRDirectivaVenta d;
    QVERIFY(LeerDirectiva(id, d));
    QVERIFY(d.AplicaATodosEmp && d.AplicaATodosVendedor && d.AplicaATodosArt && d.AplicaATodosPtosVts);
    QCOMPARE(d.IdPlazo, quint8(0));
    QCOMPARE(d.IdDirectVenParam, quint8(0));
    QCOMPARE(valor(QStringLiteral("SELECT CONCAT(Id_Entidad, '|', Estado, '|', FechoInicio = CURDATE()) FROM "
                                  "DirectivasDeVentas WHERE Id_Directiva = %1")
                       .arg(id))
                 .toString(),
        QStringLiteral("1|20|1"));
}

void TstDirectivasVentas::quitarUltimoClienteVuelveATodos()
{
    const int id = NuevaDirectiva(QStringLiteral("Clientes"));
    TRDirectivaVenta d;
    QVERIFY(LeerDirectiva(id, d));
    d.AplicaATodosEmp = false;
    QVERIFY(GrabarDirectiva(d));
    // An id that names no company is not associated.
    QVERIFY(AsociarEmpresasDirectiva(id, QStringLiteral("1,2,99")));
    QList<qint64> filas;
    for (const QVariant& v : { valor("SELECT MIN(Id_DirectivaEmp) FROM DirectivasDeVentasEmpresas"),
             valor("SELECT MAX(Id_DirectivaEmp) FROM DirectivasDeVentasEmpresas") })
        filas << v.toLongLong();
    QCOMPARE(valor("SELECT COUNT(*) FROM DirectivasDeVentasEmpresas").toInt(), 2);
    QVERIFY(QuitarEmpresaDirectiva(id, filas[0]));
    QVERIFY(LeerDirectiva(id, d));
    QVERIFY(!d.AplicaATodosEmp);
    QVERIFY(QuitarEmpresaDirectiva(id, filas[1]));
    QVERIFY(LeerDirectiva(id, d));
    QVERIFY(d.AplicaATodosEmp);
}

void TstDirectivasVentas::valoresPorParametro_data()
{
    QTest::addColumn<int>("parametro");
    QTest::addColumn<int>("tipoElegido");
    QTest::addColumn<bool>("cambia");
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("sin parametro") << 0 << 0 << false << QStringLiteral("|0|0")
                                   << QStringLiteral("Directiva sin parametros.");
    QTest::newRow("importe") << 1 << 0 << true << QStringLiteral("1500.50|0|0") << QString();
    QTest::newRow("tipo de precio 127 como 2")
        << 7 << 127 << true << QStringLiteral("1500.50|2|0") << QString();
    QTest::newRow("tipo de precio 4") << 7 << 4 << true << QStringLiteral("1500.50|4|0") << QString();
    QTest::newRow("descuento por cantidad") << 8 << 0 << true << QStringLiteral("1500.50|0|12") << QString();
    QTest::newRow("saldo de cuenta sin valor") << 3 << 0 << false << QStringLiteral("|0|0") << QString();
}

void TstDirectivasVentas::valoresPorParametro()
{
    QFETCH(int, parametro);
    QFETCH(int, tipoElegido);
    QFETCH(bool, cambia);
    QFETCH(QString, guardado);
    QFETCH(QString, mensaje);
    const int id = NuevaDirectiva(QStringLiteral("Valores"));
    QVERIFY(AsociarArticulosDirectiva(id, QStringLiteral("1")));
    QStringList titulos;
    TDialogosValoresDirectiva d;
    d.numero = [&titulos](const QString& titulo, double& v) {
        titulos << titulo;
        v = titulo.startsWith(QStringLiteral("Aplicar")) ? 12 : 1500.5;
        return true;
    };
    d.tipoPrecio = [tipoElegido](quint8& tipo) {
        tipo = quint8(tipoElegido);
        return true;
    };
    QCOMPARE(CambiarValoresArticuloDirectiva(quint8(parametro), filaArticulo(id), d), cambia);
    QCOMPARE(
        valor(QStringLiteral(
                  "SELECT CONCAT(IFNULL(REPLACE(ValorVariant, ',', '.'), ''), '|', IFNULL(TipoPrecio, 0), "
                  "'|', CAST(IFNULL(Porcentaje, 0) AS SIGNED)) FROM DirectivasDeVentasArticulos "
                  "WHERE Id_Directiva = %1")
                  .arg(id))
            .toString(),
        guardado);
    QCOMPARE(m_msj.textos(), mensaje.isEmpty() ? QStringList() : QStringList { mensaje });
    m_msj.limpiar();
    if (parametro == 8)
        QCOMPARE(titulos,
            (QStringList {
                QStringLiteral("Hasta superar la Cantidad"), QStringLiteral("Aplicar descuento %") }));
}

void TstDirectivasVentas::pantalla()
{
    const int primera = NuevaDirectiva(QStringLiteral("Tope de importe"));
    const int segunda = NuevaDirectiva(QStringLiteral("Sin descuentos"));
    TRDirectivaVenta d;
    QVERIFY(LeerDirectiva(segunda, d));
    d.AplicaATodosArt = false;
    QVERIFY(GrabarDirectiva(d));
    QVERIFY(AsociarArticulosDirectiva(segunda, QStringLiteral("1")));
    bool visto = false;
    alAbrirse([&](QDialog* dlg) {
        auto* arbol = hijo<QTreeWidget>(dlg, "Arbol");
        QCOMPARE(arbol->topLevelItem(0)->childCount(), 2);
        QCOMPARE(arbol->topLevelItem(0)->child(0)->text(0), QStringLiteral("Tope de importe"));
        arbol->setCurrentItem(arbol->topLevelItem(0)->child(1));
        auto* pestanias = dlg->findChild<QTabWidget*>();
        // Only the articles are listed for the second directive.
        QVERIFY(!pestanias->isTabVisible(0));
        QVERIFY(pestanias->isTabVisible(2));
        capturarVentana(dlg, QStringLiteral("directivas-de-ventas"));
        visto = true;
        dlg->reject();
    });
    int id = primera;
    QCOMPARE(AbrirDirectivasDeVentasABM(QString(), 0, id), int(mrCancel));
    QVERIFY(visto);
}

QTEST_MAIN(TstDirectivasVentas)
#include "tst_DirectivasVentas.moc"
