#pragma once
// The federal multilateral-agreement file of the gross-income withholdings and perceptions the
// firm suffered in every province, each with its jurisdiction code (province id + 900). Rows of
// the active own company only; amounts with ",".

#include "ArchivosAgentes.h"

#include <QSqlQuery>

QString SqlSifere(bool retenciones, const QDate& desde, const QDate& hasta);

// The withholding's record: the collection's first applied document (the reference), or the
// certificate itself when the collection applied none.
bool AgregarRetencionSifere(const TROtrosTributos& ot, const TRComprobante& certificado,
    const TRComprobante& referencia, TArchivoFijo& archivo);
bool AgregarPercepcionSifere(
    const TROtrosTributos& ot, const TRComprobante& documento, TArchivoFijo& archivo);

bool ArmarArchivoSifere(bool retenciones, QSqlQuery& filas, TArchivoFijo& archivo);

QString NombreArchivoSifere(bool retenciones, int mes, const QString& anio);
