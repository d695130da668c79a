// The numbering check of sales documents: the findings of one type over given documents, then a
// whole run over a firm database, read back from the connection's table and laid out.

#include "ComprobantesRptVerifica.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "ReporteListado.h"
#include "TiposComprobantes.h"
#include "Usuarios.h"
#include "VerificaComprobantes.h"
#include "qmkNumero.h"

#include <QtTest>

Q_DECLARE_METATYPE(QList<TDocVerifica>)

namespace {

const QString kEsp(16, u' ');
const QDate kDia(2026, 5, 4);

QList<TDocVerifica> docs(std::initializer_list<std::pair<qint64, int>> numerosYDias)
{
    QList<TDocVerifica> l;
    for (const auto& [n, dia] : numerosYDias)
        l << TDocVerifica { n, kDia.addDays(dia), QStringLiteral("0001-%1").arg(n, 8, 10, QChar(u'0')),
            double(n) };
    return l;
}

QStringList textos(const QList<TLineaVerifica>& lineas)
{
    QStringList t;
    for (const TLineaVerifica& l : lineas)
        t << (l.EsTitulo ? QStringLiteral("# ") : QString()) + l.Concepto;
    return t;
}

// The numbers that exist besides the listed documents: credit notes A 101 and 201.
QSet<qint64> notas(const QList<int>& tipos, qint64 desde, qint64 hasta)
{
    QSet<qint64> hay;
    for (qint64 n : { 101, 201 })
        if (tipos.contains(18) && n >= desde && n <= hasta)
            hay.insert(n);
    return hay;
}

// With NV_CAPTURAS naming a folder, the laid-out report is written there as a PDF, to look at.
void guardarParaVer(const TReporteCompuesto& r, const QString& nombre)
{
    const QString carpeta = qEnvironmentVariable("NV_CAPTURAS");
    if (!carpeta.isEmpty())
        GuardarReportePdf(r, carpeta + u'/' + nombre + QStringLiteral(".pdf"));
}

} // namespace

class TstVerificaComprobantes : public QObject {
    Q_OBJECT

private slots:
    // Each case: the documents of type 12 in date order, the series and the lines written.
    void tipo_data()
    {
        QTest::addColumn<QList<TDocVerifica>>("lista");
        QTest::addColumn<bool>("compartida");
        QTest::addColumn<QStringList>("lineas");
        QTest::addColumn<int>("faltan");
        const QString fecha = kDia.toString(QStringLiteral("dd/MM/yy"));
        QTest::newRow("repetido y faltantes")
            << docs({ { 100, 0 }, { 101, 0 }, { 101, 0 }, { 104, 0 } }) << false
            << QStringList { QStringLiteral("# Factura-A : Comprobantes del 0001-00000100 al 0001-00000104"),
                   kEsp + QStringLiteral("El Comprobante Nº: 101 está Repetido."),
                   kEsp
                       + QStringLiteral(
                           "Error de Correlación al Comprobante Nº: 101 del %1 le sigue el Nº: 104 del %1")
                             .arg(fecha),
                   kEsp + QStringLiteral("El Comprobante Nº: 102 Falta."),
                   kEsp + QStringLiteral("El Comprobante Nº: 103 Falta."),
                   QStringLiteral("Correlatividad de Fecha - Correcta."),
                   QStringLiteral("Falta de Comprobantes   - 2"),
                   QStringLiteral("Comprobantes Repetidos  - 1") }
            << 2;
        const QStringList correcto { QStringLiteral("Correlatividad Númerica - Correcta."),
            QStringLiteral("Correlatividad de Fecha - Correcta."),
            QStringLiteral("Falta de Comprobantes   - Ninguno."),
            QStringLiteral("Comprobantes Repetidos  - Ninguno.") };
        QTest::newRow("serie compartida con nota de crédito")
            << docs({ { 100, 0 }, { 102, 1 } }) << true
            << QStringList { QStringLiteral("# Factura-A : Comprobantes del 0001-00000100 al 0001-00000102") }
                + correcto
            << 0;
        // A shared series counts the notes' numbers as taken, but a gap the next number of which
        // is no note is an error: 202 is missing, 201 is a note.
        QTest::newRow("serie compartida sin nota siguiente")
            << docs({ { 199, 0 }, { 203, 0 } }) << true
            << QStringList { QStringLiteral("# Factura-A : Comprobantes del 0001-00000199 al 0001-00000203"),
                   kEsp
                       + QStringLiteral(
                           "Error de Correlación al Comprobante Nº: 199 del %1 le sigue el Nº: 203 del %1")
                             .arg(fecha),
                   kEsp + QStringLiteral("El Comprobante Nº: 200 Falta."),
                   kEsp + QStringLiteral("El Comprobante Nº: 202 Falta."),
                   QStringLiteral("Correlatividad de Fecha - Correcta."),
                   QStringLiteral("Falta de Comprobantes   - 2"),
                   QStringLiteral("Comprobantes Repetidos  - Ninguno.") }
            << 2;
        QTest::newRow("inferior y fecha")
            << docs({ { 100, 0 }, { 99, 1 }, { 100, 2 }, { 101, 1 } }) << false
            << QStringList { QStringLiteral("# Factura-A : Comprobantes del 0001-00000100 al 0001-00000101"),
                   kEsp + QStringLiteral("al Comprobante Nº: 100 le sigue el Nº: 99 que es Inferior."),
                   kEsp
                       + QStringLiteral(
                           "El Comprobante Nº: 101 posee una Fecha inferior a la del Comprobante Anterior.."),
                   QStringLiteral("Falta de Comprobantes   - Ninguno."),
                   QStringLiteral("Comprobantes Repetidos  - Ninguno.") }
            << 0;
        QTest::newRow("sin comprobantes")
            << QList<TDocVerifica> {} << false
            << QStringList { QStringLiteral("# Factura-A : No hay Comprobantes en el périodo.") } << 0;
    }
    void tipo()
    {
        QFETCH(QList<TDocVerifica>, lista);
        QFETCH(bool, compartida);
        QFETCH(QStringList, lineas);
        QFETCH(int, faltan);
        QList<TLineaVerifica> escritas;
        int faltantes = 5; // the run's earlier types
        VerificarTipo(12, QStringLiteral("Factura-A"), lista, compartida, notas, 0, 0, escritas, faltantes);
        QCOMPARE(textos(escritas), lineas);
        QCOMPARE(faltantes, 5 + faltan);
    }

    // A second type's closing lines tell only its own findings; the run's count keeps both.
    void segundoTipo()
    {
        QList<TLineaVerifica> lineas;
        int faltantes = 0;
        VerificarTipo(12, QStringLiteral("Factura-A"), docs({ { 1, 0 }, { 1, 0 }, { 4, 0 } }), false, notas,
            0, 0, lineas, faltantes);
        const int primeras = lineas.size();
        VerificarTipo(13, QStringLiteral("Factura-B"), docs({ { 7, 0 }, { 8, 0 } }), false, notas, 0, 0,
            lineas, faltantes);
        QCOMPARE(textos(lineas.mid(primeras)),
            (QStringList { QStringLiteral("# Factura-B : Comprobantes del 0001-00000007 al 0001-00000008"),
                QStringLiteral("Correlatividad Númerica - Correcta."),
                QStringLiteral("Correlatividad de Fecha - Correcta."),
                QStringLiteral("Falta de Comprobantes   - Ninguno."),
                QStringLiteral("Comprobantes Repetidos  - Ninguno.") }));
        QCOMPARE(faltantes, 2);
    }

    // Amounts over the maximum and under the minimum, in the money format; 0 checks nothing.
    void montos()
    {
        QList<TDocVerifica> lista = docs({ { 1, 0 }, { 2, 0 }, { 3, 0 } });
        lista[0].Total = 12500.50;
        lista[1].Total = 5000;
        lista[2].Total = 10;
        QList<TLineaVerifica> lineas;
        int faltantes = 0;
        VerificarTipo(12, QStringLiteral("Factura-A"), lista, false, notas, 100, 10000, lineas, faltantes);
        QCOMPARE(textos(lineas.mid(5)),
            (QStringList { QStringLiteral("# Verificación Comprobantes que Superen Monto Máximo de : ")
                    + TextoImporte(10000),
                kEsp + QStringLiteral("El Comprobante Nº: 1 Posee un Importe Total de ")
                    + TextoImporte(12500.50),
                QStringLiteral("# Verificación Comprobantes que sean Inferiores a Monto Mínimo de : ")
                    + TextoImporte(100),
                kEsp + QStringLiteral("El Comprobante Nº: 3 Posee un Importe Total de ")
                    + TextoImporte(10) }));
        QVERIFY(TextoImporte(12500.50).endsWith(QStringLiteral("50")));
        lineas.clear();
        VerificarTipo(12, QStringLiteral("Factura-A"), lista, false, notas, 0, 20000, lineas, faltantes);
        QCOMPARE(lineas.last().Concepto, QStringLiteral("Monto Máximo Superado : Ninguno."));
        lineas.clear();
        VerificarTipo(12, QStringLiteral("Factura-A"), lista, false, notas, 0, 0, lineas, faltantes);
        QCOMPARE(lineas.size(), 5);
    }

    // A whole run on a database: a printed-forms point of sale sharing its series with the notes;
    // invoices A 100, 102 (credit note A 101 in between, outside the period) and 105; invoices B
    // 7 and 9; another own company's invoice A 103 is not one of ours. The findings print in order,
    // headings bold on grey, and the summary counts every type's missing documents.
    void corrida()
    {
        NvTestDb db(QStringLiteral("tst_verificacomprobantes"), false);
        NV_REQUIRE_DB(db);
        NvFirmaPrueba firma(db);
        QVERIFY2(firma.crear(), qPrintable(firma.error()));
        QVERIFY2(firma.insertarFirma(1, 2), qPrintable(firma.error()));
        QVERIFY(firma.conectarDtMod());
        QVERIFY(firma.activar(1, 1));
        InicTiposComprobantes(1);
        firma.ejecutar(QStringLiteral(
            "INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, Id_PtoVtaClase, NroPtoVta, "
            "Descripcion, MismoNroFactNDebNCre, Estado) VALUES (1, 1, 1, '0001', 'Mostrador', 1, 20)"));
        firma.ejecutar(QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, "
                                      "Id_PtoVta, TipoComprobante, NroPtoVta, "
                                      "NroComprobante, Fecha, Total, Estado) VALUES "
                                      "(1, 1, 1, 1, 12, '0001', '100', '2026-05-02', 100, 2), (2, 1, 1, 1, "
                                      "18, '0001', '101', '2026-04-02', 1, 2),"
                                      "(3, 1, 1, 1, 12, '0001', '102', '2026-05-03', 100, 2), (4, 1, 1, 1, "
                                      "12, '0001', '105', '2026-05-04', 100, 2),"
                                      "(5, 1, 1, 1, 13, '0001', '7', '2026-05-02', 100, 2), (6, 1, 1, 1, 13, "
                                      "'0001', '9', '2026-05-03', 100, 2),"
                                      "(7, 2, 1, 1, 12, '0001', '103', '2026-05-03', 100, 2)"));
        UsuarioActivo.IdUsuario = 7;
        UsuarioActivo.FiltraSisXEntActiva = true;
        UsuarioActivo.FiltraSisXSucActiva = true;
        TParamVerifica p;
        p.Desde = QDate(2026, 5, 1);
        p.Hasta = QDate(2026, 5, 31);
        p.IdPtoVta = 1;
        QCOMPARE(TiposAVerificar(), (QList<int> { 12, 13, 44, 2 }));
        int lineas = 0;
        const TReporteCompuesto r = ComponerComprobantesRptVerifica(p, &lineas);
        guardarParaVer(r, QStringLiteral("verifica"));
        const TPaginaReporte& pg = r.paginas.first();
        const QStringList titulos = pg.Textos(QStringLiteral("Titulo"));
        QCOMPARE(titulos,
            (QStringList {
                GetNombreTipoComp(12) + QStringLiteral(" : Comprobantes del 0001-00000100 al 0001-00000105"),
                GetNombreTipoComp(13) + QStringLiteral(" : Comprobantes del 0001-00000007 al 0001-00000009"),
                GetNombreTipoComp(44) + QStringLiteral(" : No hay Comprobantes en el périodo."),
                GetNombreTipoComp(2) + QStringLiteral(" : No hay Comprobantes en el périodo.") }));
        const QStringList detalle = pg.Textos(QStringLiteral("Concepto"));
        QVERIFY2(detalle.contains(kEsp + QStringLiteral("El Comprobante Nº: 103 Falta.")),
            qPrintable(detalle.join(u'\n')));
        QVERIFY(detalle.contains(kEsp + QStringLiteral("El Comprobante Nº: 104 Falta.")));
        QVERIFY(detalle.contains(kEsp + QStringLiteral("El Comprobante Nº: 8 Falta.")));
        QVERIFY(!detalle.contains(kEsp + QStringLiteral("El Comprobante Nº: 101 Falta.")));
        QCOMPARE(lineas, 4 + detalle.size());
        QCOMPARE(pg.Texto(NombresListado::CantReng), QStringLiteral("3"));
        // Headings stand on their grey box.
        int cajas = 0;
        for (const TElementoPagina& e : pg.elementos)
            cajas += e.tipo == TTipoElemento::Rectangulo && e.banda == TTipoBanda::Detalle
                && e.forma->relleno.isValid();
        QCOMPARE(cajas, 4);

        firma.ejecutar(QStringLiteral("UPDATE Entidades SET CodCondIVA = 7 WHERE Id_Entidad = 1"));
        QCOMPARE(TiposAVerificar(), QList<int> { 14 });
        UsuarioActivo = TRUsuario {};
        firma.liberar();
    }
};

QTEST_MAIN(TstVerificaComprobantes)
#include "tst_VerificaComprobantes.moc"
