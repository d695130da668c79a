/*
 * Exercises the report engine end to end: report definitions and row sources go through
 * ComponerReporte, and the pages that come out are checked by element name, band and rectangle,
 * then written to PDF and read back. Most tests share one composed sales document, built in
 * initTestCase and only read afterwards; the others compose small reports of their own. Expected
 * figures are recomputed from the same rows rather than stored. The PDF tests compare two ways of
 * reaching a file, the engine's own writer and Qt's device, or whole documents and page-by-page
 * layout, and some run the external programs pdftotext and pdfinfo.
 */
#include "ui/qmkGraphics.h"
#include "ui/qmkReporte.h"
#include "ui/qmkReportePdf.h"

#include <QBuffer>
#include <QFile>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

namespace {

// 2,000 sales rows ordered by zone and company: 4 zones of 10 companies with 50 rows each. Amounts
// are multiples of 0.25, so every sum is exact and can be compared as text.
struct Venta {
    QString zona;
    QString empresa;
    QDate fecha;
    int numero;
    QString concepto;
    double importe;
};

// The rows come out already sorted by zone and company, which the grouped report relies on, since
// its groups are expected to appear once each and in this order. The row index alone decides each
// value, so two calls with the same count give equal lists.
QList<Venta> Ventas(int cantidad = 2000)
{
    QList<Venta> filas;
    for (int i = 0; i < cantidad; ++i) {
        // For i = 1234 the zone index is 2 and the company index is 234 / 50 = 4, giving "Zona 3"
        // and "Empresa 3-05", number 2234, date 19 May 2024 and amount 658 / 4 + 0.25 = 164.75.
        // The company number is padded to two digits so that text order equals row order;
        // totalesDeGrupo depends on that when it walks a QMap.
        const int zona = i / 500;
        const int empresa = (i % 500) / 50;
        filas.append({ QStringLiteral("Zona %1").arg(zona + 1),
            QStringLiteral("Empresa %1-%2").arg(zona + 1).arg(empresa + 1, 2, 10, QLatin1Char('0')),
            QDate(2024, 1, 1).addDays(i % 365), 1000 + i, QStringLiteral("Venta de mercadería %1").arg(i),
            ((i * 37) % 1000) / 4.0 + 0.25 });
    }
    return filas;
}

// Wraps the rows as a source that can be walked once. The list is captured by value, so the source
// does not depend on the caller's list staying alive.
std::unique_ptr<TFuenteReporte> Fuente(const QList<Venta>& filas)
{
    // The position sits behind a shared pointer because the lambda is not mutable: it can still
    // advance the number pointed to, and copies of the lambda go on from the same row instead of
    // each starting at the first.
    auto i = std::make_shared<int>(0);
    return FuenteDeFilas(
        { "Zona", "Empresa", "Fecha", "Numero", "Concepto", "Importe" }, [filas, i](QVariantList& v) {
            if (*i >= filas.size())
                return false;
            const Venta& f = filas[(*i)++];
            // The values must follow the order of the column names given above, since nothing else
            // ties a value to its column.
            v << f.zona << f.empresa << f.fecha << f.numero << f.concepto << f.importe;
            return true;
        });
}

// Reads a printed amount back with Argentine separators: "1.234,50" gives 1234.5. A text that does
// not parse gives NaN instead of 0, so in SumaDetalle it spoils the whole sum rather than passing
// as a row without amount.
double Numero(const QString& texto)
{
    bool ok = false;
    const double v = QLocale(QLocale::Spanish, QLocale::Argentina).toDouble(texto, &ok);
    return ok ? v : qQNaN();
}

// Expected amounts go through the same formatter that ReporteVentas sets for the report, so the
// tests built on it compare figures and not styles. The formatter itself is checked against
// literal texts in importes.
QString Importe(double v)
{
    return ImporteConSeparadores(v);
}

// The second text is the source column, and it is also how the tests find the printed cells:
// "Importe" for a row's amount, "TituloImporte" for its heading, "TotalZonaImporte" for a total.
// ReporteVentas reaches into this list by position, 2 for the concept and 3 for the amount, so
// reordering the columns moves its extra elements too.
const QList<TColumnaReporte> kColumnas {
    { "Fecha", "Fecha", 70, TFormatoCampo::Fecha },
    { "Número", "Numero", 60, TFormatoCampo::Entero, Qt::AlignRight | Qt::AlignVCenter },
    { "Concepto", "Concepto", 300 },
    { "Importe", "Importe", 100, TFormatoCampo::Importe, Qt::AlignRight | Qt::AlignVCenter, true },
};

// The kind of report the program prints: common header, grouped by zone and company, with page
// totals, carried-forward line, summary and "n de m" in the footer.
TReporte ReporteVentas()
{
    TReporte r;
    r.titulo = "Ventas por Zona y Empresa";
    r.formatoImporte = ImporteConSeparadores;
    // A fixed print date keeps the output repeatable; paginaDeTotal expects exactly "09/07/2024"
    // from it.
    r.fechaImpresion = QDateTime(QDate(2024, 7, 9), QTime(10, 30));

    QFont titulo("Arial", 12);
    titulo.setBold(true);
    r.encabezadoPagina.Agregar(
        Etiqueta(QRectF(200, 20, 310, 20), r.titulo, Qt::AlignCenter).Fuente(titulo).Nombre("Titulo"));
    r.encabezadoPagina.Agregar(DatoSistema(
        QRectF(560, 4, 150, 14), TDatoSistema::FechaImpresion, "Fecha : ", Qt::AlignRight | Qt::AlignVCenter)
                                   .Nombre("FechaImpresion"));
    r.encabezadoPagina.Agregar(DatoSistema(
        QRectF(560, 18, 150, 14), TDatoSistema::NroPagina, "Página ", Qt::AlignRight | Qt::AlignVCenter)
                                   .Nombre("Pagina"));

    // The returned positions are the left edges of the columns, in the order of kColumnas. The
    // totals and rules below are placed with them so that they line up with the amounts above.
    const QList<qreal> xs = AgregarColumnas(r, kColumnas, QFont("Arial", 7));

    TGrupoReporte zona;
    zona.columna = "zona"; // column names are matched without regard to letter case
    zona.encabezado.Agregar(Campo(QRectF(2, 2, 300, 16), "Zona").Negrita().Nombre("Zona"));
    AgregarTotales(zona.pie, kColumnas, xs, "TotalZona", "Total Zona", TAmbitoTotal::Banda, 18);
    zona.pie.Agregar(Linea(xs[3], 1, kColumnas[3].ancho));

    TGrupoReporte empresa;
    // The company is grouped by a function of the row while the zone is grouped by column name, so
    // the one report covers both ways of defining a group.
    empresa.expresion = [](const TFilaReporte& f) { return f.Valor("Empresa"); };
    empresa.encabezado.Agregar(Campo(QRectF(10, 1, 300, 14), "Empresa").Nombre("Empresa"));
    // A text set on a field or total is printed as a prefix of its value, as in "Empresa : Empresa
    // 1-01". The line changes the last element of the band, so it has to come directly after the
    // Agregar that added it.
    empresa.encabezado.elementos.last().texto = "Empresa : ";
    AgregarTotales(empresa.pie, kColumnas, xs, "TotalEmpresa", "Total Empresa :");
    // Printed in the company's footer but scoped to group level 0, the zone, so it shows the
    // zone's sum up to and including this company. Company 1-01 adds up to 5.843,75 and 1-02 to
    // 6.218,75, so the footer of 1-02 reads "Zona hasta aquí : 12.062,50".
    empresa.pie.Agregar(Total(QRectF(xs[2] + 100, 0, 180, 14), TTotal::Suma, "Importe", TAmbitoTotal::Grupo)
                            .Ambito(TAmbitoTotal::Grupo, 0)
                            .Nombre("ZonaHastaAhora"));
    empresa.pie.elementos.last().texto = "Zona hasta aquí : ";
    // The order of insertion sets the nesting and the level numbers: zone is level 0 and company
    // level 1. The scope given to "ZonaHastaAhora" above counts on it.
    r.grupos << zona << empresa;

    AgregarTotales(r.transporte, kColumnas, xs, "Transporte", "Transporte");
    AgregarTotales(r.totalesPagina, kColumnas, xs, "TotalPagina", "Total Página");
    // A count needs no source column, hence the empty one. In this band it gives the rows of the
    // page, while the same total in the summary gives those of the whole report.
    r.totalesPagina.Agregar(Total(QRectF(300, 0, 60, 14), TTotal::Cuenta, {}).Nombre("CantPagina"));
    // A line of width zero stretches across the printable width, from margin to margin;
    // apaisadoYMargenes measures this.
    r.totalesPagina.Agregar(Linea(0, 0, 0));
    AgregarTotales(r.resumen, kColumnas, xs, "TotalGeneral", "Total General", TAmbitoTotal::Banda, 18);
    r.resumen.Agregar(Total(QRectF(300, 0, 60, 18), TTotal::Cuenta, {}).Nombre("CantGeneral"));

    EncabezadoReporte(r);
    r.piePagina.Agregar(DatoSistema(
        QRectF(560, 5, 150, 12), TDatoSistema::PaginaDeTotal, "Página ", Qt::AlignRight | Qt::AlignVCenter)
                            .Nombre("PaginaDeTotal"));
    return r;
}

// Rows given in full, read again as a query is when the source says it can be.
class FuenteTabla : public TFuenteReporte {
public:
    // With releible false the table behaves as a source that can be walked once, which lets the
    // tests choose the path ComponerReportePdf takes when it has to start over.
    FuenteTabla(QStringList columnas, QList<QVariantList> filas, bool releible)
        : m_columnas(std::move(columnas))
        , m_filas(std::move(filas))
        , m_releible(releible)
    {
    }
    QStringList Columnas() const override { return m_columnas; }
    // The position starts at -1, before the first row, so the first call moves to row 0. The
    // counter also takes in the final call that finds no more rows: reading 2000 rows to the end
    // leaves it at 2001.
    bool Siguiente() override
    {
        ++leidas;
        return ++m_i < m_filas.size();
    }
    // Needs a preceding Siguiente that returned true, because the row index is used unchecked. A
    // column beyond the end of a short row gives an empty QVariant.
    QVariant Valor(int c) const override { return m_filas[m_i].value(c); }
    bool Releible() const override { return m_releible; }
    // Counts the request even when the table declares itself not readable again, so a count of 0
    // in a test means that the engine did not ask at all.
    bool Reiniciar() override
    {
        ++reinicios;
        m_i = -1;
        return m_releible;
    }
    int leidas = 0;
    int reinicios = 0;

private:
    QStringList m_columnas;
    QList<QVariantList> m_filas;
    bool m_releible;
    qsizetype m_i = -1;
};

// Returns the concrete type instead of the base class so that tests can look at leidas and
// reinicios after the engine has used the source.
std::unique_ptr<FuenteTabla> TablaVentas(const QList<Venta>& ventas, bool releible = true)
{
    QList<QVariantList> filas;
    for (const Venta& f : ventas)
        filas.append({ f.zona, f.empresa, f.fecha, f.numero, f.concepto, f.importe });
    return std::make_unique<FuenteTabla>(
        QStringList { "Zona", "Empresa", "Fecha", "Numero", "Concepto", "Importe" }, filas, releible);
}

// The sales report without the page count, which a report written page by page cannot print.
TReporte ReporteVentasSinTotalPaginas()
{
    TReporte r = ReporteVentas();
    // The header keeps its plain page number: that one is known when the page is laid out, while
    // "n de m" is known only after the last one.
    r.piePagina.elementos.removeIf([](const TElementoBanda& e) { return e.sistema == TDatoSistema::PaginaDeTotal; });
    return r;
}

// A file that cannot be opened gives an empty array, so a check such as startsWith("%PDF") on the
// result also fails when nothing was written.
QByteArray Leer(const QString& archivo)
{
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The pointers lead into the page's own element list, in the order of that list, and hold only
// while the page exists and its elements are not changed. An absent band gives an empty list, so
// callers that take first() must know that the band is on the page.
QList<const TElementoPagina*> DeBanda(const TPaginaReporte& p, TTipoBanda banda)
{
    QList<const TElementoPagina*> elementos;
    for (const TElementoPagina& e : p.elementos) {
        if (e.banda == banda)
            elementos << &e;
    }
    return elementos;
}

// The words of a PDF page with their boxes, as poppler's text extraction reads them.
struct Palabra {
    QString texto;
    QRectF caja;
};

// Runs pdftotext on a single page, counted from 1, and picks the words out of its output, with
// boxes in points. If the program cannot be started, fails or takes over a minute, the list is
// empty, and the tests that need words then fail on their own checks.
QList<Palabra> PalabrasPdf(const QString& archivo, int pagina)
{
    QProcess p;
    p.start("pdftotext", { "-bbox", "-f", QString::number(pagina), "-l", QString::number(pagina), archivo, "-" });
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QList<Palabra> palabras;
    static const QRegularExpression re(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = re.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
        const auto m = it.next();
        const QRectF caja(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        QString t = m.captured(5);
        // The tool writes its output as markup, so these characters arrive as entities and have to
        // be turned back before the words can be compared with report texts.
        t.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"");
        palabras.append({ t, caja });
    }
    return palabras;
}

// Draws the composed document with Qt's PDF device directly, going round the engine's own writer.
// escritorPropioComoQt uses the result as its reference, so the page layout must be the document's
// own or the boxes would not be comparable.
bool PdfPorQt(const TReporteCompuesto& doc, const QString& archivo)
{
    QPdfWriter pdf(archivo);
    pdf.setResolution(600);
    pdf.setPageLayout(doc.DisenioPagina());
    return DibujarReporte(doc, pdf);
}

// Adds up the amounts as printed, not as supplied, so the page totals are checked against what a
// reader of the page sees. The lookup takes the exact name "Importe", which leaves out totals and
// headings because their names carry a prefix.
double SumaDetalle(const TPaginaReporte& p)
{
    double suma = 0;
    for (const QString& t : p.Textos("Importe"))
        suma += Numero(t);
    return suma;
}

} // namespace

class TstQmkReporte : public QObject {
    Q_OBJECT

    QList<Venta> m_ventas;
    // Composed once and shared, because laying out 2,000 rows for each test would only repeat
    // work. Tests must leave it unchanged, since the ones that run later read the same pages.
    TReporteCompuesto m_doc;

private slots:
    void initTestCase()
    {
        // The hooks are global to the engine and are filled before a report is built, so that its
        // header and footer have known texts; paginaDeTotal looks for the branch and product given
        // here on each page. The logo is painted in memory so that no image file is needed.
        GanchosReporte::titulos = [] {
            QImage logo(120, 80, QImage::Format_RGB32);
            logo.fill(QColor(40, 90, 160));
            return TRTitulosReporte { logo, "Casa Central", "Distribuidora del Litoral S.A.",
                "Av. Siempreviva 742 - Rosario", "IVA Responsable Inscripto" };
        };
        GanchosReporte::productoYFabricante = [] { return QStringLiteral("Norvaxa Gestión"); };
        m_ventas = Ventas();
        const TReporte r = ReporteVentas();
        auto fuente = Fuente(m_ventas);
        m_doc = ComponerReporte(r, *fuente);
    }

    void cleanupTestCase()
    {
        // The hooks outlive this object, so they are emptied once the last test has run.
        GanchosReporte::titulos = nullptr;
        GanchosReporte::productoYFabricante = nullptr;
    }

    void filasPorPagina()
    {
        QVERIFY(m_doc.paginas.size() >= 20);
        int filas = 0;
        // Layout units are 96 to the inch, so the 10 mm margin measures 10 * 96 / 25.4 = 37.8
        // units. The 0.01 added in the comparisons below absorbs rounding in the coordinates.
        const qreal fondo = m_doc.tamanio.height() - 10 * 96 / 25.4;
        for (int i = 0; i < m_doc.paginas.size(); ++i) {
            const TPaginaReporte& p = m_doc.paginas[i];
            filas += p.filasDetalle;
            QCOMPARE(p.Textos("Importe").size(), p.filasDetalle);
            // The last page is exempt because it takes whatever rows are left. On the others more
            // than 30 rows must fit, which would catch pages broken too early.
            if (i + 1 < m_doc.paginas.size())
                QVERIFY2(p.filasDetalle > 30, qPrintable(QString::number(i)));

            // The body stops above the page totals, which sit above the footer, inside the margin.
            const qreal topeTotales = DeBanda(p, TTipoBanda::TotalesPagina).first()->rect.top();
            qreal finCuerpo = 0;
            // Finds the lowest edge of everything but the page totals and the footer, so headings,
            // carried-forward line, group bands and summary are held to the same limit as the
            // rows.
            for (const TElementoPagina& e : p.elementos) {
                if (e.banda != TTipoBanda::TotalesPagina && e.banda != TTipoBanda::PiePagina)
                    finCuerpo = qMax(finCuerpo, e.rect.bottom());
                QVERIFY(e.rect.bottom() <= fondo + 0.01);
                QVERIFY(e.rect.right() <= m_doc.tamanio.width() - 10 * 96 / 25.4 + 0.01);
            }
            QVERIFY2(finCuerpo <= topeTotales + 0.01, qPrintable(QString::number(i)));

            // A group header never ends a page: a row of its group follows it there.
            const QList<const TElementoPagina*> encabezados = DeBanda(p, TTipoBanda::EncabezadoGrupo);
            for (const TElementoPagina* e : encabezados) {
                bool conFila = false;
                for (const TElementoPagina* d : DeBanda(p, TTipoBanda::Detalle))
                    conFila = conFila || d->rect.top() >= e->rect.bottom() - 0.01;
                QVERIFY(conFila);
            }
        }
        // The page counts must add up to the rows supplied; a row dropped or printed twice at a
        // page break would show here.
        QCOMPARE(filas, 2000);
        QCOMPARE(m_doc.paginas.first().Texto("Numero"), QString("1000"));
        QCOMPARE(m_doc.paginas.first().Texto("Fecha"), QString("01/01/2024"));
    }

    void totalesDeGrupo()
    {
        // The printed texts are gathered over all pages in page order and compared as whole lists,
        // so a missing, repeated or misplaced footer fails as surely as a wrong sum.
        QStringList empresas, esperadoEmpresas, zonas, esperadoZonas, hastaAhora, esperadoHastaAhora;
        for (const TPaginaReporte& p : m_doc.paginas) {
            empresas << p.Textos("TotalEmpresaImporte");
            zonas << p.Textos("TotalZonaImporte");
            hastaAhora << p.Textos("ZonaHastaAhora");
        }
        QMap<QString, double> porEmpresa, porZona;
        QMap<QString, double> zonaAlCerrarEmpresa;
        double total = 0;
        for (const Venta& v : m_ventas) {
            porEmpresa[v.empresa] += v.importe;
            porZona[v.zona] += v.importe;
            // Overwritten on each row of the company, so what stays is the zone's sum after the
            // company's last row, the figure its footer should print.
            zonaAlCerrarEmpresa[v.empresa] = porZona[v.zona];
            total += v.importe;
        }
        // A QMap is walked in key order, which here is also the order of printing, thanks to the
        // padded company numbers: "Empresa 1-02" comes before "Empresa 1-10".
        for (auto it = porEmpresa.cbegin(); it != porEmpresa.cend(); ++it) {
            esperadoEmpresas << Importe(it.value());
            esperadoHastaAhora << "Zona hasta aquí : " + Importe(zonaAlCerrarEmpresa[it.key()]);
        }
        for (double v : porZona)
            esperadoZonas << Importe(v);
        QCOMPARE(empresas, esperadoEmpresas);
        QCOMPARE(zonas, esperadoZonas);
        QCOMPARE(hastaAhora, esperadoHastaAhora);

        // Group headers show the group's own row, footers the last row of the group.
        QStringList encabezados;
        for (const TPaginaReporte& p : m_doc.paginas)
            encabezados << p.Textos("Empresa");
        // Exactly 4 * 10 headers: a company that runs on to another page does not get its header
        // printed again.
        QCOMPARE(encabezados.size(), 40);
        QCOMPARE(encabezados.first(), QString("Empresa : Empresa 1-01"));
        QCOMPARE(encabezados.last(), QString("Empresa : Empresa 4-10"));

        const TPaginaReporte& ultima = m_doc.paginas.last();
        QCOMPARE(ultima.Texto("TotalGeneralImporte"), Importe(total));
        QCOMPARE(ultima.Texto("CantGeneral"), QString("2000"));
    }

    void totalesDePaginaYTransporte()
    {
        double arrastre = 0;
        for (int i = 0; i < m_doc.paginas.size(); ++i) {
            const TPaginaReporte& p = m_doc.paginas[i];
            const double suma = SumaDetalle(p);
            QCOMPARE(p.Texto("TotalPaginaImporte"), Importe(suma));
            QCOMPARE(p.Texto("CantPagina"), QString::number(p.filasDetalle));
            if (i == 0) {
                QVERIFY(DeBanda(p, TTipoBanda::Transporte).isEmpty());
            } else {
                QCOMPARE(p.Texto("TransporteImporte"), Importe(arrastre));
                QCOMPARE(p.Texto("TransporteLeyenda"), QString("Transporte"));
                // It stands right under the column headings, above the first row.
                const qreal yTransporte = p.Buscar("TransporteImporte")->rect.top();
                QVERIFY(yTransporte >= p.Buscar("TituloImporte")->rect.bottom() - 0.01);
                QVERIFY(yTransporte < DeBanda(p, TTipoBanda::Detalle).first()->rect.top());
            }
            // Added after the page is checked, because the carried-forward line holds the sum of
            // the pages before it. With page sums 100, 80 and 50, page 2 would carry 100 and page
            // 3 would carry 180.
            arrastre += suma;
        }
    }

    void paginaDeTotal()
    {
        const int n = int(m_doc.paginas.size());
        for (int i = 0; i < n; ++i) {
            const TPaginaReporte& p = m_doc.paginas[i];
            QCOMPARE(p.Texto("PaginaDeTotal"), QString("Página %1 de %2").arg(i + 1).arg(n));
            QCOMPARE(p.Texto("Pagina"), QString("Página %1").arg(i + 1));
            QCOMPARE(p.Texto("FechaImpresion"), QString("Fecha : 09/07/2024"));
            QCOMPARE(p.Texto("EncabezadoSucursal"), QString("Casa Central"));
            QCOMPARE(p.Texto("PieProducto"), QString("Norvaxa Gestión"));
        }
    }

    void pdf()
    {
        QTemporaryDir dir;
        const QString archivo = dir.filePath("ventas.pdf");
        QVERIFY(GuardarReportePdf(m_doc, archivo));
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray datos = f.readAll();
        QVERIFY(datos.startsWith("%PDF"));
        // Latin-1 maps each byte to one character, so the compressed parts of the file cannot
        // upset the conversion. The [^s] keeps the /Pages tree node from being counted as a page.
        const auto objetos = QRegularExpression("/Type\\s*/Page[^s]").globalMatch(QString::fromLatin1(datos));
        int contados = 0;
        for (auto it = objetos; it.hasNext(); it.next())
            ++contados; // one page object per laid-out page
        QCOMPARE(contados, int(m_doc.paginas.size()));

        // The folder does not exist, so the file cannot be created, and the failure has to come
        // back as false.
        QVERIFY(!GuardarReportePdf(m_doc, dir.filePath("no/existe/ventas.pdf")));

        // A copy to look at, when asked for.
        const QString muestra = qEnvironmentVariable("NV_REPORTE_PDF");
        if (!muestra.isEmpty())
            QVERIFY(GuardarReportePdf(m_doc, muestra));
    }

    // The preview records its pages whatever its printer's output; printed to a PDF file on the
    // report's paper (the print dialog's print to file) it writes the engine's own file, byte for
    // byte, and on other paper it draws the pages through Qt's device.
    void vistaPreviaAPdf()
    {
        QTemporaryDir dir;
        QVERIFY(GuardarReportePdf(m_doc, dir.filePath("esperado.pdf")));
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setFullPage(true);
        impresora.setPageLayout(m_doc.DisenioPagina());
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(dir.filePath("vista.pdf"));
        // The widget works on the printer it is given without owning it. Being declared later it
        // is destroyed first, so it does not outlast the printer.
        QPrintPreviewWidget vista(&impresora);
        QObject::connect(&vista, &QPrintPreviewWidget::paintRequested,
            [this](QPrinter* p) { QVERIFY(DibujarEnImpresora(m_doc, *p)); });
        vista.updatePreview();
        QCOMPARE(vista.pageCount(), int(m_doc.paginas.size()));
        // Showing the preview must not write to the output file, although the printer already
        // points to one; the file appears with print().
        QVERIFY(!QFile::exists(dir.filePath("vista.pdf")));

        vista.print();
        QVERIFY(Leer(dir.filePath("vista.pdf")) == Leer(dir.filePath("esperado.pdf")));

        // The paper no longer matches the report's, so the pages must be drawn by Qt. An embedded
        // TrueType font, /FontFile2, is the sign of that path, as the engine's own writer works
        // with standard fonts.
        impresora.setPageSize(QPageSize(QPageSize::Letter));
        impresora.setOutputFileName(dir.filePath("carta.pdf"));
        vista.print();
        const QByteArray carta = Leer(dir.filePath("carta.pdf"));
        QVERIFY(carta.startsWith("%PDF"));
        QVERIFY(carta.contains("/FontFile2"));
    }

    // The engine's own writer puts every word where Qt's PDF device puts it: same words, same
    // boxes within a point across (alignment, columns) and along the line's height (baselines).
    void escritorPropioComoQt()
    {
        QTemporaryDir dir;
        // Setting this variable to a folder keeps both files there for comparison by eye;
        // otherwise they go with the temporary directory.
        const QString carpeta = qEnvironmentVariable("NV_PDF_COMPARA", dir.path());
        const QString propio = carpeta + "/propio.pdf";
        const QString qt = carpeta + "/qt.pdf";
        {
            // The inner block closes the file, and so flushes it to disk, before pdftotext opens
            // it below.
            QFile f(propio);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QString motivo;
            QVERIFY2(EscribirPdfReporte(m_doc, f, &motivo), qPrintable(motivo));
        }
        QVERIFY(PdfPorQt(m_doc, qt));
        // The first page and the last, which also carries the summary, stand for the document;
        // running the tool over every page would be slow.
        for (int pagina : { 1, int(m_doc.paginas.size()) }) {
            const QList<Palabra> esperadas = PalabrasPdf(qt, pagina);
            const QList<Palabra> escritas = PalabrasPdf(propio, pagina);
            QVERIFY(esperadas.size() > 20);
            QCOMPARE(escritas.size(), esperadas.size());
            for (const Palabra& e : esperadas) {
                // Words are matched by text and position, not by their place in the list, because
                // the two files may store them in different order. A word repeated on the page,
                // such as a date, counts only where its box agrees: 0.9 points off at the left
                // edge passes, 1 point does not.
                const auto igual = std::find_if(escritas.begin(), escritas.end(), [&](const Palabra& w) {
                    return w.texto == e.texto && qAbs(w.caja.left() - e.caja.left()) < 1
                        && qAbs(w.caja.right() - e.caja.right()) < 1
                        && qAbs(w.caja.center().y() - e.caja.center().y()) < 1.5;
                });
                QVERIFY2(igual != escritas.end(),
                    qPrintable(QStringLiteral("página %1: \"%2\" en %3,%4–%5,%6")
                                   .arg(pagina)
                                   .arg(e.texto)
                                   .arg(e.caja.left())
                                   .arg(e.caja.top())
                                   .arg(e.caja.right())
                                   .arg(e.caja.bottom())));
            }
        }
    }

    // What the standard fonts cannot show goes through Qt's device, with its font embedded; the own
    // writer gives up before writing a byte.
    void escritorPropioCedeAQt_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("subrayado");
        // The arrow is a character the standard fonts lack, while the second case uses plain
        // letters and differs only in its underline, so character and font style are tried
        // separately.
        QTest::newRow("flecha") << QStringLiteral("Saldo → cuenta") << false;
        QTest::newRow("subrayado") << QStringLiteral("Saldo") << true;
    }
    void escritorPropioCedeAQt()
    {
        QFETCH(QString, texto);
        QFETCH(bool, subrayado);
        // The document is put together by hand, without a layout, so that the text under test is
        // its one element and nothing else can cause the refusal.
        TReporteCompuesto doc;
        doc.paginas.append(TPaginaReporte {});
        TElementoPagina e;
        e.rect = QRectF(20, 20, 300, 20);
        e.texto = texto;
        e.forma->fuente = QFont(QStringLiteral("Arial"), 9);
        e.forma->fuente.setUnderline(subrayado);
        e.forma->alineacion = Qt::AlignLeft | Qt::AlignVCenter;
        e.forma->color = Qt::black;
        doc.paginas[0].elementos << e;
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        QString motivo;
        QVERIFY(!EscribirPdfReporte(doc, b, &motivo));
        QVERIFY(!motivo.isEmpty());
        // The refusal must come before output starts, so that the caller can hand the same
        // destination to Qt's device without removing half a file first.
        QCOMPARE(b.size(), 0);
        QTemporaryDir dir;
        const QString archivo = dir.filePath("cede.pdf");
        QVERIFY(GuardarReportePdf(doc, archivo));
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("/FontFile2"));
        QStringList leidas;
        for (const Palabra& p : PalabrasPdf(archivo, 1))
            leidas << p.texto;
        // pdftotext splits at spaces, so "Saldo → cuenta" comes back as three words and is joined
        // again for the comparison.
        QCOMPARE(leidas.join(u' '), texto);
    }

    // Laid out page by page, the pages are the kept ones, element by element and look by look, and
    // the file written as they come is the file written from the kept pages, byte for byte.
    void porPaginas_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("grupos, transporte y totales de página") << "ventas";
        QTest::newRow("banda partida en varias páginas") << "partida";
    }
    void porPaginas()
    {
        QFETCH(QString, caso);
        TReporte r;
        // A factory rather than a source, because a layout uses up the rows it reads: each of the
        // four passes below needs a fresh source with the same content.
        std::function<std::unique_ptr<FuenteTabla>()> fuente;
        if (caso == u"ventas") {
            r = ReporteVentasSinTotalPaginas();
            fuente = [this] { return TablaVentas(m_ventas); };
        } else {
            r.encabezadoPagina.Agregar(DatoSistema(QRectF(0, 0, 200, 14), TDatoSistema::NroPagina, "Hoja "));
            r.detalle.alto = 12;
            r.detalle.Agregar(Campo(QRectF(0, 0, 300, 12), "Texto").Multilinea().Nombre("Texto"));
            r.piePagina.Agregar(Etiqueta(QRectF(0, 0, 200, 14), "Pie").Nombre("Pie"));
            // 2,500 words of eight characters, space included, make 20,000 characters in a field
            // 300 units wide. That is far more than one page holds, so the row has to be split.
            const QString largo = QStringLiteral("palabra ").repeated(2500);
            fuente = [largo] {
                return std::make_unique<FuenteTabla>(QStringList { "Texto" },
                    QList<QVariantList> { { "antes" }, { largo }, { "después" } }, true);
            };
        }
        const TReporteCompuesto entero = ComponerReporte(r, *fuente());
        QVERIFY(entero.paginas.size() >= 3);

        QList<TPaginaReporte> entregadas;
        // The callback gets a reference to the page, so it stores a copy for the comparison
        // afterwards. Returning true lets the layout go on.
        QVERIFY(ComponerReportePorPaginas(r, *fuente(), [&entregadas](const TPaginaReporte& p) {
            entregadas.append(p);
            return true;
        }));
        QCOMPARE(entregadas.size(), entero.paginas.size());
        for (qsizetype i = 0; i < entregadas.size(); ++i) {
            const TPaginaReporte& a = entregadas[i];
            const TPaginaReporte& b = entero.paginas[i];
            QCOMPARE(a.filasDetalle, b.filasDetalle);
            QCOMPARE(a.elementos.size(), b.elementos.size());
            for (qsizetype j = 0; j < a.elementos.size(); ++j) {
                const TElementoPagina& x = a.elementos[j];
                const TElementoPagina& y = b.elementos[j];
                const QString donde = QStringLiteral("página %1, elemento %2").arg(i + 1).arg(j);
                QVERIFY2(x.tipo == y.tipo && x.banda == y.banda && x.nivelGrupo == y.nivelGrupo && x.nombre == y.nombre
                        && x.rect == y.rect && x.texto == y.texto,
                    qPrintable(donde + ": " + x.texto + " / " + y.texto));
                // The looks are compared by content, since the two layouts were made separately
                // and their pointers need not be equal.
                const TFormaElemento& f = *x.forma;
                const TFormaElemento& g = *y.forma;
                QVERIFY2(f.fuente == g.fuente && f.alineacion == g.alineacion && f.color == g.color
                        && f.relleno == g.relleno && f.grosor == g.grosor && f.multilinea == g.multilinea,
                    qPrintable(donde));
            }
        }

        QTemporaryDir dir;
        QBuffer esperado;
        esperado.open(QIODevice::WriteOnly);
        QVERIFY(EscribirPdfReporte(entero, esperado));
        auto leida = fuente();
        QVERIFY(ComponerReportePdf(r, *leida, dir.filePath("porPaginas.pdf")));
        // The report suits page-by-page writing from the start, so the rows must be read in a
        // single pass.
        QCOMPARE(leida->reinicios, 0);
        QVERIFY(Leer(dir.filePath("porPaginas.pdf")) == esperado.data());
        QVERIFY(!ComponerReportePdf(r, *fuente(), dir.filePath("no/existe/porPaginas.pdf")));
    }

    // "n de m" needs every page before the first is finished: the pages are kept, the source is
    // read once, and the file is the one written from the kept pages.
    void porPaginasConTotalDePaginas()
    {
        const TReporte r = ReporteVentas();
        auto fuente = TablaVentas(m_ventas);
        bool entregada = false;
        QVERIFY(!ComponerReportePorPaginas(r, *fuente, [&entregada](const TPaginaReporte&) {
            entregada = true;
            return true;
        }));
        QVERIFY(!entregada);
        // The refusal has to come before the first row is taken. That is why the same source can
        // be passed on below without being restarted.
        QCOMPARE(fuente->leidas, 0);

        QTemporaryDir dir;
        QVERIFY(GuardarReportePdf(m_doc, dir.filePath("entero.pdf")));
        QVERIFY(ComponerReportePdf(r, *fuente, dir.filePath("porPaginas.pdf")));
        QCOMPARE(fuente->reinicios, 0);
        // 2000 rows and the call that finds the end make 2001; a second pass would double the
        // figure.
        QCOMPARE(fuente->leidas, int(m_ventas.size()) + 1);
        QVERIFY(Leer(dir.filePath("porPaginas.pdf")) == Leer(dir.filePath("entero.pdf")));
    }

    // A text the engine's writer cannot write, pages after the start: the report is laid out again
    // over the rows read anew and drawn through Qt, whole; a source that cannot be read again keeps
    // its pages from the start instead. Written from kept pages, the pages the engine's writer had
    // already handed to the file give way to Qt's, and the file replaces the one there before.
    void porPaginasCedeAQt_data()
    {
        QTest::addColumn<QString>("via");
        QTest::newRow("se lee de nuevo") << "releible";
        QTest::newRow("se lee una vez") << "una vez";
        QTest::newRow("páginas guardadas, sobre un archivo anterior") << "guardadas";
    }
    void porPaginasCedeAQt()
    {
        QFETCH(QString, via);
        QList<Venta> ventas = m_ventas;
        // The list is a copy, so m_ventas keeps its plain text for the other tests. Row 1500 is
        // the first of zone 4, well into the report.
        ventas[1500].concepto = QStringLiteral("Cuenta → saldo");
        const TReporte r = ReporteVentasSinTotalPaginas();
        const TReporteCompuesto entero = ComponerReporte(r, *TablaVentas(ventas));
        qsizetype pagina = -1;
        for (qsizetype i = 0; i < entero.paginas.size() && pagina < 0; ++i)
            if (entero.paginas[i].Textos("Concepto").contains(ventas[1500].concepto))
                pagina = i;
        // The row has to fall on the third page or later, so that pages have already gone to the
        // engine's writer when it meets the arrow.
        QVERIFY(pagina >= 2);

        QTemporaryDir dir;
        const QString archivo = dir.filePath("cede.pdf");
        if (via == u"guardadas") {
            // Leaves a file with other content at the destination; the checks on the result then
            // show that it was replaced and not appended to or left as it was.
            QFile anterior(archivo);
            QVERIFY(anterior.open(QIODevice::WriteOnly));
            anterior.write("anterior");
            anterior.close();
            QVERIFY(GuardarReportePdf(entero, archivo));
        } else {
            const bool releible = via == u"releible";
            auto fuente = TablaVentas(ventas, releible);
            QVERIFY(ComponerReportePdf(r, *fuente, archivo));
            // One restart when the source allows it; none when it does not, because the pages were
            // then kept from the first row and can be drawn without reading again.
            QCOMPARE(fuente->reinicios, releible ? 1 : 0);
        }
        const QByteArray datos = Leer(archivo);
        QVERIFY(datos.startsWith("%PDF"));
        QVERIFY(datos.contains("/FontFile2"));
        QProcess info;
        info.start("pdfinfo", { archivo });
        QVERIFY(info.waitForFinished(60000));
        // The line break after the number makes the match exact, so an expected 4 would not be
        // found in "47". It catches pages lost, or written by both writers.
        QVERIFY(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(entero.paginas.size()))));
        QStringList leidas;
        // The index counts from 0 and pdftotext from 1, hence the added one.
        for (const Palabra& w : PalabrasPdf(archivo, int(pagina) + 1))
            leidas << w.texto;
        QVERIFY(leidas.join(u' ').contains(ventas[1500].concepto));
    }

    // A report without rows still yields one page, with its summary, a count of 0 and a formatted
    // zero total. No group was opened, so no group header or footer may appear.
    void sinFilas()
    {
        const TReporte r = ReporteVentas();
        auto fuente = Fuente({});
        const TReporteCompuesto doc = ComponerReporte(r, *fuente);
        QCOMPARE(doc.paginas.size(), 1);
        const TPaginaReporte& p = doc.paginas.first();
        QCOMPARE(p.filasDetalle, 0);
        QCOMPARE(p.Texto("CantGeneral"), QString("0"));
        QCOMPARE(p.Texto("TotalGeneralImporte"), QString("0,00"));
        QCOMPARE(p.Texto("PaginaDeTotal"), QString("Página 1 de 1"));
        QVERIFY(DeBanda(p, TTipoBanda::EncabezadoGrupo).isEmpty());
        QVERIFY(DeBanda(p, TTipoBanda::PieGrupo).isEmpty());
    }

    void multilineaYUltimaPagina()
    {
        TReporte r;
        r.detalle.alto = 12;
        r.detalle.Agregar(Campo(QRectF(0, 0, 80, 12), "Texto").Multilinea().Nombre("Texto"));
        r.piePagina.Agregar(Etiqueta(QRectF(0, 0, 100, 12), "pie").Nombre("Pie"));
        // The only page is also the last, so switching this off must leave the document without a
        // footer.
        r.pieEnUltimaPagina = false;
        const QString largo = QString("palabra ").repeated(30);
        QList<QVariantList> filas { { largo }, { "corto" }, { "otro" } };
        int i = 0;
        auto fuente = FuenteDeFilas({ "Texto" }, [&](QVariantList& v) {
            if (i >= filas.size())
                return false;
            v = filas[i++];
            return true;
        });
        const TReporteCompuesto doc = ComponerReporte(r, *fuente);
        QCOMPARE(doc.paginas.size(), 1);
        const QList<const TElementoPagina*> d = DeBanda(doc.paginas[0], TTipoBanda::Detalle);
        QCOMPARE(d.size(), 3);
        // The 30 words wrap in a width of 80, so the row has to grow beyond five lines' worth of
        // its base height of 12. The next row starts at its bottom edge, and the one-line rows are
        // back to a height of 12.
        QVERIFY(d[0]->rect.height() > 5 * 12);
        QCOMPARE(d[1]->rect.top(), d[0]->rect.bottom());
        QCOMPARE(d[2]->rect.top() - d[1]->rect.top(), 12.0);
        QVERIFY(doc.paginas[0].Textos("Pie").isEmpty());
    }

    // A band taller than a page goes on over the next pages: nothing of it runs into the footer,
    // every word is printed once and in order, and the rows after it follow it.
    void bandaMasAltaQueLaPagina()
    {
        TReporte r;
        r.encabezadoPagina.Agregar(Etiqueta(QRectF(0, 0, 200, 14), "Encabezado").Nombre("Encabezado"));
        r.detalle.alto = 12;
        r.detalle.Agregar(Campo(QRectF(0, 0, 300, 12), "Texto").Multilinea().Nombre("Texto"));
        r.piePagina.Agregar(Etiqueta(QRectF(0, 0, 200, 14), "Pie").Nombre("Pie"));
        QStringList palabras;
        // Numbered words, from palabra0000 to palabra2999, are all different, so a word lost,
        // repeated or out of order at a page break shows up in the final comparison.
        for (int i = 0; i < 3000; ++i)
            palabras << QStringLiteral("palabra%1").arg(i, 4, 10, QLatin1Char('0'));
        QList<QVariantList> filas { { "antes" }, { palabras.join(' ') }, { "después" } };
        int i = 0;
        auto fuente = FuenteDeFilas({ "Texto" }, [&](QVariantList& v) {
            if (i >= filas.size())
                return false;
            v = filas[i++];
            return true;
        });
        const TReporteCompuesto doc = ComponerReporte(r, *fuente);
        QVERIFY2(doc.paginas.size() >= 3, qPrintable(QString::number(doc.paginas.size())));
        QStringList impresas;
        for (const TPaginaReporte& p : doc.paginas) {
            const TElementoPagina* pie = p.Buscar("Pie");
            const TElementoPagina* encabezado = p.Buscar("Encabezado");
            QVERIFY(pie && encabezado);
            for (const TElementoPagina* e : DeBanda(p, TTipoBanda::Detalle)) {
                QVERIFY2(e->rect.bottom() <= pie->rect.top() + 0.01,
                    qPrintable(QStringLiteral("%1 > %2").arg(e->rect.bottom()).arg(pie->rect.top())));
                QVERIFY(e->rect.top() >= encabezado->rect.bottom() - 0.01);
                // The carried pieces start at their top; the rows around them, placed from the same
                // element, keep its centring.
                const bool entero = e->texto == u"antes" || e->texto == u"después";
                QCOMPARE(e->forma->alineacion & Qt::AlignVertical_Mask,
                    Qt::Alignment(entero ? Qt::AlignVCenter : Qt::AlignTop));
            }
            impresas << p.Textos("Texto");
        }
        QCOMPARE(impresas.first(), QString("antes"));
        QCOMPARE(impresas.last(), QString("después"));
        // Drops the first and last texts, which are the short rows around the long one, and joins
        // the pieces printed on the pages. Skipping empty parts keeps a space left at a break from
        // counting as a word.
        const QStringList partidas = impresas.mid(1, impresas.size() - 2).join(' ').split(' ', Qt::SkipEmptyParts);
        QCOMPARE(partidas, palabras);

        // A picture taller than a page is cut at the footer, never drawn over it.
        TReporte foto;
        foto.resumen.Agregar(Imagen(QRectF(0, 0, 200, 3000), QImage(10, 10, QImage::Format_RGB32)).Nombre("Foto"));
        foto.piePagina.Agregar(Etiqueta(QRectF(0, 0, 200, 14), "Pie").Nombre("Pie"));
        // With no rows at all the summary is still printed, so the picture is the sole body
        // element and starts on the first page.
        auto vacia = FuenteDeFilas({ "x" }, [](QVariantList&) { return false; });
        const TReporteCompuesto conFoto = ComponerReporte(foto, *vacia);
        const TPaginaReporte& p = conFoto.paginas.first();
        QVERIFY(p.Buscar("Foto") && p.Buscar("Pie"));
        QVERIFY(p.Buscar("Foto")->rect.bottom() <= p.Buscar("Pie")->rect.top() + 0.01);
    }

    void importes_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("simple");
        QTest::addColumn<QString>("separadores");
        // The amount rounds to zero and must lose its minus sign, in both formats.
        QTest::newRow("cero negativo") << -0.001 << "0.00"
                                       << "0,00";
        QTest::newRow("miles") << 1234567.891 << "1234567.89"
                               << "1.234.567,89";
        QTest::newRow("negativo") << -1500.5 << "-1500.50"
                                  << "-1.500,50";
        QTest::newRow("centavos") << 0.07 << "0.07"
                                  << "0,07";
    }

    void importes()
    {
        QFETCH(double, valor);
        QFETCH(QString, simple);
        QFETCH(QString, separadores);
        QCOMPARE(ImporteDosDecimales(valor), simple);
        QCOMPARE(ImporteConSeparadores(valor), separadores);
    }

    // Dates print as the date formatting writes them, whatever the mask, year or value.
    void fechas()
    {
        // Beside ordinary dates the list has years of fewer and of more than four digits, a
        // negative year, an invalid date, an empty value and a date with time, of which only the
        // date part may be printed.
        const QList<QVariant> fechas { QDate(2024, 1, 5), QDate(1999, 12, 31), QDate(1000, 1, 1),
            QDate(999, 12, 31), QDate(9999, 12, 31), QDate(10000, 1, 1), QDate(-44, 3, 15), QDate(),
            QVariant(), QDateTime(QDate(2024, 2, 29), QTime(23, 59)) };
        const QStringList mascaras { QString(), "dd/MM/yyyy", "dd/MM/yy", "yyyy-MM-dd", "d/M/yy" };
        TReporte r;
        // The same column is printed once per mask, side by side, and the elements are named by
        // mask number so that the results can be fetched per mask afterwards.
        for (int m = 0; m < mascaras.size(); ++m)
            r.detalle.Agregar(Campo(QRectF(m * 80, 0, 80, 12), "Fecha", TFormatoCampo::Fecha)
                                  .Formato(TFormatoCampo::Fecha, mascaras[m])
                                  .Nombre(QString::number(m)));
        int i = 0;
        auto fuente = FuenteDeFilas({ "Fecha" }, [&](QVariantList& v) {
            if (i >= fechas.size())
                return false;
            v << fechas[i++];
            return true;
        });
        const TReporteCompuesto doc = ComponerReporte(r, *fuente);
        QCOMPARE(doc.paginas.size(), 1);
        for (int m = 0; m < mascaras.size(); ++m) {
            QStringList esperados;
            // An empty value and an invalid date both expect an empty text, and an empty mask
            // stands for dd/MM/yyyy.
            for (const QVariant& f : fechas)
                esperados << (f.isNull()
                        ? QString()
                        : f.toDate().toString(mascaras[m].isEmpty() ? "dd/MM/yyyy" : mascaras[m]));
            QCOMPARE(doc.paginas[0].Textos(QString::number(m)), esperados);
        }
    }

    void fuentesDeQueryYModelo()
    {
        TReporte r;
        r.detalle.Agregar(Campo(QRectF(0, 0, 100, 12), "NOMBRE").Nombre("Nombre"));
        r.detalle.Agregar(Campo(QRectF(100, 0, 60, 12), "Saldo", TFormatoCampo::Importe).Nombre("Saldo"));
        // Placed in the row itself, the sum runs on from row to row: 10.50, then 10.50 again
        // because NULL adds nothing, then 7.50 after the -3. The differing letter case in "NOMBRE"
        // and "saldo" is deliberate input, as columns are matched without regard to it.
        r.detalle.Agregar(Total(QRectF(160, 0, 60, 12), TTotal::Suma, "saldo").Nombre("Acumulado"));
        r.resumen.Agregar(Total(QRectF(160, 0, 60, 12), TTotal::Suma, "Saldo").Nombre("Total"));

        {
            // The connection and the queries on it live in this block so that they are gone before
            // removeDatabase, which Qt requires to be called with no open query or handle left on
            // the connection.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "tst_qmkReporte");
            db.setDatabaseName(":memory:");
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("CREATE TABLE t (Nombre TEXT, Saldo REAL)"));
            QVERIFY(q.exec("INSERT INTO t VALUES ('Ana', 10.5), ('Beto', NULL), ('Ceci', -3)"));
            QVERIFY(q.exec("SELECT Nombre, Saldo FROM t ORDER BY Nombre"));
            q.next(); // a query already moved on is read from its first row
            auto fuente = FuenteDeQuery(q);
            const TReporteCompuesto doc = ComponerReporte(r, *fuente);
            const TPaginaReporte& p = doc.paginas.first();
            QCOMPARE(p.Textos("Nombre"), QStringList({ "Ana", "Beto", "Ceci" }));
            // No formatter was set on this report, so amounts take the plain form with a point and
            // no thousands separator. A NULL prints as an empty text, not as 0.00.
            QCOMPARE(p.Textos("Saldo"), QStringList({ "10.50", "", "-3.00" }));
            QCOMPARE(p.Textos("Acumulado"), QStringList({ "10.50", "10.50", "7.50" }));
            QCOMPARE(p.Texto("Total"), QString("7.50"));

            // Read again: a scrollable query goes back, a forward-only one runs again.
            for (bool soloAdelante : { false, true }) {
                QSqlQuery q2(db);
                q2.setForwardOnly(soloAdelante);
                QVERIFY(q2.exec("SELECT Nombre FROM t ORDER BY Nombre"));
                auto f = FuenteDeQuery(q2);
                QVERIFY(f->Releible());
                // Two rounds over the same source: the second proves that Reiniciar really went
                // back to the first row and did not merely return true.
                for (int vuelta = 0; vuelta < 2; ++vuelta) {
                    QStringList nombres;
                    while (f->Siguiente())
                        nombres << f->Valor(0).toString();
                    QCOMPARE(nombres, QStringList({ "Ana", "Beto", "Ceci" }));
                    QVERIFY(f->Reiniciar());
                }
            }
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase("tst_qmkReporte");

        // The header labels serve as column names here, so the report definition used for the
        // query works on the model unchanged.
        QStandardItemModel modelo(2, 2);
        modelo.setHorizontalHeaderLabels({ "Nombre", "Saldo" });
        modelo.setData(modelo.index(0, 0), "Uno");
        modelo.setData(modelo.index(0, 1), 1.0);
        modelo.setData(modelo.index(1, 0), "Dos");
        modelo.setData(modelo.index(1, 1), 2.25);
        auto fuente = FuenteDeModelo(modelo);
        const TReporteCompuesto doc = ComponerReporte(r, *fuente);
        QCOMPARE(doc.paginas.first().Textos("Nombre"), QStringList({ "Uno", "Dos" }));
        QCOMPARE(doc.paginas.first().Texto("Total"), QString("3.25"));
    }

    void apaisadoYMargenes()
    {
        TReporte r;
        r.orientacion = QPageLayout::Landscape;
        r.margenesMm = QMarginsF(20, 15, 20, 15);
        r.encabezadoPagina.Agregar(Linea(0, 0, 0).Nombre("Regla"));
        auto fuente = Fuente({});
        const TReporteCompuesto doc = ComponerReporte(r, *fuente);
        // Units per millimetre. The paper is 297 mm wide when turned, about 1123 units; the rule
        // runs from 20 mm to 297 - 20 = 277 mm, that is from 76 to 1047 units after rounding.
        const qreal k = 96 / 25.4;
        QCOMPARE(qRound(doc.tamanio.width()), qRound(297 * k));
        QCOMPARE(qRound(doc.tamanio.height()), qRound(210 * k));
        const TElementoPagina* regla = doc.paginas.first().Buscar("Regla");
        QVERIFY(regla);
        QCOMPARE(qRound(regla->rect.left()), qRound(20 * k));
        QCOMPARE(qRound(regla->rect.right()), qRound(277 * k));
        QCOMPARE(qRound(regla->rect.top()), qRound(15 * k));
    }
};

// The class with Q_OBJECT is declared in a source file and not in a header, so the generated moc
// code has to be included here, after the class.
QTEST_MAIN(TstQmkReporte)
#include "tst_qmkReporte.moc"
