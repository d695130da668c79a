#pragma once
// Warehouses (Depositos, one set per own company) and the settings of an article in a warehouse
// (Depositos_Articulos: shelf location, minimum and maximum stock, a note).

#include <QList>
#include <QString>
#include <QtGlobal>

class QObject;
class QSqlQueryModel;
class QSqlTableModel;

// A Depositos_Articulos row in memory.
struct TRDepositoArticulo {
    int IdDeposArts = 0;
    int IdDeposito = 0;
    int IdArticulo = 0;
    QString Ubicacion; // 60
    double StockMinimo = 0;
    double StockMaximo = 0;
    quint8 Estado = 0;

    friend bool operator==(const TRDepositoArticulo&, const TRDepositoArticulo&) = default;
};

void LimpiaRDepositoArticulo(TRDepositoArticulo& r);

inline const QString kSinDepositos = QStringLiteral("No se encuentran depósitos disponibles.");
// The province a new warehouse starts in; choosing it leaves the locality empty.
constexpr int kProvinciaCapitalFederal = 1;
constexpr int kPaisArgentina = 200;

// The warehouse's Codigo and Nombre; for id 0 nothing is touched, otherwise each output is the
// column or empty (also when the warehouse is missing).
void GetCodigoNombreDeposito(int idDeposito, QString& codigo, QString& nombre);
// For a comma list of warehouse ids ("3,7"): "code - name; " for each warehouse found, the last
// one included; empty for a list with no id or when the first text is empty. Pieces that are not
// whole numbers are left out.
void GetCodNomDepositos(const QString& ids, QString& texto);

// Clears the record; false when either id is 0 or the warehouse has no live row for the article,
// otherwise loads the first one.
bool LeerDepositoArticulo(int idDeposito, int idArticulo, TRDepositoArticulo& r);
// As LeerDepositoArticulo, creating the row (minimum and maximum 0) when it is missing; the note
// comes too.
bool LeerOCreaDepositoArticulo(int idDeposito, int idArticulo, TRDepositoArticulo& r, QString& observacion);
// Writes the minimum, maximum, location (cut to 60) and note into the row of the record's id.
bool GrabaDepositoArticulo(const TRDepositoArticulo& r, const QString& observacion);

// The warehouses screen's editable list: the warehouses the session user sees (not deleted, of
// the active own company when the user is bound to it).
QSqlTableModel* CreaModeloDepositos(QObject* padre);
// A new row's company, country and province (its name from the province list).
void InicFilaDeposito(QSqlTableModel* modelo, int fila, const QString& nombreProvincia);
// Texts are cut to their columns before the row is written.
void PreparaDepositoParaGrabar(QSqlTableModel* modelo, int fila);
qint64 IdUltimoDeposito(const QSqlTableModel* modelo);
// The look-up lists: countries (Codigo, Denominacion), provinces (Id_Provincia, Provincia) and the
// localities of a province (Id_Localidad, Localidad).
void AbrirPaisesDepositos(QSqlQueryModel* modelo);
void AbrirProvinciasDepositos(QSqlQueryModel* modelo);
void AbrirLocalidadesDepositos(QSqlQueryModel* modelo, int idProvincia);
