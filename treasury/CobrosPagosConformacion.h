#pragma once
// What a collection, payment, bank deposit or cheque sale is made of while it is being composed:
// the kind, the company, the documents it settles, the running totals, the values typed into the
// composition screen, and nine temporary tables with the rows of each means of payment and of each
// withholding. The screen fills and edits it and hands it its status-bar and enable callbacks; the
// save (CobrosPagos.h) reads it when the user confirms.
//
// The temporary tables live on the program's connection, so they are not seen by other
// workstations and disappear with the connection. They are made and dropped only with CREATE and
// DROP TEMPORARY TABLE: a plain DROP TABLE of a temporary table commits an open transaction.
// Rows are written with bound values, so card numbers and security codes never appear in SQL text.

#include "Registros.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

// The temporary tables, in the order of the screen's grids.
inline const QString kTablaTrfBco = QStringLiteral("CobroConfTrfBco");
inline const QString kTablaCheques = QStringLiteral("CobroConfCheques");
inline const QString kTablaTarjetas = QStringLiteral("CobroConfTarjetas");
inline const QString kTablaRetIVA = QStringLiteral("CobroConfRetIVA");
inline const QString kTablaRetGan = QStringLiteral("CobroConfRetGan");
inline const QString kTablaRetSUSS = QStringLiteral("CobroConfRetSUSS");
inline const QString kTablaRetIB = QStringLiteral("CobroConfRetIB");
inline const QString kTablaRetOtraRet = QStringLiteral("CobroConfRetOtraRet");
inline const QString kTablaNotasCredito = QStringLiteral("CobroConfNotasCredito");

const QStringList& TablasConformacion();
// The key of a row of those tables, as FilasConClave gives it.
inline const QString kClaveFila = QStringLiteral("NvOrden");
// The columns of one of the tables above; empty for any other name.
const QStringList& ColumnasConformacion(const QString& tabla);

// The one-row totals of the screen.
struct TRTotalesConformacion {
    quint8 Id_TasaIVA = 5;
    double PorcIVA = 21;
    double ImporteOT = 0;
    double ImporteIVA = 0;
    double NetoGrabado = 0;
};

// What the withholdings tab of a payment shows beside its rows.
struct TRRetencionesPago {
    // "El Pago esta compuesto por comprobantes clase "M"".
    bool FacturaM = false;
    // "Pago actual sin impuestos :" of the income-tax row.
    double PagoActual = 0;
    // The month's taxable base and withheld amount of the income-tax concept, as last computed.
    double BaseMes = 0;
    double RetenidoMes = 0;
    // The message lines of the income-tax, gross-income and social-security sub-tabs.
    QString MensajeGan;
    QString MensajeIB;
    QString MensajeSUSS;
};

class TConformacionCobroPago {
public:
    TConformacionCobroPago();
    ~TConformacionCobroPago();
    TConformacionCobroPago(const TConformacionCobroPago&) = delete;
    TConformacionCobroPago& operator=(const TConformacionCobroPago&) = delete;

    // ---- Fields ----
    TOperCobranza TOper = TOCCobro;
    TOrigenImputacion OrigenImputacion = TOIMenu;
    TAComprobantesImpagos CImpagos {};
    TREmpresa E;
    double ImpAImputar = 0;
    double TotalOTFacturas = 0;
    double TotSaldoCtaCte = 0;
    double TotTrfBco = 0;
    double TotCheques = 0;
    double TotTarjetas = 0;
    double TotRet = 0;
    double TotNCs = 0;
    double TotalPantalla = 0;
    double TotalTotal = 0;
    double CtaCteSaldoActual = 0;
    double CtaCteSaldoNuevo = 0;
    double SaldoNoImputado = 0;
    QChar DivisaOperacion;
    QChar DivisaExtranjeraEfectivoCaja;
    QString Nota;
    int IdPtoVtaConformacion = 0;
    QString IdsCompsIN;
    TARCompIVA ACIVA {};
    double NGNotaDeCredito = 0;
    TRTotalesConformacion VTTOT;
    TRRetencionesPago Ret;

    // ---- Values of the screen's controls ----
    QDateTime FechaImputacion;
    QString Concepto;
    // Cash in the operation's currency and in the branch's foreign currency.
    double ImporteDivisaCja = 0;
    double ImporteDivisaExtranjeraCja = 0;
    // The "Saldo de Cta.Cte." field.
    double SaldoCtaCte = 0;
    // The operating user chosen on the screen; 0 when none was chosen.
    int IdUsuarioOper = 0;
    // The action that mails the document after printing is enabled.
    bool MailHabilitado = false;
    // The document the last confirmed save wrote; 0 before.
    int IdComprobanteGrabado = 0;

    // ---- Given by the screen ----
    std::function<void(const QString&)> SetStMsj;
    std::function<void(bool)> habilitar;
    // The legal-number dialog over the own points of sale, titled with the kind's name: true on OK
    // with the chosen point of sale and number. Without it the program's dialog asks.
    std::function<bool(const QString& titulo, quint8 tipo, QString& numero, QString& nroPtoVta, int& idPtoVta)>
        pedirNroComprobante;

    // ---- Temporary tables ----
    // Drops and creates the nine tables empty. False when a statement failed.
    bool CrearTablas();
    void BorrarTablas();
    // Adds one row with bound values; the names must be columns of the table. The new row's
    // position is not kept: the tables have no key of their own.
    bool AgregarFila(const QString& tabla, const QVariantMap& valores);
    // Every row of the table, columns by name, in the order they were added.
    QList<QVariantMap> Filas(const QString& tabla) const;
    bool VaciarTabla(const QString& tabla);
    // The same rows with their key (kClaveFila), for the screen that edits one of them.
    QList<QVariantMap> FilasConClave(const QString& tabla) const;
    // Adds a row and answers its key; 0 when it could not be added.
    int AgregarFilaClave(const QString& tabla, const QVariantMap& valores);
    bool ActualizarFila(const QString& tabla, int clave, const QVariantMap& valores);
    bool BorrarFila(const QString& tabla, int clave);
    int CantFilas(const QString& tabla) const;

    // ---- Computations of the screen ----
    // Builds the concept, IdsCompsIN, SaldoNoImputado, the VAT by rate and the other taxes of the
    // part of each settled document that is paid now.
    void CargarComprobantes();
    // Adds the row into ACIVA: into the slot of the same rate, else into the first free slot.
    void AcumularIVA(const TRCompIVA& fila);
    // VTTOT.ImporteIVA from ACIVA; answers the caption of the screen's VAT button.
    QString SumarIVA();
    void CalcularNetoGravado();
    // The per-means totals, TotalPantalla, TotalTotal and the new balance. Cheque rows without
    // number or amount and repeated cheque rows are dropped first.
    void RecalcularTotales();
    // The amount still to compose (the screen's "R E S T A N :").
    double Restan() const;
    // Sum of the absolute amounts of the credit-note rows.
    double GetTotalNotasCreditoPago() const;

    // The composition of the given arguments, as the screen prepares it when it opens, without the
    // look-ups of the screen itself. True when the tables could be made.
    bool Preparar(TOperCobranza oper, TOrigenImputacion origen, const TAComprobantesImpagos& impagos,
        const QDateTime& fechaImputacion, const TREmpresa& empresa, double importeAImputar);

private:
    bool m_tablas = false;
};

// The composition being confirmed, while the screen exists; nullptr otherwise.
extern TConformacionCobroPago* FrmCobrosPagosConformacion;

// The screen's two entries without user interaction: the whole amount as cash in the operation's
// currency, or as the company's current-account balance, saved at once. The session user is
// recorded as the document's user. True when it was saved.
bool GrabarCobroPagoContado(TOperCobranza oper, TOrigenImputacion origen, const TAComprobantesImpagos& impagos,
    const QDateTime& fechaImputacion, const TREmpresa& empresa, double importeAImputar);
bool GrabarCobroPagoCtaCte(TOperCobranza oper, TOrigenImputacion origen, const TAComprobantesImpagos& impagos,
    const QDateTime& fechaImputacion, const TREmpresa& empresa, double importeAImputar);
