#pragma once
// The grid-first shape of a listing report: its rows first in a grid on the report's form, from
// where the button "&Reporte [F7]" (or "&Imprimir [F7]") and the key F7 preview the printed
// report over the same rows, and "Exportar a Excel" writes the grid, without sum footers, to a
// spreadsheet named after the form's caption.

#include "qmkReporte.h"

#include <QDialog>
#include <functional>
#include <memory>

class QSqlQueryModel;
class QTableView;

// The rows of a query model in the query's own order, whatever order a grid shows them in.
std::unique_ptr<TFuenteReporte> FuenteDeConsultaModelo(QSqlQueryModel& modelo);

// Lays the printed report out over the rows it is given.
using TComponerReporteGrilla = std::function<TReporteCompuesto(TFuenteReporte& filas)>;

class TFrmReporteGrilla : public QDialog {
public:
    // The form takes the query over; captionBoton is "&Reporte [F7]" or "&Imprimir [F7]".
    TFrmReporteGrilla(const QString& caption, const QString& captionBoton, QSqlQueryModel* modelo,
        TComponerReporteGrilla componer, QWidget* padre = nullptr);
    ~TFrmReporteGrilla() override;

    QTableView* grilla() const { return m_grilla; }
    // The printed report over every row of the query, previewed.
    void previsualizar();
    // Asks for the file and writes the grid; false when cancelled or failed.
    bool exportar();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    QSqlQueryModel* m_modelo;
    QTableView* m_grilla;
    TComponerReporteGrilla m_componer;
};

// Shows the form modally and frees it. Without rows: "Consulta sin Resultado." and no form.
void MostrarReporteGrilla(const QString& caption, const QString& captionBoton, QSqlQueryModel* modelo,
    TComponerReporteGrilla componer);
