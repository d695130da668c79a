// A saved 30-line document printed from its snapshot to a PDF file: the snapshot read, the print
// variables filled (QR payload and barcode included), the form laid out and the PDF written.
// Usage: bench_imprime_comprobante [runs]   (goal: under 100 ms a document)
// Run with the private server's socket in NV_DB_SOCKET.

#include "BenchFirma.h"
#include "CodigosFE.h"
#include "ComprobantesImpGral.h"
#include "DtModComprobantesImpGral.h"
#include "ImprimeComprobante.h"
#include "TiposComprobantes.h"
#include "qmkForms.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// A V21 form with the usual fields of an invoice: the header texts, 30 line rows of five columns,
// the totals, the QR code and the barcode.
QByteArray Formulario()
{
    constexpr int kTamanio = 305472;
    constexpr int kCampos = 20;
    constexpr int kImagenCampos = 185112;
    QByteArray r(kTamanio, '\0');
    char* p = r.data();
    auto texto = [](char* d, const QByteArray& t) {
        d[0] = char(t.size());
        std::memcpy(d + 1, t.constData(), size_t(t.size()));
    };
    auto campo = [&](char* d, const QByteArray& t, int top, int left, int ancho) {
        texto(d, t);
        qToLittleEndian<qint32>(top, d + 104);
        qToLittleEndian<qint32>(left, d + 108);
        qToLittleEndian<qint32>(14, d + 112);
        qToLittleEndian<qint32>(ancho, d + 116);
        texto(d + 120, "Arial");
        qToLittleEndian<qint32>(9, d + 224);
    };
    texto(p, "V21");
    p[11] = 9;
    qToLittleEndian<quint16>(794, p + 12);
    qToLittleEndian<quint16>(1123, p + 14);
    p[17] = 30;
    p[18] = 60;
    const char* cabecera[] = { "NombreEmisor", "CuitEmisor", "NombreComprobante", "NroCompYNroPtoVta",
        "FechaComprobante", "NombreCliente", "DomicilioCompletoCliente", "NroCUITCliente", "CondIVACliente",
        "TotalComprobante", "SubtotalComprobante", "ImporteIVATotal", "ImporteEnLetras1", "CAIE", "CAIEVto" };
    int i = 0;
    for (const char* c : cabecera) {
        campo(p + kCampos + i * 236, c, 20 + i * 16, 20, 300);
        ++i;
    }
    const char* renglon[] = { "CodigoArticuloRn", "DescripcionRn", "CantidadRn", "ImporteUnitRn", "ImporteTotalRn" };
    int left = 20;
    for (const char* c : renglon) {
        campo(p + kCampos + i * 236, c, 300, left, 140);
        left += 150;
        ++i;
    }
    campo(p + kImagenCampos, "CodQRAFIP", 900, 20, 150);
    campo(p + kImagenCampos + 236, "CodBarrasAFIP", 1000, 200, 400);
    qToLittleEndian<qint32>(150, p + kImagenCampos + 112);
    qToLittleEndian<qint32>(50, p + kImagenCampos + 236 + 112);
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int vueltas = argc > 1 ? std::atoi(argv[1]) : 20;

    std::unique_ptr<NvTestDb> db;
    QString error;
    if (!AbrirFirmaBench(QStringLiteral("bench_imprime_comprobante"), db, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QStringList sql {
        QStringLiteral("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Id_PtoVtaClase, Estado)"
                       " VALUES (1, 1, '0001', 4, 20)"),
        QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_PtoVta, TipoComprobante, NroPtoVta,"
                       " NroComprobante, Fecha, Id_Empresa, NombreEmpresa, TipoDocumento, NroCUIT, Total, Divisa,"
                       " CotizacionDivisa, Estado) VALUES (1, 1, 1, 12, '0001', '00000123', '2024-03-05', 7,"
                       " 'ACME SA', 80, '30-71234567-1', 3630, 'P', 1, 20)"),
        QStringLiteral("INSERT INTO ComprobantesCalc (Id_Entidad, Id_PtoVta, Id_Comp, Tipo, NroPtoVta, Numero,"
                       " Id_Empresa, EmpresaNombre, CUIT, CodCondIVA, DIRECCION, LOCALIDAD, PROVINCIA, CODPOSTAL,"
                       " FECHA_y_Hora, SubTotal1FRM, ImporteIVAFRM, TotalFinal, EsFE, Autorizado, CAIE, CAIEVto)"
                       " VALUES (1, 1, 1, 12, '0001', '00000123', 7, 'ACME SA', '30-71234567-1', 2, 'Belgrano 12',"
                       " 'Rosario', 'Santa Fe', '2000', '2024-03-05 10:00:00', 3000, 630, 3630, 1, 1,"
                       " '74123456789012', '2024-03-15')"),
    };
    QStringList renglones;
    for (int n = 1; n <= 30; ++n)
        renglones << QStringLiteral("(1, %1, %1, 'ART%1', 'Artículo de prueba número %1', 2, 2, 50, 50, 100, 20)").arg(n);
    sql << QStringLiteral("INSERT INTO CompDetallesCalc (Id_Comp, Id_CompDetalle, NroRenglon, CodigoArticulo,"
                          " Descripcion, CantTotal, Cantidad, TotalSDescFRM, TotalCDescFRM, TotalxCantCDescFRM,"
                          " Estado) VALUES ")
            + renglones.join(QStringLiteral(", "));
    if (!CargarFilasBench(sql, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    InicTiposComprobantes(1);
    GanchosImpresion::codigoQRFE = GetCodigoQRFE;
    GanchosImpresion::codigoBarrasFE = CodigoBarrasFE;

    QTemporaryDir carpeta;
    const QString frm = carpeta.filePath(QStringLiteral("fact.frm"));
    QFile f(frm);
    if (!f.open(QIODevice::WriteOnly) || f.write(Formulario()) != 305472)
        return 1;
    f.close();

    TRComprobante c;
    c.IdComprobante = 1;
    c.IdPtoVta = 1;
    c.TipoComprobante = 12;
    c.NroPtoVta = QStringLiteral("0001");
    c.NroComprobante = QStringLiteral("00000123");
    c.Fecha = QDate(2024, 3, 5);
    c.NombreEmpresa = QStringLiteral("ACME SA");
    const QString pdf = carpeta.filePath(QStringLiteral("factura.pdf"));

    qint64 total = 0;
    qint64 peor = 0;
    for (int i = 0; i < vueltas; ++i) {
        LeerArchivoFormulario(frm);
        FormularioCargado = true;
        ArchivoFormularioCargado = frm;
        QString salida = pdf;
        QElapsedTimer reloj;
        reloj.start();
        ImprimeComprobante(c, 0, true, salida);
        const qint64 ns = reloj.nsecsElapsed();
        total += ns;
        peor = qMax(peor, ns);
        if (salida != pdf || !QFile::exists(pdf)) {
            std::fprintf(stderr, "no PDF written\n");
            return 1;
        }
    }
    std::printf("30-line document, snapshot to PDF: %.1f ms average, %.1f ms worst of %d (goal < 100 ms), %lld bytes\n",
        total / 1e6 / vueltas, peor / 1e6, vueltas, static_cast<long long>(QFile(pdf).size()));
    return 0;
}
