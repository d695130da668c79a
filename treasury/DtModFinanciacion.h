#pragma once
// Financing: instalment documents (kind 39), financed amounts (40) and interest documents (57)
// with their detail rows (ComprobantesIntereses, one per charged day or month); the parameters of
// each financing (FinanciacionParam) seeded from the own company's defaults (DatosFinanciacion),
// and the links of documents to the parameters that govern them.
//
// A series of instalments, and the recorded interest run of one document, are each one
// transaction: when a header cannot be numbered or a row cannot be written, nothing of the series
// or of that run is kept and the routine answers false. A recorded run never charges again a day
// that a live detail row of the same document already charged, so running it every day (or every
// time a financing is generated) only adds the days since the last run.

#include "Registros.h"
#include "qmkRConj.h"

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace GanchosFinanciacion {
// The progress window of the long loops: shown (or moved on) with its caption, position and end
// value; hidden again at the end. Empty: nothing is shown.
extern std::function<void(const QString& texto, int posicion, int fin)> progreso;
extern std::function<void()> ocultarProgreso;
} // namespace GanchosFinanciacion

inline const QString kMetodoAcumulativo = QStringLiteral("Acumulativo");
inline const QString kMetodoSobreCapital = QStringLiteral("Sobre Capital");
inline const QString kAplicacionMensual = QStringLiteral("Mensual");
inline const QString kAplicacionDiaria = QStringLiteral("Diaria");

struct TRFinanciacionParametros {
    int IdFinanciacionParam = 0;
    int IdEmpresa = 0;
    QDate Fecha;
    bool Cancela = false;
    QDate FechaCancela;
    QString Metodo; // at most 20
    QString Aplicacion; // at most 10
    double PorcInteres = 0;
    QChar Divisa;
    double CotizacionDivisa = 0;
    bool CalculaPorVenc = false;
    quint8 DiaVencimiento = 0;
    bool CalculaLunes = false;
    bool CalculaMartes = false;
    bool CalculaMiercoles = false;
    bool CalculaJueves = false;
    bool CalculaViernes = false;
    bool CalculaSabado = false;
    bool CalculaDomingo = false;
    double Importe = 0;
    QDateTime LastUpdate;
    quint8 Estado = 0;
};
void LimpiaRFinanciacionParametros(TRFinanciacionParametros& p);

// The own company's defaults (a row of DatosFinanciacion).
struct TRDatosFinanciacion {
    int IdDatoFinanciacion = 0;
    qint64 IdEntidad = 0;
    QString Metodo;
    QString Aplicacion;
    double PorcInteresGral = 0;
    QChar DivisaGral;
    bool CalculaPorVenc = false;
    quint8 DiaVencimiento = 0;
    bool CalculaLunes = false;
    bool CalculaMartes = false;
    bool CalculaMiercoles = false;
    bool CalculaJueves = false;
    bool CalculaViernes = false;
    bool CalculaSabado = false;
    bool CalculaDomingo = false;
    bool CalculaAutoInicSistema = false;
    QDate FechaUltCalcIntereses;
    QString CompsINAplicaInteres;
};

struct TRComprobanteInteres {
    int IdRInteres = 0;
    qint64 IdEntidad = 0;
    quint8 IdSucursal = 0;
    quint16 IdPtoVta = 0;
    int IdCompOwner = 0;
    int IdFinanciacionParam = 0;
    quint8 TipoCompOwner = 0;
    int IdCompInteres = 0;
    int IdEmpresa = 0;
    QDate Fecha;
    QString Concepto; // at most 80
    double ImpBase = 0;
    double Porc = 0;
    double Total = 0;
    quint8 Estado = 0;
};

// The active own company's defaults; true when it has a row (read into datos when given).
bool CargarDatosFinanciacion(TRDatosFinanciacion* datos = nullptr);
// Creates the active own company's row with the table's defaults when it has none; true when the
// row exists afterwards.
bool AseguraDatosFinanciacion();
// Writes the edited defaults back to their row (by IdDatoFinanciacion).
bool GuardaDatosFinanciacion(const TRDatosFinanciacion& datos);

// A new parameter record for the company from the defaults; false (record untouched) without them.
bool InicFinanciacionParametros(int idEmpresa, TRFinanciacionParametros& p, const QDate& fecha);
// A stored, not deleted parameter row; false for id 0 or a missing row.
bool LeerFinanciacionParam(int idFinanciacionParam, TRFinanciacionParametros& p);
int GetUltIdFinanciacionParam();
// Inserts the record; its new id (from the insert itself) goes to IdFinanciacionParam. False (id 0)
// when the insert failed.
bool InsertaFinanciacionParam(TRFinanciacionParametros& p);
// Links the document to the parameters; false when either id is 0 or the insert failed (not shown).
bool InsertaFinanciacionParamComprobante(int idComprobante, int idFinanciacionParam);
// The parameters of the document's newest link; 0 when none.
int GetIdFinanciacionParamDeComprobante(int idComprobante);

// Creates the instalments primera … primera + cantidad − 1 of the financed document, each one month
// after the previous, with its surcharged totals at the two due dates; ids receives their ids
// joined by ",". All or nothing: false (and nothing stored) when any instalment fails.
bool GenerarCuotasFinanciacion(int idFinanciado, int idFinanciacionParam, int primera, int cantidad,
    const QDate& fecha, const QDate& vence, const QDate& vence2, double importe, QString& ids);

// The interest of the document (0 in calculate-only mode) on base from desde to hasta, one step per
// whole day (or average month) on the days the parameters allow. Unless soloCalcula the steps are
// recorded on an interest document: a new one for a financing document, otherwise the one already
// charging the document (created the first time). True when computed (and recorded).
bool GenerarInteresComprobante(TRFinanciacionParametros p, int idComprobante, int decimales,
    const QDateTime& desde, const QDateTime& hasta, double base, bool soloCalcula, double& interes);
// Runs the above over the overdue unpaid documents of the kinds (of one company, or of all for 0)
// whose parameters are known; total receives the sum. False only for an empty set of kinds.
bool GenerarInteresesEmpresa(const SetOfTipoComprobante& tipos, int idEmpresa, int decimales,
    const QDateTime& corte, bool soloCalcula, double& total);

bool InsertaComprobanteInteres(const TRComprobanteInteres& r);

// Deletes (borrar) or sets the state of the detail rows of the interest document. True at once for
// an id of 0 or less; false when the write failed (not shown: the caller decides).
bool BorrarComprobanteInteres(int idComprobante, bool borrar, quint8 estado);

// An instalment or financing document leaves nothing of its own behind: its entries and
// applications go with the document itself. Always true.
bool BorrarCuotasFinanciacion(int idComprobante, bool borrar, quint8 estado);

// The due date of the newest instalment applied to the document; a null date when none (or id 0).
QDate GetVenceUltCuotaComprobante(int idComprobante);

// The text kept with a parameter row (Observacion); empty when none.
QString GetObservacionFinanciacionParam(int idFinanciacionParam);

// A new financing of p.Importe for the company: the financing document (kind 40) with its ledger
// row and its cash movement (the money leaves the cash), the parameter row (with its text) and
// the document's link to it, all in one transaction. p.IdFinanciacionParam and idComprobante
// receive the new ids; false (nothing kept) when the header was refused or a write failed.
bool GenerarComprobanteFinanciacion(
    TRFinanciacionParametros& p, const QString& observacion, const TREmpresa& empresa, int& idComprobante);
