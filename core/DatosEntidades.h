#pragma once
// The own companies as their screen keeps them (table Entidades), their tax-agency activities
// (Entidades_Actividades) and the lists the screen picks from.
//
// A new own company is written whole or not at all: the company row, its first branch and point of
// sale, the point of sale's numbering, the company's VAT rates and its default company classes go in
// one transaction, so the choice of the active company never finds a company it cannot work with.
// The classes come from the companies subsystem through GanchosEntidades::creaClasesEmpresaPorDefecto
// (Entidades.h), run on the same connection inside that transaction; its false undoes the company.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

struct TREntidadABM {
    qint64 IdEntidad = 0;
    QString RazonSocial;
    QDate FechaInicAct;
    // Digits only once stored.
    QString NroCUIT;
    int CodCondIVA = 0;
    QString NombreFantasia;
    int CodigoProvincia = 0;
    QString CodPostal;
    QString Localidad;
    QString Direccion;
    QString NroIBrut;
    QString CBUMiPymes;
    QByteArray Logo;
};
void LimpiaREntidadABM(TREntidadABM& r);
// A new company's starting values: the server's date and VAT condition 2.
void NuevaEntidadABM(TREntidadABM& r);

struct TRActividadEntidad {
    int IdEntActividades = 0;
    qint64 CodActividad = 0;
    QString DescActividad;
};

// A code and the name shown for it in a pick list.
struct TRItemLista {
    qint64 Codigo = 0;
    QString Nombre;
};

// The field a refusal points at.
enum class TCampoEntidad { Ninguno, RazonSocial, NroCUIT };

// Own companies not deleted, by id.
QList<qint64> ListaIdsEntidadesABM();
bool LeerEntidadABM(qint64 idEntidad, TREntidadABM& r);

// The message that refuses saving the record ("Debe especificar …"), empty when it may be saved;
// campo (when given) names the field at fault. An invalid CUIT does not refuse: it is reported
// where it is typed and stored all the same.
QString ValidaEntidadABM(const TREntidadABM& r, TCampoEntidad* campo = nullptr);
// The CUIT as stored: its digits.
QString CUITParaGuardar(const QString& texto);
// False for a CUIT whose check digit does not match (asks nothing).
bool EsCUITValido(const QString& texto);

// Writes the record: an update of an existing company, or a new one with everything it gets (see
// above); r.IdEntidad then holds the id the database gave it. A refusal of ValidaEntidadABM is shown
// with MsjInfo and writes nothing. False when nothing was written.
bool GuardarEntidadABM(TREntidadABM& r);

// Pick lists: active VAT conditions (zttables.CondicionesIVAQel) and provinces by name.
QList<TRItemLista> ListaCondicionesIVAEntidad();
QList<TRItemLista> ListaProvinciasEntidad();
// The localities of a province by name (zttables.Localidades; the codes are the localities' ids),
// and the tax agency's countries by their official name, each with its code and the name users read.
QList<TRItemLista> ListaLocalidadesProvincia(int idProvincia);
QList<TRItemLista> ListaPaisesAfip();
// The tax agency's activity catalogue: code and description.
QList<TRItemLista> ListaCatalogoActividades();

// Activities of a company not deleted; written at once, not with the company.
QList<TRActividadEntidad> ListaActividadesEntidad(qint64 idEntidad);
// Refuses an activity the company already has ("La Actividad ya se encuentra asignada.").
bool AgregaActividadEntidad(qint64 idEntidad, qint64 codActividad, const QString& descActividad);
bool BorraActividadEntidad(int idEntActividades);
