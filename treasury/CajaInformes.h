#pragma once
// What the cash-closing report shows: the movements of a closing (or the open ones) split into its
// sections, and the summary of opening, shift operations and amount handed in. Widget-free: the
// report form lays these rows out.

#include <QChar>
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <array>

struct TRFilaCajaCierre {
    QDate Fecha;
    QTime Hora;
    double Importe = 0;
    quint8 TipoMovCaja = 0;
    QChar Rubro;
    QChar Divisa;
    QString Detalle;
    QString TipoCompOriSTR;
    QString NroCompOriStr;
    QString RubGasSTR;
    QString CompPadreStr;
    QString CodEmpreOri;
    QString Banco;
    QString NroCheque;
};

// Which extra columns a section prints.
enum TColumnasSeccionCaja : quint8 {
    SccComprobante = 1, // type and number of the originating document
    SccRubro = 2, // expense-category code
    SccDivisa = 4, // currency letter
    SccPadre = 8, // the document the withholding or transfer belongs to
    SccDetalle = 16,
    SccCheque = 32, // bank and cheque number
    SccEmpresa = 64, // company code
};

struct TSeccionCajaCierre {
    const char* titulo;
    const char* leyendaTotal;
    quint8 columnas;
    // A movement of letter rubro (not null) and, when tipo is not 0, of that type.
    QChar rubro;
    quint8 tipo;
};

inline constexpr int kSeccionesCajaCierre = 17;
const std::array<TSeccionCajaCierre, kSeccionesCajaCierre>& SeccionesCajaCierre();

struct TRCajaCierreDatos {
    QDate FechaInicio;
    QTime HoraInicio;
    // Saldo al Inicio, Operaciones del Turno: per column Divisa, Divisa Extranjera, Cheques,
    // Tarjetas (no opening for cards).
    std::array<double, 4> Inicio {};
    std::array<double, 4> Operaciones {};
    std::array<QList<TRFilaCajaCierre>, kSeccionesCajaCierre> Secciones;
    std::array<double, kSeccionesCajaCierre> Totales {};

    // Opening plus the shift (the cards: the shift alone).
    double Rendido(int columna) const;
};

// The movements stamped with the closing, or the open movements of the active own company and
// branch for 0; annulled and deleted ones left out. False when the query failed.
bool LeerCajaCierre(int idCierre, TRCajaCierreDatos& d);
