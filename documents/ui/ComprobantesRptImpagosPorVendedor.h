#pragma once
// "Listado Comprobantes Impagos Por Vendedor": unpaid documents grouped by company or by seller,
// with each group's balance and the report's totals. Five entries ask their own questions and
// print the same report.

#include "DtModComprobantesImpagos.h"

#include <QString>
#include <functional>

struct TReporteCompuesto;

// Kinds, one company or company classes, dates.
void ImprimeImpagosPorVendedor();
// Kinds and dates; one group per seller.
void ImprimeImpagosAgrupadosPorVendedor();
// Dates, a seller (or a seller category), a company category, a zone and the order; sales kinds.
void ImprimeImpagosPorCategoria();
// One report per zone and seller with unpaid sales documents, previewed or printed directly.
void ImprimeImpagosPorZonas();
// The company's unpaid documents of the kinds; nothing for id 0 or no kinds.
void ImprimeImpagosPorVendedorEmpresa(int idEmpresa, const SetOfTipoComprobante& tipos);

// Lays the report out; `documentos` receives the number of documents listed (0: nothing to print).
TReporteCompuesto ComponerImpagos(const TParamImpagos& p, int* documentos = nullptr);

// Where reports printed without a preview go: unset, the report printer; set, a PDF file of the
// name it gives for each report (the printer's stand-in where there is none).
void SetDestinoPdfImpagos(std::function<QString()> archivo);
