#pragma once
// "ABM Lugares de entrega": a company's delivery places, kept and chosen; optionally the goods are
// collected at the branch instead.

#include "Registros.h"

// The result of "Retira / Brinda en Sucursal": the place is the active branch's address.
constexpr int kResultadoRetiraEnSucursal = 6;

// OfreceSucursal shows "Retira / Brinda en Sucursal [F4]". Lugar carries the place to position on.
// Result 1 (OK): Lugar is the chosen place; 6: the branch's address; anything else leaves Lugar as
// it was. A company with id 0 shows nothing and answers 6 with the branch's address.
int AbrirEmpresasLugaresEntregaABM(bool OfreceSucursal, const TREmpresa& E, TRLugarEntrega& Lugar);
