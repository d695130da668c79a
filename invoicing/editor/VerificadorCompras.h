#pragma once
// The totals of a purchase as the supplier's document states them, checked and corrected on the
// editor's draft before it is saved: the header's totals, its VAT rows (TMP_TasasIVA), perceptions
// and non-taxed concepts (TMP_CompOtrosTributos), the import amounts of a customs dispatch
// (TMP_CompExpImp) and the scanned images of the document (the connection's CompsDocTmp). Every
// statement is restricted to the draft given; deleting a row only marks it with state 22.

#include "Registros.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

class QSqlQueryModel;

// The header columns the verifier shows and edits.
struct TRCabeceraCompra {
    quint8 Tipo = 0;
    QDateTime FechaYHora;
    QDate Vence;
    QDate FechaLibroIVA;
    int IdEmpresa = 0;
    QString CodEmpresa;
    QString EmpresaNombre;
    QString CUIT;
    int CodCondIVA = 0;
    int CodPROV = 0;
    int IdPtoVta = 0;
    QString NroPtoVta;
    QString Numero;
    QString CAIE;
    QDate CAIEVto;
    double TotalFinal = 0;
    double TotalSinIVAIncluidoFinal = 0;
    double NetoGravadoFinal = 0;
    double NetoNoGravadoFinal = 0;
    double ImporteIVAFinal = 0;
};

bool LeeCabeceraCompra(QSqlDatabase db, qint64 idCompTmp, TRCabeceraCompra& c);
// Writes one of the header's columns above (any other name is refused); texts are cut to their
// column's length.
bool FijaCabeceraCompra(QSqlDatabase db, qint64 idCompTmp, const QString& columna, const QVariant& valor);

// Sums over the draft's live rows, each cut to two decimals by the server. An empty list of rates
// means every rate, a tax type of 0 every type.
void GetTotalesTasasIVACompra(QSqlDatabase db, qint64 idCompTmp, const QList<int>& tasas, double& baseImp,
    double& impNoGrabado, double& importeIVA);
double GetSumaPercepcionesCompra(QSqlDatabase db, qint64 idCompTmp, quint8 idTributo);
double GetTotalCptosNoGravadosCompra(QSqlDatabase db, qint64 idCompTmp, quint8 idTributo);

// The header's VAT, non-taxed net and total from the rows. Perceptions of Ingresos Brutos, IVA,
// Ganancias and Otras Percepciones enter the total; the other types are stored but do not. A
// letter-B or letter-C purchase keeps as total the subtotal the user typed, which includes the VAT.
// The taxed net and the subtotal are the user's and are never computed.
bool RecalculaTotalesCompra(QSqlDatabase db, qint64 idCompTmp);

// What the taxed net leaves to be covered by VAT rows: |NetoGravadoFinal| minus their bases.
double RestanteGravadoCompra(QSqlDatabase db, qint64 idCompTmp);
// Whether the remaining base, taken to the whole unit as the verifier shows it, is nothing.
bool RestanteGravadoCubierto(double restante);

// Whether the draft holds a live row of the rate, or a live perception of the type and province.
bool TasaIVAAsignadaCompra(QSqlDatabase db, qint64 idCompTmp, quint8 idTasaIVA);
bool PercepcionAsignadaCompra(QSqlDatabase db, qint64 idCompTmp, quint8 idTributo, int idProvincia);

// Adds a VAT row (amounts with 9 decimals).
bool AgregaTasaIVACompra(QSqlDatabase db, qint64 idCompTmp, quint8 idTasaIVA, double porcIVA, double baseImp,
    double impNoGrabado, double importeIVA);
// Adds a perception or a non-taxed concept from a picked record; a failure shows "Error al grabar
// Otros Tributos del Comprobante.".
bool AgregaOtroTributoCompra(QSqlDatabase db, qint64 idCompTmp, const TROtrosTributos& t, bool esCptoNoGravado);
bool EliminaTasaIVACompra(QSqlDatabase db, qint64 idCompTmp, qint64 idTmpTasaIVA);
bool EliminaOtroTributoCompra(QSqlDatabase db, qint64 idCompTmp, qint64 idTmpOT);

// The point of sale into the header and every line of the draft, as one unit.
bool AsignaPtoVtaCompra(QSqlDatabase db, qint64 idCompTmp, int idPtoVta);

// The scanned image of the document, kept until the save attaches it.
bool AgregaImagenCompra(QSqlDatabase db, qint64 idCompTmp, const QByteArray& jpeg);

// The import amounts of a customs dispatch.
struct TRImportacionCompra {
    double DerechosDeImportacion = 0;
    double TasaEstadistica = 0;
    double FOB = 0;
    double Flete = 0;
    double Seguro = 0;
};
// The draft's import row, made with FOB = the subtotal when there is none; false when it cannot be
// read or made.
bool PreparaImportacionCompra(QSqlDatabase db, qint64 idCompTmp, TRImportacionCompra& imp);
bool GrabaImportacionCompra(QSqlDatabase db, qint64 idCompTmp, const TRImportacionCompra& imp);

// The verifier's lists: the VAT rows with their rate's description, the perceptions or the
// non-taxed concepts, each row with its key as Id.
bool AbrirTasasIVACompra(QSqlQueryModel* modelo, QSqlDatabase db, qint64 idCompTmp);
bool AbrirOtrosTributosCompra(QSqlQueryModel* modelo, QSqlDatabase db, qint64 idCompTmp, bool conceptos);
// The document types a purchase of that kind may take (active ones) and the points of sale with
// their activity.
bool AbrirTiposComprobantesCompra(QSqlQueryModel* modelo, bool notaCredito);
bool AbrirPtosVtaCompra(QSqlQueryModel* modelo);

// A tax type of TiposTributos as the other-tax pickers offer it.
struct TRTipoTributo {
    quint8 IdTipoTributo = 0;
    quint16 IdGrupoAFIP = 0;
    QString Descripcion;
};
// The active types that are perceptions (gravados) or non-taxed concepts.
QList<TRTipoTributo> ListaTiposTributos(bool gravados);

