// 100 saved documents printed in one mass printing run onto a PDF printer (print to file): per
// document the header read, its form chosen and loaded, the snapshot read and the variables filled,
// the form laid out and painted onto the printer.
// Usage: bench_impresion_masiva [documents]   (goal: under 5 s for 100)
// Run with the private server's socket in NV_DB_SOCKET.

#include "BenchFirma.h"
#include "ComprobantesImpGral.h"
#include "Cp1252.h"
#include "ImprimeComprobante.h"
#include "ImprimeComprobantesPeriodo.h"
#include "RegistroEntidad.h"
#include "RegistroMensajes.h"
#include "RptForms.h"
#include "TiposComprobantes.h"
#include "ZtWinReg.h"
#include "qmkForms.h"
#include "qmkString.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// A V21 form with an invoice's header texts and 30 line rows of five columns.
QByteArray Formulario()
{
    constexpr int kTamanio = 305472;
    constexpr int kCampos = 20;
    QByteArray r(kTamanio, '\0');
    char* p = r.data();
    auto texto = [](char* d, const QByteArray& t) {
        d[0] = char(t.size());
        std::memcpy(d + 1, t.constData(), size_t(t.size()));
    };
    auto campo = [&](int i, const QByteArray& t, int top, int left, int ancho) {
        char* d = p + kCampos + i * 236;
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
    int i = 0;
    for (const char* c : { "NombreEmisor", "NombreComprobante", "NroCompYNroPtoVta", "FechaComprobante",
             "NombreCliente", "DomicilioCompletoCliente", "TotalComprobante", "ImporteEnLetras1" }) {
        campo(i, c, 20 + i * 16, 20, 300);
        ++i;
    }
    int left = 20;
    for (const char* c : { "CodigoArticuloRn", "DescripcionRn", "CantidadRn", "ImporteUnitRn", "ImporteTotalRn" }) {
        campo(i++, c, 300, left, 140);
        left += 150;
    }
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int cantidad = argc > 1 ? std::atoi(argv[1]) : 100;

    std::unique_ptr<NvTestDb> db;
    QString error;
    if (!AbrirFirmaBench(QStringLiteral("bench_impresion_masiva"), db, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QStringList sql { QStringLiteral("INSERT INTO Entidades (Id_Entidad, NroCUIT, CodCondIVA, RazonSocial) VALUES"
                                     " (1, '30-11111111-5', 1, 'Ferretería Sur SA')"),
        QStringLiteral("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, CodSucursal, Estado) VALUES (1, 1, 'CENTRO', 20)"),
        QStringLiteral("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Id_PtoVtaClase,"
                                     " TipoPapel, Estado) VALUES (1, 1, '0001', 1, 2, 20)"),
        QStringLiteral("UPDATE Sucursales SET PreguntaCantidadCopias = 1") };
    QStringList ids;
    for (int d = 1; d <= cantidad; ++d) {
        ids << QString::number(d);
        sql << QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_PtoVta, TipoComprobante, NroPtoVta,"
                              " NroComprobante, Fecha, Id_Empresa, NombreEmpresa, Estado) VALUES (%1, 1, 1, 12, '0001',"
                              " '%1', '2024-03-05', 7, 'ACME SA', 20)")
                   .arg(d);
        sql << QStringLiteral("INSERT INTO ComprobantesCalc (Id_Entidad, Id_PtoVta, Id_Comp, Tipo, NroPtoVta, Numero,"
                              " EmpresaNombre, DIRECCION, LOCALIDAD, PROVINCIA, CODPOSTAL, FECHA_y_Hora, TotalFinal)"
                              " VALUES (1, 1, %1, 12, '0001', '%1', 'ACME SA', 'Belgrano 12', 'Rosario', 'Santa Fe',"
                              " '2000', '2024-03-05 10:00:00', 3000)")
                   .arg(d);
        QStringList renglones;
        for (int n = 1; n <= 30; ++n)
            renglones << QStringLiteral("(%1, %2, %3, 'ART%3', 'Artículo de prueba número %3', 2, 2, 50, 50, 100, 20)")
                             .arg(d)
                             .arg(d * 100 + n)
                             .arg(n);
        sql << QStringLiteral("INSERT INTO CompDetallesCalc (Id_Comp, Id_CompDetalle, NroRenglon, CodigoArticulo,"
                              " Descripcion, CantTotal, Cantidad, TotalSDescFRM, TotalCDescFRM, TotalxCantCDescFRM,"
                              " Estado) VALUES ")
                + renglones.join(QStringLiteral(", "));
    }
    if (!CargarFilasBench(sql, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    InicTiposComprobantes(2);

    QTemporaryDir carpeta;
    QStandardPaths::setTestModeEnabled(true);
    FijarAlcanceRegistro(QStringLiteral("NorvaxaBench"), QStringLiteral("bench_impresion_masiva"));
    CrearZtWinReg();
    ZtWinReg->BorrarClave(QString());
    RegCreaClaveSucursal(1, 1);
    RegCreaClavePtoVta(1, 1);
    const QString forms = IncluirBarra(carpeta.filePath(QStringLiteral("forms")));
    QDir().mkpath(forms);
    RegSetDefaultFormsPath(forms);
    RegSetFormsPath(1, forms);
    QFile ini(forms + QStringLiteral("Forms.ini"));
    QFile frm(forms + QStringLiteral("fact.frm"));
    if (!ini.open(QIODevice::WriteOnly) || !frm.open(QIODevice::WriteOnly) || frm.write(Formulario()) != 305472)
        return 1;
    ini.write(ACp1252(QStringLiteral("[Frm2]\r\n") + GetNombreTipoComp(12) + QStringLiteral("=fact\r\n")));
    ini.close();
    frm.close();

    // The printer set-up answered with a printer that prints to a file: each document is laid out
    // by the renderer and painted onto it, one file per print job.
    const QString salida = IncluirBarra(carpeta.filePath(QStringLiteral("salida")));
    QDir().mkpath(salida);
    int trabajos = 0;
    FijarImprimeFormularioComprobantes([&](const TLlamadaImprimeFormulario& l) {
        if (!LeerArchivoFormulario(l.archivoFrm))
            return;
        TReporteCompuesto reporte = ComponerFormulario(l.archivoFrm, 100, false);
        reporte.titulo = l.titulo;
        reporte.copias = qMax(1, int(l.copias));
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(salida + QString::number(++trabajos) + QStringLiteral(".pdf"));
        ImprimirReporte(reporte, &impresora);
    });
    TDialogosImpresionMasiva dialogos;
    dialogos.impresora = [](quint8& impresora) {
        impresora = 0;
        return true;
    };
    FijarDialogosImpresionMasiva(dialogos);
    RegistroMensajes mensajes;

    QElapsedTimer reloj;
    reloj.start();
    ImprimeComprobantesPeriodo(12, ids.join(u','));
    const qint64 ms = reloj.elapsed();

    qint64 bytes = 0;
    for (int t = 1; t <= trabajos; ++t)
        bytes += QFile(salida + QString::number(t) + QStringLiteral(".pdf")).size();
    const QString esperado = QStringLiteral("( %1 ) Comprobantes enviados a la cola de Impresión.").arg(cantidad);
    if (trabajos != cantidad || mensajes.textos() != QStringList { esperado }) {
        std::fprintf(stderr, "%d print jobs; %lld messages, the first: %s\n", trabajos,
            static_cast<long long>(mensajes.textos().size()), qPrintable(mensajes.textos().value(0)));
        return 1;
    }
    std::printf("%d saved 30-line documents, one mass printing run onto a print-to-file printer: %lld ms"
                " (%.1f ms a document; goal < 5 s), %lld bytes printed\n",
        cantidad, static_cast<long long>(ms), double(ms) / cantidad, static_cast<long long>(bytes));
    LiberarZtWinReg();
    return 0;
}
