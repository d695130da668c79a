// Cards and their plans against a firm database made by the program's own creation routine: the
// look-ups, the numbering of credit plans and the plan screen as a picker.
// Fixture: own company 1 and its branch; the cards the creation script seeds (VISA is 2, DINERS 5
// is inactive).

#include "DtModTarjetas.h"
#include "Empresas.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "TarjetasPlanesABM.h"
#include "qmkMensajes.h"

#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQueryModel>
#include <QTableView>
#include <QtTest>

// The firm database, its connection and the seeded cards live through the whole class. Only the
// plans are renewed, since init() empties TarjetasPlanes before every case.
class TstTarjetas : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_tarjetas"), false };
    // Declared after m_db and before m_mensajes because members are built in declaration order:
    // the firm takes the database, and the message log is a reference obtained from the firm.
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_mensajes = m_firma.mensajes();

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }

    // Saves a plan through GrabarTarjetaPlan and returns the id found in the record afterwards. It
    // sets neither number, company nor bank, so the cases can check what those come out as.
    qint64 plan(qint64 tarjeta, const QString& descripcion, int cuotas, double interes)
    {
        TRTarjetaPlan p;
        p.Id_Tarjeta = tarjeta;
        p.Descripcion = descripcion;
        p.Cuotas = cuotas;
        p.PorcInteres = interes;
        // On failure QVERIFY does a bare return, which a function returning qint64 cannot compile,
        // so a void lambda holds it. A failure is recorded, but the helper still goes on to return
        // the id.
        [&] { QVERIFY(GrabarTarjetaPlan(p)); }();
        return p.Id_TarjetaPlan;
    }
    QString numeros(qint64 tarjeta)
    {
        // Plans come out in order of id, not of number, so renumbering a plan does not move it in
        // the text. There is no filter on Id_Entidad, so rows of other companies show up too.
        // Without rows GROUP_CONCAT gives NULL, which reads here as an empty string.
        return valor(
            QStringLiteral("SELECT GROUP_CONCAT(CONCAT(Descripcion, '=', NroPlan) ORDER BY Id_TarjetaPlan) "
                           "FROM TarjetasPlanes WHERE Id_Tarjeta = %1 AND Estado <> 22")
                .arg(tarjeta))
            .toString();
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1, 2), qPrintable(m_firma.error()));
        // Bank 60 is the one consultas() sets as Id_BcoAcred of a plan.
        ejecutar("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, Estado) "
                 "VALUES (60, 1, 1, 'BCO1', 'Banco Uno', 'B', 20)");
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        CreaDtModEmpresas();
    }

    void cleanupTestCase()
    {
        // Undone in the reverse order of initTestCase(): the companies module goes before the firm
        // it was created on.
        LiberaDtModEmpresas();
        m_firma.liberar();
    }

    void init()
    {
        // The rows are really deleted, not marked with state 22. Numbering depends on how many
        // plans a card has, so a leftover from an earlier case would shift the expected numbers.
        ejecutar("DELETE FROM TarjetasPlanes");
        m_mensajes.limpiar();
    }

    // Qt Test runs this after every case, and init() clears the log before it, so a message is
    // charged to the case that caused it.
    void cleanup() { m_firma.verificarSinMensajes(); }

    void consultas()
    {
        QCOMPARE(GetCodigoTarjeta(2), QStringLiteral("VISA"));
        // An inactive card gives the same empty code as id 0 or an id that does not exist, so a
        // caller cannot tell them apart.
        QCOMPARE(GetCodigoTarjeta(5), QString());
        QCOMPARE(GetCodigoTarjeta(0), QString());
        QCOMPARE(GetCodigoTarjeta(4242), QString());
        const qint64 p = plan(2, QStringLiteral("3 cuotas"), 3, 10);
        // Written straight to the table because plan() sets neither bank nor state. State 22 is
        // the one numeros() leaves out.
        ejecutar(QStringLiteral(
            "UPDATE TarjetasPlanes SET Id_BcoAcred = 60, Estado = 22 WHERE Id_TarjetaPlan = %1")
                     .arg(p));
        // The description whatever the plan's state.
        QCOMPARE(GetDescripcionTarjetaPlan(p), QStringLiteral("3 cuotas"));
        QCOMPARE(GetIdBcoAcredTarjetaPlan(p), qint64(60));
        QCOMPARE(GetDescripcionTarjetaPlan(0), QString());
        QCOMPARE(GetIdBcoAcredTarjetaPlan(4242), qint64(0));
        // A plan without a bank reads as 0, the same as the unknown plan 4242 above.
        QCOMPARE(GetIdBcoAcredTarjetaPlan(plan(2, QStringLiteral("sin banco"), 1, 0)), qint64(0));
    }

    // A card with 3 live plans numbers a new one 4, and an edited plan 1 is numbered 4 as well;
    // deleted plans and plans of another own company do not count.
    void numeracionDePlanes()
    {
        const qint64 uno = plan(2, QStringLiteral("uno"), 1, 0);
        plan(2, QStringLiteral("dos"), 2, 5);
        const qint64 borrado = plan(2, QStringLiteral("borrado"), 6, 20);
        // Deleted before "tres" is saved: two live plans remain, so "tres" gets 3 and not 4.
        QVERIFY(EliminarTarjetaPlan(borrado));
        plan(2, QStringLiteral("tres"), 3, 10);
        // Inserted by SQL to give it company 2. Were it counted, the edited plan below would be
        // numbered 5.
        ejecutar(
            "INSERT INTO TarjetasPlanes (Id_Entidad, Id_Tarjeta, EsDebito, NroPlan, Descripcion, Estado) "
            "VALUES (2, 2, FALSE, 1, 'otra', 20)");
        QCOMPARE(numeros(2), QStringLiteral("uno=1,dos=2,tres=3,otra=1"));

        TRTarjetaPlan p;
        // The whole record is read first so that the save finds the plan's id in it and changes
        // that row instead of adding one.
        QVERIFY(LeerTarjetaPlan(uno, p));
        p.Descripcion = QStringLiteral("uno editado");
        QVERIFY(GrabarTarjetaPlan(p));
        QCOMPARE(p.NroPlan, 4);
        QCOMPARE(p.Id_Entidad, qint64(1));
        // Editing did not change the count of three live plans, so "cuatro" is numbered 4 too: a
        // number may repeat within a card and does not identify a plan.
        plan(2, QStringLiteral("cuatro"), 12, 30);
        QCOMPARE(numeros(2), QStringLiteral("uno editado=4,dos=2,tres=3,otra=1,cuatro=4"));

        QSqlQueryModel m;
        // The four are "uno editado", "dos", "tres" and "cuatro"; "borrado" and company 2's "otra"
        // stay out.
        QVERIFY(AbrirPlanesTarjeta(&m, 2, false));
        QCOMPARE(m.rowCount(), 4);
        QVERIFY(AbrirPlanesTarjeta(&m, 2, true));
        QCOMPARE(m.rowCount(), 0);
    }

    // The count is not a byte: the 257th plan of a card is numbered 257.
    void masDe255Planes()
    {
        // One INSERT carries the 256 rows, with the company and live state that make them count.
        QStringList filas;
        for (int i = 1; i <= 256; ++i)
            filas << QStringLiteral("(1, 1, 3, FALSE, %1, 20)").arg(i);
        ejecutar("INSERT INTO TarjetasPlanes (Id_Entidad, Id_Sucursal, Id_Tarjeta, EsDebito, NroPlan, "
                 "Estado) VALUES "
            + filas.join(u','));
        // Held in eight bits, 256 would wrap to 0 and the next number would come out as 1.
        QCOMPARE(ProximoNroPlanTarjeta(3), 257);
    }

    // As a picker the edit panels and "&Salir" are hidden and OK hands back the current plan.
    void elegirPlan()
    {
        plan(2, QStringLiteral("uno"), 1, 0);
        const qint64 dos = plan(2, QStringLiteral("dos"), 2, 5);
        // Starts false so that the case fails if the lambda never runs.
        bool ocultos = false;
        // Registered before the dialog opens because the opening call returns only once it is
        // closed. The lambda must therefore close it, and visibility has to be read here:
        // isVisible() is false for everything in a closed dialog.
        alAbrirse([&](QDialog* d) {
            ocultos = !hijo<QPushButton>(d, "BtnSalir")->isVisible()
                && !hijo<QPushButton>(d, "BtnNuevo")->isVisible()
                && !hijo<QPushButton>(d, "BtnConfirmar")->isVisible()
                && hijo<QPushButton>(d, "BtnAceptar")->isVisible();
            for (QGroupBox* g : d->findChildren<QGroupBox*>())
                ocultos = ocultos && !g->isVisible();
            pulsar(d, Qt::Key_F2);
        });
        qint64 elegido = dos;
        // The cast gives both sides the same type, which QCOMPARE requires.
        QCOMPARE(AbrirTarjetasPlanesABM(false, false, elegido), int(mrOk));
        QVERIFY(ocultos);
        QCOMPARE(elegido, dos);
    }

    // In edit mode a new credit plan is confirmed for the current card and numbered.
    void nuevoPlanEnPantalla()
    {
        plan(2, QStringLiteral("uno"), 1, 0);
        alAbrirse([](QDialog* d) {
            auto* tarjetas = hijo<QTableView>(d, "GrdTarjetas");
            tarjetas->setFocus();
            // VISA is searched for in every cell, so the case does not depend on the order of the
            // cards or columns.
            for (int f = 0; f < tarjetas->model()->rowCount(); ++f)
                for (int c = 0; c < tarjetas->model()->columnCount(); ++c)
                    if (tarjetas->model()->index(f, c).data().toString().trimmed() == QLatin1String("VISA"))
                        tarjetas->selectRow(f);
            // Shows that selecting the card has loaded its plans: just "uno" so far.
            QCOMPARE(hijo<QTableView>(d, "GrdPlanes")->model()->rowCount(), 1);
            hijo<QPushButton>(d, "BtnNuevo")->click();
            hijo<QLineEdit>(d, "EdtDescripcion")->setText(QStringLiteral("seis"));
            hijo<QSpinBox>(d, "EdtCuotas")->setValue(6);
            hijo<QDoubleSpinBox>(d, "EdtInteres")->setValue(12.5);
            hijo<QPushButton>(d, "BtnConfirmar")->click();
            QCOMPARE(hijo<QTableView>(d, "GrdPlanes")->model()->rowCount(), 2);
            pulsar(d, Qt::Key_Escape);
        });
        qint64 id = 0;
        AbrirTarjetasPlanesABM(true, false, id);
        // ROUND fixes the interest at two decimals, so 12.5 reads "12.50". The number is 2 because
        // "uno" was the card's one live plan.
        QCOMPARE(valor("SELECT CONCAT(NroPlan, '|', Cuotas, '|', ROUND(PorcInteres, 2), '|', Id_Entidad) "
                       "FROM TarjetasPlanes "
                       "WHERE Descripcion = 'seis'")
                     .toString(),
            QStringLiteral("2|6|12.50|1"));
    }
};

// Supplies a main() with the QApplication the dialogs need. The .moc include that follows is
// required because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TstTarjetas)
#include "tst_Tarjetas.moc"
