#pragma once
// Companies whose tax id fails the check-digit test, so they can be mended before tax files are
// written. Every company is tested on the digits of its CUIT (dashes and blanks do not count), and
// the list keeps only those not deleted.

#include <QList>
#include <QString>

// The ids of the companies whose CUIT fails ValidarCUIT, in id order; none when every one passes.
QList<int> IdsEmpresasCUITIncorrecto();
// The list's query over the given ids (code, name, CUIT, contact, place, last operation, class
// name), deleted companies left out.
QString SqlEmpresasCUITIncorrecto(const QList<int>& ids);
