#pragma once
// The delivery-places screen's data: the editable list of a company's places, the carriers it
// offers, what a save writes beside the typed fields, the branch's address as a place, and the
// fiscal-address place of a company that has none.

#include "Registros.h"

class QObject;
class QSqlQueryModel;
class QSqlTableModel;

// The company's places that are not deleted, by id.
QSqlTableModel* CreaModeloLugaresEntrega(QObject* padre, int idEmpresa);
// A new row: the company, country 200, the province (Capital Federal unless told) and its name.
void InicFilaLugarEntrega(QSqlTableModel* modelo, int fila, int idEmpresa, int idProvincia);
// Texts cut to their columns and the first letter of the names in upper case.
void PreparaLugarEntregaParaGrabar(QSqlTableModel* modelo, int fila);
// The carriers (class 'R') of the active own company, a first empty row, as Id_Empresa, CodNom.
bool AbrirTransportesLugaresEntrega(QSqlQueryModel* modelo);
// The active branch's address as a place: every other field empty.
void LugarEntregaDeSucursal(TRLugarEntrega& l);
// When the company has no place, its fiscal-address place is created, once: true when it then has
// at least one.
bool AseguraLugarEntregaFiscal(int idEmpresa);
int GetCantLugaresEntrega(int idEmpresa);
