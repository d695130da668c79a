#pragma once
// The messages staff must see when they deal with a company: text notes (Empresas_Mensajes) and
// spoken ones recorded at a workstation (Empresas_MensajesAudio, the WAVE file kept whole in
// MsjeAudio). Rows are never removed, only marked deleted (Estado 22).

#include "Registros.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSqlQuery>
#include <QString>

struct TMensajeEmpresa {
    qint64 id = 0;
    QDateTime fechaAlta;
    QString mensaje;
};

// The company's text messages that are not deleted, oldest first; with soloId only that one.
QList<TMensajeEmpresa> LeerMensajesEmpresa(qint64 idEmpresa, qint64 soloId = 0);
// A new text message of the company; the new id, 0 on failure.
qint64 InsertaMensajeEmpresa(const TREmpresa& e, const QString& mensaje);
bool ModificaMensajeEmpresa(qint64 idMensaje, const QString& mensaje);
bool EliminaMensajeEmpresa(qint64 idMensaje);

// The company's recordings that are not deleted, oldest first, without their sound: columns
// Id_Empresa_Mensaje, FechaAlta, Descripcion, Usuario. Inactive on failure.
QSqlQuery AbrirMensajesAudioEmpresa(qint64 idEmpresa);
// A new recording of the company by the user; the new id, 0 on failure.
qint64 InsertaMensajeAudio(const TREmpresa& e, const QString& usuario, const QByteArray& wav);
// The WAVE file of a recording; empty when there is none.
QByteArray LeerMensajeAudio(qint64 idMensaje);
QString LeerDescripcionMensajeAudio(qint64 idMensaje);
bool ModificaDescripcionMensajeAudio(qint64 idMensaje, const QString& descripcion);
bool EliminaMensajeAudio(qint64 idMensaje);
