// The small dialogs of a purchase's save driven offscreen against a firm database made by the
// program's own scripts: the price-update choice with its tick rules, the perception and non-taxed
// concept pickers, and the scripted answers the editor's core gets in tests.

#include "DlgComun.h"
#include "DlgPercepciones.h"
#include "FactDlgPreciosCompras.h"
#include "InteraccionFacturador.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QtTest>

Q_DECLARE_METATYPE(TROtrosTributos)

class TstDialogosCompras : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_dlgcompras"), false };
    NvFirmaPrueba m_firma { m_db };

    QString provincia(int id)
    {
        return m_db.valor(QStringLiteral("SELECT Provincia FROM zttables.Provincias WHERE Id_Provincia = %1").arg(id))
            .toString();
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
    }
    void cleanupTestCase() { m_firma.liberar(); }
    void init() { m_firma.mensajes().limpiar(); }
    void cleanup() { m_firma.verificarSinMensajes(); }

    // A new row: the tax type (and for Ingresos Brutos the province) names the concept, leaving the
    // percentage computes the amount from the base, and OK hands the row over as a perception.
    void eligeOtroTributo_data()
    {
        QTest::addColumn<bool>("percepcion");
        QTest::addColumn<int>("tributo");
        QTest::addColumn<int>("prov");
        QTest::addColumn<double>("porc");
        QTest::addColumn<QString>("concepto"); // %1: the province's name
        QTest::addColumn<int>("grupo");
        QTest::addColumn<double>("importe");
        QTest::addColumn<bool>("conProvincia"); // the province line shows
        QTest::newRow("Ingresos Brutos of a province") << true << 2 << 3 << 3.0 << "Ingresos Brutos %1" << 2 << 30.0
                                                       << true;
        QTest::newRow("IVA") << true << 3 << 0 << 10.5 << "Perc. IVA" << 3 << 105.0 << false;
        QTest::newRow("Ganancias") << true << 4 << 0 << 2.0 << "Perc. Ganancias" << 4 << 20.0 << false;
        QTest::newRow("non-taxed concept") << false << 7 << 0 << 1.0 << "Conceptos NoGravados" << 0 << 10.0 << false;
    }
    void eligeOtroTributo()
    {
        QFETCH(bool, percepcion);
        QFETCH(int, tributo);
        QFETCH(int, prov);
        QFETCH(double, porc);
        QFETCH(QString, concepto);
        QFETCH(int, grupo);
        QFETCH(double, importe);
        QFETCH(bool, conProvincia);
        QString titulo;
        bool provinciaVisible = false;
        alAbrirse([&](QDialog* d) {
            titulo = d->windowTitle();
            auto* t = hijo<QComboBox>(d, "cbTributo");
            QCOMPARE(t->currentIndex(), -1);
            t->setCurrentIndex(t->findData(tributo));
            emit t->activated(t->currentIndex());
            if (auto* p = d->findChild<QComboBox*>(QStringLiteral("cbProvincia"))) {
                provinciaVisible = p->isVisibleTo(d);
                if (prov) {
                    p->setCurrentIndex(p->findData(prov));
                    emit p->activated(p->currentIndex());
                }
            }
            auto* e = hijo<QDoubleSpinBox>(d, "edPorc");
            e->setValue(porc);
            emit e->editingFinished();
            pulsar(d, Qt::Key_F2);
        });
        TROtrosTributos t;
        t.BaseImp = 1000;
        t.IdAgentePercRet = 77; // not the record's to keep for a new row
        const int r = percepcion ? AbrirDlgPercepciones(QString(), t) : AbrirDlgConceptosNoGravados(QString(), t);
        QCOMPARE(r, int(mrOk));
        QCOMPARE(titulo,
            percepcion ? QStringLiteral("Seleccione la Percepción") : QStringLiteral("Seleccione el Concepto No Gravado"));
        QCOMPARE(provinciaVisible, conProvincia);
        QCOMPARE(t.Concepto, concepto.contains(u'%') ? concepto.arg(provincia(prov)) : concepto);
        QCOMPARE(int(t.IdTipoAnticipoTributo), 1);
        QCOMPARE(int(t.IdTributo), tributo);
        QCOMPARE(int(t.IdGrupoAFIP), grupo);
        QCOMPARE(int(t.IdProv), prov);
        QCOMPARE(int(t.IdAgentePercRet), 0);
        QCOMPARE(t.Porc, porc);
        QCOMPARE(t.BaseImp, 1000.0);
        QCOMPARE(t.Importe, importe);
    }

    // A record with a tax type is shown as it stands and comes back whole on OK; cancelling leaves
    // any record untouched.
    void registroExistente()
    {
        TROtrosTributos t;
        t.IdTributo = 2;
        t.IdProv = 5;
        t.IdGrupoAFIP = 2;
        t.IdAgentePercRet = 9;
        t.Concepto = QStringLiteral("Ingresos Brutos propio");
        t.Porc = 2.5;
        t.BaseImp = 400;
        t.Importe = 10;
        QStringList vistos;
        alAbrirse([&](QDialog* d) {
            vistos << hijo<QComboBox>(d, "cbTributo")->currentText() << hijo<QComboBox>(d, "cbProvincia")->currentText()
                   << hijo<QLineEdit>(d, "edConcepto")->text()
                   << QString::number(hijo<QDoubleSpinBox>(d, "edPorc")->value())
                   << QString::number(hijo<QDoubleSpinBox>(d, "edBaseImp")->value())
                   << QString::number(hijo<QDoubleSpinBox>(d, "edImporte")->value());
            pulsar(d, Qt::Key_F2);
        });
        TROtrosTributos r = t;
        QCOMPARE(AbrirDlgPercepciones(QStringLiteral("Percepción sufrida"), r), int(mrOk));
        QCOMPARE(vistos,
            (QStringList { "Ingresos Brutos", provincia(5), "Ingresos Brutos propio", "2.5", "400", "10" }));
        t.IdTipoAnticipoTributo = 1;
        QCOMPARE(r, t);

        for (bool percepcion : { true, false }) {
            alAbrirse([](QDialog* d) {
                auto* c = hijo<QComboBox>(d, "cbTributo");
                c->setCurrentIndex(0);
                emit c->activated(0);
                pulsar(d, Qt::Key_Escape);
            });
            TROtrosTributos antes = r;
            QCOMPARE(percepcion ? AbrirDlgPercepciones(QString(), r) : AbrirDlgConceptosNoGravados(QString(), r),
                int(mrCancel));
            QCOMPARE(r, antes);
        }
    }

    // Each row: the boxes clicked in order (by object name), how the dialog is closed, the modal
    // result and the three outputs.
    void preciosCompras_data()
    {
        QTest::addColumn<QStringList>("clics");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<QList<bool>>("salida");
        QTest::newRow("as it opens") << QStringList {} << int(Qt::Key_F2) << int(mrOk) << QList<bool> { true, false, false };
        QTest::newRow("every box cleared") << QStringList { "cxChkBxUpLstCompra" } << int(Qt::Key_F2) << int(mrOk)
                                           << QList<bool> { false, false, false };
        QTest::newRow("weighting ticks the purchase price")
            << QStringList { "cxChkBxUpLstCompra", "cxChkBxUpLstPondCompra" } << int(Qt::Key_F2) << int(mrOk)
            << QList<bool> { true, true, false };
        QTest::newRow("sale prices tick the purchase price")
            << QStringList { "cxChkBxUpLstCompra", "cxChkBxUpPreciosVenta" } << int(Qt::Key_F2) << int(mrOk)
            << QList<bool> { true, false, true };
        QTest::newRow("unticking leaves the purchase price")
            << QStringList { "cxChkBxUpPreciosVenta", "cxChkBxUpPreciosVenta" } << int(Qt::Key_F2) << int(mrOk)
            << QList<bool> { true, false, false };
        QTest::newRow("purchase price cleared after weighting")
            << QStringList { "cxChkBxUpLstPondCompra", "cxChkBxUpLstCompra" } << int(Qt::Key_F2) << int(mrOk)
            << QList<bool> { false, true, false };
        QTest::newRow("cancelled") << QStringList { "cxChkBxUpPreciosVenta" } << int(Qt::Key_Escape) << int(mrCancel)
                                   << QList<bool> { false, false, false };
    }
    void preciosCompras()
    {
        QFETCH(QStringList, clics);
        QFETCH(int, tecla);
        QFETCH(int, resultado);
        QFETCH(QList<bool>, salida);
        QString titulo;
        alAbrirse([&](QDialog* d) {
            titulo = d->windowTitle();
            for (const QString& c : clics)
                QTest::mouseClick(hijo<QCheckBox>(d, qPrintable(c)), Qt::LeftButton);
            pulsar(d, Qt::Key(tecla));
        });
        bool compra = true, ponderando = true, ventas = true;
        QCOMPARE(AbrirFactDlgPreciosCompras(compra, ponderando, ventas), resultado);
        QCOMPARE(titulo, QStringLiteral("Actualizar Precios"));
        QCOMPARE((QList<bool> { compra, ponderando, ventas }), salida);
    }

    // The script answers the verifier with a bool and the price choice with three bools; a missing
    // or invalid answer cancels and clears the outputs.
    void guionCompras()
    {
        TInteraccionGuion g;
        g.responder(true);
        g.responder(QVariantList { true, false, true });
        g.responder(QVariant());
        QVERIFY(g.verificarTotalesCompra(1));
        bool a = false, b = true, c = false;
        QVERIFY(g.elegirActualizarPrecios(a, b, c));
        QCOMPARE((QList<bool> { a, b, c }), (QList<bool> { true, false, true }));
        a = b = c = true;
        QVERIFY(!g.elegirActualizarPrecios(a, b, c));
        QCOMPARE((QList<bool> { a, b, c }), (QList<bool> { false, false, false }));
        QVERIFY(!g.verificarTotalesCompra(1));
        QCOMPARE(g.preguntas(),
            (QStringList { "Verifique los Totales del Comprobante", "Actualizar Precios", "Actualizar Precios",
                "Verifique los Totales del Comprobante" }));
    }
};

QTEST_MAIN(TstDialogosCompras)
#include "tst_DialogosCompras.moc"
