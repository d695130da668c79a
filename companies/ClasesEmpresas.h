#pragma once
// Company classes: the one-letter kinds of partner (customer, supplier, bank, seller …) that every
// picker and list of companies is restricted to. The names of the classes are kept per own company
// in Empresas_Clases, so a firm may call its sellers something else; the screens offer the active
// rows through the connection's temporary table ClasesEmpTMP.
//
// A class set holds the letters as character codes; the member '*' stands for every class, and an
// empty set means the same to the lists.

#include "qmkRConj.h"

#include <QString>
#include <functional>

class QSqlQueryModel;

// The program's class set: '*' and every class letter but 'E', 'I', 'K', 'L', 'Q' and 'U'.
extern SetOfClasesEmpresas ClasesEmpresasSistema;
SetOfClasesEmpresas ClasesEmpresasPorDefecto();

// Empty or exactly {'*'}: no restriction by class.
bool EsTodasLasClases(const SetOfClasesEmpresas& clases);
// "Clase IN ('C','P')" (with the alias completed) for a restricting set, empty text otherwise.
QString CondicionClasesEmpresa(const SetOfClasesEmpresas& clases, const QString& alias = QString());

// Inserts the twenty default classes for the own company when it has no active class row.
// Nothing without the central data module. False when a statement failed.
bool CreaClasesEmpresaPorDefecto(qint64 IdEntidad);

// Rebuilds ClasesEmpTMP with the active classes of the active own company that the set offers:
// every active class, '*' always (it is offered when its row was made active), 'A' only when the
// set holds it. An empty set stands for the program's class set.
bool CreaClasesEmpTMP(const SetOfClasesEmpresas& Clases);
// Fills the model with ClasesEmpTMP in its order.
bool AbrirClasesEmpTMP(QSqlQueryModel* modelo);

// The name (singular or plural) of the lowest member of the set for the active own company;
// "Todas" for an empty set, empty when there is no such row.
QString GetNombreClaseEmpresa(const SetOfClasesEmpresas& Clases);
QString GetNombrePluralClaseEmpresa(const SetOfClasesEmpresas& Clases);

