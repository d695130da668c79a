#pragma once
// "Datos de Puntos de Ventas": the points of sale of an own company, this workstation's default
// point of sale for each use, and the fiscal-printer settings and tools of the fiscal ones.

#include "Registros.h"

#include <QString>
#include <functional>

// The first-generation printers' wrapper, filled by the subsystem that drives them. Empty: the
// controller cannot be started, and its tools say so.
namespace GanchosImpFiscales1g {
extern std::function<bool(quint16 idPtoVta)> IniciarControladorFiscal;
// The closing of that kind (79 X, 80 Z) with the document that records it.
extern std::function<bool(quint8 tipo, TRComprobante& c)> RealizaCierreFiscal;
extern std::function<bool(QChar valor)> SetREImpresionXCancelacion;
extern std::function<bool(double limite)> SetLimiteConsFinal;
extern std::function<QString(int linea)> GetEncabezado;
extern std::function<bool(int linea, const QString& texto)> SetEncabezado;
} // namespace GanchosImpFiscales1g

// Shows the screen modally for the own company; editable lets points of sale be added, edited and
// deleted.
void AbrirPuntosDeVentasABM(bool editable, qint64 idEntidad);
