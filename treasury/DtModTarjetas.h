#pragma once
// Cards the firm accepts (Tarjetas, shared by every own company) and their plans (TarjetasPlanes,
// per own company): instalments and surcharge of each credit plan, the accrediting bank of each
// debit plan.

#include <QDateTime>
#include <QString>

class QObject;
class QSqlQueryModel;
class QSqlTableModel;

struct TRTarjetaPlan {
    qint64 Id_TarjetaPlan = 0;
    qint64 Id_Entidad = 0;
    quint8 Id_Sucursal = 0;
    qint64 Id_Tarjeta = 0;
    QDateTime FechaAlta;
    bool EsDebito = false;
    int NroPlan = 0;
    QString Descripcion;
    int Cuotas = 0;
    double PorcInteres = 0;
    qint64 Id_BcoAcred = 0;
    int Id_Usuario = 0;
    quint8 Estado = 20;

    friend bool operator==(const TRTarjetaPlan&, const TRTarjetaPlan&) = default;
};

// ---- Look-ups: empty text or 0 for id 0 and for a missing row ----

// The code of an active card.
QString GetCodigoTarjeta(qint64 idTarjeta);
// The plan's description, whatever its state.
QString GetDescripcionTarjetaPlan(qint64 idTarjetaPlan);
qint64 GetIdBcoAcredTarjetaPlan(qint64 idTarjetaPlan);

// ---- Plans ----

// The active cards, by name.
bool AbrirTarjetasActivas(QSqlQueryModel* modelo);
// The live plans of the card (credit or debit) of the active own company; nothing for card 0.
bool AbrirPlanesTarjeta(QSqlQueryModel* modelo, qint64 idTarjeta, bool debito);
// The live plans of every card, of one kind.
bool AbrirPlanesTodos(QSqlQueryModel* modelo, bool debito);
bool LeerTarjetaPlan(qint64 idTarjetaPlan, TRTarjetaPlan& plan);
// The number a credit plan of the card takes when confirmed: its live plans of the active own
// company, plus one.
int ProximoNroPlanTarjeta(qint64 idTarjeta);
// Inserts (id 0) or rewrites the plan; a new plan belongs to the active own company and branch and
// is dated now. A credit plan is numbered again at every confirmation. The state becomes live.
bool GrabarTarjetaPlan(TRTarjetaPlan& plan);
// The plan's state becomes deleted (22).
bool EliminarTarjetaPlan(qint64 idTarjetaPlan);

// ---- Card list ----

// The editable list of every card, active or not, by name.
QSqlTableModel* CreaModeloTarjetas(QObject* padre);
// The code in upper case before a row is written.
void PreparaTarjetaParaGrabar(QSqlTableModel* modelo, int fila);
// The bank companies by name (Id_Empresa, Codigo, Nombre).
bool AbrirEmpresasBanco(QSqlQueryModel* modelo);
