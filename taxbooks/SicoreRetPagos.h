#pragma once
// The income-tax and VAT withholdings the firm made when paying its suppliers: the fixed-width
// import file of the national withholdings application and a ";"-separated listing of the same
// withholdings. Amounts with ",", every line ended by CR LF.

#include "RegistroFijo.h"
#include "Registros.h"

#include <QByteArray>
#include <QDate>
#include <QSqlQuery>
#include <QString>

// One withholding document per row of the kinds withheld in payments, of the period.
QString SqlRetencionesPagos(const QDate& desde, const QDate& hasta);

// What one line is built from: the withholding (W), its payment order (O, empty when none), the
// supplier and the first other-tax row the withholding certifies (empty when none).
struct TRetencionPago {
    TRComprobante W;
    TRComprobante O;
    TREmpresa Proveedor;
    TROtrosTributos OT;
    QString NombreYNro; // the withholding's kind name and number
};

const DisenoRegistro& DisenoSicoreRetPago(); // 212 characters

QString LineaSicoreRetPago(const TRetencionPago& r);
QString LineaListadoRetPago(const TRetencionPago& r);
QString EncabezadoListadoRetPago();

// The file's record and the listing's bytes (header first); false once a record failed.
bool ArmarArchivosRetPagos(QSqlQuery& filas, TArchivoFijo& archivo, QByteArray& listado);
bool AgregarRetencionPago(const TRetencionPago& r, TArchivoFijo& archivo, QByteArray& listado);

// The proposed name: the period text without the characters a file name cannot hold and without
// ".", then ".TXT"; the listing takes the same name with ".CSV".
QString NombreArchivoRetPagos(const QString& periodo);
