#pragma once
// The roles of the own company as a perception or withholding agent (Entidades_AgentePercRet):
// reading, the duplicate check, saving and deletion (Estado 22), the concept text, and the list of
// points of sale where a role does not apply.

#include <QDate>
#include <QList>
#include <QString>

struct TRAgentePercRet {
    int IdAgentePercRet = 0;
    qint64 IdEntidad = 0; // 0: not saved yet
    QDate FechaAlta;
    int IdTipoTributo = 0;
    int IdOrganismo = 0;
    int IdTipoTributoAFIP = 0;
    int IdGrupoAFIP = 0;
    int IdProvincia = 0;
    QString TipoAgente; // "Percepción", "Retención"
    QString Concepto;
    int CodCondIVA = 0;
    bool UsaPadron = false;
    double PorcDefault = 0;
    QString Nota;
    QString Usuario;
    quint8 Estado = 20;
    QString IdsPtosVtsNOT; // ids of PuntosDeVentas joined by ","
    double PorcRetDefPorConvenio = 0;
    double ImporteMinimo = 0;

    friend bool operator==(const TRAgentePercRet&, const TRAgentePercRet&) = default;
};

inline const QString kAgentePercepcion = QStringLiteral("Percepción");
inline const QString kAgenteRetencion = QStringLiteral("Retención");

// The rows of the active own company that are not deleted, by agent type and concept.
QList<TRAgentePercRet> LeerAgentesPercRet();
// A role of that agent type, tax and province already exists for the active own company (neither
// annulled nor deleted).
bool TributoAgenteAsignado(int idTipoTributo, int idProvincia, const QString& tipoAgente);
// Inserts (the new id into r) or updates the row as it stands.
bool GrabarAgentePercRet(TRAgentePercRet& r);
bool EliminarAgentePercRet(int idAgentePercRet);

// "Perc." or "Ret." (by the agent type) and the tax's description; a gross-income role (tax 2)
// adds " de " and the province. Taxes 1, 3 and 4 belong to AFIP's group 1, tax 2 to group 2; any
// other tax leaves idGrupoAFIP as it was.
QString ConceptoAgente(const QString& tipoAgente, int idTipoTributo, const QString& descripcionTributo,
    const QString& provincia, int& idGrupoAFIP);

// The ids of the list as whole numbers; empty parts (a leading ",") and anything not a number are
// passed over, so only integers ever reach a statement.
QList<int> IdsPtosVtsNOT(const QString& lista);
// The list with one more id at its end.
QString AgregarPtoVtaNOT(const QString& lista, int idPtoVta);
// The numbers of the listed points of sale, each followed by ";", in the order the rows come.
QString TextoPtosVtsNOT(const QString& lista);

// Look-up lists of the screen: id and shown name.
struct TItemAgente {
    int id = 0;
    QString nombre;
};
QList<TItemAgente> TributosAgente(); // active taxes, by Descripcion
QList<TItemAgente> ProvinciasAgente();
QList<TItemAgente> OrganismosAgente(); // active agencies
QList<TItemAgente> CondicionesIVAAgente(); // by Tipo, shown Nombre
