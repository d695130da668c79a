#pragma once
// The gross-income perceptions and withholdings of a month or a fortnight, per document and per
// province: the session table IBBTmp the four gross-income screens list, print and export.

#include <QDate>
#include <QList>
#include <QString>

enum class TListadoIBB { PerEnCompras, PerEnVentas, RetEnCobros, RetEnPagos };

struct TDefListadoIBB {
    QString caption; // "IB - Percepciones en Compras"
    QString objeto;
    QString titulo; // the report's title word pair: "Percepciones en Compras"
    QString sinFilas; // "No se registran Percepciones en el periodo."
};
const TDefListadoIBB& DefListadoIBB(TListadoIBB l);

// The statements that rebuild IBBTmp for the period (dropped first).
QStringList SqlArmarIBBTmp(TListadoIBB l, const QDate& desde, const QDate& hasta);
// Rebuilds IBBTmp on the program's connection; the number of rows, -1 on a failure (reported).
int ArmarIBBTmp(TListadoIBB l, const QDate& desde, const QDate& hasta);

// The rows of the grid, by date.
QString SqlFilasIBBTmp();
// One row per document (the report's document band), by date.
QString SqlDocumentosIBBTmp();
// The lines of one document, by province (the detail band).
QString SqlLineasIBBTmp(qint64 idComprobante);
// The totals per province.
QString SqlProvinciasIBBTmp();

// The report's levels: each document with its lines by province, and the totals per province.
struct TLineaIBB {
    QString Concepto;
    double Porc = 0;
    double Importe = 0;
};
struct TDocumentoIBB {
    qint64 IdComprobante = 0;
    QDate Fecha;
    QString Comprobante;
    QString CodigoEmpresa;
    QString NombreEmpresa;
    QString NroCuit;
    double BaseImp = 0;
    QList<TLineaIBB> Lineas; // by province id
    double Total() const;
};
struct TProvinciaIBB {
    int IdProvincia = 0;
    QString Nombre;
    double Total = 0;
};
QList<TDocumentoIBB> DocumentosIBBTmp();
QList<TProvinciaIBB> ProvinciasIBBTmp();

// "Percepciones en Compras de Febrero 2024".
QString TituloReporteIBB(TListadoIBB l, int mes, int anio);
