#pragma once
// What the agency holds for a range of numbers of one point of sale and type: read one by one from
// the electronic-invoicing service, each answer optionally kept as an XML file of its own.

#include "DatosEntidades.h"
#include "WSFEv1.h"

#include <QList>
#include <QString>
#include <functional>

// The electronic points of sale (class 4) of the active company by number: id and description.
QList<TRItemLista> PuntosDeVentaConsultaFE();
// The active sales and export invoice and note types: type and name.
QList<TRItemLista> TiposConsultaFE();

// The file an answer is kept in: type name, "_", point of sale, "-", number, ".xml", made a valid
// file name.
QString ArchivoXmlComprobanteFE(const QString& nombreTipo, int ptoVta, qint64 numero);

// Asks the agency for each number from desde to hasta and hands every document it holds to fila.
// A refusal of one number shows the agency's text and ends the loop (the rows read stay). With
// carpetaXml set, each answer is written there as received; files from an earlier query are
// replaced after one confirmation for the whole query. False when the certificate or the login
// failed (with their message).
bool ConsultarComprobantesFE(int idPtoVta, int tipo, qint64 desde, qint64 hasta, const QString& carpetaXml,
    const std::function<void(const ComprobanteConsultadoFE&)>& fila);
