#pragma once
// A company's commission and discount percentage per letter ("Cod" A to Z, and '-' for discounts),
// kept as history: a change deactivates the letter's active row and adds a new active one stamped
// with the server's date and time and the session user.

#include "Registros.h"

#include <QString>

class QSqlQueryModel;

enum class TTablaPorcentajes { Comisiones, Descuentos };

// The company's active rows: key, Cod, %, Fecha, Usuario, ordered by letter.
bool AbrirPorcentajesEmpresa(TTablaPorcentajes tabla, int idEmpresa, QSqlQueryModel* modelo);
// The letters offered: commissions without '-', discounts with it. Column 0 the letter, 1 its name.
bool AbrirLetrasPorcentajes(TTablaPorcentajes tabla, QSqlQueryModel* modelo);
// The letter's active percentage; 0 (existe false) when the company has none.
double PorcentajeActivoEmpresa(TTablaPorcentajes tabla, int idEmpresa, const QString& letra, bool* existe = nullptr);

enum class TGrabacionPorcentaje { SinCambios, Grabado, Fallo };
// Records the letter's percentage. The same value as the active row, or 0 for a letter without
// one, writes nothing. Otherwise one transaction deactivates the active row (held FOR UPDATE, as
// is the company's row, so two saves never leave two active rows) and inserts the new one.
TGrabacionPorcentaje GrabarPorcentajeEmpresa(
    TTablaPorcentajes tabla, const TREmpresa& e, const QString& letra, double valor);
