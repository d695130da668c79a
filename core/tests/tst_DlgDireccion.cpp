// The address dialog over the server's shared lists of provinces, localities and countries.

#include "DlgDireccion.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "qmkAppMessage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

namespace {

QComboBox* Combo(QDialog* d, const char* nombre)
{
    return d->findChild<QComboBox*>(QLatin1String(nombre));
}

QStringList Items(QComboBox* c)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}

// The province chosen as the user does.
void ElegirProvincia(QDialog* d, const QString& nombre)
{
    QComboBox* c = Combo(d, "CmbProvincia");
    const int i = c->findText(nombre);
    QVERIFY(i >= 0);
    c->setCurrentIndex(i);
    emit c->activated(i);
}

} // namespace

class TstDlgDireccion : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_dlgdir"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        // Localities of Catamarca and one of Capital Federal, which the dialog never lists; ids far
        // from any other test's rows of the shared table.
        m_firma.ejecutar(QStringLiteral("DELETE FROM zttables.Localidades WHERE Id_Localidad BETWEEN 990001 AND 990004"));
        m_firma.ejecutar(QStringLiteral(
            "INSERT INTO zttables.Localidades (Id_Localidad, Id_Provincia, Localidad) VALUES "
            "(990001, 3, 'Tinogasta'), (990002, 3, 'Andalgalá'), (990003, 3, 'Belén'), (990004, 1, 'Palermo')"));
        m_firma.ejecutar(QStringLiteral("INSERT INTO zttables.afip_paises (Codigo, Denominacion, Pais) "
                                        "SELECT 225, 'URUGUAY', 'URUGUAY' FROM DUAL WHERE NOT EXISTS "
                                        "(SELECT 1 FROM zttables.afip_paises WHERE Codigo = 225)"));
    }
    void cleanupTestCase()
    {
        if (!m_db.ok())
            return;
        m_firma.ejecutar(QStringLiteral("DELETE FROM zttables.Localidades WHERE Id_Localidad BETWEEN 990001 AND 990004"));
        m_firma.liberar();
    }
    void init() { m_msj.limpiar(); }

    // Opens on Capital Federal with no localities and on Argentina; another province lists its
    // localities by name with the first chosen, and Capital Federal again empties the list.
    void listas()
    {
        alAbrirse([&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Ingrese Dirección"));
            QVERIFY(EnterComoTabActivo());
            QCOMPARE(Combo(d, "CmbProvincia")->currentText(), QStringLiteral("Capital Federal"));
            QCOMPARE(Combo(d, "CmbLocalidad")->count(), 0);
            QCOMPARE(Combo(d, "CmbPais")->currentText(), QStringLiteral("ARGENTINA"));
            QVERIFY(Items(Combo(d, "CmbPais")).contains(QStringLiteral("URUGUAY")));

            ElegirProvincia(d, QStringLiteral("Catamarca"));
            QCOMPARE(Items(Combo(d, "CmbLocalidad")), QStringList({ "Andalgalá", "Belén", "Tinogasta" }));
            QCOMPARE(Combo(d, "CmbLocalidad")->currentText(), QStringLiteral("Andalgalá"));
            ElegirProvincia(d, QStringLiteral("Capital Federal"));
            QCOMPARE(Combo(d, "CmbLocalidad")->count(), 0);
            QCOMPARE(Combo(d, "CmbLocalidad")->currentText(), QString());
            pulsar(d, Qt::Key_Escape);
        });
        QString calle = QStringLiteral("antes"), numero, pais, localidad, provincia;
        const bool enterAntes = EnterComoTabActivo();
        QCOMPARE(AbrirDlgDireccion(QString(), calle, numero, pais, localidad, provincia), int(mrCancel));
        QCOMPARE(calle, QStringLiteral("antes"));
        QCOMPARE(EnterComoTabActivo(), enterAntes);
    }

    void aceptar_data()
    {
        QTest::addColumn<QString>("calle");
        QTest::addColumn<QString>("altura");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("foco");
        QTest::newRow("sin calle") << "" << "100" << "Debe especificar una dirección." << "EdtCalle";
        QTest::newRow("sin altura") << "rivadavia" << "" << "Debe una altura para dirección." << "EdtAltura";
        QTest::newRow("completa") << "rivadavia" << "1200" << "" << "";
    }

    // OK checks street and number; on OK the caller gets the five texts as shown, the street with
    // its first letter in upper case once it is left.
    void aceptar()
    {
        QFETCH(QString, calle);
        QFETCH(QString, altura);
        QFETCH(QString, mensaje);
        QFETCH(QString, foco);
        QString focoVisto;
        alAbrirse([&](QDialog* d) {
            auto* edtCalle = d->findChild<QLineEdit*>(QStringLiteral("EdtCalle"));
            auto* edtAltura = d->findChild<QLineEdit*>(QStringLiteral("EdtAltura"));
            edtCalle->setFocus();
            QTest::keyClicks(edtCalle, calle);
            edtAltura->setFocus();
            QTest::keyClicks(edtAltura, altura);
            ElegirProvincia(d, QStringLiteral("Catamarca"));
            Combo(d, "CmbLocalidad")->setCurrentIndex(2);
            pulsar(d, Qt::Key_F2);
            if (!mensaje.isEmpty()) {
                QVERIFY(d->isVisible());
                focoVisto = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
                pulsar(d, Qt::Key_Escape);
            }
        });
        QString c, n, pais, localidad, provincia;
        const int r = AbrirDlgDireccion(QStringLiteral("Buscar"), c, n, pais, localidad, provincia);
        if (mensaje.isEmpty()) {
            QCOMPARE(r, int(mrOk));
            QVERIFY(m_msj.vacio());
            QCOMPARE(QStringList({ c, n, pais, localidad, provincia }),
                QStringList({ "Rivadavia", "1200", "ARGENTINA", "Tinogasta", "Catamarca" }));
        } else {
            QCOMPARE(r, int(mrCancel));
            QCOMPARE(m_msj.textos(), QStringList({ mensaje }));
            QCOMPARE(focoVisto, foco);
            QVERIFY(c.isEmpty() && n.isEmpty());
        }
    }
};

QTEST_MAIN(TstDlgDireccion)
#include "tst_DlgDireccion.moc"
