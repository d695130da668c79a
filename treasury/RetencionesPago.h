#pragma once
// The withholdings a payment proposes when the own company is a withholding agent: income tax by
// the RG 830 concepts and scale, gross income by province and registry, social security, and the
// pair of certificates of a payment made of class "M" documents. They work on the composition
// (CobrosPagosConformacion.h) and its temporary tables, ask and inform through the message
// routines, and hold no widget: the composition screen shows their rows and message lines.

#include "CobrosPagosConformacion.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

// Kinds of the certificates and of the withholdings suffered.
constexpr quint8 kTipoRetGanPago = 100;
constexpr quint8 kTipoRetIBPago = 105;
constexpr quint8 kTipoRetSUSSPago = 115;
constexpr quint8 kTipoRetIVAPago = 116;
constexpr quint8 kTipoRetGanCobro = 92;
constexpr quint8 kTipoRetIBCobro = 91;
constexpr quint8 kTipoRetIVACobro = 52;
constexpr quint8 kTipoRetOtra = 120;

// A withholding-agent row of the own company.
struct TRAgenteRetencion {
    int Id = 0;
    quint8 IdTipoTributo = 0;
    quint8 IdGrupoAFIP = 0;
    int IdProvincia = 0;
    QString Concepto;
    bool UsaPadron = false;
    double PorcDefault = 0;
    double PorcRetDefPorConvenio = 0;
    double ImporteMinimo = 0;
    QString IdsPtosVtsNOT;
};
QList<TRAgenteRetencion> LeerAgentesRetencion();

// An income-tax concept of zttables.Afip_RetGanRG830.
struct TRConceptoRG830 {
    QString RG;
    QString Codigo;
    QString Conceptos;
    QString Descripcion;
    double PorcInscriptos = 0;
    double PorcNoInscriptos = 0;
    double ImporteMinimo = 0;
    double ImporteMinRetInscripto = 0;
    double ImporteMinRetNoInscriptos = 0;
};
// The concepts ordered by code as numbers; CodDesc is "code - description".
QList<TRConceptoRG830> LeerConceptosRG830();
bool LeerConceptoRG830(const QString& codigo, TRConceptoRG830& c);

// A social-security regime of zttables.Afip_RetSussRef.
struct TRRegimenSUSS {
    QString RG;
    QString Conceptos;
    double Porc = 0;
};
QList<TRRegimenSUSS> LeerRegimenesSUSS();

// Proposes the withholdings of a payment (nothing for the other kinds): clears the income-tax,
// VAT, gross-income and social-security rows and adds those the agent rows call for. False only
// when a company's registry is out of date: the payment may then not go on.
bool GenerarRetenciones(TConformacionCobroPago& s);

// The RG 830 calculation on an income-tax row (CodigoRegimen, EsInscripto, Fecha): its Porc and
// BaseImp are set, the month's figures go to s.Ret. True when the result reaches the concept's
// minimum withholding; otherwise mensaje says why.
bool CalcularRetGanRG830(TConformacionCobroPago& s, QVariantMap& fila, double& importe, QString& mensaje);
// The calculation as the sub-tab's button runs it: Importe is the result, or 0 with the message
// in s.Ret.MensajeGan.
bool CalcularImporteRetGanRG830(TConformacionCobroPago& s, QVariantMap& fila);
// Gross income on a row: BaseImp and Importe on success; false below the minimum (message in
// s.Ret.MensajeIB; the row is not to be kept) or for a province without rule.
bool CalcularRetIIBB(TConformacionCobroPago& s, QVariantMap& fila);
// Social security on a row: BaseImp and Importe on success, Importe 0 and its box otherwise.
bool CalcularRetSUSS(TConformacionCobroPago& s, QVariantMap& fila);

// The practised income-tax row of a payment as "&Nuevo" and the proposal make it: number, year,
// concept (the company's latest, else "78"), the current payment without taxes.
QVariantMap NuevaFilaRetGanPago(TConformacionCobroPago& s);
// The defaults of a new row typed on a sub-tab (for the practised income-tax row of a payment use
// NuevaFilaRetGanPago).
QVariantMap NuevaFilaRetencion(const TConformacionCobroPago& s, const QString& tabla);
// "Otra Retención": the amount of a rate over the amount to apply, cut to 2 decimals.
double ImporteOtraRetencion(const TConformacionCobroPago& s, double porc);

// Questions the screen asks before it changes a row.
bool ConfirmaRetencionMonotributo();
bool ConfirmaAnulaRetencionExencion();
