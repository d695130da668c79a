#pragma once
// The variables of the prints that are not a saved sales document: a production order, an own
// cheque and a letter to a company. Each prepares the catalogue and, for the first two, loads the
// document form of its point of sale; the renderer is left to the caller (ImprimeVarias.h).

#include "Registros.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

// What the preparation left for the caller.
enum class TPreparacionImpresion : quint8 {
    // Nothing to print: the data module and the loaded-form state stay as they are.
    Detener,
    // The form did not load (the loader has said why): nothing is printed, the state is cleared.
    SinFormulario,
    // The variables are set and the form is loaded: render it, then clear the state.
    Imprimir,
};

// The rows of one statement of the print data (its component named as in the statement's dump);
// none when it fails, which the query wrapper has reported.
QList<QSqlRecord> FilasImpresion(const QStringList& sql, const QString& componente);

// A comma list of ids as the prints take it from their callers, rebuilt from the integers it holds
// ("3,7,12"); an empty or blank text gives an empty list, and anything that is not a list of
// integers gives nothing, so that it never reaches a statement.
std::optional<QString> ListaIdsEnteros(const QString& ids);
// The same, with the error message when the text is refused.
std::optional<QString> ListaIdsEnterosOAviso(const QString& ids);

// The plain text of a quantity as a text variable shows it: no grouping, only the decimals it has.
QString TextoCantidadImpresion(double valor);

// The production order of the production document: its header and lines, then its articles, each
// followed by its inputs (one leading "-" per level) on the common generic lines. Stops when the
// document has no production row or no live article row. The title is the type's name, the legal
// number and the date "dd-mm-yy".
TPreparacionImpresion PreparaOrdenProduccion(int idComprobante, QString& titulo);

// The own cheque on the form of type 96 of its point of sale; stops for id 0 or a cheque that cannot
// be read. The title is "Cheque", the internal number and the issue date "dd-mm-yy".
TPreparacionImpresion PreparaChequePropio(int idCheque, QString& titulo);

// The letter to the document's company, with the delivery place's address instead of the
// company's when a place is given; the caller has loaded the letter form. Returns the title.
QString PreparaCarta(const TRComprobante& c, const TRLugarEntrega& lugar, quint8 carta);
