#pragma once
// The hand-in of an authorised electronic invoice to PAMI: four fixed-width text files in the tax
// agency's duplicate-record layout (CABECERA, ALICUOTAS, VENTAS, DETALLE) and the invoice's PDF, in
// a folder of their own under "ComprobantesPAMI". The services are invoiced as VAT-exempt: totals
// go to the exempt-operation fields and every VAT amount is written as zero.
//
// Each file is written whole, in Windows-1252 with CR LF between records and after the last one;
// exporting a document again replaces its files with the same bytes.

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace GanchosPAMI {
// Writes the document's PDF (its print form, lines in the branch's order) to the file; false when
// it could not. Empty: no PDF is made.
extern std::function<bool(int idComprobante, const QString& archivoPdf)> generarPdf;
} // namespace GanchosPAMI

// ---- Field formats ------------------------------------------------------------------------------

// N(w): the digits of the value, left-padded with "0"; a longer value keeps its first w.
QString PamiN(const QString& valor, int ancho);
QString PamiN(qint64 valor, int ancho);
// A(w): right-padded with blanks (cut when longer), in capitals.
QString PamiA(const QString& texto, int ancho);
// I15 / I16: cut (not rounded) to cents, zero-padded; a negative amount is "-" and w-1 digits.
QString PamiImporte(double valor, int ancho);
// T10: the rate with 6 decimals, zero-padded to 10 ("-" and 9 digits when negative).
QString PamiCotizacion(double valor);
// The quantity with 5 decimals, zero-padded to 12.
QString PamiCantidad(double valor);
// "PES", "DOL", "060"; the letter itself for any other currency.
QString PamiMoneda(QChar divisa);

// ---- Records ------------------------------------------------------------------------------------

struct TLineaPAMI {
    double cantidad = 0;
    double precio = 0;
    double importeIva = 0;
    QString descripcion;
};

// What the records take of one stored document.
struct TDatosPAMI {
    QDate fecha;
    int tipoAfip = 0;
    QString nroPtoVta;
    QString nroComprobante;
    int tipoDocEmpresa = 0;
    QString cuitEmpresa;
    QString nombreEmpresa;
    double total = 0; // cut to cents; for credit notes its absolute value
    int condIva = 0;
    QChar divisa = u'P';
    double cotizacion = 1;
    QString caie;
    QDate caieVto;
    QString cuitPropio;
    int tasasIva = 0; // VAT rows of the document
    QList<TLineaPAMI> lineas;
};

struct TTextosPAMI {
    QString cabecera;
    QString alicuotas;
    QString ventas;
    QString detalle;
};

TTextosPAMI TextosPAMI(const TDatosPAMI& d);
// B: own tax id digits, "_", kind (2), "_", point of sale (4), "_", number (8): digits and "_" only.
QString NombreBasePAMI(const TDatosPAMI& d);

// Reads the document; false when it does not exist.
bool LeerDatosPAMI(int idComprobante, TDatosPAMI& d);
// Writes the four files into raiz/ComprobantesPAMI/B (created when missing); carpeta gets that
// folder. False, with the reason shown, when a folder or file could not be written.
bool EscribirArchivosPAMI(const TDatosPAMI& d, const QString& raiz, QString& carpeta);

// The whole export into the workstation's default folder; the success box only when the four files
// and the PDF are there.
void ExportarComprobantePAMI(int idComprobante);
