#pragma once
// Short questions to the agency's electronic-invoicing service on the firm's shared access ticket:
// the last number it holds for a point of sale and type, and the CAE of one document.

#include <QDate>
#include <QString>
#include <QtGlobal>

// The last number authorised for the point of sale (its id and number) and the system's document
// type; 0 when anything fails (the reason is shown). The ticket is kept for the next call.
int ConsultarUltNroFE(int idPtoVta, quint16 nroPtoVta, quint8 tipo);

// The CAE and its due date the agency holds for the document number; false when it has none or
// could not be asked.
bool ConsultarCAEFE(quint16 idPtoVta, quint16 nroPtoVta, quint16 tipo, int numero, QString& cae, QDate& vto);
