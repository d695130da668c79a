#pragma once
// Cost centres: concepts with their sub-concepts, and the allocation rows (CajaCentroDeCostosDet)
// that classify money by what it was for. The writes join the caller's transaction when one is
// open (a purchase's save), so an allocation never outlives the document that made it.

#include <QDate>
#include <QString>
#include <QtGlobal>

class QSqlQueryModel;

// The concept's (sub-concept's) description; the text is left as it was for id 0.
void GetDescCCCpto(qint64 idCCCpto, QString& descripcion);
void GetDescSubCCCpto(qint64 idSubCCCpto, QString& descripcion);
// One allocation of the sub-concept (and its concept) for the document; false for sub-concept 0 or
// when the write failed.
bool InsertaCentroDeCostosDet(
    qint64 idSubCCCpto, int idComprobante, int idEmpresa, const QDate& fecha, double importe);
// Cancels (state 22) every allocation of the document, whether it is annulled or deleted. False for
// id 0 or when the write failed.
bool AnularCentroDeCostosDeComprobante(int idComprobante);
// "Concepto-SubConcepto" of a sub-concept, with its concept's id.
QString DescripcionCentroDeCostos(qint64 idSubCCCpto, qint64& idCCCpto);
// The company's default sub-concept, 0 when none or for id 0.
qint64 GetIdSubCCCptoEmpresa(int idEmpresa);

// ---- The concepts screen's data ------------------------------------------------------------------

struct TConceptoCC {
    qint64 id = 0;
    QString codigo;
    QString descripcion;
    bool chequearLimite = false;
    double limite = 0;
};
// The active own company's concepts not deleted; the sub-concepts of a concept not deleted.
bool ConsultarConceptos(QSqlQueryModel* modelo);
bool ConsultarSubConceptos(QSqlQueryModel* modelo, qint64 idCCCpto);
bool InsertaConceptoCC(const TConceptoCC& c);
bool ActualizaConceptoCC(const TConceptoCC& c);
bool EliminaConceptoCC(qint64 idCCCpto);
int GetCantSubConceptosCC(qint64 idCCCpto);
bool InsertaSubConceptoCC(qint64 idCCCpto, const TConceptoCC& c);
bool ActualizaSubConceptoCC(const TConceptoCC& c);
bool EliminaSubConceptoCC(qint64 idSubCCCpto);
