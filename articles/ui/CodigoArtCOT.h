#pragma once
// "ARBA - NOMENCLADOR DE RUBROS/CAPITULOS": the product nomenclator of the provincial transport
// permit, to choose the final code an article travels with.

#include <QList>
#include <QString>
#include <functional>

// One row of the nomenclator. Codes are hierarchical: 6 characters make a final code, shorter
// ones are chapters and headings.
struct TRNomencladorCOT {
    QString CodNomenclador;
    QString Descripcion;
};

// The length of a final code.
constexpr int kLargoCodigoFinalCOT = 6;

namespace GanchosCodigoArtCOT {
// The nomenclator as the transport-permit module holds it, in its order. Empty: the list is empty.
extern std::function<QList<TRNomencladorCOT>()> nomenclador;
} // namespace GanchosCodigoArtCOT

// Opens on the row of Codigo when it is listed. On OK Codigo and Descripcion are the chosen final
// code's. Returns the modal result.
int AbrirCodigoArtCOT(QString& Codigo, QString& Descripcion);
