#pragma once
// What the printed VAT book reads of the selection in TmpCompLIVA: its lines in the book's order
// (consecutive small sales to anonymous final consumers optionally folded into one line), the
// page titles, and the summaries by VAT condition and by province.

#include "LibroIVA.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <array>

// One printed line: a document, or a run of consecutive documents printed as one.
struct TLineaLIVA {
    qint64 IdComprobante = 0;
    bool Anulado = false;
    int Documentos = 1; // documents the line stands for
    // The value of each format column's field, by column, up to the last column read (null where
    // the column has no field the table has). A book keeps a line per document: a line holds no
    // room for the columns after those.
    QList<QVariant> Valores;

    QVariant Valor(int columna) const { return Valores.value(columna); }
    // What the line adds to a totalled column: 0 for an annulled document, the run's sum for a
    // grouped line (which holds the sums as its values).
    double Total(int columna) const { return Anulado ? 0 : Valores.value(columna).toDouble(); }
};

// A document opens a run when it is not the last row, not annulled, a ticket, invoice B, invoice C
// or fiscal invoice B without CUIT to a final consumer, for at most 1000.
struct TDocumentoGrupoLIVA {
    int Tipo = 0;
    int Estado = 0;
    int CondIva = 0;
    QString Cuit;
    double Total = 0;
    QString PtoVta;
    QDate Fecha;
    qint64 Numero = 0;
};
bool AbreGrupoLIVA(const TDocumentoGrupoLIVA& d);
// The next document continues the run of the previous one.
bool SigueGrupoLIVA(const TDocumentoGrupoLIVA& anterior, const TDocumentoGrupoLIVA& siguiente);

// The book's lines in order; a row repeating the previous row's document is left out. False (after
// reporting) when the table cannot be read.
bool LeerLineasLibroIVA(const TFormatoLIVA& formato, bool agrupar, QList<TLineaLIVA>& lineas);

// The page titles of a run: the company, the branch's titles and address, the report title, the
// listing date, and the first page number (the next page when numbering is consecutive, else 1).
TTitulosLIVA TitulosLibroIVA(const TFormatoLIVA& formato, TClaseLIva clase, const QDate& desde, const QDate& hasta,
    const QDate& listado, const QString& provincia, bool consecutiva, int proximaPagina);

// One summary line: its name and the sums of the columns it has, by field name.
struct TResumenLIVA {
    QString Nombre;
    QHash<QString, double> Sumas;
};
// Over the book's documents that are neither annulled nor deleted.
QList<TResumenLIVA> ResumenCondIVALibroIVA();
QList<TResumenLIVA> ResumenProvinciasLibroIVA();
