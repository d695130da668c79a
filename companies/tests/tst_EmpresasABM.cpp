// The company master screen and the screens it opens (quick entry, commissions and discounts,
// delivery places) with the rows beside a company, on a firm database made by the program's own
// creation routine.

#include "AbrirArchivo.h"
#include "DtMod.h"
#include "EmpresaComisiones.h"
#include "Empresas.h"
#include "EmpresasABM.h"
#include "EmpresasABMDatos.h"
#include "EmpresasAltaRapida.h"
#include "EmpresasAltaRapidaDatos.h"
#include "EmpresasLugaresEntregaABM.h"
#include "EmpresasPorcentajes.h"
#include "LugaresEntrega.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "Registros.h"
#include "qmkAppMessage.h"
#include "qmkGanchos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QSemaphore>
#include <QThread>
#include <QUrlQuery>
#include <QtTest>

namespace {

constexpr int kPermVerComprobantes = 6;
// These numbers go into UsuariosPermisos.Id_Permiso through permisos(), so they have to equal the
// right numbers the screens check. A test that grants the wrong one looks the same as a user
// without the right.
constexpr int kPermBorrar = 9;
constexpr int kPermAlta = 13;
constexpr int kPermModificar = 14;
constexpr int kPermComisionVendedor = 27;

// mostrado() looks for this inside a whole message, so it must match letter for letter, accents
// and case included, but it may leave out how the message begins.
const QString kSinPermiso = QStringLiteral("no posee permisos para realizar esta operación.");

// With NV_CAPTURAS naming a folder, a picture of the window as the test sees it, to look at.
void capturar(QWidget* w, const QString& nombre)
{
    const QString carpeta = qEnvironmentVariable("NV_CAPTURAS");
    // With the variable unset nothing is grabbed, so an ordinary run leaves no pictures behind.
    // The result of save() is ignored: a folder that does not exist loses the picture but does not
    // fail the test.
    if (!carpeta.isEmpty())
        w->grab().save(QDir(carpeta).filePath(nombre + QStringLiteral(".png")));
}

} // namespace

// The tests share one database and Qt Test runs them in the order they are declared, so order
// matters. altaRapidaCodigoExistente expects the counter still at 500 and therefore has to stay
// before altaRapidaGrabaYAvanzaContador, which moves it. Tests that change C1, C2 or the branch
// either put the row back themselves or set what they need at their start.
class TstEmpresasABM : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_empabm"), false };
    // Members are built in the order they are declared: the firm needs the database object and the
    // message log comes from the firm. Reordering these three would bind references to objects
    // that are not built yet.
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();

    // Reads straight from the test database and not from the screen, so a comparison shows what
    // was really stored.
    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }

    // Gives 0 when no row has the code, because an empty result converts to 0;
    // altaRapidaActualizarPadron relies on that to tell that nothing was saved. The code is pasted
    // into the SQL text, so it must not hold a quote.
    int idDe(const QString& codigo)
    {
        return valor(QStringLiteral("SELECT Id_Empresa FROM Empresas WHERE Codigo = '%1'").arg(codigo)).toInt();
    }
    // Replaces the rights and does not add to them: the table is emptied first, so an empty list
    // means a user with no rights at all. The 7 has to stay equal to the IdUsuario that init()
    // sets.
    void permisos(const QList<int>& lista)
    {
        ejecutar(QStringLiteral("DELETE FROM UsuariosPermisos"));
        for (int p : lista)
            ejecutar(QStringLiteral("INSERT INTO UsuariosPermisos (Id_Usuario, Id_Permiso) VALUES (7, %1)").arg(p));
    }
    // Searches the messages gathered since init() cleared the log. Qt Test calls init() before
    // each data row too, so a message from one row cannot satisfy the next.
    bool mostrado(const QString& texto) const
    {
        for (const QString& t : m_msj.textos())
            if (t.contains(texto))
                return true;
        return false;
    }
    // Opens the master screen on the company and runs accion on it.
    int abrir(int id, std::function<void(QDialog*)> accion)
    {
        // The action has to be registered before the screen opens, because the call below runs the
        // screen and comes back only afterwards. Checks placed after abrir() therefore see the
        // database as the screen left it.
        alAbrirse(std::move(accion));
        return AbrirEmpresasABM(id);
    }

private slots:
    // Each step builds on the one before: database, firm tables, firm row, connection, active firm
    // and branch, then the company module. A failed check leaves the function at once, and Qt Test
    // then runs none of the test functions.
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        CreaDtModEmpresas();
        // Codes sort as C1, C2, P1, V1, which makes C1 the first company and leaves room for C15
        // between the first two. The classes C, P and V feed panelesPorClase. Only C1 has a tax id
        // and an address; C2 starts with an empty CUIT so that cuit() and padrones() can fill it
        // in.
        ejecutar(QStringLiteral(
            "INSERT INTO Empresas (Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, TipoDocumento, CUIT, CodCondIVA, "
            "Estado, FechaCambioDatos, Direccion, CodigoProvincia, Provincia, Localidad) VALUES "
            "(1, 1, 'C1', 'Cliente uno', 'C', 80, '20-12345678-6', 2, 20, '2020-01-01', 'Calle 1', 2, 'Buenos Aires', "
            "'Lanus'), "
            "(1, 1, 'C2', 'Cliente dos', 'C', 80, '', 2, 20, '2020-01-01', NULL, 1, NULL, NULL), "
            "(1, 1, 'P1', 'Proveedor', 'P', 80, '', 2, 20, '2020-01-01', NULL, 1, NULL, NULL), "
            "(1, 1, 'V1', 'Vendedor', 'V', 80, '', 2, 20, '2020-01-01', NULL, 1, NULL, NULL)"));
        // Object 10 is the counter that the quick entry tests use for class C. It starts at 500,
        // far from the codes above, so a code taken from it cannot clash with them.
        ejecutar(QStringLiteral("INSERT INTO Codificacion (Id_Entidad, Id_Objeto, Objeto, ProxNroCodigo, Estado) "
                                "VALUES (1, 10, 'Clientes', 500, 20)"));
    }
    void cleanupTestCase()
    {
        // Taken down in the reverse order of initTestCase(): the company module goes before the
        // firm it works on.
        LiberaDtModEmpresas();
        m_firma.liberar();
    }
    // Runs before each test function and each data row. User 7 is the one permisos() grants rights
    // to, and the user name set here is the one comisionesHistoria expects to find in the history
    // rows.
    void init()
    {
        m_msj.limpiar();
        UsuarioActivo.IdUsuario = 7;
        UsuarioActivo.Usuario = QStringLiteral("ana");
    }
    void cleanup()
    {
        // Runs even when a check failed and the test returned early, so the state shared by the
        // whole program is reset here and not at the end of each test. The hooks matter most:
        // several hold lambdas that refer to local variables of the test, and calling one after
        // that test has ended would touch variables that no longer exist.
        UsuarioActivo.IdUsuario = 0;
        Ganchos::esUsuarioTecnico = nullptr;
        GanchosEmpresasAltaRapida::getProxCodigoAutomatico = nullptr;
        GanchosEmpresasAltaRapida::incProxNroCodigo = nullptr;
        GanchosEmpresasAltaRapida::actualizarPadronEmpresa = nullptr;
        DesactivarEnterComoTab();
        ejecutar(QStringLiteral("DELETE FROM UsuariosPermisos"));
    }

    // ---- Saving the company row -------------------------------------------------------------------

    // Every way the row gets written goes through the one Save and its right: F2, Yes to the
    // question on Esc, OK, and moving to the next company with pending edits.
    void grabaciones_data()
    {
        QTest::addColumn<bool>("derecho");
        QTest::addColumn<QString>("accion");
        QTest::addColumn<bool>("escribe");
        // Makes eight rows, one pair for each way of saving: with the right the new name must be
        // stored, without it the old one must stay.
        for (const char* a : { "F2", "EscSi", "OK", "PgDn" }) {
            QTest::addRow("%s con derecho", a) << true << QString::fromLatin1(a) << true;
            QTest::addRow("%s sin derecho", a) << false << QString::fromLatin1(a) << false;
        }
        // The right is granted here, so the only thing that keeps the old name is the answer No.
        // That separates a save the user declined from one that was refused.
        QTest::addRow("EscNo con derecho") << true << QStringLiteral("EscNo") << false;
    }
    void grabaciones()
    {
        QFETCH(bool, derecho);
        QFETCH(QString, accion);
        QFETCH(bool, escribe);
        // An earlier row may have stored the new name and today's date. Going back to the old name
        // and to a date in 2020 makes both comparisons below tell a save from no save.
        ejecutar(QStringLiteral("UPDATE Empresas SET Nombre = 'Cliente uno', FechaCambioDatos = '2020-01-01' "
                                "WHERE Codigo = 'C1'"));
        permisos(derecho ? QList<int> { kPermModificar } : QList<int> {});
        // Selecting the text first makes the typing replace the old name and not extend it. A
        // check that fails in here returns from the lambda only; the comparisons after abrir()
        // still run.
        abrir(idDe(QStringLiteral("C1")), [&](QDialog* d) {
            auto* nombre = hijo<QLineEdit>(d, "EdtNombre");
            nombre->setFocus();
            nombre->selectAll();
            QTest::keyClicks(nombre, QStringLiteral("Otro nombre"));
            QVERIFY(hijo<QPushButton>(d, "BtnGrabar")->isEnabled());
            if (accion == QLatin1String("F2")) {
                pulsar(d, Qt::Key_F2);
            } else if (accion == QLatin1String("EscSi") || accion == QLatin1String("EscNo")) {
                // The answer is set before the key is sent, because the question comes up while
                // the key is being handled and there is no later moment to answer it.
                m_msj.responder(accion == QLatin1String("EscSi") ? mrYes : mrNo);
                pulsar(d, Qt::Key_Escape);
            } else if (accion == QLatin1String("OK")) {
                d->accept();
            } else {
                m_msj.responder(mrYes);
                pulsar(d, Qt::Key_PageDown);
            }
        });
        // Checked in the table after the screen has returned. Name and date must agree with each
        // other: either both changed or neither did.
        QCOMPARE(valor(QStringLiteral("SELECT Nombre FROM Empresas WHERE Codigo = 'C1'")).toString(),
            escribe ? QStringLiteral("Otro nombre") : QStringLiteral("Cliente uno"));
        // The change stamp moves only with a save that went through.
        QCOMPARE(valor(QStringLiteral("SELECT FechaCambioDatos = CURDATE() FROM Empresas WHERE Codigo = 'C1'")).toBool(),
            escribe);
        // The refusal belongs to an attempt to save. After No there is no attempt, so no message
        // is expected, whatever the rights.
        QCOMPARE(mostrado(kSinPermiso), !derecho && accion != QLatin1String("EscNo"));
    }

    // Delete: any document of the company refuses it, annulled ones and kinds an ordinary user does
    // not see included; without documents the company is marked 22 and navigation skips it.
    void borrar_data()
    {
        QTest::addColumn<bool>("derecho");
        QTest::addColumn<int>("tipoComprobante"); // 0: no document
        QTest::addColumn<int>("estadoComprobante");
        QTest::addColumn<bool>("borra");
        QTest::newRow("sin comprobantes") << true << 0 << 0 << true;
        QTest::newRow("sin derecho") << false << 0 << 0 << false;
        QTest::newRow("comprobante anulado") << true << 1 << 3 << false;
        QTest::newRow("tipo 39, usuario común") << true << 39 << 20 << false;
        // A document that is itself marked 22 does not count, so the company can still go. State 3
        // in the row above does count: annulled is not the same as deleted.
        QTest::newRow("comprobante borrado") << true << 1 << 22 << true;
    }
    void borrar()
    {
        QFETCH(bool, derecho);
        QFETCH(int, tipoComprobante);
        QFETCH(int, estadoComprobante);
        QFETCH(bool, borra);
        // Each data row works on a company of its own, so the four shared ones are never marked as
        // deleted.
        ejecutar(QStringLiteral("INSERT INTO Empresas (Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, Estado) "
                                "VALUES (1, 1, 'C15', 'A borrar', 'C', 20)"));
        const int id = idDe(QStringLiteral("C15"));
        if (tipoComprobante)
            ejecutar(QStringLiteral("INSERT INTO Facturas (Id_Entidad, Id_Empresa, TipoComprobante, Estado, Fecha) "
                                    "VALUES (1, %1, %2, %3, '2024-05-01')")
                         .arg(id)
                         .arg(tipoComprobante)
                         .arg(estadoComprobante));
        permisos(derecho ? QList<int> { kPermBorrar } : QList<int> {});
        // Yes is set in advance for the question F4 asks. The Escape that follows closes the
        // screen, both when the company was deleted and when the deletion was refused.
        m_msj.responder(mrYes);
        abrir(id, [&](QDialog* d) {
            pulsar(d, Qt::Key_F4);
            pulsar(d, Qt::Key_Escape);
        });
        // Deleting only changes the state: the row stays in the table and goes from 20 to 22.
        QCOMPARE(valor(QStringLiteral("SELECT Estado FROM Empresas WHERE Id_Empresa = %1").arg(id)).toInt(),
            borra ? 22 : 20);
        // Only the rows where a document blocks the deletion expect this text. The row without the
        // right has no document and is stopped for another reason.
        if (tipoComprobante && !borra)
            QVERIFY(mostrado(QStringLiteral("La empresa posee comprobantes, imposible de eliminar.")));
        if (borra) {
            // C15 sits between C1 and C2 in code order; once deleted the walk jumps over it.
            int siguiente = 0;
            QVERIFY(GetIdEmpresaSiguiente(QStringLiteral("C1"), siguiente));
            QCOMPARE(siguiente, idDe(QStringLiteral("C2")));
            // Exactly one log entry is expected, tied to the company by its id and carrying the
            // new state 22.
            QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM UsuariosLog WHERE Accion = 'Eliminó Empresa' "
                                          "AND Id_KeyTabla = %1 AND EstadoTabla = 22")
                               .arg(id))
                         .toInt(),
                1);
        }
        // These are real deletions, unlike the one on the screen. The next data row inserts C15
        // again, and idDe() must find only that new one.
        ejecutar(QStringLiteral("DELETE FROM Facturas WHERE Id_Empresa = %1").arg(id));
        ejecutar(QStringLiteral("DELETE FROM Empresas WHERE Id_Empresa = %1").arg(id));
    }

    // A tax id typed as bare digits is rewritten for CUIT and CUIL and left alone for a DNI.
    void cuit_data()
    {
        QTest::addColumn<int>("tipoDocumento");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<bool>("aviso");
        // The last digit of a CUIT is a check digit. For 20-12345678 the weights 5, 4, 3, 2, 7, 6,
        // 5, 4, 3, 2 give the sum 148; 148 modulo 11 is 5, and 11 minus 5 is 6, so a final 6 is
        // valid and a final 0 is not.
        QTest::newRow("80 válido") << 80 << "20123456786" << "20-12345678-6" << false;
        // A wrong check digit does not stop the rewriting: the hyphens are put in all the same and
        // the warning comes on top.
        QTest::newRow("86 inválido") << 86 << "20123456780" << "20-12345678-0" << true;
        // The same digits as in the row above, but as a DNI they are neither rewritten nor
        // checked, so the type alone makes the difference.
        QTest::newRow("96 sin tocar") << 96 << "20123456780" << "20123456780" << false;
    }
    void cuit()
    {
        QFETCH(int, tipoDocumento);
        QFETCH(QString, tecleado);
        QFETCH(QString, esperado);
        QFETCH(bool, aviso);
        // The type is set in the table before the screen opens, so the screen loads it with the
        // company. It is not put back: in a full run C2 goes on with 96, the type of the last row.
        ejecutar(QStringLiteral("UPDATE Empresas SET TipoDocumento = %1 WHERE Codigo = 'C2'").arg(tipoDocumento));
        permisos({ kPermModificar });
        QString texto;
        abrir(idDe(QStringLiteral("C2")), [&](QDialog* d) {
            auto* cuit = hijo<QLineEdit>(d, "EdtCUIT");
            cuit->setFocus();
            QTest::keyClicks(cuit, tecleado);
            // Leaving the field is what triggers the check and the rewriting, so the focus has to
            // move before the text is read.
            hijo<QLineEdit>(d, "EdtNombre")->setFocus();
            texto = cuit->text();
            m_msj.responder(mrNo);
            pulsar(d, Qt::Key_Escape);
        });
        QCOMPARE(texto, esperado);
        QCOMPARE(mostrado(QStringLiteral("El Nro de C.U.I.T. no es Válido.")), aviso);
        // The rewritten number lived on the screen only. Answering No must leave the stored CUIT
        // empty, which is also the start the next data row needs.
        QCOMPARE(valor(QStringLiteral("SELECT IFNULL(CUIT, '') FROM Empresas WHERE Codigo = 'C2'")).toString(), QString());
    }

    // The commission pane follows the class: the seller pane for customers and sellers, the seller
    // search only for customers, the collector pane only for customers.
    void panelesPorClase_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("comision");
        QTest::addColumn<bool>("panelVendedor");
        QTest::addColumn<bool>("buscaVendedor");
        QTest::addColumn<bool>("editaComision");
        QTest::addColumn<bool>("panelCobrador");
        QTest::newRow("cliente") << "C1" << true << true << true << true << true;
        // The supplier row has right 27 and still gets no seller pane and no editable commission:
        // the class decides first and the right cannot open what the class closes.
        QTest::newRow("proveedor") << "P1" << true << false << false << false << false;
        QTest::newRow("vendedor") << "V1" << true << true << false << true << false;
        // Without right 27 the pane stays in view and only the percentage is locked. Compare the
        // row above, where the same company can be edited.
        QTest::newRow("vendedor sin permiso 27") << "V1" << false << true << false << false << false;
    }
    void panelesPorClase()
    {
        QFETCH(QString, codigo);
        QFETCH(bool, comision);
        QFETCH(bool, panelVendedor);
        QFETCH(bool, buscaVendedor);
        QFETCH(bool, editaComision);
        QFETCH(bool, panelCobrador);
        permisos(comision ? QList<int> { kPermComisionVendedor } : QList<int> {});
        abrir(idDe(codigo), [&](QDialog* d) {
            // isHidden() tells whether the pane itself was hidden. isVisible() would be false as
            // well for a pane on a tab that is not in front, so it could not tell the two cases
            // apart.
            QCOMPARE(!hijo<QGroupBox>(d, "GrpVendedor")->isHidden(), panelVendedor);
            QCOMPARE(hijo<QPushButton>(d, "BtnElegirVendedor")->isEnabled(), buscaVendedor);
            QCOMPARE(hijo<QDoubleSpinBox>(d, "NumPorcComisionVenta")->isEnabled(), editaComision);
            QCOMPARE(!hijo<QGroupBox>(d, "GrpCobrador")->isHidden(), panelCobrador);
            // The guarantor is shown to technical users only.
            QVERIFY(hijo<QGroupBox>(d, "GrpGarante")->isHidden());
            pulsar(d, Qt::Key_Escape);
        });
    }

    // Registry rates show for a valid tax id only, whatever rows exist.
    void padrones_data()
    {
        QTest::addColumn<QString>("cuit");
        QTest::addColumn<QString>("percepcion");
        QTest::addColumn<QString>("fecha");
        // The stored 1.5 is shown with two decimals and the stored date 2026-12-31 with the day
        // first.
        QTest::newRow("CUIT válido") << "20-12345678-6" << "1.50" << "31-12-2026";
        // The final digit should be 6, so this tax id is invalid. The same rate row is inserted as
        // for the valid one, yet the screen must show 0.00 and no date.
        QTest::newRow("CUIT inválido") << "20-12345678-0" << "0.00" << "";
    }
    void padrones()
    {
        QFETCH(QString, cuit);
        QFETCH(QString, percepcion);
        QFETCH(QString, fecha);
        const int id = idDe(QStringLiteral("C2"));
        ejecutar(QStringLiteral("UPDATE Empresas SET CUIT = '%1' WHERE Id_Empresa = %2").arg(cuit).arg(id));
        // This row for tax kind 2 and province 2 is the one the GrpArba labels show. It is
        // inserted before the screen opens, because the labels are filled from the stored rows.
        ejecutar(QStringLiteral("INSERT INTO Empresas_PercRet (Id_Empresa, Id_TipoTributo, Id_Provincia, FPublicacion, "
                                "FHasta, Percepcion, Retencion, Estado) VALUES (%1, 2, 2, '2026-11-01', '2026-12-31', "
                                "1.5, 0.75, 20)")
                     .arg(id));
        QString perc;
        QString hasta;
        abrir(id, [&](QDialog* d) {
            perc = hijo<QLabel>(d, "GrpArbaPerc")->text();
            hasta = hijo<QLabel>(d, "GrpArbaFecha")->text();
            pulsar(d, Qt::Key_Escape);
        });
        // The texts were copied out of the screen so that the rows can be cleaned up before the
        // comparisons. A failed QCOMPARE returns at once and would otherwise leave the rate and
        // the tax id behind for the later tests.
        ejecutar(QStringLiteral("DELETE FROM Empresas_PercRet"));
        ejecutar(QStringLiteral("UPDATE Empresas SET CUIT = '' WHERE Id_Empresa = %1").arg(id));
        QCOMPARE(perc, percepcion);
        QCOMPARE(hasta, fecha);
    }

    // The screen exists once; the tabs and the count are there for the first company.
    void unaSolaVezYPestanias()
    {
        // Id 0 names no company, so the screen starts on the first one by code, which is C1.
        abrir(0, [&](QDialog* d) {
            QCOMPARE(hijo<QLineEdit>(d, "EdtCodigo")->text(), QStringLiteral("C1"));
            int segundo = -1;
            // Called while the first screen is still open. The second call must come back with 0
            // and a message and must not open another screen.
            QCOMPARE(AbrirEmpresasABM(segundo), 0);
            QVERIFY(mostrado(QStringLiteral("El formulario Datos de Empresas, ya se encuentra abierto")));
            auto* tabs = d->findChild<QTabWidget*>(QStringLiteral("PgcDatos"));
            QStringList visibles;
            // count() includes hidden tabs, so each one is asked whether it is visible. Names are
            // gathered in tab order, and the comparison below therefore checks the order as well.
            for (int i = 0; i < tabs->count(); ++i) {
                if (tabs->isTabVisible(i))
                    visibles << tabs->tabText(i);
                tabs->setCurrentIndex(i);
                capturar(d, QStringLiteral("EmpresasABM_%1").arg(i));
            }
            for (auto* sub : tabs->findChildren<QTabWidget*>())
                for (int i = 0; i < sub->count(); ++i) {
                    tabs->setCurrentWidget(sub);
                    sub->setCurrentIndex(i);
                    capturar(d, QStringLiteral("EmpresasABM_%1_%2").arg(sub->objectName()).arg(i));
                }
            tabs->setCurrentIndex(0);
            // An ordinary user without the tab actions sees the five tabs that need none.
            QCOMPARE(visibles,
                QStringList({ "Datos Generales", "Contacto", "Datos de Facturación", "Comisiones", "Impuestos" }));
            pulsar(d, Qt::Key_Escape);
        });
    }

    // ---- Quick entry ------------------------------------------------------------------------------

    void altaRapidaCancelarNoEscribe()
    {
        // The count is compared with itself before and after, so the test does not depend on how
        // many companies the earlier tests have left.
        const int antes = valor(QStringLiteral("SELECT COUNT(*) FROM Empresas")).toInt();
        TREmpresa e;
        alAbrirse([](QDialog* d) {
            QTest::keyClicks(hijo<QLineEdit>(d, "EdtCodigo"), QStringLiteral("NUEVO"));
            pulsar(d, Qt::Key_Escape);
        });
        QCOMPARE(AbrirEmpresasAltaRapida(QString(), u'C', e), int(mrCancel));
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM Empresas")).toInt(), antes);
        // The caller's record still has id 0, which is how it can tell that no company was
        // created.
        QCOMPARE(e.IdEmpresa, 0);
    }

    // A proposed code the user replaces by an existing one is refused and the counter stays.
    void altaRapidaCodigoExistente()
    {
        int propuestos = 0;
        // Takes the place of the real numbering. The code is built from the object asked for, so
        // the text 1000 below also proves that class C asks for object 10: 10 times 100.
        GanchosEmpresasAltaRapida::getProxCodigoAutomatico = [&](int objeto, qint64, QString& codigo) {
            ++propuestos;
            codigo = QStringLiteral("%1").arg(objeto * 100);
            return true;
        };
        // This hook really moves the counter. If the screen called it by mistake, the last check
        // would find 501 and not 500.
        GanchosEmpresasAltaRapida::incProxNroCodigo = [](int, qint64) {
            return EjecutaSQL(ConexionDtMod(), QStringLiteral("tst"),
                QStringLiteral("UPDATE Codificacion SET ProxNroCodigo = ProxNroCodigo + 1 WHERE Id_Objeto = 10"));
        };
        TREmpresa e;
        alAbrirse([](QDialog* d) {
            pulsar(d, Qt::Key_F10);
            auto* codigo = hijo<QLineEdit>(d, "EdtCodigo");
            QCOMPARE(codigo->text(), QStringLiteral("1000"));
            codigo->selectAll();
            QTest::keyClicks(codigo, QStringLiteral("C1"));
            QTest::keyClick(codigo, Qt::Key_Return);
            // The remaining fields open only once the code is accepted. With C1 refused they must
            // stay disabled, so there is no way to go on to a save.
            QVERIFY(!hijo<QWidget>(d, "PnlDatos")->isEnabled());
            pulsar(d, Qt::Key_Escape);
        });
        QCOMPARE(AbrirEmpresasAltaRapida(QString(), u'C', e), int(mrCancel));
        // One request only: typing over the proposed code and pressing Return must not ask for
        // another number.
        QCOMPARE(propuestos, 1);
        // The whole list is compared, so any further message would fail the test as well.
        QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("La Empresa \"C1\" ya existe") });
        QCOMPARE(valor(QStringLiteral("SELECT ProxNroCodigo FROM Codificacion WHERE Id_Objeto = 10")).toInt(), 500);
    }

    // A saved proposed code advances the counter once, with the company; the log has it.
    void altaRapidaGrabaYAvanzaContador()
    {
        // Proposes the present value of the counter without moving it. Moving it is the job of the
        // other hook, at the time of saving.
        GanchosEmpresasAltaRapida::getProxCodigoAutomatico = [this](int, qint64, QString& codigo) {
            codigo = valor(QStringLiteral("SELECT ProxNroCodigo FROM Codificacion WHERE Id_Objeto = 10")).toString();
            return true;
        };
        GanchosEmpresasAltaRapida::incProxNroCodigo = [](int, qint64) {
            return EjecutaSQL(ConexionDtMod(), QStringLiteral("tst"),
                QStringLiteral("UPDATE Codificacion SET ProxNroCodigo = ProxNroCodigo + 1 WHERE Id_Objeto = 10"));
        };
        // The value is read and not taken to be 500, so the checks hold wherever the counter
        // stands. Starting at 500, the company gets code 500 and the counter ends at 501.
        const int antes = valor(QStringLiteral("SELECT ProxNroCodigo FROM Codificacion WHERE Id_Objeto = 10")).toInt();
        TREmpresa e;
        bool cuentaCC = false;
        alAbrirse([&](QDialog* d) {
            pulsar(d, Qt::Key_F10);
            capturar(d, QStringLiteral("AltaRapida_1_codigo"));
            // Return accepts the code and opens the other fields; only after it can the name be
            // typed. The check box is read here as well, since the screen no longer exists once
            // the call below returns.
            QTest::keyClick(hijo<QLineEdit>(d, "EdtCodigo"), Qt::Key_Return);
            cuentaCC = hijo<QCheckBox>(d, "ChkCuentaCC")->isChecked();
            QTest::keyClicks(hijo<QLineEdit>(d, "EdtNombre"), QStringLiteral("Nuevo cliente"));
            capturar(d, QStringLiteral("AltaRapida_2_datos"));
            pulsar(d, Qt::Key_F2);
        });
        QCOMPARE(AbrirEmpresasAltaRapida(QString(), u'C', e), int(mrOk));
        QVERIFY(e.IdEmpresa != 0);
        QCOMPARE(e.Codigo, QString::number(antes));
        QVERIFY(cuentaCC);
        QCOMPARE(valor(QStringLiteral("SELECT ProxNroCodigo FROM Codificacion WHERE Id_Objeto = 10")).toInt(), antes + 1);
        // CONCAT gives NULL if any of its parts is NULL, so this one comparison also proves that
        // the name, class and state were all filled in.
        QCOMPARE(valor(QStringLiteral("SELECT CONCAT(Nombre, '/', Clase, '/', Estado) FROM Empresas WHERE Id_Empresa = %1")
                           .arg(e.IdEmpresa))
                     .toString(),
            QStringLiteral("Nuevo cliente/C/20"));
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM UsuariosLog WHERE Accion = 'Alta Empresa' AND Id_KeyTabla = %1")
                           .arg(e.IdEmpresa))
                     .toInt(),
            1);
    }

    // The registry update: a consumer is refused before anything is written; any other company
    // is saved first and the update asked for the new company.
    void altaRapidaActualizarPadron_data()
    {
        QTest::addColumn<int>("condIVA");
        QTest::addColumn<bool>("graba");
        QTest::newRow("consumidor final") << 1 << false;
        QTest::newRow("responsable inscripto") << 2 << true;
    }
    void altaRapidaActualizarPadron()
    {
        QFETCH(int, condIVA);
        QFETCH(bool, graba);
        // Three outcomes in one number: -1 means the update was never asked for, -2 that it was
        // asked for another province, anything else is the company it was asked for.
        int pedidoPara = -1;
        GanchosEmpresasAltaRapida::actualizarPadronEmpresa = [&](int provincia, int idEmpresa, const QDateTime&) {
            pedidoPara = provincia == 2 ? idEmpresa : -2;
            return true;
        };
        // PAD1 and PAD2 are separate codes, so a company saved by one row cannot make the other
        // fail as already existing.
        const QString codigo = QStringLiteral("PAD%1").arg(condIVA);
        TREmpresa e;
        alAbrirse([&](QDialog* d) {
            QTest::keyClicks(hijo<QLineEdit>(d, "EdtCodigo"), codigo);
            QTest::keyClick(hijo<QLineEdit>(d, "EdtCodigo"), Qt::Key_Return);
            QTest::keyClicks(hijo<QLineEdit>(d, "EdtNombre"), QStringLiteral("Con padron"));
            hijo<QLineEdit>(d, "EdtCUIT")->setText(QStringLiteral("20-12345678-6"));
            auto* cond = hijo<QComboBox>(d, "CmbCondIVA");
            // The list keeps its values as text, so the number is turned into a string before the
            // search. A search by integer might not match, and index -1 would leave nothing
            // selected.
            cond->setCurrentIndex(cond->findData(QString::number(condIVA)));
            hijo<QPushButton>(d, "GrpArbaActualizar")->click();
        });
        QCOMPARE(AbrirEmpresasAltaRapida(QString(), u'C', e), graba ? int(mrOk) : int(mrCancel));
        // The id is looked up by code after the screen has closed. For the final consumer it must
        // be 0, as nothing was saved; for the other row it must be the very id passed to the hook,
        // which is possible only if the save came first.
        const int id = idDe(codigo);
        QCOMPARE(id != 0, graba);
        QCOMPARE(pedidoPara, graba ? id : -1);
        QCOMPARE(mostrado(QStringLiteral("El Consumidor Final, es exento de Percepción/Retención.")), !graba);
    }

    // A branch whose default payment condition is of kind 1 starts new companies without current
    // account.
    void altaRapidaCondicionPagoContado()
    {
        ejecutar(QStringLiteral("INSERT INTO CondicionesPago (Id_CondicionPago, Descripcion, TipoCondicionPago, Estado) "
                                "VALUES (90, 'Contado', 1, 20)"));
        ejecutar(QStringLiteral("UPDATE Sucursales SET Id_CondicionPago = 90 WHERE Id_Sucursal = 1"));
        // Activated again after the branch row changes, so that the screen meets the new payment
        // condition. The same is done below after the row is put back.
        QVERIFY(m_firma.activar(1, 1));
        // Starts with the opposite of the expected value, so the test also fails if the action
        // never gets as far as reading the check box.
        bool cuentaCC = true;
        TREmpresa e;
        alAbrirse([&](QDialog* d) {
            QTest::keyClicks(hijo<QLineEdit>(d, "EdtCodigo"), QStringLiteral("CONT"));
            QTest::keyClick(hijo<QLineEdit>(d, "EdtCodigo"), Qt::Key_Return);
            cuentaCC = hijo<QCheckBox>(d, "ChkCuentaCC")->isChecked();
            pulsar(d, Qt::Key_Escape);
        });
        AbrirEmpresasAltaRapida(QString(), u'C', e);
        // The branch is restored before the final check. Were the check first, a failure would
        // return and leave the cash condition on the branch for the tests that follow.
        ejecutar(QStringLiteral("UPDATE Sucursales SET Id_CondicionPago = NULL WHERE Id_Sucursal = 1"));
        QVERIFY(m_firma.activar(1, 1));
        QVERIFY(!cuentaCC);
    }

    // Two workstations save the same proposed code: the second waits on the counter, then finds the
    // code taken and writes nothing; the counter has moved once.
    void altaRapidaDosPuestosMismoCodigo()
    {
        GanchosEmpresasAltaRapida::incProxNroCodigo = [](int, qint64) {
            return EjecutaSQL(ConexionDtMod(), QStringLiteral("tst"),
                QStringLiteral("UPDATE Codificacion SET ProxNroCodigo = ProxNroCodigo + 1 WHERE Id_Objeto = 10"));
        };
        // The code is the present value of the counter, exactly what both workstations would have
        // been offered.
        const int antes = valor(QStringLiteral("SELECT ProxNroCodigo FROM Codificacion WHERE Id_Objeto = 10")).toInt();
        const QString codigo = QString::number(antes);
        const QString base = m_db.nombre();
        QString errorHilo;
        QSemaphore tomado;
        // Plays the other workstation. It needs a connection of its own, because Qt allows a
        // database connection to be used only in the thread that made it. It refers to local
        // variables of the test, so it must have ended before the function returns.
        QThread* otro = QThread::create([&] {
            {
                QSqlDatabase db = NvTestDb::abrirConexion(QStringLiteral("tst_empabm_otro"), base);
                QSqlQuery q(db);
                // After the first error the remaining statements are skipped. The text is kept for
                // the main thread, which does the checking once this thread has finished.
                const auto paso = [&](const QString& sql) {
                    if (errorHilo.isEmpty() && !q.exec(sql))
                        errorHilo = q.lastError().text();
                };
                paso(QStringLiteral("START TRANSACTION"));
                // Updating the counter inside an open transaction keeps its row locked until
                // COMMIT. This lock is what the save on the main thread runs into.
                paso(QStringLiteral("UPDATE Codificacion SET ProxNroCodigo = ProxNroCodigo + 1 WHERE Id_Objeto = 10"));
                paso(QStringLiteral("INSERT INTO Empresas (Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, Estado) "
                                    "VALUES (1, 1, '%1', 'Del otro puesto', 'C', 20)")
                         .arg(codigo));
                // Signalled after the lock is held and the company inserted, and also after an
                // error, so that the main thread is not left waiting. The pause then gives the
                // main thread time to reach the locked counter before the commit.
                tomado.release();
                QThread::msleep(400);
                paso(QStringLiteral("COMMIT"));
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("tst_empabm_otro"));
        });
        otro->start();
        // Without this wait the main thread might save first, and the test would no longer show
        // the second workstation losing.
        tomado.acquire();
        TREmpresa e;
        e.IdEntidad = 1;
        e.IdSucursal = 1;
        e.Codigo = codigo;
        e.Nombre = QStringLiteral("De este puesto");
        e.Clase = u'C';
        // Called directly, without the screen, so that the save meets the lock at once. The 10 is
        // the counter object that the hook moves.
        const TAltaEmpresa r = InsertaEmpresaAltaRapida(e, 10);
        // errorHilo may be read only after the thread has ended, and a running QThread object must
        // not be deleted.
        otro->wait();
        delete otro;
        QVERIFY2(errorHilo.isEmpty(), qPrintable(errorHilo));
        QCOMPARE(int(r), int(TAltaEmpresa::CodigoExistente));
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM Empresas WHERE Codigo = '%1'").arg(codigo)).toInt(), 1);
        // Only the move made by the other workstation remains. With the counter at 501 before, it
        // has to be 502 and not 503.
        QCOMPARE(valor(QStringLiteral("SELECT ProxNroCodigo FROM Codificacion WHERE Id_Objeto = 10")).toInt(), antes + 1);
    }

    // ---- Commissions and discounts ----------------------------------------------------------------

    void comisionesHistoria()
    {
        TREmpresa e;
        QVERIFY(LeerEmpresa(LeerEmpXCodigo, QStringLiteral("C2"), e));
        const auto T = TTablaPorcentajes::Comisiones;
        // C2 has no row for letter A yet, so a zero changes nothing and no row is written. The
        // following steps write 5, ignore a repeated 5, then write 7 as a new row.
        QCOMPARE(int(GrabarPorcentajeEmpresa(T, e, QStringLiteral("A"), 0)), int(TGrabacionPorcentaje::SinCambios));
        QCOMPARE(int(GrabarPorcentajeEmpresa(T, e, QStringLiteral("A"), 5)), int(TGrabacionPorcentaje::Grabado));
        QCOMPARE(int(GrabarPorcentajeEmpresa(T, e, QStringLiteral("A"), 5)), int(TGrabacionPorcentaje::SinCambios));
        QCOMPARE(int(GrabarPorcentajeEmpresa(T, e, QStringLiteral("A"), 7)), int(TGrabacionPorcentaje::Grabado));
        QSqlQuery q(m_db.db());
        // The order by id shows the history as it was written. Fecha is reduced to whether it is
        // filled, because its value changes from run to run.
        QVERIFY(q.exec(QStringLiteral("SELECT Porcentaje, Activo, Usuario, Fecha IS NOT NULL, CodigoEmpresa "
                                      "FROM Empresas_Comisiones WHERE Id_Empresa = %1 ORDER BY Id_EmpComision")
                           .arg(e.IdEmpresa)));
        QStringList filas;
        while (q.next())
            filas << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(q.value(0).toDouble())
                         .arg(q.value(1).toInt())
                         .arg(q.value(2).toString())
                         .arg(q.value(3).toInt())
                         .arg(q.value(4).toString().trimmed());
        // A change does not overwrite: the row with 5 stays with Activo 0 and a new row with 7
        // takes over with Activo 1. The repeated 5 has left no trace.
        QCOMPARE(filas, QStringList({ "5 0 ana 1 C2", "7 1 ana 1 C2" }));
        QCOMPARE(PorcentajeActivoEmpresa(T, e.IdEmpresa, QStringLiteral("A")), 7.0);
        // Zero for a letter that has a row replaces it.
        QCOMPARE(int(GrabarPorcentajeEmpresa(T, e, QStringLiteral("A"), 0)), int(TGrabacionPorcentaje::Grabado));
        bool existe = false;
        // The percentage is 0 both for a letter without a row and for one set to zero; the extra
        // flag tells them apart.
        QCOMPARE(PorcentajeActivoEmpresa(T, e.IdEmpresa, QStringLiteral("A"), &existe), 0.0);
        QVERIFY(existe);
    }

    // '-' is a discount letter only; the screens of both open on the company.
    void letrasOfrecidas()
    {
        TREmpresa e;
        QVERIFY(LeerEmpresa(LeerEmpXCodigo, QStringLiteral("C2"), e));
        // The same steps run once for commissions and once for discounts, so the only difference
        // allowed between the two lists checked here is the '-'.
        for (bool descuentos : { false, true }) {
            QStringList letras;
            alAbrirse([&](QDialog* d) {
                auto* c = hijo<QComboBox>(d, "CmbCodigo");
                for (int i = 0; i < c->count(); ++i)
                    letras << c->itemText(i);
                QVERIFY(d->windowTitle().endsWith(QStringLiteral(" - (C2) - Cliente dos")));
                capturar(d, descuentos ? QStringLiteral("Descuentos") : QStringLiteral("Comisiones"));
                pulsar(d, Qt::Key_Escape);
            });
            descuentos ? AbrirEmpresaDescuentos(e) : AbrirEmpresaComisiones(e);
            QCOMPARE(letras.contains(QStringLiteral("-")), descuentos);
            QVERIFY(letras.contains(QStringLiteral("Z")));
        }
        // A record without an id is turned away with mrCancel. No action is registered, as no
        // screen should open.
        TREmpresa sinId;
        QCOMPARE(AbrirEmpresaComisiones(sinId), int(mrCancel));
    }

    // ---- Delivery places --------------------------------------------------------------------------

    void lugaresEntrega()
    {
        TREmpresa e;
        QVERIFY(LeerEmpresa(LeerEmpXCodigo, QStringLiteral("C1"), e));
        TRLugarEntrega l;
        QStringList codigos;
        // Both flags start with the opposite of what is expected, so an action that stops early
        // cannot pass by chance.
        bool localidadCapital = true;
        bool localidadOtra = false;
        alAbrirse([&](QDialog* d) {
            auto* g = d->findChild<QTableView*>();
            for (int i = 0; i < g->model()->rowCount(); ++i)
                codigos << g->model()->index(i, 0).data().toString();
            QVERIFY(d->findChild<QPushButton*>(QStringLiteral("BtnRetiraEnSucursal"))->isHidden());
            capturar(d, QStringLiteral("LugaresEntrega"));
            // A new place starts in Capital Federal: no locality of its own.
            pulsar(d, Qt::Key_Insert);
            localidadCapital = hijo<QLineEdit>(d, "EdtLocalidad")->isEnabled();
            auto* prov = hijo<QComboBox>(d, "CmbProvincia");
            prov->setCurrentIndex(prov->findText(QStringLiteral("Cordoba")));
            // Setting the index from code does not send activated(); Qt sends it only when the
            // user makes the choice. It is sent by hand here so that the screen reacts as it would
            // to a click.
            emit prov->activated(prov->currentIndex());
            localidadOtra = hijo<QLineEdit>(d, "EdtLocalidad")->isEnabled();
            // F4 does nothing without the branch option.
            pulsar(d, Qt::Key_F4);
            // Still visible means that F4 did not close the screen with a result, as a choice
            // would.
            QVERIFY(d->isVisible());
            pulsar(d, Qt::Key_Escape);
        });
        QCOMPARE(AbrirEmpresasLugaresEntregaABM(false, e, l), int(mrCancel));
        // C1 had no delivery places before. Opening the screen has created one with code DF, and
        // the place begun with Insert was given up and not stored. The single DF proves both.
        QCOMPARE(valor(QStringLiteral("SELECT GROUP_CONCAT(Codigo) FROM Empresas_LugaresEntrega WHERE Id_Empresa = %1")
                           .arg(e.IdEmpresa))
                     .toString(),
            QStringLiteral("DF"));
        QVERIFY(!localidadCapital);
        QVERIFY(localidadOtra);
        QCOMPARE(codigos.size(), 1);
    }

    // A company id without row: its place creation "succeeds" without a row; the screen opens
    // once, empty, instead of trying for ever. Id 0 answers the branch without a screen.
    void lugaresSinEmpresa()
    {
        // An id that no company in this database has, given in a record that otherwise holds only
        // its defaults.
        TREmpresa fantasma;
        fantasma.IdEmpresa = 987654;
        TRLugarEntrega l;
        // Starts at -1 so that 0 can only come from a screen that really opened and showed an
        // empty list.
        int filas = -1;
        alAbrirse([&](QDialog* d) {
            filas = d->findChild<QTableView*>()->model()->rowCount();
            pulsar(d, Qt::Key_Escape);
        });
        QCOMPARE(AbrirEmpresasLugaresEntregaABM(true, fantasma, l), int(mrCancel));
        QCOMPARE(filas, 0);
        TREmpresa cero;
        // The earlier text must be overwritten with the address of the active branch, which shows
        // that the record is filled in even though no screen opens.
        l.Direccion = QStringLiteral("previa");
        QCOMPARE(AbrirEmpresasLugaresEntregaABM(false, cero, l), kResultadoRetiraEnSucursal);
        QCOMPARE(l.Direccion, DtMod->SucursalTexto(QStringLiteral("Direccion")));
    }

    // ---- Attachments ------------------------------------------------------------------------------

    // A name with an apostrophe goes in, is renamed and comes back byte for byte.
    void documentoConApostrofe()
    {
        const int id = idDe(QStringLiteral("C2"));
        static const char kContenido[] = "%PDF-1.4\n\x00\x01' \"x\"";
        // The length is given by hand because the content has a zero byte in the middle, where a
        // constructor without a length would stop. The 1 taken away is the end mark that the
        // compiler adds to the text.
        const QByteArray bytes(kContenido, sizeof(kContenido) - 1);
        QVERIFY(AgregarDocumentoEmpresa(id, QStringLiteral("/tmp/D'Angelo.pdf"), bytes));
        QSqlQueryModel m;
        QVERIFY(AbrirDocumentosEmpresa(id, &m));
        QCOMPARE(m.rowCount(), 1);
        // The list has the document id in column 0 and the name shown to the user in column 2. The
        // name must have lost its folder part.
        const qint64 idDoc = m.index(0, 0).data().toLongLong();
        QCOMPARE(m.index(0, 2).data().toString(), QStringLiteral("D'Angelo.pdf"));
        const QString servidor = valor(QStringLiteral("SELECT FileNameServer FROM Empresas_Documentos WHERE "
                                                      "Id_EmpDocumento = %1")
                                           .arg(idDoc))
                                     .toString();
        // The id is filled with zeros to ten digits: for id 2 the name starts with
        // _DBsFiles/1E0000000002@. The original name comes at the end with its apostrophe intact.
        QVERIFY2(servidor.startsWith(QStringLiteral("_DBsFiles/1E%1@").arg(id, 10, 10, QChar(u'0'))), qPrintable(servidor));
        QVERIFY(servidor.endsWith(QStringLiteral("_D'Angelo.pdf")));
        QVERIFY(RenombrarDocumentoEmpresa(idDoc, QStringLiteral("O'Brien.pdf")));
        QString nombre;
        QByteArray leidos;
        QVERIFY(LeerDocumentoEmpresa(idDoc, nombre, leidos));
        QCOMPARE(nombre, QStringLiteral("O'Brien.pdf"));
        QCOMPARE(leidos, bytes);
        QVERIFY(EliminarDocumentoEmpresa(idDoc));
        // The model holds the result of an earlier query, so the list is opened again to see the
        // deletion.
        QVERIFY(AbrirDocumentosEmpresa(id, &m));
        QCOMPARE(m.rowCount(), 0);
    }

    // "Abrir" writes only into the private folder, under the bare name, and opens documents and
    // pictures only.
    void abrirAdjunto_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<bool>("abre");
        QTest::newRow("script que sube") << "../x.sh" << QByteArray("#!/bin/sh\nrm -rf ~\n") << "x.sh" << false;
        // Backslashes count as folder separators too, so only the last part of a Windows path is
        // left, whatever system the program runs on.
        QTest::newRow("ruta de windows") << "..\\..\\evil.desktop" << QByteArray("[Desktop Entry]\nExec=sh\n")
                                         << "evil.desktop" << false;
        QTest::newRow("pdf") << "Constancia.pdf" << QByteArray("%PDF-1.4\n%%EOF\n") << "Constancia.pdf" << true;
        // Nothing usable is left of this name, so the fixed name Archivo is used. It has no ending
        // that would mark it as a document or picture, and it is not opened.
        QTest::newRow("solo puntos") << ".." << QByteArray("hola") << "Archivo" << false;
    }
    void abrirAdjunto()
    {
        QFETCH(QString, nombre);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, escrito);
        QFETCH(bool, abre);
        QTemporaryDir registro;
        const QString anotador = registro.filePath(QStringLiteral("abrio"));
        // Replaces the system's opener with a shell command that writes down what it was asked to
        // open. The path is added after the script, where sh -c takes it as $0.
        FijarAbridorArchivos(QStringLiteral("/bin/sh"),
            { QStringLiteral("-c"), QStringLiteral("printf '%s' \"$0\" > '") + anotador + u'\'' });
        const QString carpeta = CarpetaTemporalPrivada();
        // This is where the row "../x.sh" would land if the name were used as it stands, in the
        // folder above the private one. It is removed first so that a file left from before cannot
        // fail the check.
        const QString fuera = QFileInfo(carpeta).absolutePath() + QStringLiteral("/x.sh");
        QFile::remove(fuera);
        QCOMPARE(AbrirArchivoAdjunto(nombre, bytes), abre);
        QVERIFY(QFile::exists(QDir(carpeta).filePath(escrito)));
        QVERIFY(!QFile::exists(fuera));
        // The opener runs as a separate process and may not have finished when the call returns,
        // so its file is waited for, up to five seconds.
        QTRY_COMPARE_WITH_TIMEOUT(QFile::exists(anotador), abre, abre ? 5000 : 300);
        if (abre) {
            QFile f(anotador);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(f.readAll()), QDir(carpeta).filePath(escrito));
        } else {
            QVERIFY(mostrado(QStringLiteral("no es un documento ni una imagen")));
        }
        FijarAbridorArchivos(QString());
    }

    // Exemptions: no end date is stored NULL; a certificate enables open and download.
    void exencionYCertificado()
    {
        const int id = idDe(QStringLiteral("C1"));
        QVERIFY(AgregarExencionEmpresa(id, 3, QDate()));
        QSqlQueryModel m;
        QVERIFY(AbrirExencionesEmpresa(id, &m));
        QCOMPARE(m.rowCount(), 1);
        const qint64 idEx = m.index(0, 0).data().toLongLong();
        // An invalid QDate stands for an exemption without an end. It must arrive in the table as
        // NULL and not as some made-up date.
        QVERIFY(m.index(0, 2).data().isNull());
        // Column 3 says whether there is a certificate: N before one is stored and S after. The
        // list has to be opened again to show the change.
        QCOMPARE(m.index(0, 3).data().toString(), QStringLiteral("N"));
        QVERIFY(GuardarCertificadoExencion(idEx, QStringLiteral("/home/u/Cert'ificado.pdf"), QByteArray("%PDF-1.4")));
        QVERIFY(AbrirExencionesEmpresa(id, &m));
        QCOMPARE(m.index(0, 3).data().toString(), QStringLiteral("S"));
        QString nombre;
        QByteArray bytes;
        QVERIFY(LeerCertificadoExencion(idEx, nombre, bytes));
        QCOMPARE(nombre, QStringLiteral("Cert'ificado.pdf"));
        QCOMPARE(bytes, QByteArray("%PDF-1.4"));
        // Deleting the exemption takes the certificate with it: reading it by the same id must now
        // fail.
        QVERIFY(EliminarExencionEmpresa(idEx));
        QVERIFY(!LeerCertificadoExencion(idEx, nombre, bytes));
    }

    // ---- Addresses handed to the browser ----------------------------------------------------------

    void direccionesWeb_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("url");
        QTest::newRow("host solo") << "www.ferreteria.com.ar" << "http://www.ferreteria.com.ar";
        QTest::newRow("https") << "https://x.com/a?b=1" << "https://x.com/a?b=1";
        // A scheme that does not lead to a web page gives an empty address, so there is nothing to
        // hand to the browser. A text of blanks ends the same way.
        QTest::newRow("file") << "file:///etc/passwd" << "";
        QTest::newRow("javascript") << "javascript:alert(1)" << "";
        QTest::newRow("vacía") << "  " << "";
    }
    void direccionesWeb()
    {
        QFETCH(QString, texto);
        QFETCH(QString, url);
        QCOMPARE(DireccionWebEmpresa(texto).toString(), url);
    }
    void direccionMapaCodificada()
    {
        // Chosen for its signs: left as they are in an address, the & would end the value of q and
        // the # would start the fragment, and the rest of the text would be lost.
        const QUrl u = DireccionMapaEmpresa(QStringLiteral("Av. 9 & 10 #2"), QStringLiteral("Lanús"),
            QStringLiteral("Buenos Aires"), QStringLiteral("ARGENTINA"));
        QCOMPARE(u.scheme(), QStringLiteral("https"));
        // Decoding q must give back the four parts joined by commas, with the accent, the & and
        // the # in place.
        QCOMPARE(QUrlQuery(u).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded),
            QStringLiteral("Av. 9 & 10 #2, Lanús, Buenos Aires, ARGENTINA"));
    }
};

// Provides main() with an application object, which the widgets need. The .moc file is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstEmpresasABM)
#include "tst_EmpresasABM.moc"
