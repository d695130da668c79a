#pragma once
// "Centro de Costos - Conceptos": the cost-centre concepts of the active own company and their
// sub-concepts, kept here and picked here; and the dialog that edits one of them.

#include <QString>
#include <QtGlobal>

// The concepts screen (modal).
void AbrirCentroDeCostosCptosABM();
// The same screen as a picker: the given pair is shown first; on 1 the current concept and
// sub-concept (0 when the concept has none), otherwise both 0.
int SeleccionarCentroDeCostos(qint64& idCCCpto, qint64& idSubCCCpto);
// "Concepto de Centro de Costos": on 1 the four values as edited.
int EditarConceptoCentroDeCostos(
    const QString& Caption, QString& Codigo, QString& Descripcion, bool& ChequearLimite, double& Limite);
