/*
 * Describes the monthly export screen for Misiones and hands it to AbrirPantallaMensual, with
 * callbacks that supply the query, the file contents and the file name for the chosen operation.
 */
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
    // Position 1 of the only combo, Retenciones, gives true. The three callbacks below each
    // capture a copy, so they stay usable after this function's locals are gone and read the
    // choice alike.
    const auto retenciones = [](const TSeleccionMensual& s) { return s.opciones.value(0) == 1; };
    p.mesAnterior = true;
    p.primerAnio = 2000;
    p.sql
        = [retenciones](const TSeleccionMensual& s) { return SqlMisiones(retenciones(s), s.desde, s.hasta); };
    p.columnas = ColumnasOtrosTributosMensual(false);
    p.columnaTotal = QStringLiteral("Importe");
    p.sinFilas = SinOperacionesMensual;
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
