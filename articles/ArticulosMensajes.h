#pragma once
// Notes of an article (Articulos_Mensajes: dated free texts, deleted ones kept with state 22) and
// the article's three additional description lines.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

struct TRArticuloMensaje {
    int IdArticuloMensaje = 0;
    int IdArticulo = 0;
    QString CodArticulo;
    QDate Fecha;
    QString Mensaje;
    int IdUsuario = 0;
};

// The live notes of the article, oldest first (by date, then as written).
QList<TRArticuloMensaje> LeerMensajesArticulo(int idArticulo);
// A new note of the article dated with the server's date and carrying the article's code. Nothing
// is written for an article that does not exist. The new note's id, 0 when none was written.
int InsertaMensajeArticulo(int idArticulo, const QString& mensaje, int idUsuario);
// The note's text and the user who saved it last.
bool ActualizaMensajeArticulo(int idMensaje, const QString& mensaje, int idUsuario);
// Marks the note deleted.
bool EliminaMensajeArticulo(int idMensaje);

constexpr int kLargoDescripcionAdicional = 40;
// The article's code and its three additional description lines; false for an article not found.
bool LeerDescripcionAdicional(int idArticulo, QString& codigo, QStringList& lineas);
// Writes the three lines, each cut to its 40 characters (missing lines are written empty).
bool GrabaDescripcionAdicional(int idArticulo, const QStringList& lineas);
