#include "ArbaIBBPracticadas.h"

#include "ArbaIBB.h"
#include "DtMod.h"
#include "IntDlg.h"
#include "PantallaMensualImpuesto.h"
#include "qmkFecha.h"
#include "qmkMensajes.h"

#include <QFileInfo>

namespace {

const QString kExito = QStringLiteral("Archivo de Exportación generado con exíto.");

// The batch number, asked before the file's name is proposed; 0 when it was not given.
int pedirLote()
{
    int lote = 1;
    return AbrirIntDlg(QStringLiteral("Número de Lote"), lote) == mrOk ? lote : 0;
}

QString cuitPropio()
{
    return GetNroCUITEntidad(GetIdEntidadActiva());
}

// A zip left by an earlier export of the same batch is made anew only when the user says so.
bool confirmarZip(const QString& archivo)
{
    const QString zip = ZipArba(archivo);
    return !QFileInfo::exists(zip)
        || ConfirmaSiNo(
            QStringLiteral("El archivo %1 ya existe. ¿Desea reemplazarlo?").arg(QFileInfo(zip).fileName()));
}

TColumnaReporte derecha(const QString& titulo, const QString& columna, qreal ancho, bool totaliza = false,
    TFormatoCampo formato = TFormatoCampo::Importe)
{
    return { titulo, columna, ancho, formato, Qt::AlignRight | Qt::AlignVCenter, totaliza };
}

// The document columns the printed lists of both screens start with.
QList<TColumnaReporte> columnasReporte()
{
    return { { QStringLiteral("Fecha"), QStringLiteral("Fecha"), 45 },
        { QStringLiteral("Comprobante"), QStringLiteral("Comprobante"), 90 },
        { QStringLiteral("Código"), QStringLiteral("CodigoEmpresa"), 45 },
        { QStringLiteral("C.U.I.T."), QStringLiteral("NroCuit"), 65 },
        { QStringLiteral("Empresa"), QStringLiteral("NombreEmpresa"), 150 } };
}

} // namespace

void AbrirArbaIBBPer_Practicadas()
{
    TPantallaMensual p;
    p.titulo = QStringLiteral("IB - Percepciones en Ventas");
    p.objeto = QStringLiteral("frmArbaIBBPer_Practicadas");
    p.combos = { { QStringLiteral("Percepciones :"), QStringLiteral("CboBxPercibido"),
        { QStringLiteral("Percibido"), QStringLiteral("Devengado") } } };
    p.quincenas = TQuincenasMensual::Opciones;
    p.mesAnterior = true;
    p.conPuntosDeVenta = true;
    p.sql = [](const TSeleccionMensual& s) { return SqlArbaPercepciones(s.desde, s.hasta, s.ptosVta); };
    p.columnas = { { QStringLiteral("Fecha"), QStringLiteral("Fecha"), 45 },
        { QStringLiteral("Comprobante"), QStringLiteral("Comprobante"), 90 },
        { QStringLiteral("Código"), QStringLiteral("CodigoEmpresa"), 45 },
        { QStringLiteral("Empresa"), QStringLiteral("NombreEmpresa"), 140 },
        { QStringLiteral("C.U.I.T."), QStringLiteral("NroCuit"), 65 },
        derecha(QStringLiteral("Base Imp."), QStringLiteral("BaseImp"), 60, true),
        derecha(QStringLiteral("% Perc"), QStringLiteral("Porc"), 35, false, TFormatoCampo::Automatico),
        derecha(QStringLiteral("Importe"), QStringLiteral("Importe"), 60, true) };
    p.columnaTotal = QStringLiteral("Importe");
    p.sinFilas = [](const TSeleccionMensual&) {
        return QStringLiteral("No se registran Percepciones en el periodo.");
    };
    p.textoArchivo = QStringLiteral("&Generar Archivo ArbaNet");
    p.archivo = [](QSqlQuery& filas, const TSeleccionMensual& s, QByteArray& bytes) {
        TArchivoFijo a;
        if (!ArmarArchivoArbaPercepciones(filas, s.opciones.value(0) == 0, a))
            return false;
        bytes = a.bytes();
        return true;
    };
    p.nombreArchivo = [](const TSeleccionMensual& s) {
        const int lote = pedirLote();
        if (lote == 0)
            return QString();
        return NombreArchivoArba(cuitPropio(), s.anio, s.mes, DigitoPeriodoArba(s.desde, s.hasta),
            s.opciones.value(0) == 0 ? QStringLiteral("-P7-") : QStringLiteral("-D7-"), lote);
    };
    p.confirmarArchivo = confirmarZip;
    p.trasArchivo = [](const QString& archivo) { return !EmpaquetarArba(archivo).isEmpty(); };
    p.avisoArchivo = kExito;
    p.reporte = [p](QSqlQuery& filas, const TSeleccionMensual&) {
        TPantallaMensual r = p;
        r.columnas = columnasReporte()
            << derecha(QStringLiteral("Base Imp."), QStringLiteral("BaseImp"), 60, true)
            << derecha(QStringLiteral("% Perc"), QStringLiteral("Porc"), 35, false, TFormatoCampo::Automatico)
            << derecha(QStringLiteral("Importe"), QStringLiteral("Importe"), 60, true);
        return ReporteMensualListado(r, QStringLiteral("Percepciones en Ventas ARBA"), filas);
    };
    AbrirPantallaMensual(p);
}

void AbrirARBAIBBRet_Practicadas()
{
    TPantallaMensual p;
    p.titulo = QStringLiteral("ARBA - IB - Retenciones en Pagos");
    p.objeto = QStringLiteral("FrmARBAIBBRet_Practicadas");
    p.quincenas = TQuincenasMensual::Radios;
    p.sql = [](const TSeleccionMensual& s) { return SqlArbaRetenciones(s.desde, s.hasta); };
    p.columnas = { { QStringLiteral("Fecha"), QStringLiteral("Fecha"), 45 },
        { QStringLiteral("Comprobante"), QStringLiteral("Comprobante"), 90 },
        { QStringLiteral("Código"), QStringLiteral("CodigoEmpresa"), 45 },
        { QStringLiteral("Empresa"), QStringLiteral("NombreEmpresa"), 140 },
        { QStringLiteral("C.U.I.T."), QStringLiteral("NroCuit"), 65 },
        derecha(QStringLiteral("Importe Ret."), QStringLiteral("Total"), 60, true),
        { QStringLiteral("LineaAExportar"), QStringLiteral("LineaAExportar"), 200 },
        derecha(QStringLiteral("Largo Total"), QStringLiteral("CrtExp"), 40, false, TFormatoCampo::Entero) };
    p.columnaTotal = QStringLiteral("Total");
    p.sinFilas = [](const TSeleccionMensual&) {
        return QStringLiteral("No se registran Retenciones en el periodo.");
    };
    p.textoArchivo = QStringLiteral("&Generar Archivo ArbaNet");
    p.archivoPorCampo = true;
    p.nombreArchivo = [](const TSeleccionMensual& s) {
        const int lote = pedirLote();
        if (lote == 0)
            return QString();
        return NombreArchivoArba(
            cuitPropio(), s.anio, s.mes, s.desde.day() == 1 ? u'1' : u'2', QStringLiteral("-6-"), lote);
    };
    p.trasArchivo = [](const QString& archivo) {
        if (!ConfirmaSiNo(QStringLiteral("Desea aplicar Hash de Seguridad?")))
            return false;
        return confirmarZip(archivo) && !EmpaquetarArba(archivo).isEmpty();
    };
    p.avisoArchivo = kExito;
    p.reporte = [p](QSqlQuery& filas, const TSeleccionMensual&) {
        TPantallaMensual r = p;
        r.columnas = columnasReporte()
            << derecha(QStringLiteral("Importe"), QStringLiteral("Total"), 60, true);
        return ReporteMensualListado(r, QStringLiteral("Retenciones en Pagos ARBA"), filas);
    };
    AbrirPantallaMensual(p);
}
