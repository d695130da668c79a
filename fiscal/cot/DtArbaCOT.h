#pragma once
// Transport operations and their permits (COT) from the provincial agency: the operations of the
// own company (COTS) with the documents whose goods travel in them (COTSComprobantes), their small
// look-ups, the saving and deletion of an operation, and the request of its permit through the
// agency's upload service (ClienteCOT.h). Every query runs on the program's connection (DtMod).

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QTime>
#include <QtGlobal>
#include <functional>

// Operation states.
inline constexpr quint8 kEstadoCOTPendiente = 5;
inline constexpr quint8 kEstadoCOTDisponible = 33;
inline constexpr quint8 kEstadoCOTRechazado = 44;
inline constexpr quint8 kEstadoCOTEliminado = 22;

// ---- What the agency's file takes from the program's data ---------------------------------------

// The agency's letter of a province of the shared table (1 Capital Federal … 24 Tucuman); empty for
// any other code.
QString GetLetraProvinciaCOT(int codigoProvincia);
// The agency's unit of the article's unit of measure; codes without an equivalent pass unchanged.
int GetUnidadMedidaCOT(int unidad);
// The letter suffix of the document types that travel: " A", " B", " R"; empty for the rest.
QString GetLetraTipoCompCOT(int tipo);
// The quantity in hundredths as the digits of its "0.00" text: 2.5 gives 250, 12 gives 1200.
qint64 CantidadCentesimasCOT(double cantidad);
// An address split as the agency wants it: the text without its digits (blanks trimmed) and the
// digits as a number, 0 when it has none (or too many to be a street number).
void SepararDireccionCOT(const QString& direccion, QString& calle, int& numero);
// The province name a destination is declared with: the city of Buenos Aires ("capital" in any case)
// goes as "BUENOS AIRES", keeping the letter of its own code.
QString ProvinciaDestinoCOT(const QString& provincia);
// The text in the address's complement field: "S/N" when the street has no number.
QString ComplementoNumeroCOT(int numero);

// The own company's CUIT as the number the agency takes.
qint64 CuitEntidadActivaCOT();

// ---- Records ------------------------------------------------------------------------------------

struct TROperacionCOT {
    qint64 IdCOT = 0;
    qint64 IdEntidad = 0;
    qint64 NroIntCOT = 0;
    QDate FechaAlta;
    qint64 IdDepositoOri = 0;
    int IdPais = 200;
    QString Pais = QStringLiteral("ARGENTINA");
    int CodigoProvOri = 0;
    QString ProvinciaOri;
    QString LocalidadOri;
    QString CodPostalOri;
    QString DireccionOri;
    int DireccionNroOri = 0;
    QString PisoOri;
    QString DptoOri;
    int NroPlantaOri = 0;
    int NroPuertaOri = 0;
    qint64 IdEmpTransporte = 0;
    qint64 CUITTransporte = 0;
    QDate FechaSalida;
    QTime HoraSalida;
    QString Patente;
    QString PatenteAcoplado;
    QString Observaciones;
    QString CodigoCOT;
    qint64 IdUsuario = 0;
    quint8 Estado = kEstadoCOTPendiente;
};

// A document of an operation as the screen edits it; IdCOTComp 0 until it is saved.
struct TRComprobanteCOT {
    qint64 IdCOTComp = 0;
    qint64 IdCOT = 0;
    qint64 IdComp = 0;
    qint64 IdEmpLugarEntrega = 0;
    qint64 IdEmpTranspDestino = 0;
    qint64 CUITTransporte = 0;
    // The carrier as shown: its code and name joined by "-", or "PROPIO".
    QString Transporte;
    int CodigoProvDestino = 0;
    QString ProvinciaDestino;
    QString LocalidadDestino;
    QString CodPostalDestino;
    QString DireccionDestino;
    int DireccionNroDestino = 0;
    QString PisoDestino;
    QString DptoDestino;
    quint8 Estado = 0;
    QDate FechaComp;
    QString CompStr;
};
using TAComprobantesCOT = QList<TRComprobanteCOT>;

// A product line of an associated document.
struct TRProductoCOT {
    qint64 IdVenta = 0;
    qint64 IdComprobante = 0;
    qint64 IdArticulo = 0;
    QString CodigoArticulo;
    QString DescripcionArticulo;
    double Cantidad = 0;
    double PrecioXCant = 0;
    QString CodigoCOT;
    int IdUnidad = 0;
    QString DescripcionUnidad;
};

// A line of the agency's product nomenclator.
struct TRNomencladorArbaCOT {
    QString CodNomenclador;
    QString Descripcion;
};

namespace GanchosArbaCOT {
// Opens the nomenclator picker on the article's code and stores the one chosen (the screen). Empty:
// the code is only reported missing.
extern std::function<void(qint64 idArticulo, const QString& codigoActual)> elegirCodigoArticulo;
} // namespace GanchosArbaCOT

// ---- The data module ----------------------------------------------------------------------------

class TDtArbaCOT {
public:
    // The operation of the highest id, of any company; 0 when there is none.
    qint64 GetUltIdCOT();
    // The highest internal number of the own company's live operations.
    qint64 GetUltNroIntCOT();
    // The plate of the own company's latest live operation.
    QString GetUltPatenteCOT();
    // The operation a document travels in (a live association); 0 for id 0, none, or a read error.
    qint64 GetIdCOTDeComprobante(qint64 idComprobante);

    // The agency's product nomenclator. Its list is the agency's file, not shipped with the program:
    // empty until it is loaded.
    const QList<TRNomencladorArbaCOT>& Nomenclador() const { return m_nomenclador; }
    void FijarNomenclador(const QList<TRNomencladorArbaCOT>& lista) { m_nomenclador = lista; }

private:
    QList<TRNomencladorArbaCOT> m_nomenclador;
};

// The module, created at the program's start (CreaDtArbaCOT) and kept until its end.
extern TDtArbaCOT* DtArbaCOT;
TDtArbaCOT* CreaDtArbaCOT();
void LiberaDtArbaCOT();

// ---- Operations -----------------------------------------------------------------------------------

// The own company's operations that are not deleted, with EstadoStr and CantComp, by id.
QList<QSqlRecord> LeerOperacionesCOT();
// A live operation by id; false when there is none.
bool LeerOperacionCOT(qint64 idCOT, TROperacionCOT& op);
// The live documents of an operation, in the order they were associated.
TAComprobantesCOT LeerComprobantesCOT(qint64 idCOT);
// The article lines of a document that travel (neither annulled nor deleted).
QList<TRProductoCOT> LeerProductosCOT(qint64 idComprobante);

// The choices of the screen: the origin warehouses (0 "Domicilio Fiscal" first, with their
// addresses), the carriers (0 "PROPIO" first; Id, Codigo, Nombre, CUIT), the 24 provinces (Id_Provincia,
// Provincia, Cod_Prov_IB) and the localities of a province (CodProvincia, CodPostal, CodLoc,
// Localidad; the shared list of localities, empty until its rows are loaded).
QList<QSqlRecord> LeerDepositosCOT();
QList<QSqlRecord> LeerTransportistasCOT();
QList<QSqlRecord> LeerProvinciasCOT();
QList<QSqlRecord> LeerLocalidadesCOT(int codigoProvincia);
// Stores the article's nomenclator code.
bool GrabarCodigoCOTArticulo(qint64 idArticulo, const QString& codigo);

// A new operation of the own company from the active branch: origin address, plate of the latest
// operation, today's departure, own CUIT as carrier, state pending.
TROperacionCOT NuevaOperacionCOT();

// Adds a document to the working list (refusals shown with their messages): not already in a live
// operation, not already in the list, with a delivery place and with article lines. False when it
// was not added.
bool AsociarComprobanteCOT(TDtArbaCOT& dt, const TROperacionCOT& op, TAComprobantesCOT& lista, qint64 idComprobante);

// Saves the operation and its working list in one transaction: a new operation takes its id from
// the server (op.IdCOT), stored associations are updated and new ones inserted. Refuses an empty
// list with "La Operacion no posee Comprobantes." and a document that meanwhile travels in another
// live operation. False when nothing was saved.
bool GuardarOperacionCOT(TROperacionCOT& op, TAComprobantesCOT& lista);

// Deletes (state 22) an operation with its associations; refused once it has its permit number.
// The question is the caller's. False when it was refused or failed.
bool EliminarOperacionCOT(qint64 idCOT);
// Whether the operation may be deleted; false, with the message, when it has its permit.
bool PuedeEliminarOperacionCOT(qint64 idCOT);

// ---- The permit request -----------------------------------------------------------------------------

enum class TResultadoObtenerCOT {
    // Nothing was sent (a missing product code, no document, the service unreachable): unchanged.
    NoEnviado,
    // The agency refused it: state 44.
    Rechazado,
    // The permit was given: state 33 with its number and internal number.
    Autorizado,
};

// Sends the saved operation's live documents to the agency and stores the answer. Messages at every
// step; the question about printing is the caller's.
TResultadoObtenerCOT ObtenerCOT(qint64 idCOT);

// The success write: the next internal number of the own company, taken from its counter row in
// the same transaction, with the permit number and state 33. The internal number given, 0 when the
// write failed.
qint64 RegistrarCOTObtenido(qint64 idCOT, const QString& codigoCOT);
