// The movements-to-include dialog as a user answers it. Fixture points of sale: 1 "Mostrador" and
// 2 "Reparto" of own company 1; 3 "Fiscal", denied to the session user 7; 4 "Baja", deleted; 5
// "Otra" of own company 2.

#include "MovimientosAIncluir.h"
#include "MovimientosAIncluirSel.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "TiposComprobantes.h"
#include "Usuarios.h"
#include "qmkRConj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QtTest>

using Pasos = std::function<void(QDialog*)>;
Q_DECLARE_METATYPE(Pasos)

namespace {

void tildar(QDialog* d, const char* nombre)
{
    auto* c = hijo<QCheckBox>(d, nombre);
    QVERIFY(c);
    QVERIFY(c->isEnabled());
    c->click();
}

void aceptar(QDialog* d)
{
    auto* b = hijo<QPushButton>(d, "BtnAceptar");
    QVERIFY(b && b->isEnabled());
    b->click();
}

} // namespace

class TstMovimientosAIncluir : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_movsaincluir"), false };
    NvFirmaPrueba m_firma { m_db };

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1, 2), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        InicTiposComprobantes(1);
        m_firma.ejecutar(QStringLiteral(
            "INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, Id_PtoVtaClase, NroPtoVta, Descripcion, Estado) "
            "VALUES (1, 1, 1, '0001', 'Mostrador', 20), (2, 1, 1, '0002', 'Reparto', 20), "
            "(3, 1, 2, '0003', 'Fiscal', 20), (4, 1, 1, '0004', 'Baja', 22), (5, 2, 1, '0005', 'Otra', 20)"));
        m_firma.ejecutar(QStringLiteral(
            "INSERT INTO UsuariosPuntosDeVentasDenegados (Id_Usuario, Id_PtoVta) VALUES (7, 3)"));
        UsuarioActivo.IdUsuario = 7;
        UsuarioActivo.FiltraSisXEntActiva = true;
        UsuarioActivo.FiltraSisXSucActiva = true;
    }
    void cleanupTestCase()
    {
        UsuarioActivo = TRUsuario {};
        m_firma.liberar();
    }
    void init() { m_firma.mensajes().limpiar(); }
    void cleanup() { m_firma.verificarSinMensajes(); }

    void movimientos_data()
    {
        QTest::addColumn<Pasos>("pasos");
        QTest::addColumn<QString>("conjunto");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("ptos");

        const QString ventas = ConjuntoBytesATexto(SCVentas);
        QTest::newRow("comprados, con los puntos de venta elegidos antes")
            << Pasos([](QDialog* d) {
                   tildar(d, "cxChkBoxVendidos");
                   tildar(d, "ChkBxAllPtsVts");
                   tildar(d, "cxChkBoxVendidos");
                   tildar(d, "cxChkBoxComprados");
                   aceptar(d);
               })
            << ConjuntoBytesATexto(SCCompras) << QStringLiteral("Comprados") << QString();
        QTest::newRow("vendidos y presupuestados")
            << Pasos([](QDialog* d) {
                   tildar(d, "cxChkBoxVendidos");
                   tildar(d, "cxChkBoxPresupuestados");
                   QVERIFY(!hijo<QCheckBox>(d, "cxChkBoxComprados")->isEnabled());
                   aceptar(d);
               })
            << ventas + u',' + ConjuntoBytesATexto(SCPedidosPresupuestos) << QStringLiteral("Vendidos+Presu")
            << QString();
        QTest::newRow("remitos solos, por F2")
            << Pasos([](QDialog* d) {
                   tildar(d, "cxChkBoxRemitidos");
                   QCOMPARE(hijo<QCheckBox>(d, "cxChkBoxRemitidos")->text(), QStringLiteral("Remitos"));
                   QTest::keyClick(d, Qt::Key_F2);
               })
            << ConjuntoBytesATexto(SCRemitos) << QStringLiteral("Remitos") << QString();
        // Only the user's points of sale, all ticked; one unticked leaves the list.
        QTest::newRow("vendidos en los puntos de venta del usuario")
            << Pasos([](QDialog* d) {
                   tildar(d, "cxChkBoxVendidos");
                   QCOMPARE(d->height(), 277);
                   tildar(d, "ChkBxAllPtsVts");
                   auto* combo = hijo<QComboBox>(d, "cxChkCboBxPtoVta");
                   QVERIFY(combo->isEnabled());
                   QCOMPARE(combo->count(), 2);
                   QCOMPARE(combo->itemText(0), QStringLiteral("Mostrador"));
                   QCOMPARE(combo->itemText(1), QStringLiteral("Reparto"));
                   for (int i = 0; i < 2; ++i)
                       QCOMPARE(combo->itemData(i, Qt::CheckStateRole).toInt(), int(Qt::Checked));
                   aceptar(d);
               })
            << ventas << QStringLiteral("Vendidos") << QStringLiteral("1,2");
        QTest::newRow("un punto de venta destildado")
            << Pasos([](QDialog* d) {
                   tildar(d, "cxChkBoxVendidos");
                   tildar(d, "ChkBxAllPtsVts");
                   auto* combo = hijo<QComboBox>(d, "cxChkCboBxPtoVta");
                   static_cast<QStandardItemModel*>(combo->model())->item(0)->setCheckState(Qt::Unchecked);
                   pulsar(d, Qt::Key_Return);
               })
            << ventas << QStringLiteral("Vendidos") << QStringLiteral("2");
    }
    void movimientos()
    {
        QFETCH(Pasos, pasos);
        QFETCH(QString, conjunto);
        QFETCH(QString, titulo);
        QFETCH(QString, ptos);
        QString c, t, p = QStringLiteral("sucio");
        alAbrirse(pasos);
        QCOMPARE(SeleccionarMovimientosAIncluir(c, t, p), int(mrOk));
        QCOMPARE(c, conjunto);
        QCOMPARE(t, titulo);
        QCOMPARE(p, ptos);
    }

    // With no kind ticked neither "Aceptar", Enter nor F2 confirms.
    void sinTipoNoConfirma()
    {
        bool abierto = false;
        alAbrirse([&](QDialog* d) {
            tildar(d, "cxChkBoxVendidos");
            tildar(d, "cxChkBoxVendidos");
            QVERIFY(!hijo<QPushButton>(d, "BtnAceptar")->isEnabled());
            QTest::keyClick(d, Qt::Key_F2);
            QTest::keyClick(d, Qt::Key_Return);
            abierto = d->isVisible();
            d->reject();
        });
        QString c, t, p;
        QCOMPARE(SeleccionarMovimientosAIncluir(c, t, p), int(mrCancel));
        QVERIFY(abierto);
        QVERIFY(c.isEmpty() && t.isEmpty());
    }

    // The reduced form: only the points of sale, confirmable at once.
    void soloPuntosDeVenta()
    {
        alAbrirse([](QDialog* d) {
            QCOMPARE(d->height(), 132);
            QVERIFY(!hijo<QCheckBox>(d, "cxChkBoxVendidos")->isVisible());
            QVERIFY(hijo<QComboBox>(d, "cxChkCboBxPtoVta")->isVisible());
            tildar(d, "ChkBxAllPtsVts");
            aceptar(d);
        });
        QString p;
        QCOMPARE(SeleccionarPtosVtaAIncluir(p), int(mrOk));
        QCOMPARE(p, QStringLiteral("1,2"));
    }

    // The title and codes as the kinds add up, the delivery notes after the sales.
    void armado()
    {
        QString c, t;
        ArmaMovimientosAIncluir({ true, false, true, false }, QStringLiteral("Remitos"), c, t);
        QCOMPARE(t, QStringLiteral("Vendidos+Remitos"));
        QCOMPARE(c, ConjuntoBytesATexto(SCVentas) + u',' + ConjuntoBytesATexto(SCRemitos));
    }
};

QTEST_MAIN(TstMovimientosAIncluir)
#include "tst_MovimientosAIncluir.moc"
