#include "AGIPIBBPercRet.h"

#include "ArcibaIBB.h"
#include "PantallaMensualImpuesto.h"
#include "qmkFecha.h"

namespace {

const QString kExito = QStringLiteral("Archivo de Exportación generado con exíto.");

TOperacionArciba operacion(bool practicadas, const TSeleccionMensual& s)
{
    const int i = s.opciones.value(0);
    if (practicadas)
        return i == 0 ? TOperacionArciba::Practicadas : TOperacionArciba::NotasCredito;
    return i == 0 ? TOperacionArciba::PercepcionesSufridas : TOperacionArciba::RetencionesSufridas;
}

QString mesAnio(const TSeleccionMensual& s)
{
    return NombreMes(QDate(2000, s.mes, 1)) + s.anio;
}

TPantallaMensual pantalla(bool practicadas)
{
    TPantallaMensual p;
    p.titulo = practicadas ? QStringLiteral("AGIP - Retenciones / Percepciones Practicadas")
                           : QStringLiteral("AGIP - Retenciones / Percepciones Sufridas");
    p.objeto = practicadas ? QStringLiteral("FrmAGIPIBBPercRet_Practicadas")
                           : QStringLiteral("FrmAGIPIBBPercRet_Sufridas");
    p.combos = { { QStringLiteral("Tipo de Operación :"), QStringLiteral("CboBxTOper"),
        practicadas
            ? QStringList { QStringLiteral("Retenciones|Percepciones"), QStringLiteral("Notas de Crédito") }
            : QStringList { QStringLiteral("Percepciones"), QStringLiteral("Retenciones") } } };
    p.mesAnterior = true;
    p.conPuntosDeVenta = practicadas;
    p.sql = [practicadas](const TSeleccionMensual& s) {
        return SqlArciba(operacion(practicadas, s), s.desde, s.hasta, s.ptosVta);
    };
    const bool conDatosIB = practicadas;
    p.columnas = { { QStringLiteral("Fecha"), QStringLiteral("Fecha"), 45 },
        { QStringLiteral("Comprobante"), QStringLiteral("NroCompletoComprobante"), 90 },
        { QStringLiteral("Retencion"), QStringLiteral("NroCompletoComprobanteRet"), 90 },
        { QStringLiteral("CodEmp"), QStringLiteral("CodEmp"), 45 },
        { QStringLiteral("NomEmp"), QStringLiteral("NomEmp"), 140 } };
    if (conDatosIB)
        p.columnas << TColumnaReporte { QStringLiteral("CondIBB"), QStringLiteral("CondicionIBB"), 45 }
                   << TColumnaReporte { QStringLiteral("NroIngBrutos"), QStringLiteral("NroIngBrutos"), 70 }
                   << TColumnaReporte { QStringLiteral("BaseImp"), QStringLiteral("BaseImp"), 60,
                          TFormatoCampo::Importe, Qt::AlignRight | Qt::AlignVCenter }
                   << TColumnaReporte { QStringLiteral("Porc"), QStringLiteral("Porc"), 35,
                          TFormatoCampo::Automatico, Qt::AlignRight | Qt::AlignVCenter };
    p.columnas << TColumnaReporte { QStringLiteral("Importe"), QStringLiteral("Importe"), 60,
        TFormatoCampo::Importe, Qt::AlignRight | Qt::AlignVCenter, true };
    p.columnaTotal = QStringLiteral("Importe");
    p.textoCantidad = QStringLiteral("Operaciones mostrados : ");
    p.sinFilas = [](const TSeleccionMensual&) {
        return QStringLiteral("No se registran Operaciones en el periodo.");
    };
    p.textoArchivo = QStringLiteral("&Generar Archivo de exportación");
    p.archivo = [practicadas](QSqlQuery& filas, const TSeleccionMensual& s, QByteArray& bytes) {
        TArchivoFijo a;
        if (!ArmarArchivoArciba(operacion(practicadas, s), filas, a))
            return false;
        bytes = a.bytes();
        return true;
    };
    p.nombreArchivo = [practicadas](const TSeleccionMensual& s) {
        return NombreArchivoArciba(operacion(practicadas, s), s.mes, s.anio);
    };
    p.avisoArchivo = kExito;
    p.excelConSumas = true;
    p.nombreExcel = [practicadas](const TSeleccionMensual& s) {
        const int i = s.opciones.value(0);
        const QString prefijo = practicadas
            ? (i == 0 ? QStringLiteral("ARCIBA Retenciones - ") : QStringLiteral("ARCIBA Percepciones - "))
            : (i == 0 ? QStringLiteral("ARCIBA Percepciones Sufridas - ")
                      : QStringLiteral("ARCIBA Retenciones Sufridas - "));
        return prefijo + mesAnio(s);
    };
    p.reporte = [p, practicadas](QSqlQuery& filas, const TSeleccionMensual& s) {
        const int i = s.opciones.value(0);
        const QString titulo
            = (practicadas ? (i == 0 ? QStringLiteral("Retenciones Capital Federal - ")
                                     : QStringLiteral("Percepciones Capital Federal - "))
                           : (i == 0 ? QStringLiteral("Percepciones Sufridas Capital Federal - ")
                                     : QStringLiteral("Retenciones Sufridas Capital Federal - ")))
            + NombreMes(QDate(2000, s.mes, 1)) + u' ' + s.anio;
        TPantallaMensual r = p;
        r.columnas = { { QStringLiteral("Fecha"), QStringLiteral("Fecha"), 45 },
            { QStringLiteral("Comprobante"),
                practicadas && i == 0 ? QStringLiteral("NroCompletoComprobanteRet")
                                      : QStringLiteral("NroCompletoComprobante"),
                90 },
            { QStringLiteral("Código"), QStringLiteral("CodEmp"), 45 },
            { QStringLiteral("Empresa"), QStringLiteral("NomEmp"), 150 },
            { QStringLiteral("Alicuota"), QStringLiteral("Porc"), 40, TFormatoCampo::Automatico,
                Qt::AlignRight | Qt::AlignVCenter },
            { QStringLiteral("Base Imponible"), QStringLiteral("BaseImp"), 60, TFormatoCampo::Importe,
                Qt::AlignRight | Qt::AlignVCenter },
            { QStringLiteral("Importe"), QStringLiteral("Importe"), 60, TFormatoCampo::Importe,
                Qt::AlignRight | Qt::AlignVCenter, true } };
        return ReporteMensualListado(r, titulo, filas);
    };
    return p;
}

} // namespace

void AbrirAGIPIBBPercRet_Practicadas()
{
    AbrirPantallaMensual(pantalla(true));
}

void AbrirAGIPIBBPercRet_Sufridas()
{
    AbrirPantallaMensual(pantalla(false));
}
