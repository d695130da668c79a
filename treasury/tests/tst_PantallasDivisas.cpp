// The currency list, offscreen, against a firm database made by the program's own creation
// routine: the pesos and the dollar of the scripts, and 'E' with a sale line.

#include "DivisasPantallas.h"
#include "DtMod.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "qmkMensajes.h"

#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

class TstPantallasDivisas : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_pantallasdivisas"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_mensajes = m_firma.mensajes();

    // Deletes the row of the code from the list, answering the question (when one is expected)
    // with respuesta.
    QStringList elimina(QChar codigo, int respuesta = 0)
    {
        m_mensajes.limpiar();
        if (respuesta != 0)
            m_mensajes.responder(respuesta);
        alAbrirse([codigo](QDialog* d) {
            QVERIFY(hijo<QWidget>(d, "BtnAceptar")->isVisible());
            auto* grilla = hijo<QTableWidget>(d, "GrdDivisas");
            for (int i = 0; i < grilla->rowCount(); ++i)
                if (grilla->item(i, 0)->text() == QString(codigo))
                    grilla->setCurrentCell(i, 1);
            hijo<QPushButton>(d, "BtnElimina")->click();
            pulsar(d, Qt::Key_Escape);
        });
        QChar actual;
        AbrirDivisasABM(true, actual);
        QStringList vistos;
        for (const RegistroMensajes::Entrada& e : m_mensajes.entradas())
            vistos << e.texto;
        m_mensajes.limpiar();
        return vistos;
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        m_firma.ejecutar("INSERT INTO Divisas (Codigo, Nombre, Abreviacion, Valor) VALUES ('E', 'EUROS', 'EUR', 1000), "
                         "('R', 'REALES', 'R$', 200)");
        m_firma.ejecutar("INSERT INTO Ventas (Id_Entidad, Divisa) VALUES (1, 'E')");
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
    }

    void cleanupTestCase() { m_firma.liberar(); }

    void eliminar()
    {
        // The system's own currencies are refused before any question.
        QCOMPARE(elimina(u'P'), QStringList { QStringLiteral("No Se puede Eliminar las Divisas de Sistema") });
        QCOMPARE(elimina(u'D'), QStringList { QStringLiteral("No Se puede Eliminar las Divisas de Sistema") });
        // One with sale lines is refused after the question.
        QCOMPARE(elimina(u'E', mrYes),
            (QStringList { QStringLiteral("Desea Eliminar Divisa : EUROS"),
                QStringLiteral("No se Puede Borrar la Divisa porque posee Movimientos") }));
        QCOMPARE(m_db.valor("SELECT Estado FROM Divisas WHERE Codigo = 'E'").toInt(), 20);
        // Answered no, nothing happens; answered yes, the row leaves the list and keeps its state 22.
        QCOMPARE(elimina(u'R', mrNo), QStringList { QStringLiteral("Desea Eliminar Divisa : REALES") });
        QCOMPARE(m_db.valor("SELECT Estado FROM Divisas WHERE Codigo = 'R'").toInt(), 20);
        QCOMPARE(elimina(u'R', mrYes), QStringList { QStringLiteral("Desea Eliminar Divisa : REALES") });
        QCOMPARE(m_db.valor("SELECT Estado FROM Divisas WHERE Codigo = 'R'").toInt(), 22);
    }
};

QTEST_MAIN(TstPantallasDivisas)
#include "tst_PantallasDivisas.moc"
