// The lines of a document typed into the editor's grid, driven offscreen through the real window
// against a firm database made by the program's own scripts: leaving a column as a table of cases
// (codes, barcodes, supplier codes, scale codes, refused articles, replacements, packages, quantity
// caps, stock held by other drafts, the invoicing limit, upper case, sales directives, columns the
// user may not type into), the line limits, the scan loop of the checking mode, the line commands
// and the "Lotes y partidas" dialog.

#include "Acciones.h"
#include "ComandosRenglon.h"
#include "DtMod.h"
#include "EditorFacturador.h"
#include "Empresas.h"
#include "FactDlgLotesPartidas.h"
#include "FrmFacturador.h"
#include "GanchosFacturacion.h"
#include "GrillaRenglones.h"
#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "RegistrarFacturacion.h"
#include "RenglonesFacturador.h"
#include "StockArticulos.h"
#include "TiposComprobantes.h"
#include "TotalesFacturaTmp.h"
#include "Usuarios.h"
#include "qmkFecha.h"
#include "qmkGanchos.h"
#include "qmkNumero.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>
#include <functional>

namespace {

// The user that every permission row written by permiso() belongs to. initTestCase makes it the
// active user, so changing one without the other would leave the granted permissions on somebody
// else.
constexpr int kUsuario = 7;
// Not a round number on purpose of the rounding checks: 1.2345 dollars become 1234.62345 pesos,
// which differs from the two-decimal 1234.62 that comandos() expects.
constexpr double kCotizacionDolar = 1000.1;

// Pesos per unit of the currency. Any letter other than 'D' counts as 1, so an article left in 'P'
// keeps its price when converted.
double cotizacion(QChar d)
{
    return d == u'D' ? kCotizacionDolar : 1.0;
}

// The branch options the cases switch on, all off again before each case.
const char* const kOpcionesSucursal[] = { "UsaCodigosCompuestosEnArticulos", "UsaReemplazosDeArticulos",
    "ChkStCritico", "RedondeaCantidadXPaquetes", "ImprimePaquetesEnFactura", "TodosLosCamposEnMayuscula",
    "AgrupaProductosAlFacturar", "UsarSoloCampoCodigoAlFacturar", "EditaPrecio" };

} // namespace

// One database and one firm serve the whole class: initTestCase fills in articles, stock and
// directives, and the tests refer to them by code. init() puts the switches back before each test
// function and each data row. A test that adds rows to the shared tables has to remove them
// itself, as descuentoGeneral() does, while the lines typed into the editor belong to a draft
// found through IdCompTmp.
class TstRenglonesFacturador : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_renglonesfact"), false };
    // Built from m_db, so it must stay declared below it: members are constructed in declaration
    // order and destroyed in the reverse one.
    NvFirmaPrueba m_firma { m_db };

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    RegistroMensajes& msj() { return m_firma.mensajes(); }

    // Opens the editor of that kind with a script of answers, enters its lines (a purchase after
    // taking supplier P1), runs paso, closes it.
    void conEditor(TFacturador tipo, const std::function<void(QDialog*, TEditorFacturador*, TInteraccionGuion*)>& paso,
        const std::function<void(TEditorFacturador*, TInteraccionGuion*)>& antes = {})
    {
        // Queued before AbrirFacturador, so that it fires in the event loop running while the
        // window is open. The lambda holds the parameters by reference, and the tests read their
        // results right after conEditor, so both depend on AbrirFacturador returning only once the
        // window is closed.
        QTimer::singleShot(0, this, [&] {
            QDialog* w = VentanaFrmFacturador();
            TEditorFacturador* ed = EditorDeFrmFacturador();
            if (w && ed) {
                w->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(w));
                // The editor takes ownership of the script. guion is a borrowed pointer for
                // queueing answers and reading the questions, and must not be used once the editor
                // has been given another script.
                auto g = std::make_unique<TInteraccionGuion>();
                TInteraccionGuion* guion = g.get();
                ed->setInteraccion(std::move(g));
                // Runs before the first keystroke, so its answers are already queued when a
                // question comes up. In a purchase they also stand ahead of the number and dates
                // queued below.
                if (antes)
                    antes(ed, guion);
                if (ed->EsCompra) {
                    // The answers go in before the supplier code is typed, because the questions
                    // come up while its Return is being handled. Their order matters: first the
                    // two parts of the document number, then the three dates.
                    const QDate hoy = QDate::currentDate();
                    guion->responder(QStringList { QStringLiteral("0001"), QStringLiteral("00000001") });
                    guion->responder(QVariantList { hoy, hoy, hoy });
                    auto* codigo = w->findChild<QLineEdit*>(QStringLiteral("DBEditCodigoEmp"));
                    codigo->setFocus();
                    QTest::keyClicks(codigo, QStringLiteral("P1"));
                    QTest::keyClick(codigo, Qt::Key_Return);
                }
                // The lines are entered by the grid gaining focus. If it already had it,
                // setFocus() would send no event, so the focus goes through another button first.
                // A purchase may have got this far already by taking the supplier.
                if (!ed->InicializoComp) {
                    w->findChild<QPushButton*>(QStringLiteral("cxBtnSalir"))->setFocus();
                    grilla(w)->setFocus();
                    QTest::qWait(30);
                }
                // A failed QVERIFY leaves only the function or lambda it stands in. One that fails
                // inside paso therefore still comes back here, and the window is closed below; one
                // in this lambda ends the lambda itself.
                QVERIFY(ed->InicializoComp);
                paso(w, ed, guion);
            }
            // The window is looked up again instead of using w, since paso may have closed it, for
            // example through the finish button in the scan loop.
            if (QDialog* abierta = VentanaFrmFacturador(); abierta && abierta->isVisible()) {
                // A fresh script with no answers, so that those a test did not use up cannot reach
                // the questions asked while closing.
                if (TEditorFacturador* e = EditorDeFrmFacturador())
                    e->setInteraccion(std::make_unique<TInteraccionGuion>());
                abierta->close();
            }
        });
        qint64 id = 0;
        AbrirFacturador(tipo, id);
    }
    // Found by object name, so it gives null if the grid is renamed in the window; the callers use
    // the result without testing it.
    static TGrillaRenglones* grilla(QDialog* w) { return w->findChild<TGrillaRenglones*>(QStringLiteral("DBGrdFact")); }

    // Types the text into the cell (the new row for fila -1) and leaves it with Tab, as a user does.
    static void celda(QDialog* w, int fila, const QString& campo, const QString& texto)
    {
        // The row to write is chosen by the caller: the index of an existing line, or a negative
        // number for the last row of the model, which is the blank one. With two lines entered the
        // model has three rows and -1 means row 2.
        TGrillaRenglones* g = grilla(w);
        TModeloRenglones* m = g->modelo();
        const int columna = m->columnaDe(campo);
        // An unknown column name stops the helper here, before anything is typed, and puts the
        // name in the failure text.
        QVERIFY2(columna >= 0, qPrintable(campo));
        g->setFocus();
        g->setCurrentIndex(m->index(fila < 0 ? m->rowCount() - 1 : fila, columna));
        // The target is looked up for each key because the first one opens the cell editor, which
        // takes the focus. For "A1" the "A" goes to the grid and the "1" to the editor; sending
        // both to the grid would not type the text as a user does.
        for (const QChar c : texto) {
            QWidget* destino = QApplication::focusWidget() ? QApplication::focusWidget() : g;
            QTest::keyClicks(destino, QString(c));
        }
        QWidget* destino = QApplication::focusWidget() ? QApplication::focusWidget() : g;
        // The Tab goes to the cell editor if there is one, so that the text is committed before
        // the column is left. The short wait lets work queued by leaving the cell run before the
        // caller reads the table.
        QTest::keyClick(destino, Qt::Key_Tab);
        QTest::qWait(5);
    }
    // The live lines, in order, as "code:quantity" (or the columns given).
    QString renglones(TEditorFacturador* ed, const QString& columnas = QString())
    {
        // By default the code and the quantity. Other columns come as SQL text; those that may be
        // NULL need an IFNULL, since CONCAT_WS drops a NULL together with its separator and the
        // fields would shift.
        const QString c = columnas.isEmpty() ? QStringLiteral("CodigoArticulo, %1").arg(numero("Cantidad")) : columnas;
        // A line with no number yet sorts last through the 32767, and equal numbers fall back to
        // the order of insertion. Lines in state 22 are the hidden, deleted ones. With no line
        // left the result is an empty string, not NULL.
        return valor(QStringLiteral("SELECT IFNULL(GROUP_CONCAT(CONCAT_WS(':', %1) ORDER BY IFNULL(NroRenglon, 32767), "
                                    "Id_TmpCompDet SEPARATOR ' '), '') FROM TMP_ComprobanteDetalle "
                                    "WHERE Id_TmpComp = %2 AND Estado <> 22")
                         .arg(c)
                         .arg(ed->IdCompTmp))
            .toString();
    }
    // SQL that prints a decimal without its padding: 1.50 gives 1.5, 30.00 gives 30. and then 30.
    // The zeros must go before the point. The column has to be of a decimal type, as a plain
    // integer 30 would come out as 3.
    static QString numero(const char* columna)
    {
        return QStringLiteral("TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM %1))").arg(QLatin1String(columna));
    }
    // Inserts an active article (state 20) of type 1 in pesos at 100. The extra values are raw
    // SQL, so texts must bring their own quotes. Columns already in the fixed list cannot be
    // passed again, which is why state, currency and type are changed by a later UPDATE where a
    // case needs it.
    void articulo(int id, const QString& codigo, const QString& columnas = QString(), const QString& valores = QString())
    {
        const QString extraCol = columnas.isEmpty() ? QString() : QStringLiteral(", ") + columnas;
        const QString extraVal = valores.isEmpty() ? QString() : QStringLiteral(", ") + valores;
        ejecutar(QStringLiteral("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, TipoArticulo, "
                                "Divisa, PrecioVenta1, Estado") + extraCol
            + QStringLiteral(") VALUES (%1, 1, '%2', 'Articulo %2', 1, 'P', 100, 20").arg(id).arg(codigo) + extraVal
            + u')');
    }
    void permiso(int id, bool tiene)
    {
        // Deleting first makes the call repeatable: whatever was there before, one row is left
        // when the permission is granted and none when it is not.
        ejecutar(QStringLiteral("DELETE FROM UsuariosPermisos WHERE Id_Usuario = %1 AND Id_Permiso = %2").arg(kUsuario).arg(id));
        if (tiene)
            ejecutar(QStringLiteral("INSERT INTO UsuariosPermisos (Id_Usuario, Id_Permiso, Valor, Estado) "
                                    "VALUES (%1, %2, '', 20)")
                         .arg(kUsuario)
                         .arg(id));
    }

private slots:
    // Runs once, before the tests. The order counts: the schema and the firm must exist before
    // they are activated, and the branch, supplier and articles before the rows that name them by
    // id.
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        CreaDtModEmpresas();
        ejecutar(QStringLiteral("UPDATE Entidades SET CodCondIVA = 2, NroCUIT = '30123456781'"));
        ejecutar(QStringLiteral("CALL InicTasasIVA(1)"));
        InicTiposComprobantes(2);
        RegistrarFacturacion();
        // The printed form is replaced by hooks, so no real one is loaded. A form of 0 lines
        // stands for one that continues over further pages, which gives the limit of 512 lines;
        // limiteDeRenglones() sets it to 3 for a single page.
        GanchosFacturacion::cargaFormularioImpresion = [](bool, bool, int, quint8) { return true; };
        GanchosFacturacion::renglonesFormulario = [] { return 0; };
        GanchosFacturacion::cotizacionDivisa = cotizacion;
        // Converts through the peso rate of each side: 1.2345 from 'D' to 'P' is 1.2345 * 1000.1 /
        // 1 = 1234.62345. Equal currencies return the amount untouched, with no multiplication or
        // division that could alter its last digits.
        GanchosFacturacion::convertirDivisa = [](QChar desde, QChar hacia, double importe) {
            return desde == hacia ? importe : importe * cotizacion(desde) / cotizacion(hacia);
        };
        ejecutar(QStringLiteral("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Id_PtoVtaClase, Estado) "
                                "VALUES (1, 1, '0001', 1, 20)"));
        // The sales point inserted above becomes the branch's default. The two decimals for prices
        // are what the dollar price in comandos() is rounded to.
        ejecutar(QStringLiteral("UPDATE Sucursales SET Id_PtoVtaGralDef = 1, DecimalesPrecios = 2, DecimalesUnidades = 2"));
        // Supplier P1 is typed by conEditor() in each purchase. Its id 23 is repeated further down
        // in the row that gives article A1 the supplier code PROV-1.
        ejecutar(QStringLiteral(
            "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, TipoDocumento, CUIT, "
            "CodCondIVA, CodigoProvincia, Estado) VALUES "
            "(23, 1, 1, 'P1', 'Proveedor Inscripto', 'P', 80, '27-23456789-1', 2, 1, 20)"));

        // A1 can be reached in three ways: by its code, by this barcode and, in a purchase, by the
        // supplier's code. The cases expect each of them to end up as the same A1 in the line.
        articulo(1, QStringLiteral("A1"), QStringLiteral("CodigoExtenso"), QStringLiteral("'7790001000012'"));
        articulo(2, QStringLiteral("INAC"));
        articulo(3, QStringLiteral("INAC2"));
        articulo(4, QStringLiteral("REEMP"));
        // State 21 makes both articles inactive. Only INAC2 gets a substitute in the next
        // statement, REEMP with id 4, so INAC covers the refusal with nothing to offer.
        ejecutar(QStringLiteral("UPDATE Articulos SET Estado = 21 WHERE Id_Articulo IN (2, 3)"));
        ejecutar(QStringLiteral("INSERT INTO Articulos_Relaciones (Id_ArtMaestro, Id_ArtDetalle, Estado) VALUES (3, 4, 20)"));
        articulo(5, QStringLiteral("NOVTA"), QStringLiteral("EsPVenta"), QStringLiteral("FALSE"));
        articulo(6, QStringLiteral("NOCOMP"), QStringLiteral("EsPCompra"), QStringLiteral("FALSE"));
        // Twelve units per package, so a quantity of 30 falls between two and three packages and
        // shows whether it was rounded.
        articulo(7, QStringLiteral("PAQ"), QStringLiteral("CantidadXPaquete"), QStringLiteral("12"));
        articulo(8, QStringLiteral("STK"), QStringLiteral("StockMinimo1"), QStringLiteral("2"));
        // The scale label in the cases carries its code padded to five digits, 00077, and has to
        // find this article.
        articulo(9, QStringLiteral("77"));
        articulo(10, QStringLiteral("DIR2"));
        articulo(11, QStringLiteral("DIR7"), QStringLiteral("PrecioVenta2"), QStringLiteral("80"));
        articulo(12, QStringLiteral("B2"));
        // Four decimals in a branch that works with two, so that a price taken without rounding
        // would be noticed. PrecioVenta2 is the one behind price list 3.
        articulo(13, QStringLiteral("DOL"), QStringLiteral("PrecioVenta2"), QStringLiteral("1.2345"));
        ejecutar(QStringLiteral("UPDATE Articulos SET Divisa = 'D' WHERE Id_Articulo = 13"));
        articulo(14, QStringLiteral("VEH"));
        // Type 6 is what the vehicle case in comandos() works with. It is set afterwards because
        // articulo() writes type 1.
        ejecutar(QStringLiteral("UPDATE Articulos SET TipoArticulo = 6 WHERE Id_Articulo = 14"));
        ejecutar(QStringLiteral("INSERT INTO Articulos_Proveedores (Id_Proveedor, Id_Articulo, CodigoProv, Estado) "
                                "VALUES (23, 1, 'PROV-1', 20)"));
        // Scale labels of model 2: code in 5 digits from position 2, quantity 3+3 digits, unit digit.
        ejecutar(QStringLiteral("INSERT INTO ArticulosCodigosCompuestosModelos (Id_Entidad, CodModelo) VALUES (1, '2')"));
        // Stock 10 of STK, 4 of them held by the open draft of another workstation.
        QVERIFY(InsertarStock(1, 900, 8, 1, 0, 0, 10));
        ejecutar(QStringLiteral("INSERT INTO TMP_Comprobante (Id_TmpComp, Id_Entidad, Tipo, ChkValidate) "
                                "VALUES (9000, 1, 13, NOW() + INTERVAL 1 DAY)"));
        // These 4 units leave 6 of the 10 free. Both stock cases stand on that edge: a quantity of
        // 7 is refused and one of 6 goes through.
        ejecutar(QStringLiteral("INSERT INTO TMP_ComprobanteDetalle (Id_TmpComp, Id_Entidad, Tipo, Id_Articulo, Cantidad, "
                                "Estado) VALUES (9000, 1, 13, 8, 4, 20)"));
        // Directives: at most 5 of DIR2; more than 10 of DIR7 go to price list 3 (PrecioVenta2).
        ejecutar(QStringLiteral(
            "INSERT INTO DirectivasDeVentas (Id_Directiva, Id_Entidad, Nombre, Id_Plazo, Id_DirectVenParam, Activa, "
            "AplicaATodosEmp, AplicaATodosVendedor, AplicaATodosArt, AplicaATodosPtosVts) VALUES "
            "(1, 1, 'Tope', 0, 2, TRUE, TRUE, TRUE, FALSE, TRUE), (2, 1, 'Mayorista', 0, 7, TRUE, TRUE, TRUE, FALSE, TRUE)"));
        // Both directives were created with AplicaATodosArt off, so they need a row for each
        // article they cover. The quantity that triggers them travels as text in ValorVariant, 5
        // and 10, and the second also names price list 3 in TipoPrecio.
        ejecutar(QStringLiteral("INSERT INTO DirectivasDeVentasArticulos (Id_Directiva, Id_Articulo, TipoPrecio, "
                                "Porcentaje, ValorVariant) VALUES (1, 10, 0, 0, '5'), (2, 11, 3, 0, '10')"));
        UsuarioActivo.IdUsuario = kUsuario;
    }
    void cleanupTestCase()
    {
        // These hooks are globals holding functions of this test, so they are emptied before the
        // firm is released.
        GanchosFacturacion::cotizacionDivisa = nullptr;
        GanchosFacturacion::convertirDivisa = nullptr;
        UsuarioActivo.IdUsuario = 0;
        m_firma.liberar();
    }
    // Called by Qt Test before each test function and each row of a data-driven one, so a case
    // starts with no messages, the listed branch options off and the same permissions, even when
    // the one before it failed halfway.
    void init()
    {
        msj().limpiar();
        QStringList opciones;
        // An option that a case switches on has to be in this list too, otherwise it would stay on
        // for the cases that follow.
        for (const char* o : kOpcionesSucursal)
            opciones << QStringLiteral("%1 = FALSE").arg(QLatin1String(o));
        ejecutar(QStringLiteral("UPDATE Sucursales SET ") + opciones.join(QStringLiteral(", ")));
        // Permissions 20 and 21 are granted and 28 is withdrawn. teclasQueNoMarcan() takes 20 away
        // and counts on this to have it back for the next test.
        for (int p : { 20, 21, 28 })
            permiso(p, p != 28);
        // Repeated here because limiteDeRenglones() lowers it to 3, and a check failing there
        // would leave before putting it back.
        GanchosFacturacion::renglonesFormulario = [] { return 0; };
    }

    // ---- General discount ----

    // Entering it needs permission 8 and no sales directive denying discounts for the current
    // line's article; only digits, "+" and the separator are typed; leaving it writes it,
    // recomputes the totals and goes back to the lines.
    void descuentoGeneral()
    {
        // The directive is created only for this test, and the row below ties it to article 12,
        // which is B2. A1 stays outside it, so the same document can show both the accepted and
        // the refused discount.
        ejecutar(QStringLiteral("INSERT INTO DirectivasDeVentas (Id_Directiva, Id_Entidad, Nombre, Id_Plazo, "
                                "Id_DirectVenParam, Activa, AplicaATodosEmp, AplicaATodosVendedor, AplicaATodosArt, "
                                "AplicaATodosPtosVts) VALUES (6, 1, 'Sin descuentos', 0, 6, TRUE, TRUE, TRUE, FALSE, TRUE)"));
        ejecutar(QStringLiteral("INSERT INTO DirectivasDeVentasArticulos (Id_Directiva, Id_Articulo, TipoPrecio, "
                                "Porcentaje, ValorVariant) VALUES (6, 12, 0, 0, '')"));
        // Runs however the test ends, a failed check included. Left behind, the directive would
        // still cover B2, which later tests use, and permission 8 is not among those init()
        // resets.
        const auto quitar = qScopeGuard([this] {
            ejecutar(QStringLiteral("DELETE FROM DirectivasDeVentasArticulos WHERE Id_Directiva = 6"));
            ejecutar(QStringLiteral("DELETE FROM DirectivasDeVentas WHERE Id_Directiva = 6"));
            permiso(8, false);
        });
        conEditor(TFFactArticulos, [&](QDialog* w, TEditorFacturador* ed, TInteraccionGuion*) {
            celda(w, -1, QStringLiteral("codigoarticulo"), QStringLiteral("A1"));
            auto* desc = w->findChild<QLineEdit*>(QStringLiteral("DBEditPorcDesc"));
            QVERIFY(desc);
            // Tries to enter the discount box and tells whether the focus stayed there, since a
            // refusal shows as the focus being sent away. It starts from the grid so that each
            // attempt is a real change of focus, and the waits let the queued focus work finish
            // before the answer is read.
            const auto entrar = [&] {
                grilla(w)->setFocus();
                QTest::qWait(20);
                desc->setFocus(Qt::TabFocusReason);
                QTest::qWait(30);
                return desc->hasFocus();
            };
            permiso(8, false);
            QVERIFY(!entrar());
            QCOMPARE(msj().textos().size(), 1);
            // Only the end is compared: what comes before it in the message is not fixed by this
            // test.
            QVERIFY2(msj().textos().first().endsWith(QStringLiteral("no posee permisos para realizar esta operación.")),
                qPrintable(msj().textos().first()));
            // The messages are counted again further down, where exactly one is expected, so this
            // one must be gone by then.
            msj().limpiar();

            permiso(8, true);
            QVERIFY(entrar());
            const double antes = valor(QStringLiteral("SELECT TotalFinal FROM TMP_Comprobante WHERE Id_TmpComp = %1")
                                           .arg(ed->IdCompTmp))
                                     .toDouble();
            // With the old value selected, the typed text replaces it. The "x" is swallowed by the
            // box, so "1x0" leaves "10" and not a rejected text.
            desc->selectAll();
            QTest::keyClicks(desc, QStringLiteral("1x0"));
            QCOMPARE(desc->text(), QStringLiteral("10"));
            QTest::keyClick(desc, Qt::Key_Return);
            QTest::qWait(20);
            QVERIFY(!desc->hasFocus());
            QCOMPARE(valor(QStringLiteral("SELECT PorcDescuento FROM TMP_Comprobante WHERE Id_TmpComp = %1")
                               .arg(ed->IdCompTmp))
                         .toDouble(),
                10.0);
            const double despues = valor(QStringLiteral("SELECT TotalFinal FROM TMP_Comprobante WHERE Id_TmpComp = %1")
                                             .arg(ed->IdCompTmp))
                                       .toDouble();
            // A 10% discount must leave nine tenths of the total, 100 becoming 90, with about a
            // cent allowed for rounding. The first condition is needed because a total of 0 would
            // satisfy the second one by itself.
            QVERIFY2(antes > 0 && qAbs(despues - antes * 0.9) < 0.011, qPrintable(QStringLiteral("%1 %2").arg(antes).arg(despues)));

            // The directive covers B2: on its line the discount is refused, with the directive's
            // message.
            celda(w, -1, QStringLiteral("codigoarticulo"), QStringLiteral("B2"));
            // The permission is still granted at this point, so the refusal can only come from the
            // directive on the current line.
            QVERIFY(!entrar());
            QCOMPARE(msj().textos().size(), 1);
            QVERIFY2(msj().textos().first().startsWith(QStringLiteral("La directiva de venta \"Sin descuentos\"")),
                qPrintable(msj().textos().first()));
            msj().limpiar();
        });
    }

    // ---- Leaving a column ----

    void columnas_data()
    {
        // The columns are declared in the order in which the row lambda below streams its values;
        // the two must change together.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("sucursal"); // branch options switched on
        QTest::addColumn<QStringList>("pasos"); // "row|column|text", row -1 the new row
        QTest::addColumn<QVariantList>("guion");
        QTest::addColumn<QString>("columnas");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<QStringList>("mensajes");

        // Passed in the place of the branch options, where it means that the row switches none on.
        const QString sinMsj;
        // Puts the fields that few rows need, messages, columns and scripted answers, at the end
        // with defaults. A row without messages therefore expects none, and any message that turns
        // up makes it fail.
        auto row = [](const char* n, TFacturador t, const QString& suc, const QStringList& pasos, const QString& esp,
                       const QStringList& msjs = {}, const QString& cols = QString(), const QVariantList& g = {}) {
            QTest::newRow(n) << int(t) << suc << pasos << g << cols << esp << msjs;
        };
        row("codigo", TFFactArticulos, sinMsj, { "-1|codigoarticulo|A1" }, "A1:1");
        row("codigo extenso", TFFactArticulos, sinMsj, { "-1|codigoarticulo|7790001000012" }, "A1:1");
        row("codigo del proveedor", TFFCompraArticulos, sinMsj, { "-1|codigoarticulo|PROV-1" }, "A1:1");
        // The label 2000770015002 splits into the model digit 2, the code 00077, the quantity 001
        // and 500, that is 1.5, and a last digit 2. Hence article 77 with 1.5 units.
        row("codigo compuesto con cantidad", TFFactArticulos, "UsaCodigosCompuestosEnArticulos",
            { "-1|codigoarticulo|2000770015002" }, "77:1.5");
        // The inactive code is typed over a line that already holds A1. The refusal must leave
        // that line as it was and not empty it.
        row("desactivo sin reemplazo", TFFactArticulos, "UsaReemplazosDeArticulos",
            { "-1|codigoarticulo|A1", "0|codigoarticulo|INAC" }, "A1:1",
            { QStringLiteral("El Artículo INAC se encuentra desactivo.") });
        // The scripted answer 4 is the id of REEMP, picked when the substitutes are offered. The
        // notice about the inactive article is still given, although the line ends up filled.
        row("desactivo con reemplazo", TFFactArticulos, "UsaReemplazosDeArticulos", { "-1|codigoarticulo|INAC2" },
            "REEMP:1", { QStringLiteral("El Artículo INAC2 se encuentra desactivo.") }, QString(), { 4 });
        // An empty result means that the refused code leaves no line behind, not even a blank one.
        row("no a la venta", TFFactArticulos, sinMsj, { "-1|codigoarticulo|NOVTA" }, "",
            { QStringLiteral("El Artículo NOVTA no se encuentra a la venta.") });
        row("no a la compra", TFFCompraArticulos, sinMsj, { "-1|codigoarticulo|NOCOMP" }, "",
            { QStringLiteral("El Artículo NOCOMP no se encuentra disponible para a la compra.") });
        row("solo existentes en movimiento interno", TFEgresoStock, sinMsj, { "-1|codigoarticulo|ZZZ" }, "",
            { QStringLiteral("Debe ingresar Artículos existentes.") });
        const QString paquetes = QStringLiteral("CodigoArticulo, %1, %2").arg(numero("Paquetes"), numero("Cantidad"));
        // 30 units are two and a half packages of 12: rounding up gives 3 packages and pulls the
        // quantity to 36.
        row("paquetes redondeados", TFFactArticulos, "ImprimePaquetesEnFactura,RedondeaCantidadXPaquetes",
            { "-1|codigoarticulo|PAQ", "0|cantidad|30" }, "PAQ:3:36", {}, paquetes);
        // Without the rounding option the quantity stays at 30 and only the whole packages, 2, are
        // written.
        row("paquetes sin redondeo", TFFactArticulos, "ImprimePaquetesEnFactura",
            { "-1|codigoarticulo|PAQ", "0|cantidad|30" }, "PAQ:2:30", {}, paquetes);
        // 10 in stock less 4 held by the other draft leaves 6, so 7 is refused and the line goes.
        // The figures in the message are built with FormatFloat so that they match whatever
        // decimal separator is in use.
        row("stock reservado por otro borrador", TFFactArticulos, "ChkStCritico",
            { "-1|codigoarticulo|STK", "0|cantidad|7" }, "",
            { QStringLiteral("Artículo (STK) no posee Stock suficiente.\r  Stock actual    : %1\r  Stock reservado : %2")
                    .arg(FormatFloat(QStringLiteral("0.00"), 10), FormatFloat(QStringLiteral("0.00"), 4)) });
        // 6 is exactly what is free, so the line stays. What remains, 10 - 4 - 6 = 0, is below the
        // article's minimum of 2, and that gives the warning with the 0.
        row("stock critico", TFFactArticulos, "ChkStCritico", { "-1|codigoarticulo|STK", "0|cantidad|6" }, "STK:6",
            { QStringLiteral("Artículo (STK) en Stock Crítico: 0") });
        row("mayusculas", TFFactArticulos, "TodosLosCamposEnMayuscula", { "-1|codigoarticulo|a1" }, "A1:1");
        // The cap is checked against the article's total in the document: 3 + 3 = 6 exceeds 5,
        // although neither line does so alone. The second line is dropped and the first keeps its
        // 3.
        row("directiva de cantidad sobre dos renglones", TFFactArticulos, sinMsj,
            { "-1|codigoarticulo|DIR2", "0|cantidad|3", "-1|codigoarticulo|DIR2", "1|cantidad|3" }, "DIR2:3",
            { QStringLiteral("La operación sobrepasa la cantidad de 5 establecida en la directiva de venta \"Tope\"que "
                             "limita la venta del producto \"DIR2 Articulo DIR2\"\r") });
        // 12 is above the 10 of the directive, so the line moves to price list 3 and its base
        // price goes from 100 to the 80 of PrecioVenta2.
        row("directiva de tipo de precio", TFFactArticulos, sinMsj, { "-1|codigoarticulo|DIR7", "0|cantidad|12" },
            "DIR7:12:3:80",
            { QStringLiteral("La cantidad 12 activa la Directiva \"Mayorista\" que cambia el producto al precio ")
                + GetNombreTipoDePrecio(3) },
            QStringLiteral("CodigoArticulo, %1, IFNULL(TipoPrecio, 0), %2").arg(numero("Cantidad"), numero("PrecioBase")));
    }
    void columnas()
    {
        QFETCH(int, tipo);
        QFETCH(QString, sucursal);
        QFETCH(QStringList, pasos);
        QFETCH(QVariantList, guion);
        QFETCH(QString, columnas);
        QFETCH(QString, esperado);
        QFETCH(QStringList, mensajes);
        // The options are written before the window opens, so the editor finds them in place from
        // the start.
        for (const QString& o : sucursal.split(u',', Qt::SkipEmptyParts))
            ejecutar(QStringLiteral("UPDATE Sucursales SET %1 = TRUE").arg(o));
        QString obtenido;
        conEditor(
            TFacturador(tipo),
            [&](QDialog* w, TEditorFacturador* ed, TInteraccionGuion*) {
                for (const QString& p : pasos) {
                    const QStringList partes = p.split(u'|');
                    celda(w, partes[0].toInt(), partes[1], partes[2]);
                }
                // Read while the window is still open, since the draft is reached through the
                // editor. The comparison waits until conEditor() is back, where a failure ends the
                // test function and not just the lambda.
                obtenido = renglones(ed, columnas);
            },
            [&](TEditorFacturador*, TInteraccionGuion* g) {
                for (const QVariant& v : guion)
                    g->responder(v);
            });
        QCOMPARE(obtenido, esperado);
        QStringList textos = msj().textos();
        // The directive's own message carries the articles' names; the rest is compared whole.
        QCOMPARE(textos, mensajes);
    }

    void limiteDeFacturacion()
    {
        // Lets the unit price be typed in the grid; init() has just switched it off.
        ejecutar(QStringLiteral("UPDATE Sucursales SET EditaPrecio = TRUE"));
        // A price change over the limit keeps the line; a quantity change over it deletes it.
        QString trasPrecio;
        QString trasCantidad;
        conEditor(TFFactArticulos, [&](QDialog* w, TEditorFacturador* ed, TInteraccionGuion*) {
            // Set on the open editor, so it holds for this document alone. One A1 at 100 is well
            // under it.
            ed->ValorLmtMax = 500;
            celda(w, -1, ColumnaRenglon::Codigo, QStringLiteral("A1"));
            celda(w, 0, ColumnaRenglon::PrecioUnitario, QStringLiteral("600"));
            trasPrecio = renglones(ed);
            // This also shows that the price of 600 stayed in the line: two units at the original
            // 100 would not reach 500 and would give no second message.
            celda(w, 0, ColumnaRenglon::Cantidad, QStringLiteral("2"));
            trasCantidad = renglones(ed);
        });
        QCOMPARE(trasPrecio, QStringLiteral("A1:1"));
        QCOMPARE(trasCantidad, QString());
        const QString limite = QStringLiteral("Ha superador el límite(") + TextoImporte(500) + QStringLiteral(") de facturación.");
        // The same text twice, once for the price and once for the quantity, although only the
        // second change costs the line.
        QCOMPARE(msj().textos(), (QStringList { limite, limite }));
        msj().limpiar();
    }

    void teclasQueNoMarcan()
    {
        ejecutar(QStringLiteral("UPDATE Sucursales SET TodosLosCamposEnMayuscula = TRUE"));
        permiso(20, false);
        // Starts with the value that makes the check fail, so a step that did not run cannot pass
        // for a good result.
        bool marcoPorciento = true;
        QString descripcion;
        QString tecleado;
        conEditor(TFFactArticulos, [&](QDialog* w, TEditorFacturador* ed, TInteraccionGuion*) {
            celda(w, -1, ColumnaRenglon::Codigo, QStringLiteral("A1"));
            TGrillaRenglones* g = grilla(w);
            // "%" marks nothing, "a" comes in upper case.
            g->setCurrentIndex(g->modelo()->index(0, g->modelo()->columnaDe(ColumnaRenglon::Cantidad)));
            // Entering A1 may have left the mark set, so it is cleared to see what the "%" alone
            // does.
            ed->CambioDBGrid = false;
            QChar c = u'%';
            marcoPorciento = g->caracterGrilla(c) || ed->CambioDBGrid;
            // caracterGrilla() takes the character by reference and changes it in place, so the
            // variable itself holds the upper-case letter afterwards.
            QChar a = u'a';
            g->caracterGrilla(a);
            tecleado = QString(a);
            // Without the right to edit descriptions, typing there changes nothing.
            celda(w, 0, ColumnaRenglon::Descripcion, QStringLiteral("OTRA"));
            descripcion = valor(QStringLiteral("SELECT Descripcion FROM TMP_ComprobanteDetalle WHERE Id_TmpComp = %1")
                                    .arg(ed->IdCompTmp))
                              .toString();
        });
        QVERIFY(!marcoPorciento);
        QCOMPARE(tecleado, QStringLiteral("A"));
        // The text that articulo() gave A1, copied into the line when the code was entered and
        // left alone by the typing.
        QCOMPARE(descripcion, QStringLiteral("Articulo A1"));
    }

    // ---- Line limits ----

    void limiteDeRenglones()
    {
        // An internal move takes 30 lines.
        int movimiento = 0;
        bool aceptoMovimiento = true;
        conEditor(TFEgresoStock, [&](QDialog* w, TEditorFacturador* ed, TInteraccionGuion*) {
            // The lines are added by calling the edit function directly, which is quicker than
            // typing. Setting IdRenglonActual to 0 before each call makes it add a new line
            // instead of changing the last one.
            for (int i = 0; i < 30; ++i) {
                ed->IdRenglonActual = 0;
                QVERIFY(EditarCeldaRenglon(ColumnaRenglon::Codigo, QStringLiteral("A1")));
            }
            // The grid knows nothing of lines added behind its back, so it is refreshed before the
            // keyboard is used on it.
            grilla(w)->refrescar();
            ed->IdRenglonActual = 0;
            aceptoMovimiento = EditarCeldaRenglon(ColumnaRenglon::Codigo, QStringLiteral("A1"));
            celda(w, -1, ColumnaRenglon::Codigo, QStringLiteral("A1"));
            // Counted after both attempts, the direct call and the typed code, so neither may have
            // added a 31st line.
            movimiento = CantidadRenglones();
        });
        QVERIFY(!aceptoMovimiento);
        QCOMPARE(movimiento, 30);

        // A printed invoice whose form holds 3 lines on a single page takes 3.
        GanchosFacturacion::renglonesFormulario = [] { return 3; };
        QString factura;
        QString items;
        conEditor(TFFactArticulos, [&](QDialog* w, TEditorFacturador* ed, TInteraccionGuion*) {
            // Four codes are typed for three places. The fourth must leave the numbers at 1, 2 and
            // 3 and the label at its limit.
            for (int i = 0; i < 4; ++i)
                celda(w, -1, ColumnaRenglon::Codigo, QStringLiteral("A1"));
            factura = renglones(ed, QStringLiteral("NroRenglon"));
            items = w->findChild<QLabel*>(QStringLiteral("lblItems"))->text();
        });
        QCOMPARE(factura, QStringLiteral("1 2 3"));
        QCOMPARE(items, QStringLiteral("Items 3 de 3"));

        // A form that goes on over further pages: 512 lines, numbered in order.
        GanchosFacturacion::renglonesFormulario = [] { return 0; };
        int cantidad = 0;
        QString numeros;
        bool acepto513 = true;
        conEditor(TFFactArticulos, [&](QDialog*, TEditorFacturador* ed, TInteraccionGuion*) {
            // Here each line also goes through the processing of the column just left, with the
            // column and the changed mark set by hand as the grid would leave them. That way the
            // lines are complete and numbered like typed ones.
            for (int i = 0; i < 512; ++i) {
                ed->IdRenglonActual = 0;
                QVERIFY(EditarCeldaRenglon(ColumnaRenglon::Codigo, QStringLiteral("A1")));
                ed->ColumnaRenglon = ColumnaRenglon::Codigo;
                ed->CambioDBGrid = true;
                ProcesarColumnaRenglon();
            }
            ed->IdRenglonActual = 0;
            acepto513 = EditarCeldaRenglon(ColumnaRenglon::Codigo, QStringLiteral("A1"));
            cantidad = CantidadRenglones();
            // Lowest, highest and how many different numbers: 1-512-512 can only come out if no
            // number is missing or repeated.
            numeros = valor(QStringLiteral("SELECT CONCAT(MIN(NroRenglon), '-', MAX(NroRenglon), '-', COUNT(DISTINCT "
                                           "NroRenglon)) FROM TMP_ComprobanteDetalle WHERE Id_TmpComp = %1")
                                .arg(ed->IdCompTmp))
                          .toString();
        });
        QVERIFY(!acepto513);
        QCOMPARE(cantidad, 512);
        QCOMPARE(numeros, QStringLiteral("1-512-512"));
    }

    // ---- Scan loop ----

    void bucleDeEscaneoVerificando()
    {
        QString lineas;
        bool terminado = false;
        conEditor(TFNPedidoArticulos, [&](QDialog* w, TEditorFacturador* ed, TInteraccionGuion* g) {
            celda(w, -1, ColumnaRenglon::Codigo, QStringLiteral("A1"));
            // The ordered quantity, against which the scans below are made. The order must be
            // typed in before the checking mode is switched on.
            celda(w, 0, ColumnaRenglon::Cantidad, QStringLiteral("5"));
            // The click on the finish button is observed from outside, to show that the loop ends
            // the document by itself when it is over.
            connect(w->findChild<QPushButton*>(QStringLiteral("cxBtnTerminar")), &QPushButton::clicked, this,
                [&] { terminado = true; });
            ed->ModoEdicionFact = TMEFChkQuantity;
            // One answer for each turn of the loop, in this order: A1 by its code, A1 by its
            // barcode, an existing article that is not in the order, and a code that no article
            // has. The expected messages contain just one, for B2.
            g->responder(QVariantList { QStringLiteral("A1"), 2 });
            g->responder(QVariantList { QStringLiteral("7790001000012"), 3 });
            g->responder(QVariantList { QStringLiteral("B2"), 1 });
            g->responder(QVariantList { QStringLiteral("NOEXISTE"), 1 });
            InsertArtsByLoop();
            lineas = renglones(ed, QStringLiteral("CodigoArticulo, %1, IFNULL(SOLOAPEDIDO, 0)").arg(numero("Cantidad")));
        });
        // The ordered line stays but drops to 0 with its SOLOAPEDIDO mark, and each accepted scan
        // is a line of its own, 2 and 3, adding up to the 5 ordered.
        QCOMPARE(lineas, QStringLiteral("A1:0:1 A1:2:0 A1:3:0"));
        QVERIFY(terminado);
        QCOMPARE(msj().textos(),
            (QStringList { QStringLiteral("\"B2\". No se encuentra.\rDebe ingresar un Articulo existente") }));
        msj().limpiar();
    }

    // A code typed into its cell and Enter, as a barcode reader sends them: the line is filled and the
    // loop is not asked again, since the focus coming back from the cell editor is no entering of
    // the lines. The cell is written once: a second write would come after its editor is gone.
    void codigoDelLectorEnLaCelda()
    {
        // Qt only prints a warning when a view is handed an editor it no longer has. This turns
        // that warning into a failure, which is how a second write of the cell would show.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("editor that does not belong to this view")));
        ejecutar(QStringLiteral("UPDATE Sucursales SET UsarSoloCampoCodigoAlFacturar = TRUE"));
        // The text of the question that the loop asks. Counting it among the questions the script
        // has received tells how many times the loop was started.
        const QString lazo = QStringLiteral("Ingrese el código de Artículo");
        qsizetype alEntrar = -1;
        qsizetype despues = -1;
        QString lineas;
        conEditor(TFFactArticulos, [&](QDialog* w, TEditorFacturador* ed, TInteraccionGuion* g) {
            // Entering the lines in conEditor() has already asked once, and the script had no
            // answer for it. That one is the base against which the count after the Enter is
            // compared.
            alEntrar = g->preguntas().count(lazo);
            TGrillaRenglones* grid = grilla(w);
            grid->setFocus();
            grid->setCurrentIndex(grid->modelo()->index(grid->modelo()->rowCount() - 1, 0));
            // Each key goes to whatever has the focus at that moment: the grid for the first, the
            // cell editor it opens for the next and for the Enter.
            for (const QChar c : QStringLiteral("A1"))
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::qWait(30);
            despues = g->preguntas().count(lazo);
            lineas = renglones(ed);
        });
        QCOMPARE(alEntrar, 1);
        QCOMPARE(despues, alEntrar);
        QCOMPARE(lineas, QStringLiteral("A1:1"));
    }

    // ---- Line commands ----

    void comandos()
    {
        QString iva;
        QString dolar;
        double esperadoDolar = 0;
        QString vehiculos;
        QString menu;
        conEditor(TFFactArticulos, [&](QDialog* w, TEditorFacturador* ed, TInteraccionGuion* g) {
            TGrillaRenglones* grid = grilla(w);
            celda(w, -1, ColumnaRenglon::Codigo, QStringLiteral("A1"));
            // The discount is written straight into the table, so the grid has to be refreshed
            // before its menu works on the line.
            ejecutar(QStringLiteral("UPDATE TMP_ComprobanteDetalle SET PorcDescuento = 10, YaTieneDescuento = TRUE "
                                    "WHERE Id_TmpComp = %1")
                         .arg(ed->IdCompTmp));
            grid->refrescar();
            grid->setCurrentIndex(grid->modelo()->index(0, 0));
            QAction* tasa = grid->menuRenglon()->findChild<QAction*>(QStringLiteral("MTasaIVA4"));
            QVERIFY(tasa);
            tasa->trigger();
            // The rate must change to number 4, at 10.5%, while the line's discount of 10 survives
            // the recalculation.
            iva = renglones(ed, QStringLiteral("Id_TasaIva, %1, %2").arg(numero("PorcAlicuotaIVA"), numero("PorcDescuento")));

            // A dollar article on a peso document, price list 3.
            celda(w, -1, ColumnaRenglon::Codigo, QStringLiteral("DOL"));
            grid->setCurrentIndex(grid->modelo()->index(1, 0));
            grid->menuRenglon()->findChild<QAction*>(QStringLiteral("MPrecio3"))->trigger();
            // The list price in pesos at the branch's 2 price decimals (the rate added when prices
            // are shown with VAT).
            esperadoDolar = RedondearDecimales(2, 1.2345 * kCotizacionDolar);
            // Rounded before adding the rate and again after it: 1234.62 * 1.21 = 1493.8902
            // becomes 1493.89. Rounding only at the end could give a different cent.
            if (EsPrecioConIVAIncluido())
                esperadoDolar = RedondearDecimales(2, esperadoDolar * 1.21);
            // Read at four decimals, more than the branch uses, so that a price stored without
            // rounding would show up instead of being hidden by the query.
            dolar = valor(QStringLiteral("SELECT CONCAT(TipoPrecio, ':', ROUND(ImportePantallaunitarioSD, 4)) FROM "
                                         "TMP_ComprobanteDetalle WHERE Id_TmpComp = %1 AND CodigoArticulo = 'DOL'")
                              .arg(ed->IdCompTmp))
                        .toString();

            // Three vehicles for a quantity of 2; a list that is not made of ids.
            celda(w, -1, ColumnaRenglon::Codigo, QStringLiteral("VEH"));
            celda(w, 2, ColumnaRenglon::Cantidad, QStringLiteral("2"));
            grid->setCurrentIndex(grid->modelo()->index(2, 0));
            // Each call to SetVehiculo() uses up one of these answers in turn. Both must be
            // refused as a whole, with a message each and nothing written.
            g->responder(QStringLiteral("1,2,3"));
            g->responder(QStringLiteral("1) OR (1=1"));
            SetVehiculo();
            SetVehiculo();
            // The number of vehicles stored and, after the colon, the mark on the lines. "0:"
            // therefore means that no vehicle was saved and no line was marked as having any.
            vehiculos = valor(QStringLiteral("SELECT CONCAT(COUNT(*), ':', (SELECT IFNULL(MAX(TieneVehiculo), '') FROM "
                                             "TMP_ComprobanteDetalle WHERE Id_TmpComp = %1)) FROM TMP_CompDetalleVehiculos "
                                             "WHERE Id_TmpComp = %1")
                                  .arg(ed->IdCompTmp))
                            .toString();
            // The menu of a line in the last column: delete refused, line discount offered.
            grid->setCurrentIndex(grid->modelo()->index(0, grid->modelo()->columnCount() - 1));
            QMenu* m = grid->menuRenglon();
            menu = QStringLiteral("%1%2%3")
                       .arg(m->findChild<QAction*>(QStringLiteral("MEliminarItem"))->isEnabled())
                       .arg(m->findChild<QAction*>(QStringLiteral("MDescuentoItem"))->isEnabled())
                       .arg(m->findChild<QAction*>(QStringLiteral("MAgregarVehiculo"))->isVisible());
        });
        QCOMPARE(iva, QStringLiteral("4:10.5:10"));
        QCOMPARE(dolar, QStringLiteral("3:") + QString::number(esperadoDolar, 'f', 4));
        QCOMPARE(vehiculos, QStringLiteral("0:"));
        QCOMPARE(menu, QStringLiteral("010"));
        QCOMPARE(msj().textos(),
            (QStringList { QStringLiteral("La cantidad de Vehiculos seleccionados, difiere de la cantidad indicada para VEH"),
                QStringLiteral("La lista de Vehiculos seleccionados no es válida.") }));
        msj().limpiar();
    }

    void eliminarItem_data()
    {
        QTest::addColumn<bool>("agrupa");
        QTest::addColumn<QString>("esperado"); // live lines | states of the hidden ones
        // The lines typed are A1, B2 and A1, and the first is deleted. When grouping, both A1
        // lines go and no row in state 22 is left, hence nothing after the bar.
        QTest::newRow("agrupando se van todos los del articulo") << true << "B2:1|";
        // Without grouping only the current line goes, and it stays in the table in state 22; the
        // other A1 is still live, behind B2.
        QTest::newRow("sin agrupar queda oculto") << false << "B2:1 A1:1|22";
    }
    void eliminarItem()
    {
        QFETCH(bool, agrupa);
        QFETCH(QString, esperado);
        ejecutar(QStringLiteral("UPDATE Sucursales SET AgrupaProductosAlFacturar = %1").arg(agrupa));
        QString obtenido;
        conEditor(TFFactArticulos, [&](QDialog* w, TEditorFacturador* ed, TInteraccionGuion*) {
            celda(w, -1, ColumnaRenglon::Codigo, QStringLiteral("A1"));
            celda(w, -1, ColumnaRenglon::Codigo, QStringLiteral("B2"));
            celda(w, -1, ColumnaRenglon::Codigo, QStringLiteral("A1"));
            TGrillaRenglones* g = grilla(w);
            g->setCurrentIndex(g->modelo()->index(0, 0));
            g->menuRenglon()->findChild<QAction*>(QStringLiteral("MEliminarItem"))->trigger();
            // The live lines and the hidden ones are joined in one text, because renglones()
            // leaves out state 22 and could not tell a hidden line from a removed one.
            obtenido = renglones(ed) + u'|'
                + valor(QStringLiteral("SELECT IFNULL(GROUP_CONCAT(Estado), '') FROM TMP_ComprobanteDetalle "
                                       "WHERE Id_TmpComp = %1 AND Estado = 22")
                            .arg(ed->IdCompTmp))
                      .toString();
        });
        QCOMPARE(obtenido, esperado);
    }

    // ---- As the main window opens it ----

    void facturaDeVeinteRenglones()
    {
        QString items;
        QString total;
        QStringList menu;
        // The same opening steps as conEditor(), written out because the window is opened here
        // through the screen registry. The timer again has to be queued before the call that opens
        // it.
        QTimer::singleShot(0, this, [&] {
            QDialog* w = VentanaFrmFacturador();
            TEditorFacturador* ed = EditorDeFrmFacturador();
            QVERIFY(w && ed);
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            ed->setInteraccion(std::make_unique<TInteraccionGuion>());
            w->findChild<QPushButton*>(QStringLiteral("cxBtnSalir"))->setFocus();
            grilla(w)->setFocus();
            QTest::qWait(30);
            QVERIFY(ed->InicializoComp);
            // The new line lands on row i, so the quantity goes to that same index. Quantities run
            // 1, 2, 3, 4 and over again: 10 for every four lines, 50 in the twenty.
            for (int i = 0; i < 20; ++i) {
                celda(w, -1, ColumnaRenglon::Codigo, i % 2 ? QStringLiteral("A1") : QStringLiteral("B2"));
                celda(w, i, ColumnaRenglon::Cantidad, QString::number(1 + i % 4));
            }
            items = w->findChild<QLabel*>(QStringLiteral("lblItems"))->text();
            total = w->findChild<QLabel*>(QStringLiteral("lblTotal"))->text();
            TGrillaRenglones* g = grilla(w);
            g->setCurrentIndex(g->modelo()->index(3, 0));
            QMenu* m = g->menuRenglon();
            menu = textosDelMenu(m);
            // Pictures are taken only when this variable is set. None of the checks depends on
            // them, and the labels and menu texts have been read before the window is resized.
            if (!qEnvironmentVariableIsEmpty("NV_CAPTURAS")) {
                w->resize(1100, 700);
                QTest::qWait(20);
                // The menu is placed at the middle of the current cell, which the grid gives in
                // viewport coordinates and has to be translated to those of the window.
                capturarVentanaConMenu(w, m,
                    g->viewport()->mapTo(w, g->visualRect(g->currentIndex()).center()),
                    QStringLiteral("factura_20_renglones_menu"));
                capturarVentana(w, QStringLiteral("factura_20_renglones"));
            }
            ed->setInteraccion(std::make_unique<TInteraccionGuion>());
            w->close();
        });
        QVERIFY(RegistroPantallas::Registrada(QStringLiteral("AbrirFacturador")));
        RegistroPantallas::Abrir(QStringLiteral("AbrirFacturador"), int(TFFactArticulos));
        // 512 is the limit for a form that goes on over further pages, which is what the hook set
        // in init() says.
        QCOMPARE(items, QStringLiteral("Items 20 de 512"));
        // 50 units at 100 each: the totals follow the lines.
        QVERIFY2(total.startsWith(QStringLiteral("Total : ")) && total != QStringLiteral("Total : ") + TextoImporte(0),
            qPrintable(total));
        QVERIFY2(menu.contains(QStringLiteral("Eliminar Ítem")) && menu.contains(QStringLiteral("IVA"))
                && menu.contains(QStringLiteral("Cambiar Fonts")),
            qPrintable(menu.join(u',')));
    }

    // ---- Lotes y partidas ----

    void lotesYPartidas()
    {
        QStringList vistos;
        // The dialog is modal and holds up the call below, so it is driven from a timer queued
        // beforehand, as with the editor window.
        QTimer::singleShot(0, this, [&] {
            QWidget* d = QApplication::activeModalWidget();
            QVERIFY(d);
            vistos << d->windowTitle();
            // Both texts empty: refused, the dialog stays.
            QTest::keyClick(d, Qt::Key_F2);
            // Taken as text together with the title: "1" says that the dialog was still open after
            // the refused F2.
            vistos << QString::number(d->isVisible());
            auto* partida = d->findChild<QLineEdit*>(QStringLiteral("cxTxtPartida"));
            partida->setFocus();
            // Typed in lower case and expected back as P-7. The branch option for upper case is
            // off here, so the conversion does not come from it.
            QTest::keyClicks(partida, QStringLiteral("p-7"));
            QTest::keyClick(d, Qt::Key_F2);
        });
        QString lote;
        QString partida;
        QDate vtoLote;
        QDate vtoPartida;
        const bool ok = AbrirFactDlgLotesPartidas(QString(), lote, vtoLote, partida, vtoPartida);
        QVERIFY(ok);
        QCOMPARE(vistos, (QStringList { QStringLiteral("Lotes y partidas"), QStringLiteral("1") }));
        QCOMPARE(msj().textos(), (QStringList { QStringLiteral("Debe establecer algun dato.") }));
        // One of the two texts is enough to accept; the other comes back empty.
        QCOMPARE(lote, QString());
        QCOMPARE(partida, QStringLiteral("P-7"));
        // The date was not touched, so this is the proposed one, a month from today, returned even
        // though its lot is empty.
        QCOMPARE(vtoLote, SumarMeses(1, QDate::currentDate()));
        msj().limpiar();
    }
};

// Creates the application object the widgets need and runs the private slots in the order they are
// declared. The include after it is required because the class with Q_OBJECT lives in this source
// and not in a header.
QTEST_MAIN(TstRenglonesFacturador)
#include "tst_RenglonesFacturador.moc"
