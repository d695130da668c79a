#include "Impuestos_ATM_Misiones.h"

#include "MisionesIBB.h"
#include "PantallaMensualImpuesto.h"

void AbrirImpuestos_ATM_Misiones()
{
    TPantallaMensual p;
    p.titulo = QStringLiteral("Modulo de exportacion a Impuestos_ATM_Misiones");
    p.objeto = QStringLiteral("frmImpuestos_ATM_Misiones");
    p.combos = { { QStringLiteral("Operacion :"), QStringLiteral("CboBxTipoOper"),
        { QStringLiteral("Percepciones"), QStringLiteral("Retenciones") } } };
    const auto retenciones = [](const TSeleccionMensual& s) { return s.opciones.value(0) == 1; };
    p.mesAnterior = true;
    p.primerAnio = 2000;
    p.sql
        = [retenciones](const TSeleccionMensual& s) { return SqlMisiones(retenciones(s), s.desde, s.hasta); };
    p.columnas = { { QStringLiteral("Fecha"), QStringLiteral("Fecha"), 45 },
        { QStringLiteral("Comprobante"), QStringLiteral("Comprobante"), 90 },
        { QStringLiteral("Concepto"), QStringLiteral("Concepto"), 150 },
        { QStringLiteral("Porc"), QStringLiteral("Porc"), 35, TFormatoCampo::Automatico,
            Qt::AlignRight | Qt::AlignVCenter },
        { QStringLiteral("BaseImp"), QStringLiteral("BaseImp"), 60, TFormatoCampo::Importe,
            Qt::AlignRight | Qt::AlignVCenter },
        { QStringLiteral("Importe"), QStringLiteral("Importe"), 60, TFormatoCampo::Importe,
            Qt::AlignRight | Qt::AlignVCenter, true } };
    p.columnaTotal = QStringLiteral("Importe");
    p.sinFilas = [](const TSeleccionMensual&) {
        return QStringLiteral("No se registran operaciones en el periodo.");
    };
    p.textoArchivo = QStringLiteral("&Generar Archivo de exportacion");
    p.archivo = [retenciones](QSqlQuery& filas, const TSeleccionMensual& s, QByteArray& bytes) {
        bytes = ArmarArchivoMisiones(retenciones(s), filas);
        return true;
    };
    p.nombreArchivo = [retenciones](const TSeleccionMensual& s) {
        return NombreArchivoMisiones(retenciones(s), s.anio, s.mes);
    };
    AbrirPantallaMensual(p);
}
