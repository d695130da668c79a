#pragma once
// The customs dispatches' browser list, a new dispatch's defaults, saving and deleting one, and
// the lists the dispatch form chooses from.
//
// Statements run on the program's connection with the owner "FrmDespachosABM".

#include "DespachosVehiculos.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace GanchosDespachos {
// The current rate of a currency. Empty: a new dispatch starts at rate 0.
extern std::function<double(QChar divisa)> cotizacionDivisa;
// The document editor's draft row of import data, read and written back; false when the draft
// has none. Empty: the dispatch data of a document being entered are not available.
extern std::function<bool(qint64 idCompTmp, TRDespacho& d, qint64& idAduana)> leerBorrador;
extern std::function<bool(qint64 idCompTmp, const TRDespacho& d, qint64 idAduana)> grabarBorrador;
} // namespace GanchosDespachos

// A row of the browser. Stock is the chosen article's balance in the dispatch (0 without one);
// Activo "Sí" when above 0.
struct TFilaDespacho {
    int IdDespacho = 0;
    QString Despacho;
    QString Origen;
    QDate FOficializacion;
    QString NombreProveedor;
    QString Aduana;
    double Stock = 0;
    QString Activo;
};

// The dispatches of the active own company, neither annulled nor deleted, whose number contains
// the text (all for an empty one), by number; with soloActivos only those where the article has
// stock.
QList<TFilaDespacho> ListaDespachos(const QString& nroContiene, int idArticulo, bool soloActivos);

// A new dispatch of the active company and branch: today (the server's date), currency 'D' at its
// current rate, FOB, "Barco", origin 310, unit 7, own.
void NuevoDespacho(TRDespacho& d);
// Inserts (IdDespacho 0; the new id is set) or updates the dispatch; the number in upper case.
// The customs office is kept by its name, as the save of a dispatch document stores it.
bool GuardaDespacho(TRDespacho& d);
// A dispatch with a document cannot be deleted: "Imposible eliminar Despacho : …".
bool PuedeEliminarDespacho(const TRDespacho& d);
bool EliminaDespacho(int idDespacho);

// Choices of the form: companies of a class ('P' suppliers, 'U' customs offices, 'H' brokers) of
// the active own company, the countries and the currencies in use.
QList<std::pair<qint64, QString>> EmpresasDeClase(QChar clase);
QList<std::pair<qint64, QString>> PaisesDespacho();
QList<std::pair<QChar, QString>> DivisasDespacho();
