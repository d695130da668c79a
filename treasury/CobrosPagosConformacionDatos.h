#pragma once
// What the composition screen of a collection or payment looks up: its lists (own banks and cards,
// bank entities, cards, cheque classes, currencies, provinces, the cash users), the bank a new
// transfer proposes, the credit notes it may offer and the figures of those it lists.

#include "Registros.h"

#include <QList>
#include <QString>
#include <QVariantMap>

// One entry of a look-up list: its key, the code and name it is shown by, and a currency.
struct TRItemConformacion {
    qint64 Id = 0;
    QString Codigo;
    QString Nombre;
    QChar Divisa;
    // "code - name".
    QString CodNom;
};

// Companies of class 'B' or 'J' of the active own company, not deleted, by name.
QList<TRItemConformacion> LeerMisBancos();
QList<TRItemConformacion> LeerMisTarjetas();
// Active bank entities by code and name; active cards by name (Codigo is CodigoTarjeta).
QList<TRItemConformacion> LeerEntidadesBancarias();
QList<TRItemConformacion> LeerTarjetasActivas();
// The cheque classes (Id is the class), the live currencies (Codigo is the letter), the provinces.
QList<TRItemConformacion> LeerClasesCheques();
QList<TRItemConformacion> LeerDivisasVigentes();
QList<TRItemConformacion> LeerProvincias();
// Users who keep a cash box (state 20).
QList<TRItemConformacion> LeerUsuariosCaja();

// The own bank of the company's latest operation of the kind; 0 for a cheque sale or when there
// is none.
int GetBancoUltimaTransferencia(TOperCobranza oper, int idEmpresa);

// The company's sale and purchase credit notes that applied nothing, joined by ",".
QString GetIdsNotasCreditoDisponibles(int idEmpresa);
// The credit-note row of the composition for a note: date, id, type and number, absolute total.
bool LeerFilaNotaCredito(int idComprobante, QVariantMap& fila);
// VAT base, VAT and other taxes of a list of documents (annulled and deleted rows left out).
void GetTotalesNotasCredito(const QString& ids, double& baseIVA, double& iva, double& otrosTributos);
// Whether the company has unpaid documents (state 2) besides the listed ones.
bool TieneOtrosImpagos(int idEmpresa, const QString& idsExcluidos);
