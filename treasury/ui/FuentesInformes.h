#pragma once
// Row sources the treasury reports share: the rows of a loaded query model by field name, and a
// source that counts the rows the report read.

#include "qmkReporte.h"

class QSqlQueryModel;

// The model's rows in its order; the columns are the query's field names (not the grid's titles).
std::unique_ptr<TFuenteReporte> FuenteDeModeloSQL(const QSqlQueryModel& modelo);

class FuenteContada final : public TFuenteReporte {
public:
    explicit FuenteContada(TFuenteReporte& f)
        : m_f(f)
    {
    }
    QStringList Columnas() const override { return m_f.Columnas(); }
    bool Siguiente() override
    {
        const bool hay = m_f.Siguiente();
        cantidad += hay ? 1 : 0;
        return hay;
    }
    QVariant Valor(int c) const override { return m_f.Valor(c); }
    int cantidad = 0;

private:
    TFuenteReporte& m_f;
};
