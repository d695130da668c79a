#pragma once
// What the cash-box screens share: the currency picker, the list of users that keep a box and
// the message that closes a recorded operation.

#include <QChar>
#include <QString>

class QComboBox;
struct TRComprobante;

// The currencies neither annulled nor deleted, shown by name, the letter as item data; the branch's
// currency selected.
void LlenarComboDivisas(QComboBox* combo);
QChar DivisaElegida(const QComboBox* combo);
// The users that keep a cash box (active, UsaCaja), the id as item data; soloId (not 0) keeps only
// that user, excluirId (not 0) leaves that one out.
void LlenarComboUsuariosCaja(QComboBox* combo, int soloId = 0, int excluirId = 0);
// "Operacion " + the document's short type name and number + " registrada con exito.".
void AvisarOperacionRegistrada(const TRComprobante& c);
