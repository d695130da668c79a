#pragma once
// The fixed lists of provinces and of localities with their postcodes that the company screens
// offer: read-only, carried inside the program (the localities as a resource file), never read from
// the database.

#include <QList>
#include <QString>
#include <QtGlobal>

struct TRProvinciaFija {
    quint16 IdProvincia = 0;
    QString Provincia;
    quint16 CodProvIB = 0;
};

struct TRLocalidadFija {
    quint16 CodProvincia = 0;
    QString CodPostal;
    double CodLoc = 0;
    QString Localidad;
};

// Capital Federal: a province whose places carry no locality of their own.
constexpr quint16 kProvinciaCapitalFederal = 1;

// The 26 provinces in their order: 0 " No Definida" … 24 "Tucuman", 25 "Exterior".
const QList<TRProvinciaFija>& ProvinciasFijas();
// The name of a province of the list; empty for an id outside it.
QString NombreProvinciaFija(int idProvincia);
// The localities of a province in the resource's order, one row per locality and postcode.
QList<TRLocalidadFija> LocalidadesFijas(int idProvincia);
