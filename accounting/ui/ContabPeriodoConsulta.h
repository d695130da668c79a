#pragma once
// What the accounting queries share. The period band: "Fecha desde : " / " Hasta : " as read-only texts, a
// button that opens "Movimientos entre Fechas" and one that goes back to the fiscal year's dates.
// New dates are taken only when both lie in the active fiscal year.

#include <QDate>
#include <QSqlQueryModel>
#include <QWidget>

class QLineEdit;
class QTableView;
struct TReporte;

class TPeriodoConsultaContab : public QWidget {
public:
    explicit TPeriodoConsultaContab(QWidget* padre);

    QDate FDesde;
    QDate FHasta;

    // The active fiscal year's first and last date.
    void fechasDelEjercicio();
    // "Período : " from " hasta " to, or "sin Período" when neither date is set.
    QString textoPeriodo() const;

private:
    void mostrar();
    void elegir();

    QLineEdit* m_desde;
    QLineEdit* m_hasta;
};

// A query whose CodCuenta column shows the code through the own company's account mask.
class TModeloCuentasContab : public QSqlQueryModel {
public:
    using QSqlQueryModel::QSqlQueryModel;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
};

// Titles the grid's columns by field name (field, title); the fields not named are hidden.
void MostrarColumnasContab(
    QTableView* grilla, QSqlQueryModel* q, const QList<std::pair<QString, QString>>& titulos);

// The heading of an accounting report: the common page header, the title line, "Ejercicio" and
// the active year above the columns, and the column titles (text, x, right-aligned).
void EncabezadoReporteContab(
    TReporte& r, const QString& titulo, const QList<std::tuple<QString, qreal, bool>>& columnas);
