// Funds documents with the means of payment that make them up, on a firm database. Fixture:
// receipt 1 ("Recibo", 0001-00000010, of C01) paid with two cheques received from customers
// (mode 3: internal numbers 501 and 502) and cash; cheque 502 in dollars at 900; an annulled cash
// line that stays out. Receipt 2 of C02 paid by a transfer (mode 5) recorded as bank document 3,
// and by a transfer line whose document does not exist. Receipt 4 belongs to another own company.

#include "ComprobantesRptConformacion.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "ReporteListado.h"
#include "TiposComprobantes.h"
#include "Usuarios.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

// With NV_CAPTURAS naming a folder, the laid-out report is written there as a PDF, to look at.
void guardarParaVer(const TReporteCompuesto& r, const QString& nombre)
{
    const QString carpeta = qEnvironmentVariable("NV_CAPTURAS");
    if (!carpeta.isEmpty())
        GuardarReportePdf(r, carpeta + u'/' + nombre + QStringLiteral(".pdf"));
}

} // namespace

class TstConformacion : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_conformacion"), false };
    NvFirmaPrueba m_firma { m_db };

    static TParamConformacion param()
    {
        TParamConformacion p;
        p.Desde = QDate(2026, 6, 1);
        p.Hasta = QDate(2026, 6, 30);
        p.Tipos.incluir(4);
        return p;
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1, 2), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        InicTiposComprobantes(1);
        m_firma.ejecutar(QStringLiteral(
            "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, TipoComprobante, NroPtoVta, "
            "NroComprobante, "
            "Fecha, Id_Empresa, CodigoEmpresa, NombreEmpresa, NroCUIT, Total, Concepto, Estado) VALUES "
            "(1, 1, 1, 4, '0001', '10', '2026-06-02', 11, 'C01', 'Almacén Norte', '30-1', 1000, 'Cobranza', "
            "1), "
            "(2, 1, 1, 4, '0001', '11', '2026-06-03', 12, 'C02', 'Bazar Sur', '30-2', 300, NULL, 1), "
            "(3, 1, 1, 60, '0002', '77', '2026-06-03', 12, 'C02', 'Bazar Sur', '', 200, NULL, 1), "
            "(4, 2, 1, 4, '0001', '12', '2026-06-03', 12, 'C02', 'Bazar Sur', '', 5, NULL, 1)"));
        m_firma.ejecutar(QStringLiteral(
            "INSERT INTO Cheques (Id_Cheque, NroInterno, NroCheque, CodigoBanco, FirmanteCUIT1) VALUES "
            "(501, '501', '8812', '007', '20-11111111-2'), (502, '502', '8813', '011', '27-22222222-3')"));
        m_firma.ejecutar(QStringLiteral("INSERT INTO ComprobantesFormaPagoDetalle (Id_CompFormaPagoDet, "
                                        "Id_Comprobante, TipoMovCaja, Importe, Divisa, "
                                        "Cotizacion, Id_ComprobanteModoPago, Estado) VALUES "
                                        "(1, 1, 3, 400, 'P', 1, 501, 20), (2, 1, 3, 0.5, 'D', 900, 502, 20), "
                                        "(3, 1, 1, 150, 'P', 1, NULL, 20), "
                                        "(4, 1, 1, 999, 'P', 1, NULL, 3), (5, 2, 5, 200, 'P', 1, 3, 20), (6, "
                                        "2, 5, 100, 'P', 1, 99, 20)"));
        UsuarioActivo.IdUsuario = 7;
        UsuarioActivo.FiltraSisXEntActiva = true;
        UsuarioActivo.FiltraSisXSucActiva = true;
    }
    void cleanupTestCase()
    {
        UsuarioActivo = TRUsuario {};
        m_firma.liberar();
    }

    // Each receipt with its means of payment: the cheques with internal number, bank, number and
    // drawer's CUIT, the transfer with its document's number (empty when there is none); each
    // receipt's total is amount times rate; the summary counts the receipts.
    void conformacion()
    {
        int docs = 0;
        const TReporteCompuesto r = ComponerRptConformacion(param(), &docs);
        guardarParaVer(r, QStringLiteral("conformacion"));
        QCOMPARE(docs, 2);
        const TPaginaReporte& pg = r.paginas.first();
        QCOMPARE(pg.Textos(QStringLiteral("ModoPagoCompleto")),
            (QStringList {
                QStringLiteral(
                    "Cheque Terceros.Int. 501         007        - Nro. 8812        20-11111111-2"),
                QStringLiteral(
                    "Cheque Terceros.Int. 502         011        - Nro. 8813        27-22222222-3"),
                QStringLiteral("Efectivo"), QStringLiteral("Transferencia.0002-00000077"), QString() }));
        QCOMPARE(pg.Textos(QStringLiteral("DivisaAbreviacion"))[1], QStringLiteral("U$S"));
        QCOMPARE(pg.Textos(QStringLiteral("TotalConformacion")),
            (QStringList { TextoImporteReporte(400 + 450 + 150), TextoImporteReporte(300) }));
        QCOMPARE(pg.Texto(NombresListado::CantReng), QStringLiteral("2"));
        QCOMPARE(pg.Texto(NombresListado::TotalFinal + QStringLiteral("Total")), TextoImporteReporte(1300));
        QCOMPARE(
            pg.Texto(NombresListado::TituloEtiqueta), QStringLiteral("Reporte Conformación de Tipo Recibo"));

        TParamConformacion p = param();
        p.Empresa.IdEmpresa = 12;
        p.Empresa.Codigo = QStringLiteral("C02");
        p.Empresa.Nombre = QStringLiteral("Bazar Sur");
        ComponerRptConformacion(p, &docs);
        QCOMPARE(docs, 1);
        QCOMPARE(TituloRptConformacion(p),
            QStringLiteral("Reporte Conformación de Tipo Recibo de la Empresa (C02) Bazar Sur"));
    }

    // The joins give the kind's and the state's names the stored functions give.
    void joinIgualAFunciones()
    {
        const QStringList joins = SqlRptConformacion(param());
        QSqlQuery a(m_db.db()), b(m_db.db());
        QVERIFY2(a.exec(joins.join(u'\n')), qPrintable(a.lastError().text()));
        QVERIFY2(b.exec(QStringLiteral(
                     "SELECT GetNombreAbrevComprobante(F.TipoComprobante), GetNombreEstado(F.Estado), "
                     "GetNombreAbrDivisa(CFPD.Divisa) FROM Facturas AS F JOIN ComprobantesFormaPagoDetalle "
                     "AS CFPD ON CFPD.Id_Comprobante = F.Id_Comprobante AND CFPD.Estado <> 3 WHERE "
                     "F.Id_Comprobante IN (1, 2) ORDER BY F.Fecha, CFPD.Id_CompFormaPagoDet")),
            qPrintable(b.lastError().text()));
        int filas = 0;
        while (b.next()) {
            QVERIFY(a.next());
            ++filas;
            QCOMPARE(a.value(QStringLiteral("TipoComprobante")).toString().trimmed(),
                b.value(0).toString().trimmed());
            QCOMPARE(
                a.value(QStringLiteral("EstadoStr")).toString().trimmed(), b.value(1).toString().trimmed());
            QCOMPARE(a.value(QStringLiteral("DivisaAbreviacion")).toString(), b.value(2).toString());
        }
        QCOMPARE(filas, 5);
    }
};

QTEST_MAIN(TstConformacion)
#include "tst_Conformacion.moc"
