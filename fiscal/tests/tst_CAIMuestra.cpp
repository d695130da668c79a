// The warning of CAIs about to expire: which numbering rows it lists (by days left, by the last
// number used, only for points of sale under CAI control of the active company) and the window
// it shows, or does not show, when the main window becomes active.

#include "DtModCAI.h"
#include "FrmCAIMuestra.h"
#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "qmkMensajes.h"

#include <QSqlQueryModel>
#include <QTableView>
#include <QtTest>

class TstCAIMuestra : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_caimuestra"), false };
    NvFirmaPrueba m_firma { m_db };

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }

    // Numbering row of a point of sale: the CAI due in dias days (from today), its last allowed
    // number (0: none).
    void numerador(int idPtoVta, int tipo, const QString& nombre, int dias, int hasta)
    {
        ejecutar(QStringLiteral("INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, Nombre, CAI, CAIFechaVto, "
                                "CAICompHasta) VALUES (%1, %2, '%3', '4912345678901%2', CURDATE() + INTERVAL %4 DAY, %5)")
                     .arg(idPtoVta)
                     .arg(tipo)
                     .arg(nombre)
                     .arg(dias)
                     .arg(hasta > 0 ? QString::number(hasta) : QStringLiteral("NULL")));
    }

    void factura(int id, int idPtoVta, int tipo, const QString& nro, int estado = 2)
    {
        ejecutar(QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, "
                                "TipoComprobante, NroPtoVta, NroComprobante, Id_Empresa, Total, Saldo, Estado) "
                                "VALUES (%1, 1, 1, %2, %3, '1', '%4', 10, 0, 0, %5)")
                     .arg(id)
                     .arg(idPtoVta)
                     .arg(tipo)
                     .arg(nro)
                     .arg(estado));
    }

    QStringList listados(quint8 dias)
    {
        QSqlQueryModel m;
        if (!AbrirCAIsAVencer(&m, dias, PtosVtaControlCAI()))
            return { QStringLiteral("<error>") };
        QStringList r;
        for (int f = 0; f < m.rowCount(); ++f)
            r << m.index(f, 0).data().toString() + u' ' + m.index(f, 1).data().toString();
        return r;
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1, 2), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
    }
    void cleanupTestCase() { m_firma.liberar(); }
    void init()
    {
        m_firma.mensajes().limpiar();
        ejecutar(QStringLiteral("DELETE FROM NumeradoresComprobantes"));
        ejecutar(QStringLiteral("DELETE FROM Facturas"));
        ejecutar(QStringLiteral("DELETE FROM PuntosDeVentas"));
        // 0001 and 0004 under CAI control; 0002 without it; 0003 under control but deleted; 0005
        // under control in the other own company.
        ejecutar(QStringLiteral(
            "INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion, ChkCAI, Estado) VALUES "
            "(1, 1, '0001', 'Mostrador', TRUE, 20), (2, 1, '0002', 'Sin CAI', FALSE, 20), "
            "(3, 1, '0003', 'Borrado', TRUE, 22), (4, 1, '0004', 'Remitos', TRUE, 20), "
            "(5, 2, '0005', 'Otra empresa', TRUE, 20)"));
    }
    void cleanup() { m_firma.verificarSinMensajes(); }

    void listaPorFechaYNumero()
    {
        numerador(1, 12, QStringLiteral("Factura A"), 7, 0); // exactly 7 days: not yet
        numerador(1, 13, QStringLiteral("Factura B"), 6, 0);
        numerador(1, 18, QStringLiteral("Nota Crédito A"), -3, 0); // already expired
        numerador(1, 99, QStringLiteral("No vigilado"), -3, 0); // a type that is not watched
        // Far from its date: listed only once the last number used reaches its last allowed one.
        numerador(4, 25, QStringLiteral("Remito"), 90, 100);
        numerador(4, 15, QStringLiteral("Nota Débito A"), 90, 100);
        numerador(4, 16, QStringLiteral("Nota Débito B"), 90, 0); // no last number: by date only
        factura(1, 4, 25, QStringLiteral("100"));
        factura(2, 4, 15, QStringLiteral("99"));
        factura(3, 4, 15, QStringLiteral("100"), 22); // deleted: does not count
        factura(4, 4, 16, QStringLiteral("5000"));
        // Whatever their rows hold, points of sale out of control or scope are never listed.
        for (int pv : { 2, 3, 5 }) {
            numerador(pv, 12, QStringLiteral("Factura A"), -10, 1);
            factura(10 + pv, pv, 12, QStringLiteral("50"));
        }
        QCOMPARE(PtosVtaControlCAI(), QStringLiteral("1,4"));
        QCOMPARE(listados(7),
            QStringList({ QStringLiteral("0001 Factura B"), QStringLiteral("0001 Nota Crédito A"),
                QStringLiteral("0004 Remito") }));
        // One day more makes the row due in 7 days count too.
        QVERIFY(listados(8).contains(QStringLiteral("0001 Factura A")));
    }

    void ventana()
    {
        // Nothing under CAI control, or nothing to warn about: no window, 0.
        ejecutar(QStringLiteral("UPDATE PuntosDeVentas SET ChkCAI = FALSE"));
        numerador(1, 12, QStringLiteral("Factura A"), -1, 0);
        QCOMPARE(ChequearVencimientoCAI(7), 0);
        ejecutar(QStringLiteral("UPDATE PuntosDeVentas SET ChkCAI = TRUE WHERE Id_PtoVta = 1"));
        ejecutar(QStringLiteral("UPDATE NumeradoresComprobantes SET CAIFechaVto = CURDATE() + INTERVAL 30 DAY"));
        QCOMPARE(ChequearVencimientoCAI(7), 0);

        // A row to warn about: the window lists it with its columns and closes with F2.
        ejecutar(QStringLiteral("UPDATE NumeradoresComprobantes SET CAIFechaVto = '2020-03-05', CAICompHasta = 500"));
        factura(1, 1, 12, QStringLiteral("480"));
        QStringList fila;
        QStringList titulos;
        alAbrirse([&](QDialog* d) {
            auto* g = hijo<QTableView>(d, "GrdCAIs");
            if (g && g->model()->rowCount() == 1) {
                for (int c = 0; c < g->model()->columnCount(); ++c) {
                    titulos << g->model()->headerData(c, Qt::Horizontal).toString();
                    fila << g->model()->index(0, c).data().toString();
                }
            }
            capturarVentana(d, QStringLiteral("CAIMuestra"));
            pulsar(d, Qt::Key_F2);
        });
        QCOMPARE(ChequearVencimientoCAI(7), int(mrOk));
        QCOMPARE(titulos,
            QStringList({ QStringLiteral("Pto.Vta."), QStringLiteral("Comprobante"), QStringLiteral("Nro.CAI"),
                QStringLiteral("Vence"), QStringLiteral("Nro.Hasta"), QStringLiteral("Ult.Nro. en Sistema") }));
        // Activated again with nothing new to say (as right after the window closes): not shown again.
        QCOMPARE(ChequearVencimientoCAI(7), 0);
        QCOMPARE(fila,
            QStringList({ QStringLiteral("0001"), QStringLiteral("Factura A"), QStringLiteral("491234567890112"),
                QStringLiteral("05/03/20"), QStringLiteral("500"), QStringLiteral("480") }));
    }
};

QTEST_MAIN(TstCAIMuestra)
#include "tst_CAIMuestra.moc"
