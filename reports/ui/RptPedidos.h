#pragma once
// Order lines with delivered and pending quantities: those of a company and those of an article,
// for sales orders (6) or purchase orders (10).

#include "RptPedidosSQL.h"
#include "qmkReporte.h"

void AbrirRptArticulosPedidosDeEmpresa(quint8 tipo);
void AbrirRptArticulosPedidosDeUnArticulo(quint8 tipo);

TReporteCompuesto ComponerPedidosDeEmpresa(const TParamPedidos& p, int* filas);
TReporteCompuesto ComponerPedidosDeUnArticulo(const TParamPedidos& p, int* filas);
