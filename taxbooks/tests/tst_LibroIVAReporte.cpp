// The printed VAT book over a month of 200 invoices, an annulled one and a few tickets: the page
// numbering from the branch's next page, "Transporte" carrying the earlier pages' totals, page
// totals only while lines remain, the annulled document's masks, consecutive tickets folded into
// one line, and the summary pages.

#include "DtMod.h"
#include "LibroIVA.h"
#include "LibroIVAImpresion.h"
#include "LibroIVAReporte.h"
#include "LibroIVASeteo.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "TiposComprobantes.h"
#include "qmkReporte.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QPushButton>
#include <QPainter>
#include <QtTest>

namespace {
// With NV_CAPTURAS set, a page as it prints, to look at.
void capturarPagina(const TReporteCompuesto& r, int pagina, const QString& nombre)
{
    const QString carpeta = qEnvironmentVariable("NV_CAPTURAS");
    if (carpeta.isEmpty() || pagina >= r.paginas.size())
        return;
    QImage img((r.tamanio * 1.5).toSize(), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    DibujarPagina(p, r.paginas[pagina], 1.5);
    p.end();
    img.save(carpeta + u'/' + nombre + QStringLiteral(".png"));
}
} // namespace

class TstLibroIVAReporte : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_libroivareporte"), false };
    NvFirmaPrueba m_firma { m_db };
    qint64 m_formato = 0;

    // One document: type, point of sale, number, day of May 2024, CUIT, condition, totals, state.
    static QString doc(int tipo, const char* pto, int nro, int dia, const char* cuit, int cond, double neto,
        double iva, int estado = 20)
    {
        return QStringLiteral("(1, 1, 1, %1, '%2', '%3', '2024-05-%4', '2024-05-%4', 'C%3', 'Cliente %3', %5, '%6', 2, "
                              "%7, %8, %9, %9, 'P', 1, %7, 0, %10)")
            .arg(tipo)
            .arg(QLatin1String(pto), QString::number(nro).rightJustified(8, u'0'))
            .arg(dia, 2, 10, QChar(u'0'))
            .arg(cond)
            .arg(QLatin1String(cuit))
            .arg(neto)
            .arg(iva)
            .arg(neto + iva)
            .arg(estado);
    }

    QList<TReporteCompuesto> imprimir(bool agrupar, bool resumen, int proxima)
    {
        QList<TReporteCompuesto> vistas;
        FijarVistaPreviaReportes([&](const TReporteCompuesto& r) { vistas << r; });
        ImprimirLibroIVA(LIvaVentas, m_formato, QString(), QDate(2024, 5, 1), QDate(2024, 5, 31), QDate(2024, 6, 5), 0,
            true, proxima, agrupar, false, resumen, false, resumen, false);
        FijarVistaPreviaReportes({});
        return vistas;
    }

    static QStringList textos(const TReporteCompuesto& r, const QString& nombre)
    {
        QStringList t;
        for (const TPaginaReporte& p : r.paginas)
            t += p.Textos(nombre);
        return t;
    }

    static QString importe(double v) { return TextoImporteReporte(v); }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        m_firma.mensajes();
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        InicTiposComprobantes(2);

        TFormatoLIVA f;
        f.NombreFormato = QStringLiteral("Ventas");
        const struct {
            const char* titulo;
            const char* campo;
            int ancho;
            bool importe;
        } cols[] = { { "Fecha", "Fecha", 10, false }, { "Número", "NroComprobante", 14, false },
            { "Hasta", "NroCompHasta", 8, false }, { "Cliente", "NombreEmpresa", 20, false },
            { "Neto", "SubTotal", 10, true }, { "IVA", "IVA", 10, true }, { "Total", "Total", 10, true } };
        int i = 0;
        for (const auto& c : cols) {
            TColumnaLIVA& col = f.Columnas[i++];
            col.Titulo = QString::fromUtf8(c.titulo);
            col.Campo = QLatin1String(c.campo);
            col.Ancho = c.ancho;
            col.EsImporte = c.importe;
            col.Totaliza = c.importe;
        }
        QCOMPARE(GrabarFormatoLIVA(f, true), TGrabacionFormato::Grabado);
        m_formato = f.Id;

        QStringList filas;
        for (int n = 100; n < 300; ++n)
            filas << doc(12, "0001", n, 10, "30-11111111-1", 3, 10, 2.1);
        filas << doc(12, "0001", 300, 15, "30-11111111-1", 3, 50, 10.5, 3); // annulled
        // A ticket with a CUIT cannot open a run; the next one is alone on its day.
        filas << doc(2, "0003", 10, 19, "20-22222222-2", 1, 100, 0) << doc(2, "0003", 11, 19, "", 1, 100, 0);
        // Three small tickets and a large one after them: one run, to the end of the book.
        for (int n = 1; n <= 3; ++n)
            filas << doc(2, "0003", n, 20, "", 1, 100, 0);
        filas << doc(2, "0003", 4, 20, "", 1, 1500, 0);
        m_firma.ejecutar(QStringLiteral(
            "INSERT INTO Facturas (Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComprobante, NroPtoVta, NroComprobante, "
            "Fecha, FechaLibroIVA, CodigoEmpresa, NombreEmpresa, CodCondIva, NroCUIT, CodigoProvincia, SubTotal, IVA, "
            "Total, Saldo, Divisa, CotizacionDivisa, NetoGravado, NetoNoGravado, Estado) VALUES ")
            + filas.join(u','));
    }

    void cleanupTestCase() { m_firma.liberar(); }
    void init() { m_firma.mensajes().limpiar(); }
    void cleanup() { m_firma.verificarSinMensajes(); }

    void paginasYTransporte()
    {
        const QList<TReporteCompuesto> vistas = imprimir(false, false, 57);
        QCOMPARE(vistas.size(), 1);
        const TReporteCompuesto& r = vistas.first();
        QVERIFY2(r.paginas.size() >= 3, qPrintable(QString::number(r.paginas.size())));
        capturarPagina(r, 1, QStringLiteral("libro-iva-pagina2"));
        capturarPagina(r, r.paginas.size() - 1, QStringLiteral("libro-iva-ultima"));
        QCOMPARE(r.paginas.first().Texto(NombresLibroIVA::NroPagina), QStringLiteral("Página : 57"));
        QCOMPARE(r.paginas[2].Texto(NombresLibroIVA::NroPagina), QStringLiteral("Página : 59"));
        QCOMPARE(r.paginas.first().Texto(QStringLiteral("TituloRpt")), QStringLiteral("Libro de IVA Ventas"));
        QCOMPARE(r.paginas.first().Texto(QStringLiteral("Fecha")), QStringLiteral("Fecha  : 05-06-2024"));

        // Column 7 is Total. No transport on the first page; on the third, the first two pages.
        const QString total = QStringLiteral("7");
        QVERIFY(r.paginas[0].Textos(NombresLibroIVA::Transporte + total).isEmpty());
        const double p1 = r.paginas[0].Textos(NombresLibroIVA::TotalPagina + total).value(0).remove(u',').toDouble();
        const double p2 = r.paginas[1].Textos(NombresLibroIVA::TotalPagina + total).value(0).remove(u',').toDouble();
        QVERIFY(p1 > 0 && p2 > 0);
        QCOMPARE(r.paginas[2].Texto(NombresLibroIVA::Transporte + total), importe(p1 + p2));
        // The last page ends with its page total and the book's total, without the page footer.
        const TPaginaReporte& ultima = r.paginas.last();
        QVERIFY(ultima.Textos(NombresLibroIVA::TotalPagina + total).isEmpty());
        QCOMPARE(textos(r, NombresLibroIVA::Total + total), QStringList { importe(200 * 12.1 + 200 + 1800) });
        QCOMPARE(textos(r, NombresLibroIVA::TotalPaginaFinal + total).size(), 1);

        // 200 invoices, the annulled one and six tickets, each on its own line.
        QCOMPARE(textos(r, NombresLibroIVA::Detalle + QStringLiteral("4")).size(), 207);
        const QStringList numeros = textos(r, NombresLibroIVA::Detalle + QStringLiteral("2"));
        const int anulada = int(numeros.indexOf(QRegularExpression(QStringLiteral(".*00000300$"))));
        QVERIFY(anulada >= 0);
        QCOMPARE(textos(r, NombresLibroIVA::Detalle + QStringLiteral("4")).value(anulada), QStringLiteral("**********"));
        QCOMPARE(textos(r, NombresLibroIVA::Detalle + QStringLiteral("5")).value(anulada), QStringLiteral("**********"));
        QCOMPARE(textos(r, NombresLibroIVA::Detalle + total).value(anulada), QStringLiteral("Anulado"));
    }

    void ticketsAgrupadosYResumenes()
    {
        const QList<TReporteCompuesto> vistas = imprimir(true, true, 1);
        QCOMPARE(vistas.size(), 1);
        const TReporteCompuesto& r = vistas.first();
        capturarPagina(r, r.paginas.size() - 3, QStringLiteral("libro-iva-agrupado"));
        capturarPagina(r, r.paginas.size() - 2, QStringLiteral("libro-iva-resumen"));
        const QStringList numeros = textos(r, NombresLibroIVA::Detalle + QStringLiteral("2"));
        const QStringList hasta = textos(r, NombresLibroIVA::Detalle + QStringLiteral("3"));
        const QStringList clientes = textos(r, NombresLibroIVA::Detalle + QStringLiteral("4"));
        const QStringList totales = textos(r, NombresLibroIVA::Detalle + QStringLiteral("7"));
        // The four tickets of the 20th are the book's last line; those of the 19th print alone.
        QCOMPARE(numeros.size(), 204);
        QCOMPARE(numeros.last(), QStringLiteral("0003-00000001"));
        QCOMPARE(hasta.last(), QStringLiteral("00000004"));
        QCOMPARE(clientes.last(), QString());
        QCOMPARE(totales.last(), importe(1800));
        QCOMPARE(clientes.mid(201, 2), QStringList({ QStringLiteral("Cliente 00000010"), QStringLiteral("Cliente 00000011") }));
        // Each document counted once.
        QCOMPARE(textos(r, NombresLibroIVA::Total + QStringLiteral("7")), QStringList { importe(200 * 12.1 + 2000) });

        // Two summary pages after the book: by VAT condition (registered 3, final consumer 1) and
        // by province, the annulled document left out of both.
        QCOMPARE(textos(r, NombresLibroIVA::ResumenTitulo),
            QStringList({ QStringLiteral("Resumen Libro de IVA"), QStringLiteral(" Resumen Por Provincia - Libro de IVA") }));
        QCOMPARE(textos(r, NombresLibroIVA::ResumenDetalle + QStringLiteral("7")),
            QStringList({ importe(2000), importe(200 * 12.1), importe(200 * 12.1 + 2000) }));
        QCOMPARE(textos(r, NombresLibroIVA::ResumenTotal + QStringLiteral("7")),
            QStringList({ importe(200 * 12.1 + 2000), importe(200 * 12.1 + 2000) }));
        // The summaries' pages go on with the book's numbering.
        QCOMPARE(r.paginas.last().Texto(NombresLibroIVA::NroPagina),
            QStringLiteral("Página : %1").arg(r.paginas.size()));

        // The next book sums its own documents: up to the 19th, without the tickets of the 20th.
        QList<TReporteCompuesto> otra;
        FijarVistaPreviaReportes([&](const TReporteCompuesto& v) { otra << v; });
        ImprimirLibroIVA(LIvaVentas, m_formato, QString(), QDate(2024, 5, 1), QDate(2024, 5, 19),
            QDate(2024, 6, 5), 0, true, 1, true, false, true, false, true, false);
        FijarVistaPreviaReportes({});
        QCOMPARE(otra.size(), 1);
        QCOMPARE(textos(otra.first(), NombresLibroIVA::ResumenDetalle + QStringLiteral("7")),
            QStringList({ importe(200), importe(200 * 12.1), importe(200 * 12.1 + 200) }));
    }

    // From the settings dialog, every province automatically: one book for the province that has
    // documents, titled with it, and the no-documents message for each of the others.
    void unLibroPorProvincia()
    {
        QList<TReporteCompuesto> vistas;
        FijarVistaPreviaReportes([&](const TReporteCompuesto& r) { vistas << r; });
        alAbrirse([&](QDialog* d) {
            auto* clase = hijo<QComboBox>(d, "CmbClase");
            clase->setCurrentIndex(clase->findText(QStringLiteral("Venta")));
            auto* formato = hijo<QComboBox>(d, "CmbFormato");
            formato->setCurrentIndex(formato->findText(QStringLiteral("Ventas")));
            hijo<QDateEdit>(d, "DtpDesde")->setDate(QDate(2024, 5, 1));
            hijo<QDateEdit>(d, "DtpHasta")->setDate(QDate(2024, 5, 31));
            hijo<QCheckBox>(d, "ChkAutorizados")->setChecked(false);
            hijo<QCheckBox>(d, "ChkResumen")->setChecked(false);
            hijo<QCheckBox>(d, "ChkPorProvincia")->setChecked(true);
            hijo<QCheckBox>(d, "ChkTodasProvincias")->setChecked(true);
            hijo<QPushButton>(d, "BtnImprimir")->click();
            hijo<QPushButton>(d, "BtnSalir")->click();
        });
        AbrirLibroIVASeteo(LIvaVentas);
        FijarVistaPreviaReportes({});
        QCOMPARE(vistas.size(), 1);
        QCOMPARE(vistas.first().paginas.first().Texto(QStringLiteral("TituloRpt")),
            QStringLiteral("Libro de IVA Ventas de la provincia de Buenos Aires"));
        const QStringList cajas = m_firma.mensajes().textos();
        m_firma.mensajes().limpiar();
        QCOMPARE(cajas.size(), int(m_db.valor("SELECT COUNT(*) FROM zttables.Provincias WHERE Id_Provincia NOT IN (0, 2)").toInt()));
        QVERIFY(cajas.contains(QStringLiteral("No se encuentran comprobantes en el periodo de la provincia de Catamarca")));
    }

    void sinComprobantes()
    {
        QList<TReporteCompuesto> vistas;
        FijarVistaPreviaReportes([&](const TReporteCompuesto& r) { vistas << r; });
        QVERIFY(!ImprimirLibroIVA(LIvaCompras, m_formato, QString(), QDate(2024, 5, 1), QDate(2024, 5, 31),
            QDate(2024, 5, 31), 0, false, 1, false, false, false, false, false, false));
        FijarVistaPreviaReportes({});
        QVERIFY(vistas.isEmpty());
        QCOMPARE(m_firma.mensajes().textos(), QStringList { QStringLiteral("No se encuentran comprobantes en el periodo") });
        m_firma.mensajes().limpiar();
        QVERIFY(!ImprimirLibroIVA(LIvaVentas, 0, QString(), QDate(2024, 5, 1), QDate(2024, 5, 31), QDate(2024, 5, 31), 0,
            false, 1, false, false, false, false, false, false));
        QCOMPARE(m_firma.mensajes().textos(), QStringList { QStringLiteral("No se encuentra Formatdo de Libro de IVA") });
        m_firma.mensajes().limpiar();
    }
};

QTEST_MAIN(TstLibroIVAReporte)
#include "tst_LibroIVAReporte.moc"
