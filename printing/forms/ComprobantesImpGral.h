#pragma once
// Choosing and loading the print form of a print: a document's form by its point of sale, paper
// type, document type and variant (electronic, by concept, withholding certificate number), and
// the letters, label sheets and special forms by number or code. The forms folder's Forms.ini
// names the files; the loaded form then sits in the form buffer (qmkForms.h).

#include <QString>
#include <QtGlobal>

// Whether the last load succeeded; every load clears it first.
extern bool FormularioCargado;
// The most lines a document may have to fit the last loaded document form: its rows per page, or
// 127 for a form whose lines continue on further pages. The document editor limits lines with it.
extern quint16 CantMaxRenglones;
// The full name of the last form tried (empty when a document form was not found).
extern QString ArchivoFormularioCargado;

// The document form; false, silently, for a type that is not printable, and with a message when
// the form file is missing or cannot be read.
bool CargaFormularioImpresion(bool electronico, bool concepto, int idPtoVta, quint8 tipo, quint8 variante);
// Letters, labels and special forms (780 AFIP form 799, 781 the CAE check sheet, 900 the ARBA COT
// transport document) come from the general forms folder only.
bool CargaFormularioCarta(int carta);
bool CargaFormularioEtiqueta(int etiqueta);
bool CargaFormularioEspecial(int codigo);
