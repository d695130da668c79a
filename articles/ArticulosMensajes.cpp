/*
 * Reads and writes the notes and the extra description lines of an article with single statements,
 * keeping nothing between calls. Each function first checks the program's connection and returns
 * its empty or false result without one. Typed texts are bound to placeholders by position, so the
 * order of the values must follow the order of the question marks in the statement. Deleting a
 * note only changes its state, which the reading function then filters out.
 */
#include "ArticulosMensajes.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "qmkGanchos.h"

namespace {

const QString kPropietario = QStringLiteral("FrmArticuloMensajes");

} // namespace

// An empty list can mean no notes, no connection or a failed query; the caller cannot tell them
// apart. Notes of the same date come in id order.
QList<TRArticuloMensaje> LeerMensajesArticulo(int idArticulo)
{
    QList<TRArticuloMensaje> r;
    if (!HayConexionPrograma())
        return r;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQMensajes"));
    if (!q.preparar(QStringLiteral("SELECT * FROM Articulos_Mensajes AS AM\n"
                                   "WHERE (AM.Id_Articulo = ?)AND NOT(Estado = 22)\n"
                                   "ORDER BY AM.Fecha, AM.Id_Articulo_Mensaje")))
        return r;
    q.enlazar(0, idArticulo);
    if (!q.ejecutarPreparada())
        return r;
    while (q.siguiente()) {
        TRArticuloMensaje m;
        m.IdArticuloMensaje = q.valor(QStringLiteral("Id_Articulo_Mensaje")).toInt();
        m.IdArticulo = q.valor(QStringLiteral("Id_Articulo")).toInt();
        m.CodArticulo = q.valor(QStringLiteral("CodArticulo")).toString();
        m.Fecha = q.valor(QStringLiteral("Fecha")).toDate();
        m.Mensaje = q.valor(QStringLiteral("Mensaje")).toString();
        m.IdUsuario = q.valor(QStringLiteral("Id_Usuario")).toInt();
        r << m;
    }
    return r;
}

// INSERT ... SELECT takes the code from the article's own row, so an unknown id selects no row and
// inserts nothing. That case succeeds as a statement, which is why the affected rows are checked
// as well before the new id is read.
int InsertaMensajeArticulo(int idArticulo, const QString& mensaje, int idUsuario)
{
    if (!HayConexionPrograma())
        return 0;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQMensajes"));
    if (!q.preparar(QStringLiteral("INSERT INTO Articulos_Mensajes (Id_Articulo, CodArticulo, Fecha, Mensaje, Id_Usuario)\n"
                                   "SELECT Id_Articulo, Codigo, CURDATE(), ?, ?\nFROM Articulos\nWHERE (Id_Articulo = ?)")))
        return 0;
    q.enlazar(0, mensaje);
    q.enlazar(1, idUsuario);
    q.enlazar(2, idArticulo);
    if (!q.ejecutarPreparada() || q.filasAfectadas() < 1)
        return 0;
    return int(q.idInsertado());
}

bool ActualizaMensajeArticulo(int idMensaje, const QString& mensaje, int idUsuario)
{
    if (!HayConexionPrograma())
        return false;
    return EjecutaSQLConValores(Ganchos::Conexion(),
        QStringLiteral("UPDATE Articulos_Mensajes\n  SET Mensaje := ?,\n      Id_Usuario := ?\n"
                       "WHERE (Id_Articulo_Mensaje = ?)"),
        { mensaje, idUsuario, idMensaje }, kPropietario, QStringLiteral("MyQMensajes"));
}

// The id is an int turned into digits, so it can be joined to the statement without binding.
bool EliminaMensajeArticulo(int idMensaje)
{
    if (!DtMod || !HayConexionPrograma())
        return false;
    return DtMod->MySptTMP(QStringLiteral("UPDATE Articulos_Mensajes \n  SET Estado:= 22\nWHERE (Id_Articulo_Mensaje = ")
        + QString::number(idMensaje) + QStringLiteral(");"));
}

// Both outputs are reset before anything can fail: after false the code is empty and the list
// holds three empty lines.
bool LeerDescripcionAdicional(int idArticulo, QString& codigo, QStringList& lineas)
{
    codigo.clear();
    lineas = { QString(), QString(), QString() };
    if (!HayConexionPrograma())
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQDescAdicional"));
    if (!q.ejecutar(QStringLiteral("SELECT Codigo, DescripcionAdicional1, DescripcionAdicional2, DescripcionAdicional3\n"
                                   "FROM Articulos\nWHERE (Id_Articulo = ")
            + QString::number(idArticulo) + QStringLiteral(")"))
        || !q.siguiente())
        return false;
    codigo = q.valor(0).toString();
    // Column 0 is the code, so line i sits in column i + 1. The list already has its three
    // entries, which indexing needs.
    for (int i = 0; i < 3; ++i)
        lineas[i] = q.valor(i + 1).toString();
    return true;
}

// Writes exactly three lines whatever the list's size: a list with only "A" stores "A" and two
// empty texts, and a fourth entry is ignored.
bool GrabaDescripcionAdicional(int idArticulo, const QStringList& lineas)
{
    if (!HayConexionPrograma())
        return false;
    QVariantList valores;
    for (int i = 0; i < 3; ++i) {
        // A missing line is written empty, not as NULL.
        const QString linea = lineas.value(i).left(kLargoDescripcionAdicional);
        valores << (linea.isNull() ? QStringLiteral("") : linea);
    }
    // The id goes last because the WHERE placeholder follows the three of the SET part.
    valores << idArticulo;
    return EjecutaSQLConValores(Ganchos::Conexion(),
        QStringLiteral("UPDATE Articulos\n  SET DescripcionAdicional1 := ?,\n      DescripcionAdicional2 := ?,\n"
                       "      DescripcionAdicional3 := ?\nWHERE (Id_Articulo = ?)"),
        valores, kPropietario, QStringLiteral("MyQDescAdicional"));
}
