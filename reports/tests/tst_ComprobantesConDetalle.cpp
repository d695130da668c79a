// Documents with their lines, for a list of documents, on a firm database made by the program's
// own creation routine. Fixture (type 12 "FactA", point of sale 0001): 1 of C01 on 2026-10-05,
// total 121, balance 121, purchase order "OC-77", lines A1 (2 at 10) and A2 (3 at 5, observation
// "Frágil"); 2 of C02 on 2026-10-06, total 50, balance 20, no lines; 3 of C01 on 2026-10-07,
// total 30, balance 30, line A3 (1 at 30).

#include "ComprobantesRptImpagosPorVendedorConDetalle.h"
#include "Empresas.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "ReporteListado.h"
#include "RptImpagosConDetalleSQL.h"
#include "TiposComprobantes.h"
#include "qmkRConj.h"
#include "qmkReporte.h"

#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

QStringList textos(const TReporteCompuesto& r, const QString& nombre)
{
    QStringList t;
    for (const TPaginaReporte& p : r.paginas)
        t += p.Textos(nombre);
    return t;
}

} // namespace

class TstComprobantesConDetalle : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_compcondetalle"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        InicTiposComprobantes(1);
        CreaDtModEmpresas();
        m_firma.ejecutar(QStringLiteral(
            "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, Clase, Estado, Direccion, Localidad, Telefono) "
            "VALUES (11, 1, 'C01', 'Almacén Norte', 'C', 20, 'Mitre 10', 'Rosario', '4400'), "
            "(12, 1, 'C02', 'Bazar Sur', 'C', 20, NULL, NULL, NULL)"));
        m_firma.ejecutar(QStringLiteral(
            "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, TipoComprobante, NroPtoVta, NroComprobante, "
            "Fecha, Vence, Id_Empresa, CodigoEmpresa, NombreEmpresa, SubTotal, Total, Saldo, Concepto, Estado) VALUES "
            "(1, 1, 1, 12, '0001', '1', '2026-10-05', '2026-11-05', 11, 'C01', 'Almacén Norte', 100, 121, 121, 'Octubre', 2), "
            "(2, 1, 1, 12, '0001', '2', '2026-10-06', '2026-11-06', 12, 'C02', 'Bazar Sur', 41.32, 50, 20, NULL, 2), "
            "(3, 1, 1, 12, '0001', '3', '2026-10-07', '2026-11-07', 11, 'C01', 'Almacén Norte', 24.79, 30, 30, NULL, 2)"));
        m_firma.ejecutar(QStringLiteral(
            "INSERT INTO Ventas (Id_Venta, Id_Comprobante, NroDeRenglon, CodigoArticulo, DescripcionArticulo, Cantidad, "
            "Precio) VALUES (10, 1, 1, 'A1', 'Tornillo', 2, 10), (11, 1, 2, 'A2', 'Tuerca', 3, 5), "
            "(12, 3, 1, 'A3', 'Arandela', 1, 30)"));
        m_firma.ejecutar(QStringLiteral("INSERT INTO ComprobantesCalc (Id_Comp, NroOCompra) VALUES (1, 'OC-77')"));
        m_firma.ejecutar(
            QStringLiteral("INSERT INTO CompDetallesCalc (Id_CompDetalle, Observacion) VALUES (11, 'Frágil')"));
    }
    void cleanupTestCase()
    {
        LiberaDtModEmpresas();
        m_firma.liberar();
    }
    void init() { m_msj.limpiar(); }
    void cleanup() { m_firma.verificarSinMensajes(); }

    // The joins give what the stored functions give, row by row.
    void joinIgualAFunciones()
    {
        QSqlQuery a(m_db.db()), b(m_db.db());
        QVERIFY2(a.exec(SqlComprobantesConDetalleLista(QStringLiteral("(1,2,3)")).join(u'\n')), qPrintable(a.lastError().text()));
        QVERIFY2(b.exec(QStringLiteral(
                     "SELECT GetNombreAbrevComprobante(F.TipoComprobante) AS TipoComprobante, GetNombreEstado(F.Estado) "
                     "AS EstadoStr, GetNroOrdenCompraFromComprobante(F.Id_Comprobante) AS OrdenCompra, "
                     "GetObsFromComprobanteDet(V.Id_Venta) AS Observacion FROM Facturas AS F LEFT JOIN Ventas AS V ON "
                     "V.Id_Comprobante = F.Id_Comprobante WHERE F.Id_Comprobante IN (1,2,3) "
                     "ORDER BY F.Fecha, F.TipoComprobante, F.NroComprobante, F.Id_Comprobante, V.NroDeRenglon")),
            qPrintable(b.lastError().text()));
        int filas = 0;
        while (b.next()) {
            QVERIFY(a.next());
            ++filas;
            for (const char* c : { "TipoComprobante", "EstadoStr", "OrdenCompra", "Observacion" })
                QCOMPARE(a.value(QLatin1String(c)).toString().trimmed(), b.value(QLatin1String(c)).toString().trimmed());
        }
        QVERIFY(!a.next());
        QCOMPARE(filas, 4);
    }

    // Documents of two companies print, in date order, under the company of the first one, with
    // their lines, one company total, and the count of documents (not of lines).
    void listaDeDosEmpresas()
    {
        int documentos = 0;
        const TReporteCompuesto r
            = ComponerComprobantesConDetalleLista(QStringLiteral("Comprobantes asociados a FactA 0001-00000009"),
                QStringLiteral("(3,2,1)"), &documentos);
        QCOMPARE(documentos, 3);
        QCOMPARE(textos(r, QStringLiteral("Empresa")), QStringList { "C01 - Almacén Norte - Mitre 10 - Rosario - 4400" });
        QCOMPARE(textos(r, QStringLiteral("TitDetalle")),
            (QStringList { "Detalle : FactA 0001-00000001", "Detalle : FactA 0001-00000002", "Detalle : FactA 0001-00000003" }));
        QStringList codigos = textos(r, QStringLiteral("CodigoArticulo"));
        codigos.removeAll(QString());
        QCOMPARE(codigos, (QStringList { "A1", "A2", "A3" }));
        QVERIFY(textos(r, QStringLiteral("TotalLinea")).contains(TextoImporteReporte(20)));
        QVERIFY(textos(r, QStringLiteral("Observacion")).contains(QStringLiteral("Frágil")));
        QCOMPARE(textos(r, QStringLiteral("TotalEmpresa")), QStringList { TextoImporteReporte(171) });
        const TPaginaReporte& ultima = r.paginas.last();
        QCOMPARE(ultima.Texto(NombresListado::CantReng), QStringLiteral("3"));
        QCOMPARE(ultima.Texto(NombresListado::TotalFinal + QStringLiteral("Total")), TextoImporteReporte(201));
        QCOMPARE(ultima.Texto(NombresListado::TotalFinal + QStringLiteral("Saldo")), TextoImporteReporte(171));
        // Without the INI captions: no purchase-order line, no observation caption.
        QVERIFY(textos(r, QStringLiteral("NroOrdenCompra")).isEmpty());
        QCOMPARE(textos(r, QStringLiteral("TitObservacion")).join(QString()), QString());
    }

    // The PDF goes to a folder made for it; a folder that cannot be made gives the message and no file.
    void pdf()
    {
        const QString archivo = m_firma.archivo(QStringLiteral("envios/cliente/resumen.pdf"));
        QVERIFY(PDFComprobantesImpagosEmpresa(QStringLiteral("Resumen de Comprobantes asociados a FactA 0001-00000001"),
            QStringLiteral("(1,3)"), archivo));
        QProcess texto;
        texto.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), archivo, QStringLiteral("-") });
        QVERIFY(texto.waitForFinished(30000));
        const QString salida = QString::fromUtf8(texto.readAllStandardOutput());
        QVERIFY2(salida.contains(QStringLiteral("TOTAL DE Almacén Norte :")), qPrintable(salida));
        QVERIFY(salida.contains(QStringLiteral("Resumen de Comprobantes asociados a FactA 0001-00000001")));

        QFile bloqueo(m_firma.archivo(QStringLiteral("ocupado")));
        QVERIFY(bloqueo.open(QIODevice::WriteOnly));
        bloqueo.close();
        const QString imposible = m_firma.archivo(QStringLiteral("ocupado/sub/resumen.pdf"));
        QVERIFY(!PDFComprobantesImpagosEmpresa(QStringLiteral("X"), QStringLiteral("(1)"), imposible));
        QCOMPARE(m_msj.textos(),
            QStringList { QStringLiteral("Imposible crear el Directorio Destino del PDF : \"")
                + m_firma.archivo(QStringLiteral("ocupado/sub")) + u'"' });
        QVERIFY(!QFile::exists(imposible));
        m_msj.limpiar();
    }

    // An empty or malformed list does nothing; a list of no document says so.
    void listasVacias()
    {
        QVERIFY(!PDFComprobantesImpagosEmpresa(QStringLiteral("X"), QString(), QString()));
        QVERIFY(!PDFComprobantesImpagosEmpresa(QStringLiteral("X"), QStringLiteral("(1) OR (1=1)"), QString()));
        QVERIFY(m_msj.vacio());
        QVERIFY(!PDFComprobantesImpagosEmpresa(QStringLiteral("X"), QStringLiteral("(999)"), QString()));
        QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("Consulta sin Resultado.") });
        m_msj.limpiar();
    }

    // The unpaid sales documents of one seller within the dates, company by company in the order
    // of their completed codes ("9" before "10"), each company closing with its total of balances;
    // paid documents, other kinds and other sellers stay out.
    void impagosDeVendedor()
    {
        m_firma.ejecutar(
            QStringLiteral("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, Clase, Estado) "
                           "VALUES (13, 1, '10', 'Diez', 'C', 20), (14, 1, '9', 'Nueve', 'C', 20)"));
        m_firma.ejecutar(
            QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, TipoComprobante, "
                           "NroPtoVta, NroComprobante, "
                           "Fecha, Id_Empresa, CodigoEmpresa, NombreEmpresa, SubTotal, Total, Saldo, Estado, "
                           "Id_Vendedor) VALUES "
                           "(4, 1, 1, 12, '0001', '4', '2026-10-08', 13, '10', 'Diez', 10, 10, 10, 2, 21), "
                           "(5, 1, 1, 12, '0001', '5', '2026-10-08', 14, '9', 'Nueve', 10, 10, 10, 1, 21), "
                           "(6, 1, 1, 25, '0001', '6', '2026-10-08', 14, '9', 'Nueve', 10, 10, 10, 2, 21), "
                           "(7, 1, 1, 12, '0001', '7', '2026-10-08', 14, '9', 'Nueve', 10, 10, 10, 2, 22), "
                           "(8, 1, 1, 13, '0001', '8', '2026-10-01', 14, '9', 'Nueve', 20, 20, 15, 2, 21), "
                           "(9, 1, 1, 12, '0001', '9', '2026-09-30', 14, '9', 'Nueve', 20, 20, 15, 2, 21)"));
        TParamConDetalle p;
        p.Tipos = SCVentas;
        p.Estados.incluir(2);
        p.Vendedor.IdEmpresa = 21;
        p.Desde = QDate(2026, 10, 1);
        p.Hasta = QDate(2026, 10, 31);
        int docs = 0;
        const TReporteCompuesto r = ComponerComprobantesConDetalle(QStringLiteral("Impagos"), p, true, &docs);
        if (const QString carpeta = qEnvironmentVariable("NV_CAPTURAS"); !carpeta.isEmpty())
            GuardarReportePdf(r, carpeta + QStringLiteral("/impagos_vendedor.pdf"));
        QCOMPARE(docs, 2);
        QCOMPARE(textos(r, QStringLiteral("Empresa")),
            (QStringList { QStringLiteral("9 - Nueve"), QStringLiteral("10 - Diez") }));
        QCOMPARE(textos(r, QStringLiteral("TitTotalEmpresa")),
            (QStringList { QStringLiteral("TOTAL DE Nueve :"), QStringLiteral("TOTAL DE Diez :") }));
        QCOMPARE(textos(r, QStringLiteral("TotalEmpresa")),
            (QStringList { TextoImporteReporte(15), TextoImporteReporte(10) }));
        QCOMPARE(textos(r, QStringLiteral("TitObservacion")).first(), QStringLiteral("Observacion"));

        // Without dates, every unpaid sales document of the seller.
        p.Desde = QDate();
        ComponerComprobantesConDetalle(QStringLiteral("Impagos"), p, true, &docs);
        QCOMPARE(docs, 3);
        // Company classes: only the chosen ones.
        p.Vendedor = TREmpresa();
        p.Clases.incluir('R');
        ComponerComprobantesConDetalle(QStringLiteral("Impagos"), p, false, &docs);
        QCOMPARE(docs, 0);
    }
};

QTEST_MAIN(TstComprobantesConDetalle)
#include "tst_ComprobantesConDetalle.moc"
