#pragma once
// Customs dispatches (Despachos: imported goods traced by their dispatch number, created from a
// dispatch document) and vehicles sold as articles (Vehiculos: chassis and engine numbers):
// reading them, the newest dispatch, the removal of a document's dispatches, counting vehicles and
// finding chassis or engine numbers already used.
//
// Statements run on the program's connection through ConsultaSQL with the owner
// "DespachosVehiculos"; a server error is reported there and the routine answers its empty value.
// Without an open connection the routines answer false, 0 or an empty text.

#include <QDate>
#include <QString>
#include <QtGlobal>

struct TRDespacho {
    int IdDespacho = 0;
    qint64 IdEntidad = 0;
    quint8 IdSucursal = 0;
    int IdComprobante = 0;
    QDate FechaAlta;
    QString Despacho;
    int IdProveedor = 0;
    QString CUITProveedor;
    QString NombreProveedor;
    QDate FOficializacion;
    QString Via;
    qint16 IdOrigen = 0;
    QString Aduana;
    int IdDespachante = 0;
    QString CUITDespachante;
    QChar Divisa;
    double Cotizacion = 0;
    QString CondicionVenta;
    qint16 IdUnidad = 0;
    bool EsPropio = false;
    int IdUsuario = 0;
    quint8 Estado = 0;

    friend bool operator==(const TRDespacho&, const TRDespacho&) = default;
};

void LimpiaRDespacho(TRDespacho& r);

// ---- Dispatches ---------------------------------------------------------------------------------

// Clears the record and loads the dispatch (texts cut to the record's lengths); false for id 0 or
// when there is no row.
bool LeerDespacho(int idDespacho, TRDespacho& r);
// The newest dispatch within the user's scope (not deleted, of the active own company); 0 when none.
int GetUltIdDespacho();
// The dispatch number; empty for id 0 or when there is no row.
void GetNroDespacho(int idDespacho, QString& nroDespacho);
// Deletes (borrar) or sets to the state every dispatch of the document. The statement runs on the
// program's connection, so it belongs to the annulment's transaction. False for id 0 or when the
// server refused it, without a message.
bool AnularDespachosComprobante(int idComprobante, bool borrar, quint8 estado);

// ---- Vehicles -----------------------------------------------------------------------------------

// The vehicle's identification texts, all emptied first; false for id 0 or when there is no row.
bool LeerVehiculo(int idVehiculo, QString& nroMotor, QString& despachoMotor, QString& nroChasis, QString& patente,
    QString& modelo, QString& color);
// How many of the listed vehicles ("3,7,12") exist; 0 for an empty or malformed list.
int ContarVehiculos(const QString& ids);
// Whether a vehicle that is not deleted has the chassis or engine number; false for an empty one.
bool GetCantVehiculosXChasis(const QString& nroChasis);
bool GetCantVehiculosXMotor(const QString& nroMotor);
