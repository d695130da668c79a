#pragma once
// The withholdings and perceptions file of the national withholdings application: 159-character
// records of income-tax and VAT perceptions and withholdings of a month or a fortnight, amounts
// with "," filled with blanks.

#include "ArchivosAgentes.h"

#include <QSqlQuery>

enum class TRegimenSicore { Ganancias, IVA };
enum class TOperacionSicore { Percepciones, Retenciones };
enum class TMetodoSicore { Sufridas, Practicadas };

struct TCodigosSicore {
    QString impuesto;
    QString regimen;
};
TCodigosSicore CodigosSicore(TRegimenSicore regimen, TOperacionSicore op);

QString SqlSicore(TRegimenSicore regimen, TOperacionSicore op, TMetodoSicore metodo, const QDate& desde,
    const QDate& hasta);

const DisenoRegistro& DisenoSicorePercepcion(); // 159 characters
const DisenoRegistro& DisenoSicoreRetencion(); // 159 characters

// The perception of the document d; a sale credit note's base is its perceived amount.
bool AgregarPercepcionSicore(
    const TCodigosSicore& codigos, const TROtrosTributos& ot, const TRComprobante& d, TArchivoFijo& archivo);
// The withholding of the document d certified by c; tipoDocEmpresa stands in when c has no
// document type.
bool AgregarRetencionSicore(const TCodigosSicore& codigos, const TROtrosTributos& ot, const TRComprobante& d,
    const TRComprobante& c, int tipoDocEmpresa, TArchivoFijo& archivo);

// Every row whose documents can be read (the others are skipped).
bool ArmarArchivoSicore(TRegimenSicore regimen, TOperacionSicore op, QSqlQuery& filas, TArchivoFijo& archivo);

QString NombreArchivoSicore(TRegimenSicore regimen, TOperacionSicore op, int mes, const QString& anio);
