#pragma once
// The active period of new documents: each own company may keep the dates of new documents within
// a window around the server's today (months back and ahead, or the current month only). The
// window is off until it is switched on for the company (ComprobantesPeriodoActivoDatos, one row
// per own company).
//
// Screens ask ChkPeriodoActivo with the date typed before they open their save transaction: its
// boxes and its question must never wait while rows are locked.

#include <QDate>
#include <QtGlobal>

// Whether a new document of the active own company may carry the date. An empty date passes, and
// so does any date while the company has no row (which is then made) or its window is off. A date
// outside the window shows "El Comprobante que desea dar de alta, se encuentra fuera del rango de
// tiempo establecido"; an administrator (profile 1) is then asked to confirm it, and the answer
// is the result; anybody else gets false.
bool ChkPeriodoActivo(const QDate& fecha);

// Makes sure the own company has its row, with the defaults: off, 2 months back, 2 ahead.
void CreaPeriodoActivoEntidad(qint64 idEntidad);

// The settings row of the active own company, as its settings screen edits it.
struct TRPeriodoActivoDatos {
    qint64 IdCompsPeriodoActDato = 0;
    bool SoloMesEnCurso = false;
    int MesesAtras = 2;
    int MesesAdelante = 2;
    bool Activo = false;
};

// Reads the active own company's row (not deleted); false when there is none or the read failed.
bool LeePeriodoActivoDatos(TRPeriodoActivoDatos& datos);
// Writes the row back by its key; false when the write failed.
bool GrabaPeriodoActivoDatos(const TRPeriodoActivoDatos& datos);
