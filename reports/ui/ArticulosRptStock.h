#pragma once
// Article listings on stock and prices: critical stock, valued stock (with its order dialog),
// articles with their inputs and articles with modified prices.

#include "RptArticulosStockSQL.h"
#include "qmkReporte.h"

TReporteCompuesto ComponerRptStockCritico(const TParamStockCritico& p, int* filas = nullptr);
// conCostos as permission 17 (a cost price type is refused without it).
TReporteCompuesto ComponerRptStockValorizado(const TParamStockValorizado& p, int* filas = nullptr);
TReporteCompuesto ComponerRptArticulosConInsumos(
    const QString& rubrosIN, const QString& rubrosTexto, int* articulos = nullptr);
TReporteCompuesto ComponerRptPreciosModificados(
    const TParamPreciosModificados& p, const QString& columnaPrecio, int* filas = nullptr);

void AbrirArticulosRptStockCritico(
    bool OrdenPorDescripcion, bool IncluyeStockCero, const QString& RubrosIN, const QString& RubrosTexto);
void AbrirArticulosRptStockValorizado(
    quint8 tipoPrecio, bool IncluyeStockCero, const QString& RubrosIN, const QString& RubrosTexto);
// "Seleccione un Orden de presentacion": orden is 1 code, 2 description, 3 value ascending,
// 4 descending, 0 when none was chosen or the dialog was cancelled. Returns the modal result.
int AbrirDlgOrderBy(const QString& caption, quint8& orden);
void AbrirArticulosRptArticulosConInsumos();
void AbrirArticulosRptPreciosModificados(bool PorDescripcion);
