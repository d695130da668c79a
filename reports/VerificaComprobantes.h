#pragma once
// The check of the sales documents of one point of sale over a period: for each invoice type,
// whether its numbers run without going backwards, repeats or gaps (a gap filled by the type's
// debit or credit notes is no gap where they share the series), whether the dates follow the
// numbers, and which documents pass a maximum or fall short of a minimum amount. The findings are
// lines of the connection's table TMP_Comprobantes_Errores, in the order they were found.

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

struct TLineaVerifica {
    QString Concepto;
    bool EsTitulo = false;

    bool operator==(const TLineaVerifica&) const = default;
};

struct TDocVerifica {
    qint64 Numero = 0;
    QDate Fecha;
    QString NroLegal; // "0001-00000012"
    double Total = 0;
};

// The numbers in [desde, hasta] that exist at the point of sale as one of the types.
using TNumerosExistentes = std::function<QSet<qint64>(const QList<int>& tipos, qint64 desde, qint64 hasta)>;

// The credit-note and debit-note types that share an invoice type's series; none for the rest.
std::pair<int, int> TiposNotasDe(int tipoFactura);

// Checks one type's documents (in date, then number order) and appends its lines. The closing
// lines tell this type's own findings; faltantes grows by the missing numbers found.
void VerificarTipo(int tipo, const QString& nombreTipo, const QList<TDocVerifica>& docs, bool serieCompartida,
    const TNumerosExistentes& existentes, double minimo, double maximo, QList<TLineaVerifica>& lineas,
    int& faltantes);

struct TParamVerifica {
    QDate Desde;
    QDate Hasta;
    int IdPtoVta = 0;
    double Minimo = 0; // 0: not checked
    double Maximo = 0;
};

// The invoice types checked for the active own company: 14 alone under Monotributo, else 12, 13,
// 44 and 2.
QList<int> TiposAVerificar();

// Runs the whole check for the session's own company and branch and writes the lines into
// TMP_Comprobantes_Errores (dropped and made again). False when the database failed.
bool VerificarComprobantes(const TParamVerifica& p, int& faltantes);
