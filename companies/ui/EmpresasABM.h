#pragma once
// "Datos de Empresas": the master screen of every company of the firm, one company at a time in
// code order, with its tabs of general, contact, invoicing, commission, tax, zone, delivery,
// additional and document data. The company row is saved with Save; the rows beside it (zones,
// certificates, exemptions, documents, cost centre, photo) are written at once by their buttons.

#include "Registros.h"

#include <QDate>
#include <QString>
#include <functional>

// What the screen asks of subsystems built after the companies. An empty slot disables its button.
namespace GanchosEmpresasABM {
// "Cbtes.": the document kinds and states, then the documents of the company of those, each one
// chosen opened in the document viewer, until the kinds dialog is cancelled.
extern std::function<void(const TREmpresa& e)> verComprobantes;
// "Riesgo Financiero": the company's credit risk in its currency, nothing being added, shown.
extern std::function<void(const TREmpresa& e)> riesgoFinanciero;
// "Cheques": the cheque picker on the company's cheques: in portfolio (modo 0), received between
// the dates (1) or to be deposited between them (2).
extern std::function<void(const TREmpresa& e, int modo, const QDate& desde, const QDate& hasta)> verCheques;
// "Datos de AFIP": the tax agency's registry on a document number. On true e holds the name,
// address, tax id, document kind and VAT condition found; estado is the registry's state text, or
// the reason when nothing was found.
extern std::function<bool(const QString& cuit, TREmpresa& e, QString& estado)> consultarPadronAFIP;
// The central bank's debtor-situation page for the tax id's digits.
extern std::function<void(const QString& cuit)> abrirSituacionDeudores;
// The cost-centre concept picker positioned on the concept and sub-concept; on true they hold the
// chosen ones.
extern std::function<bool(qint64& idCCCpto, qint64& idSubCCCpto)> seleccionarCentroDeCostos;
// "Concepto-SubConcepto" of a sub-concept, and its concept's id.
extern std::function<QString(qint64 idSubCCCpto, qint64& idCCCpto)> descripcionCentroDeCostos;
// The special price lists of the company; on OK idLista is the list chosen (0 when none). Returns
// the modal result.
extern std::function<int(const TREmpresa& e, qint64& idLista)> abrirListaDePreciosEspeciales;
} // namespace GanchosEmpresasABM

// Shows the screen modally on the company, or on the first in code order when IdEmpresa is 0. The
// caller's variable is not written. A second opening is refused with "El formulario Datos de
// Empresas, ya se encuentra abierto" and answers 0. The result is the modal result.
int AbrirEmpresasABM(int& IdEmpresa);
