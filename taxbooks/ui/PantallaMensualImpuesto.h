#pragma once
// The Impuestos screens that take their month on the screen itself: the kind of operation and the
// other choices in combo boxes, month and year, the fortnights where the regime has them,
// "Consultar", the grid with its total, and the buttons of the file, the spreadsheet and the
// printed list. The save dialog is the Impuestos screens' one (GanchosPantallaImpuesto); an
// existing file is replaced only after the user confirmed it there.

#include "qmkReporte.h"

#include <QByteArray>
#include <QDate>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QSqlQuery;
class QWidget;

// What the user chose when "Consultar" ran.
struct TSeleccionMensual {
    QList<int> opciones; // the index of each combo of the screen
    int mes = 1;
    QString anio; // as typed
    QDate desde;
    QDate hasta;
    QString ptosVta; // the points of sale ticked, ids joined by ","; empty for all
};

// How the fortnights are offered.
enum class TQuincenasMensual {
    Ninguna, // the whole month
    Casillas, // "1er. Quincena" and "2da. Quincena" check boxes, both ticked (both or neither: the month)
    Opciones, // "Periodo :" "Quincenal"/"Mensual" and two radio buttons, none chosen at first
    Radios, // "1er. Quincena" (chosen) and "2da. Quincena" radio buttons: always one fortnight
};

struct TComboMensual {
    QString etiqueta; // "Tipo de Operación :"
    QString objeto;
    QStringList items;
    int inicial = 0;
};

struct TPantallaMensual {
    QString titulo;
    QString objeto;
    QList<TComboMensual> combos;
    // Runs when a combo changes (enables or sets the others).
    std::function<void(const QList<QComboBox*>& combos)> alCambiarCombo;
    TQuincenasMensual quincenas = TQuincenasMensual::Ninguna;
    bool mesAnterior = false; // starts at the month before today's (else today's)
    int primerAnio = 1980;
    // "Todos los Puntos de Ventas" and the list of the company's points of sale the user may see.
    bool conPuntosDeVenta = false;

    // The rows for the choice (it may build a session table first); empty when that failed.
    std::function<QString(const TSeleccionMensual& s)> sql;
    QList<TColumnaReporte> columnas;
    QString columnaTotal;
    // The caption before the row count at the foot ("Operaciones mostrados : "); empty for none.
    QString textoCantidad;
    // Shown as information when "Consultar" finds no row.
    std::function<QString(const TSeleccionMensual& s)> sinFilas;

    // The file: its caption, its bytes from the rows (false: a record failed, nothing is
    // written) and its proposed name (empty: nothing is written); empty bytes write nothing.
    QString textoArchivo;
    std::function<bool(QSqlQuery& filas, const TSeleccionMensual& s, QByteArray& bytes)> archivo;
    std::function<QString(const TSeleccionMensual& s)> nombreArchivo;
    QString avisoArchivo; // information after the file was written; empty for none
    // The file is the rows' `LineaAExportar` (ExportarCampoATxt: an existing file is refused)
    // instead of the bytes of `archivo`.
    bool archivoPorCampo = false;
    // Before the file is written, with the chosen name; false writes nothing.
    std::function<bool(const QString& archivo)> confirmarArchivo;
    // After the file was written (packing it, say); false: the notice is not shown.
    std::function<bool(const QString& archivo)> trasArchivo;

    // "Exportar a Excel" with the proposed name; unset: no button.
    std::function<QString(const TSeleccionMensual& s)> nombreExcel;
    bool excelConSumas = false;

    // The printed list: its caption and the laid-out report; unset: no button.
    QString textoReporte = QStringLiteral("&Reporte");
    std::function<TReporteCompuesto(QSqlQuery& filas, const TSeleccionMensual& s)> reporte;
    QPageLayout::Orientation orientacion = QPageLayout::Portrait;
};

// Shows the screen modally; a second opening while it is shown is refused.
void AbrirPantallaMensual(const TPantallaMensual& pantalla);

// The grid of the national withholdings and Misiones screens: date, document, (regime,) concept,
// rate, base and amount, the amount summed; and their message without rows.
QList<TColumnaReporte> ColumnasOtrosTributosMensual(bool conRegimen);
QString SinOperacionesMensual(const TSeleccionMensual& s);

// A plain list of the rows with the common page header and final totals.
TReporteCompuesto ReporteMensualListado(
    const TPantallaMensual& pantalla, const QString& titulo, QSqlQuery& filas);
