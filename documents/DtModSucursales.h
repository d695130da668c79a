#pragma once
// The identifying rows of an own company's branches (table Sucursales) as the branch screen keeps
// them: code, name, address, titles and the two special lines. The branch options of the same row
// belong to the settings screens and are never written here.
//
// Id_Sucursal is a signed TINYINT: a database holds at most 127 branches. A new branch beyond that
// is refused with kSucursalesMaximo before anything is written.

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

inline constexpr int kMaxIdSucursal = 127;
inline const QString kSucursalesMaximo = QStringLiteral(
    "No se pueden crear más Sucursales: la Base de Datos ya tiene el máximo de 127.");

struct TRSucursalABM {
    int IdSucursal = 0;
    qint64 IdEntidad = 0;
    QString CodSucursal;
    QString Nombre;
    QString TituloPantalla;
    QString Titulo1;
    QString Titulo2;
    QString Titulo3;
    QString Direccion;
    QString Localidad;
    int CodigoProvincia = 0;
    QString CodPostal;
    QString Telefono;
    QString Fax;
    QString LineaEspecial1;
    QString LineaEspecial2;
};
void LimpiaRSucursalABM(TRSucursalABM& r);

// The company's branches that are not deleted, by id.
QList<int> ListaIdsSucursalesABM(qint64 idEntidad);
bool LeerSucursalABM(int idSucursal, TRSucursalABM& r);
// Writes the screen's columns of the row (texts cut to their column); false when it failed.
bool GrabarSucursalABM(const TRSucursalABM& r);
// A new branch of the company named after the active own company, with the company's address,
// stored at once. Its id, or 0 when refused (the maximum reached: told) or failed.
int NuevaSucursalABM(qint64 idEntidad);

// The place a stored report-printer index stands for among the installed printers: the index
// itself when that printer exists, else 0 (the first printer).
quint8 IndiceImpresoraValido(const QStringList& impresoras, quint8 indice);
