#pragma once
// Projects: instalment sales to one customer (the holder). A project is a document of kind 121
// and its row of Proyectos, which always travel together; its advances (93), expenses (94) and
// instalments (39) are ordinary documents linked to the project document in
// ComprobantesAfectadosSaldos and to financing parameters in FinanciacionParamComprobantes.
//
// The writes that must hold for one customer whatever other workstations do (a new project, a
// pack of instalments numbered per customer, the removal of a pack) run as one transaction under
// the customer's row of ProyectosBloqueos, taken FOR UPDATE and written, so they are serialised on
// one server and conflict at commit across the nodes of a cluster. No box is shown inside them:
// the screens ask first and report after.

#include "DtModFinanciacion.h"
#include "Registros.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <array>

inline constexpr quint8 kTipoProyecto = 121;
inline constexpr quint8 kTipoCuotaProyecto = 39;
inline constexpr quint8 kTipoFinanciacionProyecto = 40;
inline constexpr quint8 kTipoCobroProyecto = 42;
inline constexpr quint8 kTipoInteresProyecto = 57;
inline constexpr quint8 kTipoAnticipo = 93;
inline constexpr quint8 kTipoGasto = 94;
inline constexpr quint8 kEstadoProyectoActivo = 20;
inline constexpr quint8 kEstadoProyectoEliminado = 22;
inline constexpr int kPacksProyecto = 10;

// One row of Proyectos; packs are 0-based here (pack n of the screen is index n - 1).
struct TRProyecto {
    qint64 IdProyecto = 0;
    qint64 IdEntidad = 0;
    int IdSucursal = 0;
    int IdComp = 0;
    QDate FechaAlta;
    QDate FechaVenceAnticipo;
    QDate FechaEntrega;
    QDate FechaVenceCuotas;
    int IdProyMod = 0;
    QString Modelo; // at most 80
    int IdCondicionPago = 0;
    QString Descripcion; // at most 80
    int IdEmp1 = 0;
    int IdVendedor = 0;
    qint64 IdEmpLugEntrega = 0;
    std::array<int, kPacksProyecto> CantCuotas {};
    std::array<double, kPacksProyecto> ImpCuotas {};
    std::array<QString, kPacksProyecto> IdCompINCuotas {};
    double ImpSenia = 0;
    QString Comentario;
    quint8 Estado = 0;
};
void LimpiaRProyecto(TRProyecto& p);

// ---- Dates --------------------------------------------------------------------------------------

// The first instalment's due date: the first day of the month after the project's date, plus
// (dia - 1) days; day 0 gives the last day of the project's month.
QDate FechaVenceCuotasProyecto(const QDate& fechaProyecto, int diaVencimiento);
// The date by which the agreed advance is paid: six months on, keeping the day where the month has it.
QDate FechaVenceAnticipoProyecto(const QDate& fechaProyecto);

// ---- Creation and the row -----------------------------------------------------------------------

// Writes the row of a stored project document (Comp: kind 121, a non-zero id; else false and
// nothing written) and its first financing parameters, with the document's link to them. Joins
// the caller's transaction; false when a statement failed (the owner then rolls back).
bool InsertarProyecto(TRComprobante& Comp, TRFinanciacionParametros& Fin);

enum class TAltaProyecto {
    Creado,
    YaTieneProyecto, // the customer has a live project document: nothing written
    Error, // a statement failed (reported where it happened): nothing written
};

// Whether the customer has a live project document (neither annulled nor deleted) in the own company.
bool ClienteTieneProyecto(int idEmpresa);
// "\nLa cuenta CODE - NAME , ya tiene proyecto asignado, genere una nueva cuenta."
QString MsjClienteConProyecto(const TREmpresa& cliente);

// The project document of the customer, numbered at the point of sale and dated fecha, with its row
// and financing parameters, in one transaction under the customer's lock: the check for a live
// project runs again there. comp receives the stored document (its Concepto holds the customer's
// name, the stored document has none).
TAltaProyecto CrearProyecto(const TREmpresa& cliente, int idPtoVta, const QDate& fecha, TRComprobante& comp);

// The row of the project document (whatever its state); false when there is none.
bool LeerProyecto(int idComp, TRProyecto& p);
// Posts what the editor changes of the row: model text, operation type, name, dates of the project,
// the delivery, the advance and the first instalment, the delivery place, the agreed advance and
// the comment. The packs are written only by the routines below.
bool ActualizaProyecto(const TRProyecto& p);
// The project's date on its row and on its document, together.
bool SetFechaProyecto(int idComp, const QDate& fecha);

// ---- The holder's documents -------------------------------------------------------------------

// The project's documents of the kind (links not deleted; the documents neither annulled nor
// deleted), oldest first.
struct TRDocumentoProyecto {
    int IdComprobante = 0;
    QString Numero; // legal number
    QDate Fecha;
    double Total = 0;
    double Saldo = 0;
    double Comision = 0;
    QString Estado; // state name
};
QList<TRDocumentoProyecto> DocumentosProyecto(int idComp, quint8 tipo);

// The figures of the plan as the editor shows them.
struct TTotalesProyecto {
    int CantTtlCuotas = 0;
    double ImporteTtlAnticipos = 0;
    double ImporteSaldoAnticipos = 0;
    double ImporteTtlGastos = 0;
    double ImporteTtlEnCuotas = 0;
};
// Packs from the row, advances and expenses from the stored documents.
TTotalesProyecto CalculaTotalesProyecto(const TRProyecto& p);

// The agreed advance still to be paid, rounded to 2 decimals.
double SaldoAnticipoPactado(double impSenia, double ttlAnticipos);
// Whether a new advance of importe goes beyond the agreed advance still to be paid (never while no
// advance was agreed).
bool AnticipoSuperaPactado(double impSenia, double ttlAnticipos, double importe);
// The plan's tab opens only when the advances add up to the agreed advance exactly.
bool PlanCuotasHabilitado(double impSenia, double ttlAnticipos);
// The pack whose controls the editor enables (0-based): the first without an amount; -1 when all ten have
// one.
int PackEditable(const TRProyecto& p);
// The last pack with a count (0-based), -1 when none.
int UltimoPack(const TRProyecto& p);
// Whether any link of an instalment to the project is live.
bool ProyectoTieneCuotas(int idComp);

// ---- Advances and expenses ----------------------------------------------------------------------

// A new advance (93) or expense (94) of the project for the holder, dated fecha for importe, with
// its link to the project and to the financing parameters, in one transaction. doc receives it.
bool CrearAnticipoGasto(quint8 tipo, const TRComprobante& proyecto, const TREmpresa& titular,
    const QDate& fecha, double importe, int idFinanParam, TRComprobante& doc);

// ---- Packs of instalments -----------------------------------------------------------------------

// The first number of a new pack: one more than the digits of the holder's highest instalment
// number; 1 when the holder has none.
int GetProxNroCuota(int idEmpresa);

// The due date of a new pack's first instalment: a month after the project's latest instalment,
// or the plan's first due date when it has none.
QDate VencePrimeraCuotaPack(int idComp, const QDate& fechaVenceCuotas);

// Generates pack n (0-based) of cantidad instalments of importe each, in one transaction under the
// holder's lock: every instalment with its links and ledger entry, and the pack's count, amount and
// ids on the row (for the first pack also its first due date). ids receives the instalments' ids.
// False: nothing of it was kept.
bool GenerarPackCuotas(int idComp, int n, int cantidad, double importe, int idFinanParam,
    const QDate& fechaVenceCuotas, QString& ids);

// Clears pack n (0-based) on the row: what the editor does with a pack that was never generated.
bool LimpiarPack(int idComp, int n);

enum class TBajaPack {
    Eliminado,
    SinPack, // no pack, or the last one was never generated: nothing done
    Rechazado, // an instalment is affected by other documents: nothing done
    Error, // a removal failed: nothing done
};
// Removes the last generated pack: every instalment deleted (state 22) and the pack cleared, in one
// transaction; refusedName receives the refused instalment's name.
TBajaPack EliminarUltimoPack(int idComp, QString* rechazado = nullptr);

// ---- Financing parameters ----------------------------------------------------------------------

// The parameters of the project document; when it has none, new defaults for the holder and the
// project's date are stored and linked. 0 when they could not be made.
int AseguraParametrosProyecto(const TRProyecto& p);
// Every document of the project of kinds 39, 93 and 94 without parameters gets a link to them.
bool VincularParametrosFinanciacion(int idComp, int idFinanParam);
// The project document and every unpaid document of kinds 39, 93 and 94 get a link to the new ones.
bool AplicarParametrosAImpagos(int idComp, int idFinanParam);

// ---- Collection with simulated interest ---------------------------------------------------------

// The projected current account of a company collected on fecha: each unpaid document of kinds
// 39, 40, 57, 93 and 94 (an interest document never touched left out) with its balance, and the
// simulated interest of each up to fecha, cut to whole units. simulados tells whether any interest
// row was added; hayImpagos whether the company has any unpaid document of those kinds.
QList<TRCCEmpre> ProyeccionDeudaConIntereses(
    const TREmpresa& empresa, const QDateTime& fechaCobro, bool& simulados, bool* hayImpagos = nullptr);
// The real interest documents up to fechaCobro, as the collection makes them before collecting.
bool GenerarInteresesCobro(int idEmpresa, const QDateTime& fechaCobro);
// Removes the company's unpaid interest documents that the collection made (those with
// per-period rows): an interest charged by hand has none and stays.
bool BorrarInteresesImpagos(int idEmpresa);

// ---- The editor's lists ------------------------------------------------------------------------

struct TOpcionProyecto {
    int Id = 0;
    QString Texto;
};
// The operation types: payment terms of CondicionesPago in state 20, by description.
QList<TOpcionProyecto> CondicionesPagoProyecto();

// A composition line of the project document (not annulled, not deleted).
struct TRLineaProyecto {
    int IdVenta = 0;
    int IdArticulo = 0;
    QString Codigo;
    QString Descripcion;
    double Cantidad = 0;
    double Precio = 0;
    double Total = 0; // price × quantity
};
QList<TRLineaProyecto> LineasProyecto(int idComp);

// The delivery place as text: address + " ", locality + " - ", province + " - ", each part only
// when it is set; empty for 0 or a missing place.
QString TextoLugarEntrega(qint64 idEmpLugEntrega);
// Removes every calendar event of the company.
bool BorrarEventosCalendarioEmpresa(int idEmpresa);
// The project's name kept in step with the holder's name; true when it was rewritten.
bool SincronizaDescripcionProyecto(TRProyecto& p, const QString& nombreTitular);

// A live project of the own company, as the projects list shows it.
struct TRProyectoLista {
    int IdComp = 0;
    QDate FechaAlta;
    QString Numero; // the project document's legal number
    QString Codigo; // the holder's code
    QString Descripcion;
};
// The live projects (row and document in state 20) of the active own company, by holder's name.
QList<TRProyectoLista> ProyectosVivos();
