#pragma once
// The lines of the open editor's document as the user types them: a cell written on the current
// line, the line completed when the user leaves the column (the article looked up by code,
// extended code, supplier code or composite barcode and refused when inactive or not for sale or
// purchase, stock, packages, sales directives and the user's invoicing limit checked, the line
// numbered and the totals recomputed), the line limit and the lotes of a line. With no editor or
// draft open each procedure does nothing (and answers false, 0 or true for the checks that let
// the document go on).

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QDate>
#include <QVariant>
#include <QtGlobal>

struct TRArticulo;
class TEditorFacturador;

// The grid's columns by the lower-case name of their field.
namespace ColumnaRenglon {
inline const QString Codigo = QStringLiteral("codigoarticulo");
inline const QString Paquetes = QStringLiteral("paquetes");
inline const QString Cantidad = QStringLiteral("cantidad");
inline const QString Piezas = QStringLiteral("piezas");
inline const QString Descripcion = QStringLiteral("descripcion");
inline const QString Concepto = QStringLiteral("concepto");
inline const QString Marca = QStringLiteral("marca");
inline const QString Despacho = QStringLiteral("despacho");
inline const QString TieneVehiculo = QStringLiteral("tienevehiculo");
inline const QString TieneLote = QStringLiteral("tienelote");
inline const QString Observacion = QStringLiteral("observacion");
inline const QString PrecioUnitario = QStringLiteral("importepantallaunitario");
inline const QString PorcDescuento = QStringLiteral("porcdescuento");
inline const QString Importe = QStringLiteral("importepantalla");
} // namespace ColumnaRenglon

// The most lines the document may have: 30 for internal moves, the loaded print form's lines when
// that form does not continue on further pages, otherwise 512.
int LimiteRenglones();
// The draft's lines that are not deleted.
int CantidadRenglones();
// A new empty line appended and made the current one; false (nothing added) at the limit. A caller
// that knows how many live lines the draft has gives it, sparing their count. The statements in
// despues go after the insert in the same request (they find the new line by LAST_INSERT_ID()):
// false, with no current line, when any of them failed.
bool AgregarRenglon(int renglones = -1, const QString& despues = QString());
// The line's column takes the value as the user typed it; the current line is appended when there
// is none (false at the limit). The line's values before the first change are kept, so that a
// refused line goes back to them (CancelarEdicionRenglon).
bool EditarCeldaRenglon(const QString& campo, const QVariant& valor);
// The current line's typing undone: a line appended by it removed, the changed columns back.
void CancelarEdicionRenglon();
// The current line removed from the draft.
void BorrarRenglonActual();
// An article picked in a search: its id, code and description into the current line (appended when
// there is none), which counts as changed.
bool PonerArticuloEnRenglon(const TRArticulo& art);

// The character typed into a cell: a letter (accented ones too), digit or decimal separator marks
// the line as changed (and, with the branch's upper-case option, a lower-case letter or digit comes
// back upper case). False for any other character, which marks nothing.
bool CaracterRenglon(QChar& c);
// Completes the current line for the column being left (the editor's ColumnaRenglon).
void ProcesarColumnaRenglon();
void NumerarRenglon();
// False (after a message) when the document goes above the user's invoicing limit.
bool ChequearLimiteFacturacion();
// Whether the warehouse (0 for all) holds the quantity on top of what other open drafts of the
// own company take out; a shortage is an error box, a stock at or below the minimum a notice.
bool ChequearStockRenglon(int idArticulo, int idDeposito, double cantidad);
// False (after a message) when a line that needs lotes has none.
bool ChequearLotesAsignados();
bool TieneArticulosComprobante();
// Whether the user may go into the general discount of a started document (internal moves always):
// not without permission 8 (the check tells the user), not with the INI switch EsMolt, and for a
// sale not when a sales directive that denies discounts covers the company, seller, point of sale
// and the current line's article (it tells the user why).
bool PermiteDescuentoGeneral();

// A lote row and a serial-number row of a line.
struct TRLoteRenglon {
    qint64 Id = 0;
    qint64 IdLote = 0;
    QString Lote;
    QDate FVtoLote;
    QString Partida;
    QDate FVtoPartida;
};
struct TRSerieRenglon {
    qint64 Id = 0;
    qint64 IdLote = 0;
    qint64 IdLoteSerie = 0;
    QString NroSerie;
};
// The lotes and serial numbers of the current line (of the whole draft when there is no line).
void AbrirLotesRenglon(QList<TRLoteRenglon>& lotes, QList<TRSerieRenglon>& series);
// The current line's lotes and serial numbers replaced by the listed ones (ids joined by commas,
// as the pickers give them). A list that is not made of whole numbers is refused with a message and
// changes nothing.
bool AsignarLotesRenglon(const QString& idsLotes, const QString& idsSeries);

// A comma list of ids as pickers give it, as numbers; false when any part is not a whole number.
bool ParsearListaIds(const QString& texto, QList<qint64>& ids);

// The fields the lines grid shows and consults, in this order: the line's id first, then the
// grid's columns, then what its menus need.
const QStringList& CamposRenglonGrilla();
// The draft's live lines in the grid's order, with those fields.
bool LeerRenglonesGrilla(QList<QVariantList>& filas);
