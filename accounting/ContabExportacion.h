#pragma once
// Journal entries handed to an outside accounting program as two fixed-width files of
// Windows-1252 records ended by CR LF: one header record per entry ("<empresa> Asientos1.exp",
// 133 characters) and one record per entry line ("<empresa> Asientos2.exp", 294 characters).
// Both files are appended to, and both change together or neither does.

#include "DtModContab.h"

#include <QByteArray>
#include <QString>

// The codes the outside program knows this own company (4 characters) and its importing user (up
// to 17) by: settings of the own company's accounting row.
struct TCodigosExportacion {
    QString empresa;
    QString usuario;
    bool completos() const { return !empresa.trimmed().isEmpty() && !usuario.trimmed().isEmpty(); }
};
TCodigosExportacion CodigosExportacionAsientos();
bool GrabarCodigosExportacionAsientos(const TCodigosExportacion& c);
// The message shown while either code is empty.
QString MsjFaltanCodigosExportacion();

// An amount as the files want it: its shortest decimal text, "." as separator, at most 15
// significant digits, never in exponent form.
QString TextoImporteExportacion(double valor);

// The records, without line end.
QString RegistroCabeceraExportacion(const TCodigosExportacion& c, const TRAsiento& a);
QString RegistroDetalleExportacion(const TCodigosExportacion& c, const TRAsiento& a, int linea,
    const TRAsientoDetalle& d, const QString& codigoCuenta);

// The records of the listed entries (ids joined by ","), in ascending id order, each ended by CR
// LF. False, with nothing built, when an entry cannot be read or a record does not fit its length.
bool ArmarExportacionAsientos(
    const QString& idsAsientos, const TCodigosExportacion& c, QByteArray& cabeceras, QByteArray& detalles);

QString NombreArchivoCabecerasExportacion(const QString& empresa);
QString NombreArchivoDetallesExportacion(const QString& empresa);

// Appends the headers to one file and the lines to the other, creating them when missing. Both are
// written in full beside the originals first and take their place only when both are complete;
// false (error says why) leaves both files as they were.
bool AgregarExportacionAsientos(const QString& archivoCabeceras, const QString& archivoDetalles,
    const QByteArray& cabeceras, const QByteArray& detalles, QString& error);
