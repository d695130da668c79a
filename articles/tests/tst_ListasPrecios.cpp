// Price lists against a firm database made by the program's own creation routine: the list-price
// rule, the definition dialog, the printed Standard list checked on its laid-out rows, and the price
// labels through a recorder standing in for the label print forms. Own company 1. Any message a
// test did not expect fails it.

#include "ConjuntosArticulos.h"
#include "DtMod.h"
#include "ListasDePrecioRpt.h"
#include "ListasDePreciosDatos.h"
#include "ListasPrecios.h"
#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "PreciosArticulos.h"
#include "qmkNumero.h"
#include "qmkReporte.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

namespace {

// What the label printing asked of the label forms, page by page.
struct TRecorderEtiquetas {
    // What the load hook answers; false plays a form that cannot be loaded.
    bool carga = true;
    // Label slots on one page. The tests change it to 10 to keep all labels on one page and to 0
    // for a form without positions.
    quint8 porHoja = 5;
    // Longest text a label takes; longer descriptions are expected to arrive cut to this length.
    quint8 largo = 10;
    QList<quint8> cargados;
    QStringList titulos;
    // Starts with one empty page because the hooks write to paginas.last(). Each print adds
    // another, so the list has one entry more than titulos and its last entry is the page still
    // being filled.
    QList<QHash<QString, QVariant>> paginas { {} };
    int descargas = 0;

    // The hooks capture this object's address, so they are valid only while it stays where it is.
    // That is why init resets m_eti by assignment to the same member.
    void instalar()
    {
        namespace G = GanchosEtiquetasPrecios;
        G::cargaFormularioEtiqueta = [this](quint8 n) {
            cargados << n;
            return carga;
        };
        G::etiquetasPorHoja = [this] { return porHoja; };
        G::largoTextosEtiqueta = [this] { return largo; };
        // Empties the page in progress only; pages already printed keep their values for the
        // checks.
        G::limpiaValoresFormulario = [this] { paginas.last().clear(); };
        G::setVariableFormulario = [this](const QString& nombre, int, const QVariant& valor, quint8) {
            // Values are kept by variable name, so setting the same name again on a page replaces
            // the earlier value.
            paginas.last().insert(nombre, valor);
            return true;
        };
        G::imprimeFormulario = [this](const QString& titulo) {
            titulos << titulo;
            // Printing closes the current page, and the variables set from here on belong to the
            // next one.
            paginas << QHash<QString, QVariant> {};
        };
        G::descargaFormulario = [this] { ++descargas; };
    }
    // The label slots filled on a printed page.
    int etiquetas(int pagina) const
    {
        int n = 0;
        // Each label has one code variable, so counting that prefix counts labels and ignores the
        // price, barcode and description stored for the same slot.
        for (auto it = paginas.at(pagina).cbegin(); it != paginas.at(pagina).cend(); ++it)
            n += it.key().startsWith(QLatin1String("EtiArtCodigoArticulo_"));
        return n;
    }
};

// Dollars at 850 pesos, as the treasury's conversion does with the rates of Divisas.
double convertirPrueba(QChar desde, QChar hacia, double importe)
{
    // Any currency other than 'D' counts as 1. An amount of 100 from 'D' to 'P' gives 100 x 850 /
    // 1 = 85000, and equal currencies return the amount untouched, with no rounding from a
    // multiplication and division.
    auto cotizacion = [](QChar c) { return c == u'D' ? 850.0 : 1.0; };
    return desde == hacia ? importe : importe * cotizacion(desde) / cotizacion(hacia);
}

} // namespace

class TstListasPrecios : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void precioDeLista_data();
    void precioDeLista();
    void columnaDePrecio();

    void nuevaListaSinCambios();
    void rubrosIncorrectos();
    void conjuntoBloqueaRubros();

    void preciosEnCero();
    void filtroDeMarcaIgnoradoAlAgrupar();
    void gruposDeConjuntos();
    void ofertas();
    void tituloSegunOrden();
    void imprimirMarcaFecha();

    void etiquetasPorPaginas();
    void etiquetasDeComprobante();
    void etiquetasSinFormulario();

private:
    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    int articulo(const QString& codigo, int rubro, double p1, double p2 = 0, double p3 = 0, const QString& extra = {});
    int lista(const QString& asignaciones);
    int conjunto(int codigo, const QString& rangos);
    QStringList textos(const TReporteCompuesto& r, const QString& nombre) const;

    NvTestDb m_db { QStringLiteral("tst_listasprecios"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
    // The label hooks point into this member from the first init on.
    TRecorderEtiquetas m_eti;
};

int TstListasPrecios::articulo(
    const QString& codigo, int rubro, double p1, double p2, double p3, const QString& extra)
{
    // INSERT ... SET lets extra add plain "column = value" pairs after the status. The extended
    // code is 77 followed by the code, which the label test expects as barcode. extra is
    // substituted last, so a percent sign in it is not taken for a placeholder.
    ejecutar(QStringLiteral("INSERT INTO Articulos SET Id_Entidad = 1, Codigo = '%1', CodigoExtenso = '77%1', "
                            "Descripcion = 'Articulo %1', Rubro = %2, PrecioVenta1 = %3, PrecioVenta2 = %4, "
                            "PrecioVenta3 = %5, Estado = 20%6")
                 .arg(codigo)
                 .arg(rubro)
                 .arg(p1)
                 .arg(p2)
                 .arg(p3)
                 .arg(extra.isEmpty() ? QString() : QStringLiteral(", ") + extra));
    // LAST_INSERT_ID belongs to the session, so this works only because the insert above goes
    // through the same connection that valor reads from.
    return valor("SELECT LAST_INSERT_ID()").toInt();
}

// Builds the list with the program's own defaults and save routine, then changes columns directly
// in the table. A test therefore states only what differs from a new list. Returns 0 if saving
// fails.
int TstListasPrecios::lista(const QString& asignaciones)
{
    TRListaPrecio l;
    NuevaListaPrecio(l);
    l.Titulo = QStringLiteral("Prueba");
    if (!GrabarListaPrecio(l))
        return 0;
    // An empty list of assignments would leave an UPDATE with nothing after SET, which is not
    // valid SQL.
    if (!asignaciones.isEmpty())
        ejecutar(QStringLiteral("UPDATE ListasPrecios SET %1 WHERE Id_ListaPrecio = %2").arg(asignaciones).arg(l.IdListaPrecio));
    return l.IdListaPrecio;
}

int TstListasPrecios::conjunto(int codigo, const QString& rangos)
{
    // rangos is stored as written, either a range such as "1-3" or a list separated by commas. The
    // name follows from the code, so the group headings can be predicted.
    ejecutar(QStringLiteral("INSERT INTO Articulos_Conjuntos (Id_Entidad, CodConjunto, Nombre, ConjuntoRubros) "
                            "VALUES (1, %1, 'Conjunto %1', '%2')")
                 .arg(codigo)
                 .arg(rangos));
    return valor("SELECT LAST_INSERT_ID()").toInt();
}

QStringList TstListasPrecios::textos(const TReporteCompuesto& r, const QString& nombre) const
{
    // Joins the texts of all pages in page order, so comparing the list checks the printed
    // sequence as well as the content.
    QStringList t;
    for (const TPaginaReporte& p : r.paginas)
        t += p.Textos(nombre);
    return t;
}

void TstListasPrecios::initTestCase()
{
    NV_REQUIRE_DB(m_db);
    QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
    QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
    QVERIFY(m_firma.conectarDtMod());
    QVERIFY(m_firma.activar(1, 1));
    // Gives every category a name made from its number, so the tests can expect "Rubro 1" whatever
    // names the creation routine stored.
    ejecutar("UPDATE Articulos_Rubros SET Nombre = CONCAT('Rubro ', CodRubro)");
    // A fixed rate keeps the expected prices independent of any stored quotation.
    GanchosListasPrecios::convertirDivisa = convertirPrueba;
    // Swallows finished reports, so no preview window opens during a run; imprimirMarcaFecha swaps
    // in a collector for its own call.
    FijarVistaPreviaReportes([](const TReporteCompuesto&) {});
}

void TstListasPrecios::cleanupTestCase()
{
    FijarVistaPreviaReportes(nullptr);
    GanchosListasPrecios::convertirDivisa = nullptr;
    m_firma.liberar();
}

void TstListasPrecios::init()
{
    ejecutar("DELETE FROM Articulos");
    ejecutar("DELETE FROM ListasPrecios");
    ejecutar("DELETE FROM Articulos_Conjuntos");
    ejecutar("DELETE FROM Articulos_Marcas");
    // Must come after the sets are deleted: a new list points to the all-articles set, and the
    // dialog test compares against its id.
    CreaConjuntoTodosLosArticulos(1);
    // Brings back the default answers and a single empty page, so no labels or settings pass from
    // one test to the next.
    m_eti = TRecorderEtiquetas {};
    m_eti.instalar();
    m_msj.limpiar();
}

void TstListasPrecios::cleanup()
{
    m_firma.verificarSinMensajes();
}

void TstListasPrecios::precioDeLista_data()
{
    QTest::addColumn<double>("recargo");
    QTest::addColumn<bool>("conIva");
    QTest::addColumn<bool>("conImpuestos");
    QTest::addColumn<QChar>("divisaLista");
    QTest::addColumn<QChar>("divisaArticulo");
    QTest::addColumn<double>("impIntPorc");
    QTest::addColumn<bool>("etiqueta");
    // First row traced: 100 plus 10 % is 110; VAT of 21 % on the taxed half is 10.5 %, or 11.55,
    // which gives 121.55. The fixed amounts stay out because conImpuestos is false.
    QTest::addColumn<double>("esperado");
    // Gravado 50 %, VAT 21 %, fixed internal tax 2, unit retention 1 throughout; price 100.
    QTest::newRow("recargo e IVA sobre lo gravado") << 10.0 << true << false << QChar(u'P') << QChar(u'P') << 0.0 << false
                                                   << 121.55;
    // 100 plus 10 % internal tax, plus the fixed 2 and the retention of 1, is 113.
    QTest::newRow("impuestos internos") << 0.0 << false << true << QChar(u'P') << QChar(u'P') << 10.0 << false << 113.0;
    // With no percentage the fixed amounts still apply: 100 + 2 + 1 = 103.
    QTest::newRow("sin impuesto porcentual") << 0.0 << false << true << QChar(u'P') << QChar(u'P') << 0.0 << false << 103.0;
    QTest::newRow("dólares en lista en pesos") << 0.0 << false << false << QChar(u'P') << QChar(u'D') << 0.0 << false
                                              << 85000.0;
    // List and article share a currency, so the price stays at 100.
    QTest::newRow("dólares en lista en dólares") << 0.0 << false << false << QChar(u'D') << QChar(u'D') << 0.0 << false
                                                << 100.0;
    // The list asks for taxes and the article has them, yet a label expects the same 121.55 as the
    // first row: surcharge and VAT only.
    QTest::newRow("etiqueta sin impuestos internos") << 10.0 << true << true << QChar(u'P') << QChar(u'P') << 10.0 << true
                                                    << 121.55;
}

void TstListasPrecios::precioDeLista()
{
    QFETCH(double, recargo);
    QFETCH(bool, conIva);
    QFETCH(bool, conImpuestos);
    QFETCH(QChar, divisaLista);
    QFETCH(QChar, divisaArticulo);
    QFETCH(double, impIntPorc);
    QFETCH(bool, etiqueta);
    QFETCH(double, esperado);
    TRListaPrecio l;
    l.RecargoLista = recargo;
    l.PreciosConIva = conIva;
    l.PreciosConImpuestos = conImpuestos;
    l.DivisaListado = divisaLista;
    TArticuloPrecioLista a;
    a.Divisa = divisaArticulo;
    a.GravadoIVA = 50;
    a.PorcentajeAlicuotaIVA = 21;
    a.ImpIntFijo = 2;
    a.RetunitFija = 1;
    a.ImpIntPorc = impIntPorc;
    // The fourth argument is the switch for internal taxes and retention, and it is off for labels
    // even when the list has PreciosConImpuestos set.
    QCOMPARE(PrecioDeLista(100, a, l, !etiqueta, convertirPrueba), esperado);
}

void TstListasPrecios::columnaDePrecio()
{
    // The stored name is matched without regard to case and comes back in the table's own
    // spelling; a name that is not known gives an empty string.
    QCOMPARE(ColumnaPrecioArticulo(QStringLiteral("Precioventa5")), QStringLiteral("PrecioVenta5"));
    QCOMPARE(ColumnaPrecioArticulo(QStringLiteral("costoultimacompra")), QStringLiteral("CostoUltimaCompra"));
    // A stored name that is not a price column never reaches a statement.
    QCOMPARE(ColumnaPrecioArticulo(QStringLiteral("PrecioVenta1 = 0) OR (1")), QString());
}

void TstListasPrecios::nuevaListaSinCambios()
{
    // The action has to be registered before the dialog is opened, because the call further down
    // returns only when the dialog closes.
    alAbrirse([](QDialog* d) {
        capturarVentana(d, QStringLiteral("ListasDePreciosDatos"));
        pulsar(d, Qt::Key_F2);
    });
    int id = 0;
    QCOMPARE(AbrirListasDePreciosDatos(true, id), int(mrOk));
    QVERIFY(id != 0);
    // CONCAT_WS leaves out NULL values, so a default stored as NULL would shorten the string and
    // fail the comparison just as a wrong value would.
    QCOMPARE(valor(QStringLiteral("SELECT CONCAT_WS('|', TipoLista, Titulo, Preciocol1EqEnArticulos, TituloCol1, "
                                  "Col1Activa, Col2Activa, Col3Activa, Col4Activa, DivisaListado, PreciosConIva, "
                                  "PreciosConImpuestos, Rubros, IncluyeTitulos, Id_Entidad, Estado) "
                                  "FROM ListasPrecios WHERE Id_ListaPrecio = %1")
                       .arg(id))
                 .toString(),
        QStringLiteral("1|Lista de precio Público|PrecioVenta1|Público|1|0|0|0|P|0|0|0-2047|1|1|20"));
    // A list saved without touching the set belongs to the all-articles set that init created.
    QCOMPARE(valor(QStringLiteral("SELECT Id_Conjunto FROM ListasPrecios WHERE Id_ListaPrecio = %1").arg(id)).toInt(),
        GetIdConjuntoTodos(1));
}

void TstListasPrecios::rubrosIncorrectos()
{
    alAbrirse([this](QDialog* d) {
        auto* rubros = hijo<QLineEdit>(d, "EdtRubros");
        QVERIFY(rubros && rubros->isEnabled());
        rubros->setText(QStringLiteral("abc"));
        // setText does not emit editingFinished, so the signal is sent by hand to trigger the
        // check that leaving the field would make.
        Q_EMIT rubros->editingFinished();
        QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("Valor Incorrecto en Rubros. Ej.: 0-2047") });
        // Accepting is refused the same way, and nothing is saved.
        pulsar(d, Qt::Key_F2);
        QVERIFY(d->isVisible());
        // One message came from the field's check and a second from F2.
        QCOMPARE(m_msj.textos().size(), 2);
        // Both messages were expected; left in the recorder they would make cleanup fail the test.
        m_msj.limpiar();
        // The dialog refused F2 and is still open, so it needs Escape before
        // AbrirListasDePreciosDatos can return, here with mrCancel.
        pulsar(d, Qt::Key_Escape);
    });
    int id = 0;
    QCOMPARE(AbrirListasDePreciosDatos(true, id), int(mrCancel));
    QCOMPARE(valor("SELECT COUNT(*) FROM ListasPrecios").toInt(), 0);
}

void TstListasPrecios::conjuntoBloqueaRubros()
{
    conjunto(5, QStringLiteral("1-3"));
    // Sixty characters: every category of the range is kept, the last ones included.
    const QString largo = QStringLiteral("1,3,5,7,9,11,13,15,17,19,21,23,25,27,29,31,33,35,37,39,41,99");
    QCOMPARE(largo.size(), 60);
    conjunto(8, largo);
    // Category 99 is the last entry of the long text. If the text were cut anywhere on its way,
    // this article would drop out of the printed list.
    articulo(QStringLiteral("A99"), 99, 10);
    alAbrirse([](QDialog* d) {
        auto* combo = hijo<QComboBox>(d, "CmbConjunto");
        auto* rubros = hijo<QLineEdit>(d, "EdtRubros");
        QVERIFY(combo && rubros);
        // Finds a set by the "code - " at the start of its entry, so the position in the combo box
        // does not matter.
        auto elegir = [combo](const QString& inicio) {
            for (int i = 0; i < combo->count(); ++i)
                if (combo->itemText(i).startsWith(inicio)) {
                    combo->setCurrentIndex(i);
                    // Qt emits activated only when a user picks an entry; setCurrentIndex alone
                    // would not run a handler connected to it.
                    Q_EMIT combo->activated(i);
                    return;
                }
            QFAIL("no such set");
        };
        elegir(QStringLiteral("5 - "));
        // A chosen set fills in its own range and locks the field, so the list cannot differ from
        // its set.
        QCOMPARE(rubros->text(), QStringLiteral("1-3"));
        QVERIFY(!rubros->isEnabled());
        elegir(QStringLiteral("0 - "));
        // Set 0 is the all-articles set: the full range comes back and the field can be edited
        // again.
        QCOMPARE(rubros->text(), QStringLiteral("0-2047"));
        QVERIFY(rubros->isEnabled());
        elegir(QStringLiteral("8 - "));
        pulsar(d, Qt::Key_F2);
    });
    int id = 0;
    QCOMPARE(AbrirListasDePreciosDatos(true, id), int(mrOk));
    // The list stores its own copy of the range, and all 60 characters must be there.
    QCOMPARE(valor(QStringLiteral("SELECT Rubros FROM ListasPrecios WHERE Id_ListaPrecio = %1").arg(id)).toString(), largo);
    TReporteCompuesto r;
    QVERIFY(ComponerListaDePrecios(id, ArtOrdXCodigo, r));
    QCOMPARE(textos(r, QStringLiteral("Codigo")), QStringList { QStringLiteral("A99") });
}

void TstListasPrecios::preciosEnCero()
{
    // Each article has one price at 0: A in column 2, B in column 1, C in column 3.
    articulo(QStringLiteral("A"), 1, 10, 0, 5);
    articulo(QStringLiteral("B"), 1, 0, 7, 5);
    articulo(QStringLiteral("C"), 1, 10, 7, 0);
    // Column 2 gets a price field but is not activated. 'Precioventa3' is written in another case
    // than the real column, so the name must be resolved before it is used in the query.
    const int id = lista(QStringLiteral("ImprimeArtsConPrecioCero = FALSE, Col3Activa = TRUE, "
                                        "Preciocol3EqEnArticulos = 'Precioventa3', TituloCol3 = 'Empresa', "
                                        "Preciocol2EqEnArticulos = 'PrecioVenta2'"));
    TReporteCompuesto r;
    QVERIFY(ComponerListaDePrecios(id, ArtOrdXCodigo, r));
    // The inactive column 2 at 0 keeps A; the active ones at 0 leave B and C out.
    QCOMPARE(textos(r, QStringLiteral("Codigo")), QStringList { QStringLiteral("A") });
    // The expected texts use the program's own price format, so the test does not depend on its
    // decimals.
    const QString formato = GetFormatoPrecio();
    QCOMPARE(textos(r, QStringLiteral("Precio1")), QStringList { FormatFloat(formato, 10) });
    QCOMPARE(textos(r, QStringLiteral("Precio3")), QStringList { FormatFloat(formato, 5) });
    // An inactive column puts no price elements on the page at all, not even empty ones.
    QVERIFY(textos(r, QStringLiteral("Precio2")).isEmpty());
    QCOMPARE(textos(r, QStringLiteral("TitPrecio3")), QStringList { QStringLiteral("Empresa") });
}

void TstListasPrecios::filtroDeMarcaIgnoradoAlAgrupar()
{
    // Zeta is inserted before Alfa, so the groups can come out alphabetically only if they are
    // sorted by name and not by id.
    ejecutar("INSERT INTO Articulos_Marcas (Id_Entidad, Marca) VALUES (1, 'Zeta'), (1, 'Alfa')");
    const int zeta = valor("SELECT Id_Marca FROM Articulos_Marcas WHERE Marca = 'Zeta'").toInt();
    const int alfa = valor("SELECT Id_Marca FROM Articulos_Marcas WHERE Marca = 'Alfa'").toInt();
    articulo(QStringLiteral("Z1"), 1, 1, 0, 0, QStringLiteral("Id_Marca = %1").arg(zeta));
    articulo(QStringLiteral("A1"), 1, 1, 0, 0, QStringLiteral("Id_Marca = %1").arg(alfa));
    // S1 leaves the brand unset and S0 stores 0, the two ways an article can be without one.
    articulo(QStringLiteral("S1"), 1, 1);
    articulo(QStringLiteral("S0"), 1, 1, 0, 0, QStringLiteral("Id_Marca = 0"));
    // The list is restricted to Zeta and also grouped by brand; grouping wins, so the other brands
    // are printed too.
    const int id = lista(QStringLiteral("AgrupaXMarca = TRUE, Id_Marca = %1").arg(zeta));
    TReporteCompuesto r;
    QVERIFY(ComponerListaDePrecios(id, ArtOrdXCodigo, r));
    // Articles without a brand (none or 0) make one group, printed once.
    QCOMPARE(textos(r, QStringLiteral("Marca")),
        (QStringList { QStringLiteral("- Sin Marca -"), QStringLiteral("Alfa"), QStringLiteral("Zeta") }));
    QCOMPARE(textos(r, QStringLiteral("Codigo")),
        (QStringList { QStringLiteral("S0"), QStringLiteral("S1"), QStringLiteral("A1"), QStringLiteral("Z1") }));
}

void TstListasPrecios::gruposDeConjuntos()
{
    conjunto(5, QStringLiteral("1-2"));
    // The id is kept because the last part of the test restricts the list to this set.
    const int seis = conjunto(6, QStringLiteral("3"));
    // No article belongs to category 9, so this set must leave no heading.
    conjunto(7, QStringLiteral("9"));
    articulo(QStringLiteral("R1"), 1, 1);
    articulo(QStringLiteral("R2"), 2, 1);
    articulo(QStringLiteral("R3"), 3, 1);
    const int id = lista(QStringLiteral("AgrupaXConjYRubros = TRUE"));
    TReporteCompuesto r;
    QVERIFY(ComponerListaDePrecios(id, ArtOrdXCodigo, r));
    // The all-articles set is not a group; a set without articles prints nothing.
    QCOMPARE(textos(r, QStringLiteral("Conjunto")),
        (QStringList { QStringLiteral("5  Conjunto 5"), QStringLiteral("6  Conjunto 6") }));
    QCOMPARE(textos(r, QStringLiteral("Rubro")),
        (QStringList { QStringLiteral("Rubro 1"), QStringLiteral("Rubro 2"), QStringLiteral("Rubro 3") }));
    QCOMPARE(textos(r, QStringLiteral("Codigo")),
        (QStringList { QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3") }));
    const QString carpeta = qEnvironmentVariable("NV_CAPTURAS");
    // The PDF is written only when the environment variable names a folder; a normal run skips it.
    if (!carpeta.isEmpty())
        QVERIFY(GuardarReportePdf(r, carpeta + QStringLiteral("/ListaDePreciosAgrupada.pdf")));

    ejecutar(QStringLiteral("UPDATE ListasPrecios SET Id_Conjunto = %1").arg(seis));
    // The same r is filled again, so the checks below also show that composing replaces the
    // earlier pages instead of adding to them.
    QVERIFY(ComponerListaDePrecios(id, ArtOrdXCodigo, r));
    QCOMPARE(textos(r, QStringLiteral("Conjunto")), QStringList { QStringLiteral("6  Conjunto 6") });
    QCOMPARE(textos(r, QStringLiteral("Codigo")), QStringList { QStringLiteral("R3") });
}

void TstListasPrecios::ofertas()
{
    articulo(QStringLiteral("OF"), 1, 1, 0, 0, QStringLiteral("EsOferta = TRUE"));
    articulo(QStringLiteral("NO"), 1, 1);
    const int id = lista(QStringLiteral("EnfatizaOfertas = TRUE, EncuadraDetalle = TRUE"));
    TReporteCompuesto r;
    QVERIFY(ComponerListaDePrecios(id, ArtOrdXCodigo, r));
    // NO sorts before OF, and only the offer gets the suffix.
    QCOMPARE(textos(r, QStringLiteral("Descripcion")),
        (QStringList { QStringLiteral("Articulo NO"), QStringLiteral("Articulo OF*** OFERTA ***") }));
    const TPaginaReporte& p = r.paginas.first();
    QList<bool> negritas;
    for (const TElementoPagina& e : p.elementos)
        if (e.nombre == QLatin1String("Descripcion"))
            negritas << e.forma->fuente.bold();
    // Emphasis is bold type as well as the suffix, and it must not spill over to the ordinary row.
    QCOMPARE(negritas, (QList<bool> { false, true }));
    // Boxed rows alternate: the first row of the group is odd (white), the second even (grey).
    QStringList cajas;
    // Takes the row boxes in drawing order with their fill colour, so both the alternation and the
    // shades are checked.
    for (const TElementoPagina& e : p.elementos)
        if (e.nombre.startsWith(QLatin1String("Caja")))
            cajas << e.nombre + u' ' + e.forma->relleno.name();
    QCOMPARE(cajas, (QStringList { QStringLiteral("CajaImpar #ffffff"), QStringLiteral("CajaPar #e3e3e6") }));

    // EnfatizaOfertas stays on, but when the list holds nothing but offers there is nothing to set
    // apart, so both the suffix and the bold type disappear.
    ejecutar("UPDATE ListasPrecios SET SoloOfertas = TRUE");
    QVERIFY(ComponerListaDePrecios(id, ArtOrdXCodigo, r));
    QCOMPARE(textos(r, QStringLiteral("Descripcion")), QStringList { QStringLiteral("Articulo OF") });
    for (const TElementoPagina& e : r.paginas.first().elementos)
        if (e.nombre == QLatin1String("Descripcion"))
            QVERIFY(!e.forma->fuente.bold());
}

void TstListasPrecios::tituloSegunOrden()
{
    articulo(QStringLiteral("B"), 1, 1);
    articulo(QStringLiteral("10"), 1, 1);
    articulo(QStringLiteral("9"), 1, 1);
    const int id = lista(QStringLiteral("PreciosConIva = TRUE"));
    TReporteCompuesto r;
    // This order leaves the title as it is, while ordering by code adds "Ordenados por Código" to
    // it.
    QVERIFY(ComponerListaDePrecios(id, ArtOrdXMayorImporte, r));
    QCOMPARE(textos(r, QStringLiteral("Titulo")), QStringList { QStringLiteral("Prueba") });
    // The subtitle is put together from the list's flags: VAT included, internal taxes and
    // retention not.
    QCOMPARE(textos(r, QStringLiteral("Subtitulo")),
        QStringList { QStringLiteral("Precios con I.V.A. sin Impuestos Int.y sin Ret.unit") });
    QVERIFY(ComponerListaDePrecios(id, ArtOrdXCodigo, r));
    QCOMPARE(textos(r, QStringLiteral("Titulo")), QStringList { QStringLiteral("Prueba Ordenados por Código") });
    // Codes sort by length first.
    QCOMPARE(textos(r, QStringLiteral("Codigo")),
        (QStringList { QStringLiteral("9"), QStringLiteral("B"), QStringLiteral("10") }));
}

void TstListasPrecios::imprimirMarcaFecha()
{
    // Enough rows to need a second page, spread over categories 1 to 4: i = 5 gives code P005,
    // category 2 and price 105.
    for (int i = 0; i < 120; ++i)
        articulo(QStringLiteral("P%1").arg(i, 3, 10, QChar(u'0')), 1 + i % 4, 100 + i);
    const int id = lista(QStringLiteral("MensajeInf1 = 'Precios sujetos a cambio', Col2Activa = TRUE, "
                                        "Preciocol2EqEnArticulos = 'PrecioVenta2', TituloCol2 = 'Gremio'"));
    QList<TReporteCompuesto> vistas;
    FijarVistaPreviaReportes([&vistas](const TReporteCompuesto& r) { vistas << r; });
    ImprimirListaDePrecios(id, ArtOrdXDescripcion);
    // The collector refers to the local list vistas, so it is replaced as soon as the print is
    // done.
    FijarVistaPreviaReportes([](const TReporteCompuesto&) {});
    QCOMPARE(vistas.size(), 1);
    QVERIFY(vistas.first().paginas.size() > 1);
    // The message is looked for on the last page, which also shows that it survives the page
    // breaks.
    QCOMPARE(vistas.first().paginas.last().Texto(QStringLiteral("MensajeInf1")), QStringLiteral("Precios sujetos a cambio"));
    // DATE drops the time of day, which the test cannot know.
    QCOMPARE(valor(QStringLiteral("SELECT DATE(FechaUltImp) FROM ListasPrecios WHERE Id_ListaPrecio = %1").arg(id)).toDate(),
        QDate::currentDate());
    const QString carpeta = qEnvironmentVariable("NV_CAPTURAS");
    if (!carpeta.isEmpty())
        QVERIFY(GuardarReportePdf(vistas.first(), carpeta + QStringLiteral("/ListaDePrecios.pdf")));

    // A range that names no category prints nothing and stamps nothing.
    ejecutar(QStringLiteral("UPDATE ListasPrecios SET Rubros = 'abc', FechaUltImp = NULL"));
    // The earlier stamp was set to NULL together with the bad range, so a new one could only come
    // from this call.
    ImprimirListaDePrecios(id, ArtOrdXDescripcion);
    QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("Consulta sin Resultado.") });
    m_msj.limpiar();
    QVERIFY(valor(QStringLiteral("SELECT FechaUltImp FROM ListasPrecios WHERE Id_ListaPrecio = %1").arg(id)).isNull());
}

void TstListasPrecios::etiquetasPorPaginas()
{
    // Codes run from E01 to E12 and prices from 10 to 120, so code and price both identify the
    // article on a label.
    for (int i = 1; i <= 12; ++i)
        articulo(QStringLiteral("E%1").arg(i, 2, 10, QChar(u'0')), 1, 10 * i);
    const int id = lista(QStringLiteral("TipoLista = 2, NroEtiFomrsIni = 4, Titulo = 'Gondola'"));
    // "Articulo E12" is longer than 6 characters and is expected as "Articu".
    m_eti.largo = 6;
    QVERIFY(ImprimirEtiquetasListaDePrecios(id, ArtOrdXCodigo, 0));
    // The form is loaded once for the whole run, with the number stored in the list, and not again
    // for each page.
    QCOMPARE(m_eti.cargados, QList<quint8> { 4 });
    // Twelve labels at five a page make pages of 5, 5 and 2; the page number is added to the
    // list's title.
    QCOMPARE(m_eti.titulos,
        (QStringList { QStringLiteral("Gondola_Pag1"), QStringLiteral("Gondola_Pag2"), QStringLiteral("Gondola_Pag3") }));
    QCOMPARE(m_eti.etiquetas(0), 5);
    QCOMPARE(m_eti.etiquetas(2), 2);
    // Slots count from 1 and start over on each page: the twelfth article is slot 2 of the third
    // page.
    QCOMPARE(m_eti.paginas.at(2).value(QStringLiteral("EtiArtCodigoArticulo_2")).toString(), QStringLiteral("E12"));
    QCOMPARE(m_eti.paginas.at(2).value(QStringLiteral("EtiArtCodBarrasArticulo_2")).toString(), QStringLiteral("77E12"));
    QCOMPARE(m_eti.paginas.at(2).value(QStringLiteral("EtiArtDescripcion_2")).toString(), QStringLiteral("Articu"));
    QCOMPARE(m_eti.paginas.at(2).value(QStringLiteral("EtiArtPrecioVenta1_2")).toDouble(), 120.0);
    // One load, one release, however many pages were printed.
    QCOMPARE(m_eti.descargas, 1);
    // A Standard list prints no labels.
    ejecutar("UPDATE ListasPrecios SET TipoLista = 1");
    QVERIFY(!ImprimirEtiquetasListaDePrecios(id, ArtOrdXCodigo, 0));
}

void TstListasPrecios::etiquetasDeComprobante()
{
    // Not marked for lists and not on offer: the list's filters do not apply to a document's lines.
    const int x = articulo(QStringLiteral("X"), 1, 100, 0, 0, QStringLiteral("EstaEnLista = FALSE, Divisa = 'D'"));
    // Y does pass the list's offer filter but is not on the document, so a label for it would mean
    // the filter was used in place of the document's lines.
    articulo(QStringLiteral("Y"), 1, 50, 0, 0, QStringLiteral("EsOferta = TRUE"));
    // The quantity of the line sets the number of labels: 3 units, 3 labels.
    ejecutar(QStringLiteral("INSERT INTO Ventas (Id_Comprobante, Id_Articulo, Cantidad) VALUES (900, %1, 3)").arg(x));
    const int id = lista(QStringLiteral("TipoLista = 2, SoloOfertas = TRUE, RecargoLista = 10, "
                                        "AgrupaXConjYRubros = TRUE"));
    // Room for more than three labels, so all of them fall on one page.
    m_eti.porHoja = 10;
    QVERIFY(ImprimirEtiquetasListaDePrecios(id, ArtOrdXCodigo, 900));
    QCOMPARE(m_eti.titulos, QStringList { QStringLiteral("Prueba_Pag1") });
    QCOMPARE(m_eti.etiquetas(0), 3);
    for (int n = 1; n <= 3; ++n) {
        QCOMPARE(m_eti.paginas.at(0).value(QStringLiteral("EtiArtCodigoArticulo_%1").arg(n)).toString(), QStringLiteral("X"));
        // Surcharge and currency still apply to a document's labels: 100 plus 10 % is 110, times
        // 850 is 93500.
        QCOMPARE(m_eti.paginas.at(0).value(QStringLiteral("EtiArtPrecioVenta1_%1").arg(n)).toDouble(), 110.0 * 850);
    }
}

void TstListasPrecios::etiquetasSinFormulario()
{
    articulo(QStringLiteral("E"), 1, 10);
    const int id = lista(QStringLiteral("TipoLista = 2"));
    m_eti.carga = false;
    // With no form loaded the call stops before any page is printed.
    QVERIFY(!ImprimirEtiquetasListaDePrecios(id, ArtOrdXCodigo, 0));
    QVERIFY(m_eti.titulos.isEmpty());
    // A form without label positions prints nothing either, and is let go.
    m_eti.carga = true;
    // With 0 slots no label can be placed, so the call has to give up before dividing the articles
    // into pages.
    m_eti.porHoja = 0;
    QVERIFY(!ImprimirEtiquetasListaDePrecios(id, ArtOrdXCodigo, 0));
    QVERIFY(m_eti.titulos.isEmpty());
    // Only the second attempt loaded a form, so a single release is expected over both calls.
    QCOMPARE(m_eti.descargas, 1);
}

// The dialog tests need widgets, so this runs with a full QApplication and not the GUI-less main
// of the bills test.
QTEST_MAIN(TstListasPrecios)
#include "tst_ListasPrecios.moc"
