#pragma once
// The lists the small document pickers and dialogs show: kinds and their states, the VAT rates,
// the points of sale, the price types and the RG 830 income-tax withholding regimes. Each fills the
// caller's model through the central data module; false (the model left empty) when the statement
// failed or there is no connection.
//
// Sets of kinds, states and classes reach the statement as IN lists of their members 1 to 255; an
// empty set of kinds means no row, an empty set of states or classes no restriction. Lists of ids
// pass the id-list check first, so nothing but ids reaches a statement.

#include "qmkRConj.h"

#include <QString>

class QSqlQueryModel;

// ---- Kinds and states ---------------------------------------------------------------------------

// The active kinds of the set (Tipo, Nombre, NombreAbreviado, Activo, Grupo …), by name.
bool AbrirTiposComprobantesActivos(QSqlQueryModel* modelo, const SetOfTipoComprobante& tipos);
// The states a kind is listed under (EstadosComprobantes: EstadoTipo, EstadoNombre, EstadoActivo …);
// every kind has the pseudo-state 99 "Todos".
bool AbrirEstadosTipoComprobante(QSqlQueryModel* modelo, int tipo);
// The active states of the set as EstadoTipo, EstadoNombre, EstadoActivo; every active state for
// an empty set.
bool AbrirEstadosActivos(QSqlQueryModel* modelo, const SetOfEstadoComprobante& estados);

// ---- VAT rates ----------------------------------------------------------------------------------

// The active own company's active rates (Id_TasaIVA, Descripcion, PorcIVA, Activo), by id.
bool AbrirTasasIVAActivas(QSqlQueryModel* modelo);

// ---- Points of sale -----------------------------------------------------------------------------

// Id_PtoVta and NroPtoVta of the active own company's points of sale that are not deleted, by
// number.
bool AbrirNrosPuntosDeVentas(QSqlQueryModel* modelo);
// Every column and NroYDesc ("0001 - Mostrador") of the points of sale within the session user's
// scope (not deleted; the active own company when the user is bound to it), by number.
bool AbrirPuntosDeVentasConDescripcion(QSqlQueryModel* modelo);
// The company's points of sale the session user may use (not deleted, not denied), with Metodo,
// the emission method of the class; only those of the classes when the set is not empty; by number.
bool AbrirPuntosDeVentasEntidad(QSqlQueryModel* modelo, const Conjunto256& clases, qint64 idEntidad);
// The listed points of sale with Metodo, by number, whatever their company, state or user; nothing
// for a list that is not a list of ids.
bool AbrirPuntosDeVentasLista(QSqlQueryModel* modelo, const QString& ids);
// The point of sale issues electronic documents (class 4 or 5); false for 0, without a statement.
bool EsPtoVtaElectronico(int idPtoVta);

// ---- Price types --------------------------------------------------------------------------------

// The active price types by Tipo, without 1 "Costo" for a session user lacking permission 17.
bool AbrirTiposDePreciosUsuario(QSqlQueryModel* modelo);

// ---- RG 830 -------------------------------------------------------------------------------------

// The regimes with CodDesc (code, " - ", description), in code order.
bool AbrirRegimenesRG830(QSqlQueryModel* modelo);
// The income-tax scale of RG 830, from the lowest step.
bool AbrirEscalaRG830(QSqlQueryModel* modelo);
