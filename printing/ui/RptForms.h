#pragma once
// The print-form renderer: the loaded form and the catalogue's current values laid out as report
// pages, then printed, previewed or written to PDF through the report engine's one painting route.
//
// Every element of the form keeps its place on every page; only the line fields move on from page
// to page (rows per page at a time) on a form whose lines continue, and the copy name, page number
// and totals follow the page.

#include "qmkReporte.h"

#include <QImage>
#include <QPageSize>
#include <QString>
#include <QtGlobal>

// The form file's paper (a Windows paper code) as the printer and the preview take it; 0 and the
// codes Qt does not know give A4. The form's own size is used for a custom paper.
QPageSize PapelFormulario(quint8 codigoWindows, quint16 ancho, quint16 alto);
// A PDF keeps Letter, Legal, A3, A4 and A5; any other paper becomes A4.
QPageSize PapelPdf(const std::optional<QPageSize>& papel);

// Lays the loaded form out. `zoom` is the percentage applied to every position and font;
// `ceroSiVacio` prints line amounts that are zero. A form with continued lines gives one page per
// rows per page of its fullest line field (none when it has no lines); any other form one page.
// Pictures are looked up beside `archivoFrm`.
TReporteCompuesto ComponerFormulario(const QString& archivoFrm, int zoom, bool ceroSiVacio);

// Loads the form file and prints it: to the PDF file when one is named (with the preview after it
// when asked), otherwise to the preview or to the printer at that position of the system's list.
// With no PDF, no preview and 0 copies the preview is shown. `multiFormulario` is taken from the
// form itself; PDF files always carry their fonts.
void ImprimeFormulario(const QString& titulo, const QString& archivoFrm, const QString& archivoPdf,
    bool previsualizar, bool multiFormulario, bool embeberFuentes, quint8 copias, quint8 impresora);

// Any report of the program to a PDF file with the form's paper rules. False for no report, an
// empty name or a folder that does not exist; otherwise whether the file exists afterwards.
bool GuardaReportePDF(const TReporteCompuesto* reporte, const QString& archivo);

// A 105-pixel square picture of the QR code of the text (level L, one module of quiet zone), for
// screens that show it; an empty text leaves the picture as it was.
void GeneraBitmapQR(const QString& texto, QImage& imagen);
