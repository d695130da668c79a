#pragma once
// The open editor's export data: the draft's export row (destination, language, incoterms, shipment
// permit and free texts) and the two header columns the export dialog edits with it, the concept
// and the document's rate. The lists the dialog offers come from the tax agency's tables.

#include "DatosEntidades.h"

#include <QList>
#include <QString>

struct TRDatosExportacion {
    int IdDestinoCmp = 225;
    int IdIdioma = 1;
    QString IncoTerms = QStringLiteral("FOB");
    QString DetalleIncoTerms;
    bool Ape = false;
    QString OtrosDatosComerciales;
    QString OtrosDatosGenerales;
    // Header columns.
    int IdConcepto = 0;
    double CotizacionDivisaComprobante = 0;
};

// The draft has an export row.
bool TieneDatosExportacion();
// The draft's export data; without a row, what a new one proposes (destination 225, language 1,
// "FOB", no shipment permit) with the header's concept and rate.
TRDatosExportacion LeerDatosExportacion();
// The row written (added when the draft has none) and the header's concept and rate, as one unit.
bool GrabarDatosExportacion(const TRDatosExportacion& d);

// The dialog's lists: languages, destination countries (by name), concepts and incoterms (by their
// three-letter code).
QList<TRItemLista> ListaIdiomasExportacion();
QList<TRItemLista> ListaPaisesExportacion();
QList<TRItemLista> ListaConceptosExportacion();
struct TRIncoterm {
    QString Codigo;
    QString Descripcion;
};
QList<TRIncoterm> ListaIncoterms();
