#pragma once
// The screens of the Impuestos menu that list one regime's movements for a period, print them and
// write the file the agency's import program reads. A screen states its title, its query, its
// columns and its file; this unit does the rest: the period dialog, the grid with its total, the
// printed list (the common page header, page and final totals), the spreadsheet export and the
// file through the agency-file writer (Windows-1252, CR LF, an existing file refused).

#include "qmkReporte.h"

#include <QDate>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <functional>

class QSqlQuery;
class QWidget;

// How the screen takes its period.
enum class TPeriodoImpuesto {
    FechaDesdeHasta, // the date-range dialog (AbrirFechaDesdeHasta) titled with the screen's title
    Periodo, // month, year and fortnight (AbrirDlgPeriodo)
};

struct TPantallaImpuesto {
    QString titulo; // window, report and dialog title
    QString objeto; // the window's object name (captures, tests)
    TPeriodoImpuesto periodo = TPeriodoImpuesto::FechaDesdeHasta;
    QString tituloPeriodo; // the period dialog's title; empty: the screen's title
    QString tituloReporte; // the printed list's title; empty: the screen's title

    // The query for the period: the columns shown and, for a screen with a file, `LineaAExportar`
    // (the finished line) and `CrtExp` (its length). Literals reach it only through the builders.
    std::function<QString(const QDate& desde, const QDate& hasta)> sql;
    // Grid and report columns (`totaliza` columns get page and final totals in the report).
    QList<TColumnaReporte> columnas;
    // The column summed into the screen's total ("Total:"); empty for none.
    QString columnaTotal;
    QString textoTotal = QStringLiteral("Total: ");
    QPageLayout::Orientation orientacion = QPageLayout::Portrait;

    // The proposed file name for the period; unset: the screen writes no file.
    std::function<QString(const QDate& desde, const QDate& hasta)> nombreArchivo;
    // Checks the rows before the file is written (message shown by it); false writes nothing.
    std::function<bool(QSqlQuery& filas, QWidget* padre)> verificar;
    // A file built in code rather than from `LineaAExportar`: one text per line (CR LF added),
    // written whole; an existing file is replaced only after the user confirmed it in the dialog.
    std::function<QStringList(QSqlQuery& filas)> lineas;

    // The gross-income shape: "&Imprimir [F7]" and "Exportar a Excel" instead of "&Reporte".
    bool conExcel = false;
    // A double click on a row (the row's query position is current in `filas`).
    std::function<void(QSqlQuery& filas, QWidget* padre)> dobleClic;
};

// Asks the period and shows the screen modally; false when the period was cancelled.
bool AbrirPantallaImpuesto(const TPantallaImpuesto& pantalla);
// The same on a period already chosen (what the entry does after the dialog).
bool AbrirPantallaImpuestoPeriodo(const TPantallaImpuesto& pantalla, const QDate& desde, const QDate& hasta);

// The printed list of the screen's rows, laid out (titles, common header, totals).
TReporteCompuesto ComponerReporteImpuesto(
    const TPantallaImpuesto& pantalla, const QDate& desde, const QDate& hasta, QSqlQuery& filas);

// The file of the screen's rows for the period, written to `archivo` without dialogs (the
// "&Generar Archivo" button after the save dialog): false and the writer's box when the file
// exists (LineaAExportar) or a check refused the rows.
bool GenerarArchivoImpuesto(
    const TPantallaImpuesto& pantalla, QSqlQuery& filas, const QString& archivo, QWidget* padre = nullptr);

namespace GanchosPantallaImpuesto {
// The save dialog: the proposed name in, the chosen one out (empty: cancelled). Tests answer it.
extern std::function<QString(QWidget* padre, const QString& titulo, const QString& propuesto)> elegirArchivo;
}
