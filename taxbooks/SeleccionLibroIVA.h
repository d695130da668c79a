#pragma once
// The documents of one VAT book: the session table TmpCompLIVA built from Facturas for a class,
// a period by VAT-book date, points of sale and province, adjusted and converted into the branch's
// currency as the book prints it.

#include "LibroIVA.h"
#include "qmkRConj.h"

#include <QDate>
#include <QString>

struct TParamsSeleccionLIVA {
    TClaseLIva Clase = LIvaVentas;
    qint64 IdFormato = 0;
    QString PtosVta; // ids joined by ","; empty for all
    QDate Desde;
    QDate Hasta;
    bool PorProvincia = false;
    int IdProvincia = 0;
    bool OrdenPorTipo = false;
    bool SoloAutorizados = true;
    // Branch switches, read from the active branch by the screens.
    bool IncluyeCierresZ = false;
    bool IncluyeRetenciones = false;
    // The branch's currency and its rate: every amount of a document in another currency is
    // converted into it (the document's rate over the branch's). A rate of 0 converts nothing.
    QChar DivisaSucursal = u'P';
    double CotizacionSucursal = 0;
};

// The document kinds of the book's class.
SetOfTipoComprobante TiposComprobantesLibroIVA(TClaseLIva clase, bool cierresZ, bool retenciones);

// The point-of-sale text as an IN list of integers ("3,7"): each id parsed, so nothing else of the
// text reaches the statement. False for a text that is not such a list.
bool ListaPtosVtaLibroIVA(const QString& texto, QString& lista);

// The rate and other-tax amounts per document either from grouped joins over the document's rows
// (how the book is built) or from the per-document stored functions (kept to check the first
// against).
enum class TFormaSeleccionLIVA { Agrupada, Funciones };

// Builds TmpCompLIVA on the program's connection, its amounts adjusted and converted into the
// branch's currency; the number of rows, -1 on a failure (reported).
int ArmarTmpCompLIVA(
    const TParamsSeleccionLIVA& p, TFormaSeleccionLIVA forma = TFormaSeleccionLIVA::Agrupada);
void BorrarTmpCompLIVA();

// The columns TmpCompLIVA has (after ArmarTmpCompLIVA).
QStringList ColumnasTmpCompLIVA();
// The book's rows as the spreadsheet shows them: for each format column with a field, the field
// under its title kept to letters, digits, "-" and "_" and without blanks. Only fields the table
// has reach the statement; a field it lacks gives an empty column, as the printed book shows it.
QString ConsultaExcelLibroIVA(const TFormatoLIVA& formato, const QStringList& columnasTabla);
// The format's title with its variables replaced, and the province when the book is by province.
QString TituloLibroIVA(const QString& titulo, const QDate& desde, const QDate& hasta, TClaseLIva clase,
    const QString& provincia = QString());

// ---- What the settings dialog offers ----

struct TOpcionLIVA {
    int Id = 0;
    QString Texto;
    QString Nro;
};
// Provinces in their order (id 0 included: the dialog offers it, the run over all skips it).
QList<TOpcionLIVA> ProvinciasLibroIVA();
// The points of sale of the active company the user may see, by number.
QList<TOpcionLIVA> PtosVtaLibroIVA();

// Settings of the active branch.
struct TSucursalLIVA {
    int ProximaHojaVentas = 1;
    int ProximaHojaCompras = 1;
    bool PaginasCorrelativas = false;
    bool IncluyeCierresZ = false;
    bool IncluyeRetenciones = false;
    // The branch's currency and its rate: every amount of a document in another currency is
    // converted into it (the document's rate over the branch's). A rate of 0 converts nothing.
    QChar DivisaSucursal = u'P';
    double CotizacionSucursal = 0;
};
TSucursalLIVA LeerSucursalLIVA();
bool GrabarSucursalLIVA(const TSucursalLIVA& s);
