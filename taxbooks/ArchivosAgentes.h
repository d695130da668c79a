#pragma once
// What the gross-income and withholding files of the agencies share: the period of a month or a
// fortnight, the other-tax row as the screens' queries give it, and the two jurisdiction-coded
// records of the suffered perceptions and withholdings (the multilateral agreement's layout, used
// for the City's agency and for the federal multilateral file alike).
//
// Every layout here fixes its own decimal separator; nothing depends on the workstation's locale.

#include "RegistroFijo.h"
#include "Registros.h"

#include <QDate>
#include <QString>

class QSqlRecord;

// The first and last day of the month; with only one fortnight ticked, 1 to 15 or 16 to the end.
void PeriodoMesQuincena(int anio, int mes, bool primera, bool segunda, QDate& desde, QDate& hasta);

// The other-tax rows (alias OT) with their company's gross-income data, the texts of the carrying
// and the certifying document and the company's code and name; the caller adds its WHERE.
QString SqlOtrosTributosConEmpresa();
// The other-tax rows of the period within the active own company (annulled and deleted left out)
// with the carrying document's text; the caller adds its conditions and order.
QString SqlOtrosTributosDelPeriodo(const QDate& desde, const QDate& hasta);

// The columns of a row of ComprobantesFacturasOtrosTributos that the files use.
TROtrosTributos OtroTributoDeFila(const QSqlRecord& fila);

// A number: its digits filled with zeros on the left. Longer than its width, it first loses
// leading zeros (a stored "00000012" in six places is 000012), and only then its last digits.
CampoFijo CampoNumeroFijo(const QString& nombre, int ancho);
// A field written as the text it gets, filled with blanks on the right.
CampoFijo CampoFijoTexto(const QString& nombre, int ancho);
// An amount cut to two decimals with the layout's separator, filled with zeros on the left.
CampoFijo CampoImporteCortado(const QString& nombre, int ancho);

// The suffered records: jurisdiction, the agent's CUIT "NN-NNNNNNNN-N", date, branch, number,
// voucher kind, letter, (withholding: original voucher,) amount; "," decimals, CR LF.
const DisenoRegistro& DisenoPercepcionSufrida(); // 51 characters
const DisenoRegistro& DisenoRetencionSufrida(); // 79 characters

// The agent's CUIT as the suffered records want it.
QString CuitConGuiones(const QString& nroCuit);
// A document's letter as one character; a kind without letter gives a blank.
QString LetraODeBlanco(int tipoComprobante);
// The jurisdiction code of a province: its id plus 900.
int JurisdiccionProvincia(int idProvincia);
// The digits of the text as CampoNumeroFijo writes them.
QString NumeroFijo(const QString& texto, int ancho);
