#pragma once
// Special price lists: named sets of fixed prices per article (ListasPreciosEspeciales and their
// rows ListasPreciosEspecialesArticulos) that a customer company may be given. The rows of one list
// are edited on a working copy, the temporary table ListasPreciosEspecialesArticulosTMP of the
// connection, and written back when the user saves.
//
// Statements run on the program's connection through ConsultaSQL (owner
// "DtModListasPreciosEspeciales"); a failure is reported there and the procedure answers false.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <functional>

class QSqlQueryModel;

namespace GanchosListasPreciosEspeciales {
// The spreadsheet import in its price-update mode (integrations): on OK the name of the work table
// and the price type chosen (0 when none). Empty: importing from a sheet is not offered.
extern std::function<int(QString& tabla, bool preciosConImpuestos, quint8& tipoPrecio)> importarPreciosDesdePlanilla;
} // namespace GanchosListasPreciosEspeciales

struct TRListaPrecioEsp {
    qint64 IdListaPrecioEsp = 0;
    qint64 IdEntidad = 0;
    qint64 NroLista = 0;
    QDate FechaAlta;
    QDateTime FechaDesde;
    QDateTime FechaHasta;
    bool Expira = false;
    QString Descripcion;
    QString Observacion;
    int IdUsuario = 0;
};

// A new list of the active own company by the session user, from the server's clock:
// "Precios Expeciales - " and the date.
void NuevaListaPrecioEsp(TRListaPrecioEsp& r);
bool LeerListaPrecioEsp(qint64 idLista, TRListaPrecioEsp& r);
// Inserts the list when its id is 0 (the new id comes back) or writes its header.
bool GrabarListaPrecioEsp(TRListaPrecioEsp& r);
bool EliminarListaPrecioEsp(qint64 idLista);
// A copy of the list under a new name with today's date, with every row of the list (deleted ones
// stay deleted), in one transaction; nuevoId receives the copy's id.
bool DuplicarListaPrecioEsp(qint64 idLista, const QString& nombre, qint64& nuevoId);
// Every list of the active own company not deleted.
bool AbrirListasPreciosEspeciales(QSqlQueryModel* modelo);

// The working copy: created empty (dropped first).
bool CrearCopiaPreciosEspeciales();
// Refills the working copy from the stored list (deleted rows included) when it holds no row of
// it.
bool CargarCopiaPreciosEspeciales(qint64 idLista);
bool RellenarCopiaPreciosEspeciales(qint64 idLista);
// The working rows of the list not deleted: IdDetTmp, Codigo, Descripcion, Precio, Id_Articulo,
// Recargo.
bool AbrirCopiaPreciosEspeciales(QSqlQueryModel* modelo, qint64 idLista);
int CantidadCopiaPreciosEspeciales(qint64 idLista);
// Adds the articles of the comma list not yet in the list, starting at their first sale price and
// markup; surcharge articles (kind 7) carry their percentage. A list that is not only whole numbers
// adds nothing (false).
bool AgregarArticulosPreciosEspeciales(qint64 idLista, const QString& ids);
// Rows of the spreadsheet import's work table with a known article, at the price of that type.
bool ImportarPreciosEspeciales(qint64 idLista, const QString& tabla, quint8 tipoPrecio);
// A surcharge (p > 0) or discount (p < 0) on every priced row of the list, rounded to one decimal
// when asked.
bool RecargoPreciosEspeciales(qint64 idLista, double porcentaje, bool redondea);
bool PrecioCopiaPreciosEspeciales(qint64 idDetTmp, double precio);
bool EliminarCopiaPreciosEspeciales(qint64 idDetTmp);
// Writes the working copy to the stored list in one transaction, then reads the stored rows back
// into the copy. On a failure nothing is written and the copy stays as it was.
bool GuardarCopiaPreciosEspeciales(qint64 idLista);

// The factor a percentage applies: |p| / 100 + 1 cut (not rounded) to two decimals.
QString FactorRecargoPreciosEspeciales(double porcentaje);
